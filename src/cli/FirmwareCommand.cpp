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

int RunFirmware(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err)
{
    CommandLine line(QStringLiteral("firmware"), QStringLiteral("--device PATH [--update]"),
                     QStringLiteral("Identify the meter on a serial device, print its firmware version and whether "
                                    "an update is offered."));
    line.Add(QCommandLineOption(QStringLiteral("device"), QStringLiteral("The meter's serial device."),
                                QStringLiteral("PATH")));
    line.Add(QCommandLineOption(QStringLiteral("update"), QStringLiteral("Carry the offered update out.")));
    if (const auto done = line.Read(args, out, err))
        return *done;
    const QString device = line.Value(QStringLiteral("device"));
    const bool doUpdate = line.IsSet(QStringLiteral("update"));
    if (!line.Positional().isEmpty())
        return line.Wrong(err, QStringLiteral("unexpected argument %1").arg(line.Positional().front()));
    if (device.isEmpty())
        return line.Wrong(err, QStringLiteral("name the meter's device (--device PATH)"));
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
    out << "Your instrument has firmware version " << FormatVersion(link.FirmwareVersion, ws.App.Locale) << Qt::endl;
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
        err << "No firmware update is offered for this instrument." << Qt::endl;
        return 1;
    }

    int lastDownload = -1;
    int lastUpload = -1;
    update.ShowDownloadProgress = [&](int percent) {
        if (percent != lastDownload)
            err << "Downloaded " << percent << '%' << Qt::endl;
        lastDownload = percent;
    };
    update.ShowUploadProgress = [&](int percent) {
        if (percent != lastUpload)
            err << "Uploaded " << percent << '%' << Qt::endl;
        lastUpload = percent;
    };
    update.FlashStarting = [&] { err << "Flash Uploading - Please Wait..." << Qt::endl; };
    const FirmwareUpdate::Result result = update.Update();
    link.ClosePort();
    if (result != FirmwareUpdate::Result::Completed) {
        err << "The firmware update did not complete." << Qt::endl;
        return 1;
    }
    out << "Firmware update complete. Please restart instrument." << Qt::endl;
    return 0;
}
