/*
 * Creates the two windows of one download on the stack, lends them to DownloadFromMeter and
 * returns its result; they are destroyed on return, so nothing may hold on to them.
 */
#include "instrument/DownloadWorkflow.h"

#include "app/Workspace.h"
#include "instrument/IdentifyFailure.h"
#include "instrument/InstrumentLink.h"
#include "instrument/MeterDownload.h"
#include "instrument/frmAcquire.h"
#include "instrument/frmProgress.h"

bool RunDownload(Workspace& ws, InstrumentLink& link, QWidget* parent,
                 const std::function<void(const QString&)>& updateStatusText, DownloadJournal* journal)
{
    frmProgress progress(ws, parent);
    frmAcquire selection(ws, parent);
    DriverWindows windows{progress, selection, updateStatusText};
    windows.Journal = journal;
    return DownloadFromMeter(ws, link, windows);
}
