/*
 * Creates the progress and selection windows for one download and lends them to DownloadFromMeter,
 * along with the status callback and the journal. Both windows are destroyed on return, so nothing
 * may keep them longer.
 */
#include "gui/instrument/DownloadWorkflow.h"

#include "core/app/Workspace.h"
#include "core/instrument/transport/IdentifyFailure.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/download/MeterDownload.h"
#include "gui/instrument/frmAcquire.h"
#include "gui/instrument/frmProgress.h"

bool RunDownload(Workspace& ws, InstrumentLink& link, QWidget* parent,
                 const std::function<void(const QString&)>& updateStatusText, DownloadJournal* journal)
{
    frmProgress progress(ws, parent);
    frmAcquire selection(ws, parent);
    DriverWindows windows{progress, selection, updateStatusText};
    windows.Journal = journal;
    return DownloadFromMeter(ws, link, windows);
}
