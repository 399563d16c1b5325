// tremora-cli firmware [--device PATH] [--update]: identifies the meter, prints its firmware version and the
// outcome of the version check as the firmware window shows it; with --update it downloads, converts and sends
// the offered image, with progress on the error stream.
#include "CliCommand.h"
#include "CommandLine.h"
#include "core/app/Workspace.h"
#include "core/instrument/firmware/FirmwareUpdate.h"
#include "core/instrument/transport/IdentifyFailure.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/transport/QtSerialPortDevice.h"

#include <QCoreApplication>

// The help, the messages and the progress lines are translated (context "FirmwareCommand"); what goes to and
// comes from the meter is not. The version check's outcome and the identification's failure are the firmware
// window's own texts.

int RunFirmware(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err)
{
    CommandLine line(QStringLiteral("firmware"), QStringLiteral("--device PATH [--update]"),
                     QCoreApplication::translate("FirmwareCommand",
                                                 "Identify the meter on a serial device, print its firmware "
                                                 "version and whether an update is offered."));
    line.Add(QCommandLineOption(QStringLiteral("device"),
                                QCoreApplication::translate("FirmwareCommand", "The meter's serial device."),
                                QStringLiteral("PATH")));
    line.Add(QCommandLineOption(QStringLiteral("update"),
                                QCoreApplication::translate("FirmwareCommand", "Carry the offered update out.")));
    if (const auto done = line.Read(args, out, err))
        return *done;
    const QString device = line.Value(QStringLiteral("device"));
    const bool doUpdate = line.IsSet(QStringLiteral("update"));
    if (!line.Positional().isEmpty())
        return line.Wrong(
            err,
            QCoreApplication::translate("FirmwareCommand", "unexpected argument %1").arg(line.Positional().front()));
    if (device.isEmpty())
        return line.Wrong(err,
                          QCoreApplication::translate("FirmwareCommand", "name the meter's device (--device PATH)"));
    // The device is port 1, the only port searched.
    qputenv("TREMORA_PORTS", device.toLocal8Bit());
    ws.Prefs.UsePort = 1;

    QtSerialPortDevice port;
    InstrumentLink link(ws, port);
    QString message;
    if (!link.IdentifyInstrument(message)) {
        link.ClosePort();
        err << IdentifyFailureText(link, message) << Qt::endl;
        return 1;
    }

    FirmwareUpdate update(ws, link);
    out << QCoreApplication::translate("FirmwareCommand", "Your instrument has firmware version %1")
               .arg(FormatVersion(link.FirmwareVersion, ws.App.Locale))
        << Qt::endl;
    const VersionCheckResult check = update.CheckVersion();
    if (check.Failed) {
        // The list could not be had: an error, on the error stream.
        link.ClosePort();
        err << check.Outcome << Qt::endl;
        return 1;
    }
    out << check.Outcome << Qt::endl;
    if (!doUpdate) {
        link.ClosePort();
        return 0;
    }
    if (!check.UpdateOffered) {
        link.ClosePort();
        err << QCoreApplication::translate("FirmwareCommand", "No firmware update is offered for this instrument.")
            << Qt::endl;
        return 1;
    }

    int lastDownload = -1;
    int lastUpload = -1;
    update.ShowDownloadProgress = [&](int percent) {
        if (percent != lastDownload)
            err << QCoreApplication::translate("FirmwareCommand", "Downloaded %1%").arg(percent) << Qt::endl;
        lastDownload = percent;
    };
    update.ShowUploadProgress = [&](int percent) {
        if (percent != lastUpload)
            err << QCoreApplication::translate("FirmwareCommand", "Uploaded %1%").arg(percent) << Qt::endl;
        lastUpload = percent;
    };
    update.FlashStarting = [&] {
        err << QCoreApplication::translate("FirmwareCommand", "Flash Uploading - Please Wait...") << Qt::endl;
    };
    const FirmwareUpdate::Result result = update.Update();
    link.ClosePort();
    if (result != FirmwareUpdate::Result::Completed) {
        err << QCoreApplication::translate("FirmwareCommand", "The firmware update did not complete.") << Qt::endl;
        return 1;
    }
    out << QCoreApplication::translate("FirmwareCommand", "Firmware update complete. Please restart instrument.")
        << Qt::endl;
    return 0;
}
