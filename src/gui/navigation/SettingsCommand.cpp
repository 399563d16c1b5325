#include "navigation/SettingsCommand.h"
#include "app/ViewKinds.h"

#include "app/Workspace.h"
#include "navigation/frmMain.h"
#include "views/MeasurementDisplay.h"
#include "views/frmOptions.h"

void ShowSettingsDialog(Workspace& ws, frmMain& window)
{
    {
        frmOptions options(ws, &window);
        options.exec();
    }
    const bool groupShown = ws.CurrentFolder && ws.CurrentGroup && ws.CurrentRow >= 1 &&
                            ws.CurrentRow <= ws.CurrentGroup->Measurements.Count() &&
                            NodeKindOf(ws.CurrentNodeKind) == NodeKind::Group;
    if (groupShown)
        window.Display().SetupMeasurementDisplay(MeasurementDisplay::TabCalculator, false);
    window.SizeControls(window.SplitterPosition(), 0, -1);
}
