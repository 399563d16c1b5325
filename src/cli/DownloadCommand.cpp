// tremora-cli download --device PATH [--logs all|N,N,...] [--merge FILE] [--no-combine] --out FILE: the
// Download command without a display. The meter on PATH is port 1 of a one-entry port list; its identification,
// its numbered log list and one line per log read go to the error stream; the chosen logs become a folder built
// by the desktop program's drivers and are saved as a measurement datafile (first family) or a log datafile
// (second family). Every failure is reported with the desktop program's message and writes nothing, but for a
// connection lost part way: the logs read before it are written, and the exit status is 1.
#include "CliCommand.h"
#include "CommandLine.h"
#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "core/instrument/transport/CommEventHandler.h"
#include "core/instrument/download/ConsoleLogSelection.h"
#include "core/instrument/download/ConsoleProgressWindow.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/download/MeterDownload.h"
#include "core/instrument/download/MeterDriverBase.h"
#include "core/instrument/transport/QtSerialPortDevice.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

namespace {

// The help, the errors and the progress lines are translated (context "DownloadCommand"); the synopsis, the
// option names and values, and the datafile written are the same in every language.
const char* const DownloadSynopsis = "--device PATH [--logs all|N,N,...] [--merge FILE] [--no-combine] --out FILE";

struct DownloadOptions {
    QString Device;
    std::vector<int> Logs;  // empty: all
    QString Merge;
    bool Combine = true;
    QString Out;
};

// "all" or log numbers from 1, separated by commas.
std::optional<std::vector<int>> ParseLogNumbers(const QString& text)
{
    if (text == QLatin1String("all"))
        return std::vector<int>{};
    std::vector<int> numbers;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (!ok || number < 1)
            return std::nullopt;
        numbers.push_back(number);
    }
    return numbers;
}

// The options, or the exit code when the command ends here (help, version or a wrong call).
std::variant<DownloadOptions, int> ParseOptions(const QStringList& args, QTextStream& out, QTextStream& err)
{
    CommandLine line(QStringLiteral("download"), QString::fromLatin1(DownloadSynopsis),
                     QCoreApplication::translate("DownloadCommand",
                                                 "Download the logs of the meter on a serial device, as File, "
                                                 "Download does, and save them as a datafile."));
    line.Add(QCommandLineOption(QStringLiteral("device"),
                                QCoreApplication::translate("DownloadCommand", "The meter's serial device."),
                                QStringLiteral("PATH")));
    line.Add(
        QCommandLineOption(QStringLiteral("logs"),
                           QCoreApplication::translate("DownloadCommand", "all (default) or the log numbers to read."),
                           QStringLiteral("all|N,N,...")));
    line.Add(QCommandLineOption(
        QStringLiteral("merge"),
        QCoreApplication::translate("DownloadCommand", "Merge the logs into the first folder of this datafile."),
        QStringLiteral("FILE")));
    line.Add(QCommandLineOption(QStringLiteral("no-combine"),
                                QCoreApplication::translate("DownloadCommand", "Clear Combine Logs.")));
    line.Add(QCommandLineOption(QStringLiteral("out"),
                                QCoreApplication::translate("DownloadCommand", "The datafile to write (.cd5 or .cd8)."),
                                QStringLiteral("FILE")));
    if (const auto done = line.Read(args, out, err))
        return *done;
    DownloadOptions options;
    options.Device = line.Value(QStringLiteral("device"));
    options.Merge = line.Value(QStringLiteral("merge"));
    options.Out = line.Value(QStringLiteral("out"));
    options.Combine = !line.IsSet(QStringLiteral("no-combine"));
    if (line.IsSet(QStringLiteral("logs"))) {
        const QString value = line.Value(QStringLiteral("logs"));
        const auto numbers = ParseLogNumbers(value);
        if (!numbers)
            return line.Wrong(
                err, QCoreApplication::translate("DownloadCommand",
                                                 "--logs takes all or log numbers from 1 separated by commas, not %1")
                         .arg(value));
        options.Logs = *numbers;
    }
    if (!line.Positional().isEmpty())
        return line.Wrong(
            err,
            QCoreApplication::translate("DownloadCommand", "unexpected argument %1").arg(line.Positional().front()));
    if (options.Device.isEmpty() || options.Out.isEmpty())
        return line.Wrong(err, QCoreApplication::translate("DownloadCommand",
                                                           "name the meter's device (--device PATH) and the "
                                                           "datafile to write (--out FILE)"));
    return options;
}

// The kind a datafile name is read as (as OpenDatafile decides it): 'B' log datafile, 'A' measurement or
// legacy location datafile, 0 none.
char KindOfName(const QString& path)
{
    switch (DatafileKindOfName(path)) {
    case DatafileKind::Log: return 'B';
    case DatafileKind::Measurements:
    case DatafileKind::LegacyLocations: return 'A';
    case DatafileKind::None: break;
    }
    return 0;
}

// Why the logs of a meter of this family could not be saved as the options ask; empty when they can.
QString SaveProblem(const DownloadOptions& options, const clsFolder* mergeInto, bool familyB)
{
    // The datafile's kind is that of the other family: its folders would be written in a layout that does not
    // hold these logs (and a folder of the other family that holds groups takes none: the driver makes a new one).
    if (mergeInto && (mergeInto->File->IsTrevan != familyB || (mergeInto->IsTrevan != familyB &&
                                                               mergeInto->Groups.Count() > 0)))
        return QCoreApplication::translate("DownloadCommand",
                                           "the logs of a family-%1 meter cannot be merged into the first folder of "
                                           "%2, a datafile of the other family; nothing written")
            .arg(familyB ? QStringLiteral("B") : QStringLiteral("A"), options.Merge);
    if (KindOfName(options.Out) != (familyB ? 'B' : 'A'))
        return familyB ? QCoreApplication::translate("DownloadCommand",
                                                     "the logs of a family-B meter make a log datafile: name the "
                                                     "output .cd8, not %1; nothing written")
                             .arg(options.Out)
                       : QCoreApplication::translate("DownloadCommand",
                                                     "the logs of a family-A meter make a measurement datafile: name "
                                                     "the output .cd5, not %1; nothing written")
                             .arg(options.Out);
    return {};
}

}  // namespace

namespace {

// The output's name and the device path are ones the download can use; the exit code of a wrong call instead.
std::optional<int> WrongNames(const DownloadOptions& options, QTextStream& err)
{
    if (KindOfName(options.Out) == 0) {
        err << "tremora-cli: "
            << QCoreApplication::translate("DownloadCommand",
                                           "%1 is not a datafile name (.cd5 for a first-family "
                                           "meter, .cd8 for a second-family one)")
                   .arg(options.Out)
            << Qt::endl;
        return 2;
    }
    // The port list is a colon-separated list of paths: a path holding a colon cannot be one of its entries.
    if (options.Device.contains(QLatin1Char(':'))) {
        err << "tremora-cli: "
            << QCoreApplication::translate("DownloadCommand", "the device path %1 may not contain ':'")
                   .arg(options.Device)
            << Qt::endl;
        return 2;
    }
    return std::nullopt;
}

// With --merge: the datafile opened and its first folder made the current one, into which the logs go. False
// after saying why.
bool OpenMergeTarget(Workspace& ws, const DownloadOptions& options, std::shared_ptr<clsFolder>& mergeInto,
                     QTextStream& err)
{
    if (options.Merge.isEmpty())
        return true;
    if (!OpenDatafileFor(ws, QStringLiteral("download"), options.Merge, err))
        return false;
    if (ws.OpenFolders.IsEmpty()) {
        err << "tremora-cli: "
            << QCoreApplication::translate("DownloadCommand", "%1 holds no folder to merge into").arg(options.Merge)
            << Qt::endl;
        return false;
    }
    mergeInto = ws.OpenFolders.Item(1);
    ws.CurrentFolder = mergeInto;
    ws.CurrentFolderIndex = 1;
    return true;
}

// The meter's identification, as the download's first line on the error stream.
void SayIdentified(const InstrumentLink& meter, const QString& device, bool familyB, QTextStream& err)
{
    if (familyB)
        err << QCoreApplication::translate("DownloadCommand",
                                           "Meter on %1: family B, product %2, model %3, "
                                           "serial number %4, firmware version %5")
                   .arg(device, meter.DeviceProduct.mid(1), meter.DeviceModel, meter.DeviceSerialNumber,
                        meter.FirmwareVersion);
    else
        err << QCoreApplication::translate("DownloadCommand",
                                           "Meter on %1: family A, model %2, serial number "
                                           "%3, firmware version %4")
                   .arg(device, meter.DeviceModel, meter.DeviceSerialNumber, meter.FirmwareVersion);
    err << Qt::endl;
}

// The downloaded folder written to --out; the exit code.
int SaveDownloaded(Workspace& ws, const DownloadOptions& options, const std::shared_ptr<clsFolder>& mergeInto,
                   const DownloadReport& report, QTextStream& err)
{
    const std::shared_ptr<clsFolder> folder = ws.CurrentFolder;
    if (!folder)
        return 1;
    if (const QString problem = SaveProblem(options, mergeInto.get(), folder->IsTrevan); !problem.isEmpty() ||
        (mergeInto && folder != mergeInto)) {
        err << "tremora-cli: "
            << (problem.isEmpty() ? QCoreApplication::translate("DownloadCommand", "the logs were not merged")
                                  : problem)
            << Qt::endl;
        return 1;
    }
    folder->File->File_Name = options.Out;
    // Written in the layout the name is read with (".cd3": the legacy layout), as Save As does.
    if (!folder->IsTrevan)
        folder->File->IsOldStyle = DatafileKindOfName(options.Out) != DatafileKind::Measurements;
    if (!SaveDatafile(ws, ws.OpenFolders.IndexOf(folder.get()))) {
        err << "tremora-cli: "
            << QCoreApplication::translate("DownloadCommand", "nothing written to %1").arg(options.Out) << Qt::endl;
        return 1;
    }
    int logs = 0;
    for (const auto& group : folder->Groups)
        logs += group->Measurements.Count();
    err << QCoreApplication::translate("DownloadCommand", "Saved %1 (%2 groups, %3 measurements) to %4")
               .arg(folder->Name, QString::number(folder->Groups.Count()), QString::number(logs), options.Out)
        << Qt::endl;
    return report.ConnectionLost ? 1 : 0;
}

}  // namespace

int RunDownload(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err)
{
    const auto parsed = ParseOptions(args, out, err);
    if (const int* code = std::get_if<int>(&parsed))
        return *code;
    const DownloadOptions& options = std::get<DownloadOptions>(parsed);
    if (const auto code = WrongNames(options, err))
        return *code;

    // The user's preferences (grouping key, fields) as the desktop program reads them; nothing is written.
    LoadSettings(ws);
    // The device is port 1 of a one-entry port list, so any serial device or pseudo-terminal will do.
    qputenv("TREMORA_PORTS", options.Device.toLocal8Bit());
    ws.Prefs.UsePort = 1;
    std::shared_ptr<clsFolder> mergeInto;
    if (!OpenMergeTarget(ws, options, mergeInto, err))
        return 1;
    ws.MergeFolders = mergeInto != nullptr;
    ws.CombineLogs = options.Combine;

    QtSerialPortDevice port;
    InstrumentLink link(ws, port);
    CommEventHandler events(ws.Prompt(), port);
    events.Attach();
    ConsoleProgressWindow progress(err);
    ConsoleLogSelection selection(ws, err, options.Logs);
    // Once the meter is known: its identification, and a stop before the logs are read when they could not be
    // saved as asked.
    const auto identified = [&](const InstrumentLink& meter) {
        const bool familyB = meter.DeviceProduct.startsWith(QLatin1Char('*'));
        SayIdentified(meter, options.Device, familyB, err);
        if (const QString problem = SaveProblem(options, mergeInto.get(), familyB); !problem.isEmpty()) {
            err << "tremora-cli: " << problem << Qt::endl;
            ws.AbortRequested = true;
        }
    };
    DriverWindows windows{progress, selection, {}, identified};
    DownloadReport report;
    windows.Report = &report;
    const bool done = DownloadFromMeter(ws, link, windows);
    // A log that holds impossible values means the transfer went wrong: nothing of it is kept.
    if (!report.Rejected.empty()) {
        err << "tremora-cli: "
            << QCoreApplication::translate("DownloadCommand", "nothing written to %1").arg(options.Out) << Qt::endl;
        return 1;
    }
    // After a lost connection the logs read before it are kept, and the status still tells of the failure.
    if (!done && !(report.ConnectionLost && report.LogsAdded > 0))
        return 1;
    return SaveDownloaded(ws, options, mergeInto, report, err);
}
