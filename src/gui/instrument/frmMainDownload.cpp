// The main window's Download command.
#include "app/Workspace.h"
#include "instrument/DownloadWorkflow.h"
#include "instrument/InstrumentConnection.h"
#include "navigation/frmMain.h"

#include <QAction>
#include <QPointer>
#include <vector>

InstrumentLink& frmMain::Comm() const { return comm->Link; }

void frmMain::DownloadFromInstrument()
{
    if (instrumentBusy)
        return;
    // Nothing else of the window may start while the meter is read: a command could close or change the folders
    // the download is filling. The progress and selection windows are modal as well; this also covers the moments
    // between them and keeps the shortcuts quiet.
    instrumentBusy = true;
    std::vector<QPointer<QAction>> disabled;
    for (QAction* action : findChildren<QAction*>())
        if (action->isEnabled()) {
            action->setEnabled(false);
            disabled.emplace_back(action);
        }
    centralWidget()->setEnabled(false);

    RunDownload(ws, comm->Link, this, [this](const QString& text) { UpdateStatusText(text); });

    centralWidget()->setEnabled(true);
    for (const auto& action : disabled)
        if (action)
            action->setEnabled(true);
    instrumentBusy = false;
}
