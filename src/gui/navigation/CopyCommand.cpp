#include "navigation/CopyCommand.h"

#include "app/Workspace.h"
#include "navigation/frmMain.h"
#include "views/ClipboardExport.h"

void CopyCurrentView(Workspace& ws, frmMain& window)
{
    switch (ws.CurrentView) {
    case 20:  // a measurement group
        CopyViewToClipboard(ws, window.Display(), MeasurementViewMode);
        break;
    case 10:  // a location's table
        CopyViewToClipboard(ws, window.Display(), QStringLiteral("LOGTABLE"));
        break;
    default:
        // The location chart (1), the snapshot (2) and the comparison (3) copy their charts with
        // CopyChartToClipboard; the home page (9) has nothing to copy.
        break;
    }
}

void CopyGroupView(Workspace& ws, frmMain& window)
{
    if (ws.CurrentView == 20)
        CopyViewToClipboard(ws, window.Display(), MeasurementViewMode);
}
