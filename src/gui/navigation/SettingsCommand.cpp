/*
 * Runs the Settings dialog and then refreshes the window behind it, whichever button closed the
 * dialog, as the result of exec is not read.
 */
#include "navigation/SettingsCommand.h"
#include "app/ViewKinds.h"

#include "app/Workspace.h"
#include "app/Shell.h"
#include "views/MeasurementDisplay.h"
#include "views/frmOptions.h"

void ShowSettingsDialog(Workspace& ws, Shell& window)
{
    {
        // The inner scope destroys the dialog before the display is set up again.
        frmOptions options(ws, &window.Window());
        options.exec();
    }
    const bool groupShown = ws.CurrentFolder && ws.CurrentGroup && ws.CurrentRow >= 1 &&
                            ws.CurrentRow <= ws.CurrentGroup->Measurements.Count() &&
                            NodeKindOf(ws.CurrentNodeKind) == NodeKind::Group;
    if (groupShown)
        window.Display().SetupMeasurementDisplay(MeasurementDisplay::TabCalculator, false);
    window.Relayout();
}
