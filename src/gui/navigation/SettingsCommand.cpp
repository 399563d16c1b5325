/*
 * Runs the options dialog to its end, then sets up the calculator tab again if a group node is
 * selected, and lays the window out whatever the dialog returned.
 */
#include "gui/navigation/SettingsCommand.h"
#include "core/app/ViewKinds.h"

#include "core/app/Workspace.h"
#include "gui/app/Shell.h"
#include "gui/views/MeasurementDisplay.h"
#include "gui/views/frmOptions.h"

void ShowSettingsDialog(Workspace& ws, Shell& window)
{
    {
        // The inner block destroys the dialog before the display is set up again.
        frmOptions options(ws, &window.Window());
        options.exec();
    }
    const bool groupShown = ws.CurrentFolder && ws.CurrentGroup && ws.CurrentRow >= 1 &&
                            ws.CurrentRow <= ws.CurrentGroup->Measurements.Count() &&
                            ws.CurrentNodeKind == NodeKind::Group;
    if (groupShown)
        window.Display().SetupMeasurementDisplay(MeasurementDisplay::TabCalculator, false);
    window.Relayout();
}
