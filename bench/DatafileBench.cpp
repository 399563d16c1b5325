// Opening and saving large datafiles against copying their bytes with cat, and the peak memory of opening.
//
//   tremora-datafile-bench [DIR]   generates a log datafile (50 logs x 28,800 interval records) and a
//                                  measurement datafile (100,000 measurements) in DIR (default: a temporary
//                                  folder, removed afterwards) and prints the ratios with their targets:
//                                  open <= 10x cat, save <= 15x cat, peak memory while opening < 3x file size.
// Each opening and saving runs in a child process of its own (modes "open" and "save"), so its peak memory
// is its own. Cat, opening and saving each run seven times, taking turns, so a slow spell of the machine
// falls on all three alike; the ratios are given for the best run of each and for the middle one.
#include "BenchSupport.h"
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/HeapHeadroom.h"
#include "core/app/Prompter.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "testdata/SyntheticData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <sys/resource.h>
#include <algorithm>
#include <ctime>
#include <vector>

namespace {

using bench::CpuSeconds;
using bench::QuietPrompter;

double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

// The process's own peak resident memory. (getrusage's ru_maxrss survives exec, so a child started by a
// large parent would report the parent's size; the memory map's high-water mark starts afresh.)
long PeakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Child mode "open FILE": prints seconds and peak kilobytes.
int OpenMode(const QString& path)
{
    QuietPrompter prompter;
    SystemClock clock;
    Workspace ws(Application{}, prompter, clock);
    QElapsedTimer timer;
    const double cpu = CpuSeconds();
    timer.start();
    const bool ok = OpenDatafile(ws, path);
    const double seconds = timer.nsecsElapsed() / 1e9;
    QTextStream(stdout) << seconds << ' ' << PeakKilobytes() << ' ' << CpuSeconds() - cpu << Qt::endl;
    return ok ? 0 : 1;
}

// Child mode "save FILE OUT": opens FILE, then times saving it to OUT.
int SaveMode(const QString& path, const QString& out)
{
    QuietPrompter prompter;
    SystemClock clock;
    Workspace ws(Application{}, prompter, clock);
    if (!OpenDatafile(ws, path))
        return 1;
    ws.OpenFolders.Item(1)->File->File_Name = out;
    QElapsedTimer timer;
    const double cpu = CpuSeconds();
    timer.start();
    const bool ok = SaveDatafile(ws, 1);
    QTextStream(stdout) << timer.nsecsElapsed() / 1e9 << ' ' << CpuSeconds() - cpu << Qt::endl;
    return ok ? 0 : 1;
}

QStringList RunSelf(const QStringList& args)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), args);
    p.waitForFinished(-1);
    if (p.exitCode() != 0)
        qFatal("child %s failed", qPrintable(args.join(' ')));
    return QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Each figure is taken from several runs, cat's, opening's and saving's alike, one of each in turn: on a shared
// machine a run can be slowed by what else runs, and taking turns spreads that over all three.
constexpr int Runs = 7;

// The least and the middle of the values.
struct Spread {
    double Best = 0;
    double Median = 0;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2]};
}

// Wall and processor seconds of one run of cat FILE > /dev/null.
std::pair<double, double> CatSeconds(const QString& path)
{
    QElapsedTimer timer;
    const double before = ChildrenCpuSeconds();
    timer.start();
    QProcess cat;
    cat.setStandardOutputFile(QStringLiteral("/dev/null"));
    cat.start(QStringLiteral("cat"), {path});
    cat.waitForFinished(-1);
    return {timer.nsecsElapsed() / 1e9, ChildrenCpuSeconds() - before};
}

bool Generate(const QString& path, const std::shared_ptr<clsFolder>& folder, bool log)
{
    QuietPrompter prompter;
    SystemClock clock;
    Workspace ws(Application{}, prompter, clock);
    folder->File = std::make_shared<clsFile>();
    folder->File->FileId = QStringLiteral("bench");
    folder->File->File_Name = path;
    folder->File->IsTrevan = log;
    ws.OpenFolders.Add(folder);
    return SaveDatafile(ws, 1);
}

void Measure(QTextStream& out, const QString& label, const QString& path, const QString& savePath)
{
    const double size = static_cast<double>(QFileInfo(path).size());
    std::vector<double> catWall, catCpu, openWall, openCpu, saveWall, saveCpu;
    double peakBytes = 0;
    CatSeconds(path);  // fills the page cache
    for (int i = 0; i < Runs; ++i) {
        const auto [wall, cpu] = CatSeconds(path);
        catWall.push_back(wall);
        catCpu.push_back(cpu);
        const QStringList opened = RunSelf({QStringLiteral("open"), path});
        openWall.push_back(opened.value(0).toDouble());
        peakBytes = std::max(peakBytes, opened.value(1).toDouble() * 1024.0);
        openCpu.push_back(opened.value(2).toDouble());
        const QStringList saved = RunSelf({QStringLiteral("save"), path, savePath});
        saveWall.push_back(saved.value(0).toDouble());
        saveCpu.push_back(saved.value(1).toDouble());
    }
    const Spread cat = SpreadOf(catWall), catP = SpreadOf(catCpu);
    const Spread open = SpreadOf(openWall), openP = SpreadOf(openCpu);
    const Spread save = SpreadOf(saveWall), saveP = SpreadOf(saveCpu);
    auto f = [](double v, int d) { return QString::number(v, 'f', d); };
    auto pair = [&f](const Spread& s, int d) { return f(s.Best, d) + QStringLiteral(" / ") + f(s.Median, d); };
    auto ratio = [&f](const Spread& s, const Spread& base) {
        return f(s.Best / base.Best, 1) + QStringLiteral(" / ") + f(s.Median / base.Median, 1);
    };
    out << label << ": " << f(size / 1e6, 1) << " MB; best / median of " << Runs << " runs" << Qt::endl;
    out << "  wall seconds: cat " << pair(cat, 4) << ", open " << pair(open, 4) << ", save " << pair(save, 4)
        << Qt::endl;
    out << "  processor seconds: cat " << pair(catP, 4) << ", open " << pair(openP, 4) << ", save "
        << pair(saveP, 4) << Qt::endl;
    out << "  open/cat " << ratio(open, cat) << " wall, " << ratio(openP, catP)
        << " processor (target <= 10)" << Qt::endl;
    out << "  save/cat " << ratio(save, cat) << " wall, " << ratio(saveP, catP) << " processor (target <= 15)"
        << Qt::endl;
    out << "  peak memory while opening / file size " << f(peakBytes / size, 2) << " (target < 3)" << Qt::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    KeepHeapHeadroom();  // as the program and tremora-cli do
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("open"))
        return OpenMode(args[2]);
    if (args.size() == 4 && args[1] == QLatin1String("save"))
        return SaveMode(args[2], args[3]);

    // --small: a tenth of the sizes, for a quick look.
    QStringList rest = args.mid(1);
    const bool small = rest.removeAll(QStringLiteral("--small")) > 0;
    const int logs = small ? 5 : 50;
    const int measurementCount = small ? 10000 : 100000;
    QTemporaryDir temporary;
    const QString dir = !rest.isEmpty() ? rest[0] : temporary.path();
    QTextStream out(stdout);
    const QString log = dir + QStringLiteral("/bench-logs.cd8");
    const QString measurements = dir + QStringLiteral("/bench-measurements.cd5");
    out << "Generating..." << Qt::endl;
    if (!Generate(log, SyntheticData::WholeBodyLogs(1, logs, 28800), true) ||
        !Generate(measurements, SyntheticData::HandArmDay(1, measurementCount, 0), false))
        return 1;
    Measure(out, QStringLiteral("Log datafile (%1 logs x 28,800 interval records)").arg(logs), log,
            dir + QStringLiteral("/bench-logs-saved.cd8"));
    Measure(out, QStringLiteral("Measurement datafile (%1 measurements)").arg(measurementCount), measurements,
            dir + QStringLiteral("/bench-measurements-saved.cd5"));
    return 0;
}
