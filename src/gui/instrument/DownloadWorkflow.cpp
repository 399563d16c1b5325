#include "instrument/DownloadWorkflow.h"

#include "app/Workspace.h"
#include "instrument/IdentifyFailure.h"
#include "instrument/InstrumentLink.h"
#include "instrument/clsKelpa.h"
#include "instrument/clsTrevan.h"
#include "instrument/frmAcquire.h"
#include "instrument/frmProgress.h"

#include <QApplication>
#include <memory>

bool RunDownload(Workspace& ws, InstrumentLink& link, QWidget* parent,
                 const std::function<void(const QString&)>& updateStatusText)
{
    frmProgress progress(ws, parent);
    frmAcquire selection(ws, parent);
    progress.SetLabel(LookupText(ws.App, 2005));
    progress.ShowWindow();
    ws.AbortRequested = false;

    QString message;
    if (link.IdentifyInstrument(message)) {
        selection.SetMeterSerialNumber(link.DeviceSerialNumber);
        DriverWindows windows{progress, selection, updateStatusText};
        std::unique_ptr<MeterDriverBase> driver;
        if (link.DeviceProduct.startsWith(QLatin1Char('*')))
            driver = std::make_unique<clsTrevan>(link, windows);
        else
            driver = std::make_unique<clsKelpa>(link, windows);
        const bool done = driver->DownloadData();
        if (done && updateStatusText) {
            updateStatusText(QStringLiteral(" "));
            QApplication::processEvents();
        }
        QApplication::processEvents();
        progress.Unload();
        return done;
    }

    QApplication::processEvents();
    progress.Unload();
    // A failed search may leave the last port it tried open.
    link.ClosePort();
    const QString text = IdentifyFailureText(link, message);
    ws.Prompt().ShowMessage(text, ws.App.AppTitle, Prompter::Icon::Warning);
    return false;
}
