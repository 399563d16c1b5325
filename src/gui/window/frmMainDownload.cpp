// The main window's instrument commands: Download and Update Instrument.
#include "core/app/Workspace.h"
#include "gui/instrument/DownloadWorkflow.h"
#include "gui/instrument/FirmwareUpdateWorkflow.h"
#include "gui/instrument/InstrumentConnection.h"
#include "gui/window/frmMain.h"

#include <QAction>
#include <QPointer>
#include <functional>
#include <vector>

InstrumentLink& frmMain::Comm() const { return comm->Link; }

DownloadJournal& frmMain::Journal() const { return comm->Journal; }

void frmMain::OfferDownloadRecovery()
{
    if (OfferRecovery(ws, comm->Journal) > 0)
        UpdateMenus();
}

namespace {

// Runs an instrument command with the window's commands, tree and home page disabled: nothing else of the window
// may start while the meter is talked to (a command could close or change the folders a download is filling).
// The command's own windows are modal as well; this also covers the moments between them and keeps the
// shortcuts quiet.
void WithWindowDisabled(QMainWindow& window, const std::function<void()>& command)
{
    std::vector<QPointer<QAction>> disabled;
    for (QAction* action : window.findChildren<QAction*>())
        if (action->isEnabled()) {
            action->setEnabled(false);
            disabled.emplace_back(action);
        }
    window.centralWidget()->setEnabled(false);
    command();
    window.centralWidget()->setEnabled(true);
    for (const auto& action : disabled)
        if (action)
            action->setEnabled(true);
}

}  // namespace

void frmMain::DownloadFromInstrument()
{
    if (instrumentBusy)
        return;
    instrumentBusy = true;
    WithWindowDisabled(*this, [this] {
        RunDownload(ws, comm->Link, this, [this](const QString& text) { UpdateStatusText(text); }, &comm->Journal);
    });
    instrumentBusy = false;
}

void frmMain::UpdateFirmware()
{
    if (instrumentBusy)
        return;
    instrumentBusy = true;
    WithWindowDisabled(*this, [this] { RunFirmwareUpdate(ws, comm->Link, this); });
    instrumentBusy = false;
}
