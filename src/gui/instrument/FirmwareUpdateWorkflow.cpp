/*
 * Runs one firmware session: identify the meter, check that its port is open, show the update
 * window, close the port.
 */
#include "gui/instrument/FirmwareUpdateWorkflow.h"

#include "core/app/Workspace.h"
#include "core/instrument/transport/IdentifyFailure.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "gui/instrument/frmProgress.h"
#include "gui/instrument/frmUpdateFirmware.h"

#include <QApplication>

void RunFirmwareUpdate(Workspace& ws, InstrumentLink& link, QWidget* parent)
{
    // A cancelled log selection leaves this flag set, so it is cleared before the new search.
    ws.AbortRequested = false;
    QString message;
    bool found = false;
    {
        frmProgress progress(ws, parent);
        progress.SetLabel(LookupText(ws.App, 2005));
        progress.ShowWindow();
        found = link.IdentifyInstrument(message);
        QApplication::processEvents();
        progress.Unload();
    }
    if (!found) {
        // A failed search may leave the last port it tried open.
        link.ClosePort();
        ws.Prompt().ShowMessage(IdentifyFailureText(link, message), ws.App.AppTitle, Prompter::Icon::Warning);
        return;
    }
    if (!link.Comm.IsOpen()) {
        ws.Prompt().ShowMessage(QStringLiteral("No instrument or wrong model connected"), QStringLiteral("Error"),
                                Prompter::Icon::Information);
        return;
    }
    frmUpdateFirmware window(ws, link, parent);
    // Blocks until the window closes, so the port stays open throughout the update.
    window.exec();
    link.ClosePort();
}
