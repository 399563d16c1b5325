#include "navigation/CopyCommand.h"

#include "app/Workspace.h"
#include "navigation/LocationMenus.h"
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
    case 1:  // the location chart, the snapshot and the comparison: the chart with its data and footnote
    case 2:
    case 3:
        window.LocationEditMenus().CopyView();
        break;
    default:
        // The home page (9) has nothing to copy.
        break;
    }
}

void CopyGroupView(Workspace& ws, frmMain& window)
{
    if (ws.CurrentView == 20)
        CopyViewToClipboard(ws, window.Display(), MeasurementViewMode);
}
