// Opening a measurement datafile of 1,000 groups and building its tree, and the tree building alone.
//   build/bench/bin/tremora-tree-bench [--runs N]
// The datafile (1,000 employees, five hand-arm measurements each) is made in a temporary folder. Opening runs
// as the program does it: the reader, then the tree manager's nodes in a shown tree (offscreen). The tree
// building alone clears the tree and builds the folder's nodes again. Opening and building take turns.
// Targets: opening with the tree under 200 ms; building the tree under 50 ms.
#include "BenchSupport.h"
#include "EmployeeDatafile.h"
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "testdata/SyntheticData.h"
#include "gui/navigation/TreeManager.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace bench;

namespace {

constexpr int Groups = 1000;
constexpr int PerGroup = 5;

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    const int runs = RunsOption(args, 9);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("thousand-groups.cd5"));
    if (!SaveEmployeesDatafile(path, QStringLiteral("A thousand employees"), 7, Groups, PerGroup, 4)) {
        out << "could not make the datafile" << Qt::endl;
        return 1;
    }

    std::vector<double> openMs, buildMs;
    int nodes = 0;
    for (int i = 0; i < runs; ++i) {
        QuietPrompter prompter;
        SystemClock clock;
        Workspace ws(InitApplication(QStringLiteral("Tremora")), prompter, clock);
        QTreeWidget tree;
        tree.resize(300, 800);
        tree.show();
        TreeManager manager(ws, tree);
        ws.Tree = &manager;
        QApplication::processEvents();

        QElapsedTimer t;
        t.start();
        if (!OpenDatafile(ws, path) || ws.OpenFolders.Count() != 1) {
            out << "could not open the datafile" << Qt::endl;
            return 1;
        }
        openMs.push_back(t.nsecsElapsed() / 1e6);
        nodes = manager.NodeCount();
        QApplication::processEvents();

        manager.Clear();
        QApplication::processEvents();
        t.restart();
        manager.BuildTree(ws.OpenFolders.Item(1), false);
        buildMs.push_back(t.nsecsElapsed() / 1e6);
        if (manager.NodeCount() != nodes) {
            out << "the rebuilt tree differs" << Qt::endl;
            return 1;
        }
    }
    const Spread open = SpreadOf(openMs), build = SpreadOf(buildMs);
    out << "Datafile of " << Groups << " groups (" << Groups * PerGroup << " measurements, " << nodes
        << " tree nodes), best / median of " << runs << " runs" << Qt::endl;
    out << "   open with its tree " << Pair(open, 1) << " ms; of 200 ms: "
        << Verdict({open.Best / 200, open.Median / 200}, 1.0) << Qt::endl;
    out << "   tree building alone " << Pair(build, 1) << " ms; of 50 ms: "
        << Verdict({build.Best / 50, build.Median / 50}, 1.0) << Qt::endl;
    return 0;
}
