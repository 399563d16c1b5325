#include "gui/navigation/CopyCommand.h"
#include "core/app/ViewKinds.h"

#include "gui/app/Shell.h"
#include "core/app/Workspace.h"
#include "gui/navigation/LocationMenus.h"
#include "gui/views/ClipboardExport.h"

void CopyCurrentView(Workspace& ws, Shell& window, LocationMenus& locationMenus)
{
    switch (ws.CurrentView) {
    case ViewKind::Measurement:  // a measurement group
        CopyViewToClipboard(ws, window.Display(), MeasurementViewMode);
        break;
    case ViewKind::LocationTable:  // a location's table
        CopyViewToClipboard(ws, window.Display(), QStringLiteral("LOGTABLE"));
        break;
    case ViewKind::LocationChart:  // the location chart, the snapshot and the comparison: the chart with its data and footnote
    case ViewKind::Snapshot:
    case ViewKind::Comparison:
        locationMenus.CopyView();
        break;
    default:
        // The home page has nothing to copy.
        break;
    }
}

void CopyGroupView(Workspace& ws, Shell& window)
{
    if (ws.CurrentView == ViewKind::Measurement)
        CopyViewToClipboard(ws, window.Display(), MeasurementViewMode);
}
