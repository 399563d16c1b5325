/*
 * Runs one complete download: it identifies the meter on the link, picks the driver for its family
 * and lets that driver read the logs and fill the folder. The progress window is unloaded on both
 * paths, and a failed search closes the port before the user is told.
 */
#include "core/instrument/download/MeterDownload.h"

#include "core/app/Workspace.h"
#include "core/instrument/transport/IdentifyFailure.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/kelpa/clsKelpa.h"
#include "core/instrument/trevan/clsTrevan.h"

#include <QCoreApplication>
#include <memory>

bool DownloadFromMeter(Workspace& ws, InstrumentLink& link, DriverWindows& windows)
{
    windows.Progress.SetLabel(LookupText(ws.App, 2005));
    windows.Progress.ShowWindow();
    // An earlier cancelled selection leaves this flag set, and the driver would then report this
    // download as aborted.
    ws.AbortRequested = false;

    QString message;
    if (link.IdentifyInstrument(message)) {
        if (windows.MeterIdentified)
            windows.MeterIdentified(link);
        std::unique_ptr<MeterDriverBase> driver;
        // A leading asterisk in the product text marks the second family; any other product gets
        // the first family's driver.
        if (link.DeviceProduct.startsWith(QLatin1Char('*')))
            driver = std::make_unique<clsTrevan>(link, windows);
        else
            driver = std::make_unique<clsKelpa>(link, windows);
        const bool done = driver->DownloadData();
        if (done && windows.UpdateStatusText) {
            windows.UpdateStatusText(QStringLiteral(" "));
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        windows.Progress.Unload();
        return done;
    }

    QCoreApplication::processEvents();
    windows.Progress.Unload();
    // A failed search may leave the last port it tried open.
    link.ClosePort();
    ws.Prompt().ShowMessage(IdentifyFailureText(link, message), ws.App.AppTitle, Prompter::Icon::Warning);
    return false;
}
