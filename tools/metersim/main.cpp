// tremora-metersim: a simulated meter on a pseudo-terminal. The first line written to standard output is the
// device path to open; point TREMORA_PORTS at it.
#include "MeterSim.h"
#include "core/app/Application.h"
#include "core/app/BuildInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <cstdio>
#include <optional>
#include <sys/prctl.h>
#include <csignal>

namespace {

// The meter of a JSON description (--logs); false after saying why on standard error.
bool LoadMeterFile(const QString& path, SimMeter& meter)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tremora-metersim: cannot read %s\n", qPrintable(file.fileName()));
        return false;
    }
    QJsonParseError parseError{};
    // A parse error yields a null document, which is not an object either, so the one test below
    // also catches text that is not JSON.
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    QString error;
    if (!doc.isObject()) {
        std::fprintf(stderr, "tremora-metersim: %s\n", qPrintable(parseError.errorString()));
        return false;
    }
    if (!LoadMeter(doc.object(), meter, error)) {
        std::fprintf(stderr, "tremora-metersim: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// A fault the simulator knows (or none).
bool KnownFault(const QString& fault)
{
    // The empty string stands for a run without --fault. Names must match exactly, so "Hangup" is
    // refused. They are the same strings that MeterSim::Handle compares, so a new fault has to be
    // added in both places.
    const QStringList faults{QString(),
                             QStringLiteral("silence"),
                             QStringLiteral("reopen"),
                             QStringLiteral("usbinfo-length"),
                             QStringLiteral("short-data"),
                             QStringLiteral("garbled-data"),
                             QStringLiteral("late-data"),
                             QStringLiteral("hangup")};
    return faults.contains(fault);
}

// Reads the arguments: the exit code when the program ends here (--version, or a wrong call named on the error
// output with status 2, as by the other programs; QCommandLineParser::process would exit 1).
std::optional<int> ReadArguments(QCommandLineParser& parser, const QCoreApplication& app,
                                 const QCommandLineOption& versionOpt)
{
    // parse only reports a failure and leaves the exit to this function. It also accepts --help
    // without acting on it; main hands that to process later.
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "tremora-metersim: %s\nRun 'tremora-metersim --help' for the options.\n",
                     qPrintable(parser.errorText()));
        return 2;
    }
    // Tested before the positional arguments, so --version with a stray argument still prints the
    // version and ends with 0, while --help with one ends with 2.
    if (parser.isSet(versionOpt)) {
        std::printf("tremora-metersim (%s) %s\n", qPrintable(InitApplication(BuildInfo::ProductName()).AppTitle),
                    qPrintable(BuildInfo::VersionDisplayText()));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr,
                     "tremora-metersim: unexpected argument %s\nRun 'tremora-metersim --help' for the options.\n",
                     qPrintable(parser.positionalArguments().front()));
        return 2;
    }
    return std::nullopt;
}

}  // namespace

// Settles the arguments first, then the meter, then the options, and opens the terminal last, so a
// wrong call ends before a device exists. Status 2 means a wrong call or an unusable description,
// 1 a terminal or record file that could not be opened, or a failed poll while serving.
int main(int argc, char** argv)
{
    // Never outlive the program that started us.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tremora-metersim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A simulated vibration meter on a pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption familyOpt(QStringLiteral("family"), QStringLiteral("Meter family, A or B (default A)."),
                                       QStringLiteral("A|B"), QStringLiteral("A"));
    const QCommandLineOption logsOpt(QStringLiteral("logs"), QStringLiteral("JSON description of the meter and its logs."),
                                     QStringLiteral("file"));
    const QCommandLineOption recordOpt(QStringLiteral("record"), QStringLiteral("Append every frame received to file."),
                                       QStringLiteral("file"));
    const QCommandLineOption recordClosesOpt(
        QStringLiteral("record-closes"),
        QStringLiteral("Also write a line \"closed\" to the record file each time the client closes the line."));
    const QCommandLineOption faultOpt(
        QStringLiteral("fault"),
        QStringLiteral("silence, reopen, usbinfo-length, short-data, garbled-data, late-data or hangup."),
        QStringLiteral("kind"));
    // The defaults given with this and the next two options are what a run without them uses: main
    // copies the parser's values over the ones SimOptions starts with, so changing a default there
    // alone has no effect here.
    const QCommandLineOption delayOpt(QStringLiteral("block-delay"),
                                      QStringLiteral("Milliseconds before each reply to a log or firmware data block."),
                                      QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption lateOpt(QStringLiteral("late-ms"), QStringLiteral("How late a late-data reply comes."),
                                     QStringLiteral("ms"), QStringLiteral("7000"));
    const QCommandLineOption hangupOpt(QStringLiteral("hangup-after"),
                                       QStringLiteral("Data blocks sent before a hangup fault closes the line."),
                                       QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption firmwareOpt(QStringLiteral("firmware-version"),
                                         QStringLiteral("The firmware version the identification reports."),
                                         QStringLiteral("n"));
    const QCommandLineOption demoOpt(QStringLiteral("print-demo"), QStringLiteral("Print the built-in demo set as JSON."));
    const QCommandLineOption versionOpt(QStringLiteral("version"),
                                        QStringLiteral("Print the program's name and version and exit."));
    parser.addOptions(
        {familyOpt, logsOpt, recordOpt, recordClosesOpt, faultOpt, delayOpt, lateOpt, hangupOpt, firmwareOpt, demoOpt, versionOpt});
    // The test is whether a code is present, not its value: --version returns 0 and must still end
    // the program.
    if (const auto done = ReadArguments(parser, app, versionOpt))
        return *done;
    // --help and --help-all.
    parser.process(app);

    // Lower case is accepted too. The value is checked even with --logs, although it then chooses
    // nothing, because the family comes from the description.
    const QString family = parser.value(familyOpt).toUpper();
    if (family != QLatin1String("A") && family != QLatin1String("B")) {
        std::fprintf(stderr, "tremora-metersim: --family must be A or B\n");
        return 2;
    }
    // Prints and ends before a meter is built, so --logs and --firmware-version have no effect on
    // the output.
    if (parser.isSet(demoOpt)) {
        std::fputs(DemoDescription(family[0].toLatin1()).constData(), stdout);
        std::fputs("\n", stdout);
        return 0;
    }

    SimMeter meter;
    if (parser.isSet(logsOpt)) {
        if (!LoadMeterFile(parser.value(logsOpt), meter))
            return 2;
    } else {
        meter = DemoMeter(family[0].toLatin1());
    }

    // Applied after the meter is complete, so it overrides the firmware of a description as well
    // as that of the demo set. Without the option the set's own number stays. Text such as "12a",
    // or a number too large for an int such as 3000000000, is refused.
    if (parser.isSet(firmwareOpt)) {
        bool ok = false;
        meter.Firmware = parser.value(firmwareOpt).toInt(&ok);
        if (!ok) {
            std::fprintf(stderr, "tremora-metersim: --firmware-version must be a whole number\n");
            return 2;
        }
    }

    SimOptions options;
    options.RecordPath = parser.value(recordOpt);
    options.RecordCloses = parser.isSet(recordClosesOpt);
    options.Fault = parser.value(faultOpt);
    options.BlockDelayMs = parser.value(delayOpt).toInt();
    options.LateMs = parser.value(lateOpt).toInt();
    options.HangupAfter = parser.value(hangupOpt).toInt();
    // Handle would simply never match a misspelled fault and would serve as a healthy meter, so
    // the name is checked before the line opens.
    if (!KnownFault(options.Fault)) {
        std::fprintf(stderr, "tremora-metersim: unknown fault %s\n", qPrintable(options.Fault));
        return 2;
    }

    // The meter is moved into the simulator and must not be used here afterwards.
    MeterSim sim(std::move(meter), options);
    QString error;
    if (!sim.Open(error)) {
        std::fprintf(stderr, "tremora-metersim: %s\n", qPrintable(error));
        return 1;
    }
    // Written only once the terminal is open, so a program that reads this line can open the path
    // straight away. The flush is needed because output to a pipe is buffered and Run may not
    // return: the reader would otherwise wait for a path that never arrives.
    std::printf("%s\n", qPrintable(sim.DevicePath()));
    std::fflush(stdout);
    // Comes back with 0 after a hangup fault; otherwise it serves until poll fails or the process
    // is ended.
    return sim.Run();
}
