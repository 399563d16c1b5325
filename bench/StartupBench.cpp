// Start-up of the desktop program until its main window is shown and painted, against a minimal Qt Widgets
// program that shows one window (tremora-minimal-window, built the same way), both under the offscreen platform.
//   build/bench/bin/tremora-startup-bench [--runs N]
// The two start in turns; each child reports the time from its start to the end of its first paint and ends.
// Target: the program takes at most 1.5 times as long as the minimal one.
// Mode "program" is the child: the program's own start-up (Main) with the paint probe.
#include "BenchSupport.h"
#include "FirstPaint.h"
#include "core/app/BuildInfo.h"
#include "core/app/HeapHeadroom.h"
#include "gui/window/Main.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

using namespace bench;

namespace {

// Milliseconds from the start of the program to its first paint, or -1.
double StartChild(const QString& program, const QStringList& args, const QString& configDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);  // no user settings, the same every run
    env.remove(QStringLiteral("TREMORA_SCREENSHOT"));
    const long long started = MonotonicNs();
    env.insert(QStringLiteral("TREMORA_BENCH_STARTED_NS"), QString::number(started));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    return p.readAllStandardOutput().trimmed().toLongLong() / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && QByteArray(argv[1]) == "program") {
        // As the program's main does, with the probe watching for the main window.
        KeepHeapHeadroom();
        QApplication application(argc, argv);
        FirstPaint probe([](QWidget& window) { return qobject_cast<QMainWindow*>(&window) != nullptr; });
        application.installEventFilter(&probe);
        return Main(BuildInfo::ProductName());
    }

    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const int runs = RunsOption(args, 9);
    QTextStream out(stdout);
    QTemporaryDir config;
    const QString self = QCoreApplication::applicationFilePath();
    const QString minimal = QCoreApplication::applicationDirPath() + QStringLiteral("/tremora-minimal-window");
    // One start of each first, so that both find their libraries in the page cache.
    StartChild(self, {QStringLiteral("program")}, config.path());
    StartChild(minimal, {}, config.path());
    std::vector<double> programMs, minimalMs, ratios;
    for (int i = 0; i < runs; ++i) {
        double p = 0, m = 0;
        if (i % 2 == 0) {
            p = StartChild(self, {QStringLiteral("program")}, config.path());
            m = StartChild(minimal, {}, config.path());
        } else {
            m = StartChild(minimal, {}, config.path());
            p = StartChild(self, {QStringLiteral("program")}, config.path());
        }
        if (p < 0 || m < 0) {
            out << "a child failed to start or to paint" << Qt::endl;
            return 1;
        }
        programMs.push_back(p);
        minimalMs.push_back(m);
        ratios.push_back(p / m);
    }
    const Spread p = SpreadOf(programMs), m = SpreadOf(minimalMs);
    out << "Start-up until the main window is painted (offscreen), best / median of " << runs << " runs" << Qt::endl;
    out << "   program " << Pair(p, 1) << " ms, minimal Qt Widgets program " << Pair(m, 1) << " ms" << Qt::endl;
    out << "   program / minimal: " << Verdict({p.Best / m.Best, p.Median / m.Median}, 1.5)
        << "; per pair: " << Pair(SpreadOf(ratios), 3) << Qt::endl;
    return 0;
}
