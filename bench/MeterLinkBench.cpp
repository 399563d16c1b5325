// The meter link against the simulated meter on a pseudo-terminal. Run a Release build:
//   build/bench/bin/tremora-meterlink-bench [--runs N]
// (tremora-metersim is taken from the same folder.) Three figures, each a ratio measured in this run:
//   1. Downloading a second-family log file of about 2 MB with the driver (LOG_COUNT, LOG_HEADER, every
//      LOG_DATA block, splitting the file and building the folder) against a bare client that sends the same
//      LOG_HEADER and LOG_DATA requests over the same pseudo-terminal and does nothing else; the two take turns.
//      Target: at most 1.2.
//   2. Waiting on a silent meter: processor time over wall time of this process during a 5-second exchange
//      that times out, and during the identification's two quiet waits. Target: at most 5% of one core.
//   3. No device at the chosen port number: the time until the "failed to connect" message, against 1 s.
#include "BenchSupport.h"
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/Workspace.h"
#include "core/instrument/transport/ByteCodecs.h"
#include "core/instrument/download/ConsoleLogSelection.h"
#include "core/instrument/download/ConsoleProgressWindow.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/download/MeterDownload.h"
#include "core/instrument/transport/QtSerialPortDevice.h"
#include "core/instrument/trevan/clsTrevan.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

using namespace bench;

namespace {

constexpr int Intervals = 14560;                   // 144 bytes each
constexpr int BodyLength = 220 + Intervals * 144;  // interval records and the footer: about 2 MB

// The simulated meter as a child process; Device is the pseudo-terminal to open.
struct Meter {
    QProcess Process;
    QString Device;

    bool Start(const QStringList& arguments)
    {
        Process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/tremora-metersim"));
        Process.setArguments(arguments);
        Process.start();
        if (!Process.waitForStarted(5000))
            return false;
        while (!Process.canReadLine())
            if (!Process.waitForReadyRead(5000))
                return false;
        Device = QString::fromLocal8Bit(Process.readLine()).trimmed();
        return !Device.isEmpty();
    }
    ~Meter()
    {
        Process.terminate();
        if (!Process.waitForFinished(2000))
            Process.kill();
        Process.waitForFinished(2000);
    }
};

// ---- the bare client: plain reads and writes on the device, nothing else ----

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            return false;
        done += n > 0 ? n : 0;
    }
    return true;
}

// Reads until `count` bytes came (false after 5 s of nothing).
bool ReadCount(int fd, char* into, int count)
{
    int got = 0;
    while (got < count) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return false;
        const ssize_t n = ::read(fd, into + got, static_cast<size_t>(count - got));
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        got += n > 0 ? static_cast<int>(n) : 0;
    }
    return true;
}

// The same LOG_HEADER and LOG_DATA requests as the driver; returns the number of data bytes received.
qint64 BareDownload(const QString& device)
{
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    termios tio{};
    ::tcgetattr(fd, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(fd, TCSANOW, &tio);
    std::vector<char> reply(300);
    qint64 received = 0;
    bool ok = WriteAll(fd, MakeFrame(MeterCommand::LOG_HEADER, LongToBytes(0))) && ReadCount(fd, reply.data(), 160);
    const int length = ok ? LongAt(QByteArray(reply.data() + 3, 4), 0) : 0;
    for (int offset = 152; ok && offset < length;) {
        const int block = std::min(length - offset, 255);
        ok = WriteAll(fd, MakeFrame(MeterCommand::LOG_DATA, LongToBytes(0) + LongToBytes(offset))) &&
             ReadCount(fd, reply.data(), block + 4);
        offset += block;
        received += block;
    }
    ::close(fd);
    return ok ? received : -1;
}

// ---- the program's side ----

struct Program {
    QuietPrompter prompter;
    SystemClock clock;
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
    QtSerialPortDevice port;
    InstrumentLink link{ws, port};
    QString console;  // what the console windows print
    QTextStream consoleStream{&console};
};

// The driver's download; returns the measurements built (-1 on failure) and the seconds it took after the
// identification (the bare client has none).
int DriverDownload(Program& p, double& seconds)
{
    QString message;
    if (!p.link.IdentifyInstrument(message))
        return -1;
    QElapsedTimer t;
    t.start();
    p.ws.OpenFolders.Clear();
    p.ws.CombineLogs = true;
    ConsoleProgressWindow progress(p.consoleStream);
    ConsoleLogSelection selection(p.ws, p.consoleStream, {});
    DriverWindows windows{progress, selection, {}, {}};
    clsTrevan driver(p.link, windows);
    if (!driver.DownloadData() || !driver.Folder())
        return -1;
    int built = 0;
    for (const auto& g : driver.Folder()->Groups)
        built += g->Measurements.Count();
    seconds = t.nsecsElapsed() / 1e9;
    return built;
}

void DownloadRatio(QTextStream& out, int runs)
{
    QTemporaryDir dir;
    const QString description = dir.filePath(QStringLiteral("big.json"));
    QFile f(description);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral(R"({"family": "B", "usbInfo": {"firmware": 215, "product": 1, "model": 5, "serial": 40123},
 "logs": [{"model": 5, "serial": 40123, "timeInterval": 1, "interval": 1, "mode": 1, "start": "21-03-05 09:00:00",
           "bodyLength": %1}]})")
                .arg(BodyLength)
                .toUtf8());
    f.close();
    Meter meter;
    if (!meter.Start({QStringLiteral("--logs"), description})) {
        out << "tremora-metersim did not start" << Qt::endl;
        return;
    }
    qputenv("TREMORA_PORTS", meter.Device.toLocal8Bit());
    Program program;
    std::vector<double> bare, driver, ratios;
    for (int i = 0; i < runs; ++i) {
        // The two take turns, and which goes first changes from run to run.
        qint64 bytes = 0;
        double bareSeconds = 0, driverSeconds = 0;
        int built = 0;
        const auto runBare = [&] {
            QElapsedTimer t;
            t.start();
            bytes = BareDownload(meter.Device);
            bareSeconds = t.nsecsElapsed() / 1e9;
        };
        if (i % 2 == 0)
            runBare();
        built = DriverDownload(program, driverSeconds);
        if (i % 2 == 1)
            runBare();
        if (bytes != BodyLength || built != 1) {
            out << "download failed (bare " << bytes << " bytes, driver " << built << " logs) " << program.prompter.Last
                << Qt::endl;
            return;
        }
        bare.push_back(bareSeconds);
        driver.push_back(driverSeconds);
        ratios.push_back(driverSeconds / bareSeconds);
    }
    out << "1. Download of a " << Fixed(BodyLength / 1e6, 2) << " MB family-B log file, best / median of " << runs
        << " runs" << Qt::endl;
    out << "   bare client " << Pair(SpreadOf(bare), 3) << " s, driver " << Pair(SpreadOf(driver), 3) << " s"
        << Qt::endl;
    const Spread b = SpreadOf(bare), dr = SpreadOf(driver);
    out << "   driver / bare: " << Verdict({dr.Best / b.Best, dr.Median / b.Median}, 1.2)
        << "; per run: " << Pair(SpreadOf(ratios), 3) << Qt::endl;
    qunsetenv("TREMORA_PORTS");
}

void SilentMeter(QTextStream& out, int runs)
{
    Meter meter;
    if (!meter.Start({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--fault"),
                      QStringLiteral("silence")})) {
        out << "tremora-metersim did not start" << Qt::endl;
        return;
    }
    qputenv("TREMORA_PORTS", meter.Device.toLocal8Bit());
    Program program;
    std::vector<double> exchange, identify;
    for (int i = 0; i < std::max(1, runs / 3); ++i) {
        // An exchange that waits the whole 5 seconds.
        program.port.SetPortNumber(1);
        if (!program.port.Open()) {
            out << "cannot open " << meter.Device << Qt::endl;
            return;
        }
        QElapsedTimer t;
        double cpu = CpuSeconds();
        t.start();
        const InstrumentResult reply = program.link.SendCommand(MakeFrame(MeterCommand::LOG_COUNT), 8);
        exchange.push_back((CpuSeconds() - cpu) / (t.nsecsElapsed() / 1e9));
        program.link.ClosePort();
        if (reply.Status != InstrumentStatus::Timeout)
            out << "unexpected reply " << reply.Bytes << " " << InstrumentErrorText(reply) << Qt::endl;
        // The identification: two quiet waits of 2 seconds on the one port.
        QString message;
        cpu = CpuSeconds();
        t.restart();
        program.link.IdentifyInstrument(message);
        identify.push_back((CpuSeconds() - cpu) / (t.nsecsElapsed() / 1e9));
        program.link.ClosePort();
    }
    out << "2. Waiting on a silent meter: processor time / wall time of this process, best / median" << Qt::endl;
    out << "   5-second exchange:    " << Verdict(SpreadOf(exchange), 0.05) << Qt::endl;
    out << "   identification waits: " << Verdict(SpreadOf(identify), 0.05) << Qt::endl;
    qunsetenv("TREMORA_PORTS");
}

void NoDevice(QTextStream& out, int runs)
{
    QTemporaryDir dir;
    qputenv("TREMORA_PORTS", dir.filePath(QStringLiteral("no-such-device")).toLocal8Bit());
    std::vector<double> seconds;
    QString last;
    for (int i = 0; i < runs; ++i) {
        Program program;
        program.prompter.Echo = false;
        program.ws.Prefs.UsePort = 3;  // the chosen number; no port of the list has a device
        ConsoleProgressWindow progress(program.consoleStream);
        ConsoleLogSelection selection(program.ws, program.consoleStream, {});
        DriverWindows windows{progress, selection, {}, {}};
        program.prompter.Clock.start();
        DownloadFromMeter(program.ws, program.link, windows);
        seconds.push_back(program.prompter.MessageAt / 1e9);
        last = program.prompter.Last;
    }
    const Spread s = SpreadOf(seconds);
    out << "3. No device at the chosen port: time until the message, best / median of " << runs << " runs"
        << Qt::endl;
    out << "   \"" << last.left(60) << "...\" after " << Fixed(s.Best * 1000, 2) << " / " << Fixed(s.Median * 1000, 2)
        << " ms" << Qt::endl;
    out << "   time / 1 s: " << Verdict(s, 1.0) << Qt::endl;
    qunsetenv("TREMORA_PORTS");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const int runs = RunsOption(args, 7);
    QTextStream out(stdout);
    DownloadRatio(out, runs);
    SilentMeter(out, runs);
    NoDevice(out, runs);
    return 0;
}
