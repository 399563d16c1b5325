// Makes the documentation's pictures of the measurement display: opens a datafile in the main window,
// selects its first group (and the given row and tab) and saves the window as a PNG picture.
//   tremora-display-shot <datafile> <picture.png> [row] [tab]
// Run it under a real X server (xvfb-run) so the fonts are those a desktop shows.
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/NodeKeys.h"
#include "core/app/Prompter.h"
#include "core/app/Workspace.h"
#include "gui/navigation/TreeManager.h"
#include "gui/window/frmMain.h"
#include "gui/views/MeasurementDisplay.h"

#include <QApplication>
#include <QTabWidget>
#include <QEventLoop>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

namespace {
// Prints messages and questions and answers at once, so that a run without a user never waits at a
// dialog.
class PrintingPrompter : public Prompter {
public:
    void ShowMessage(const QString& text, const QString&, Icon) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    Answer Ask(const QString& text, const QString&, Buttons, Icon) override
    {
        std::fprintf(stderr, "question: %s\n", qPrintable(text));
        return Answer::No;
    }
    std::optional<QString> InputText(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> SaveFileName(const QString&, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    std::optional<QString> FolderName(const QString&, const QString&) override { return {}; }
};
}  // namespace

int main(int argc, char** argv)
{
    // Constructed before the arguments are counted, because Qt takes its own options out of argc
    // and argv.
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <datafile> <picture.png> [row] [tab]\n", argv[0]);
        return 2;
    }
    PrintingPrompter prompter;
    SystemClock clock;
    Workspace ws(InitApplication(QStringLiteral("Tremora")), prompter, clock);
    frmMain window(ws);
    window.resize(1400, 900);
    window.show();
    QApplication::processEvents();
    // The second test guards Item(1) below, which needs at least one open folder.
    if (!window.OpenPath(QString::fromLocal8Bit(argv[1])) || ws.OpenFolders.IsEmpty()) {
        std::fprintf(stderr, "could not open %s\n", argv[1]);
        return 1;
    }
    const auto& folder = ws.OpenFolders.Item(1);
    if (folder->Groups.IsEmpty()) {
        std::fprintf(stderr, "the datafile has no groups\n");
        return 1;
    }
    // The key joins the folder's tree id, the group's type and its position, counted from 1, and
    // has to match the one the tree holds.
    const QString key = NodeKeys::GroupKey(folder->iTreeID, folder->Groups.Item(1)->iMeasurementType, 1);
    QTreeWidgetItem* node = window.Tree().GetNodeFromKey(key);
    if (!node)
        return 1;
    window.TreeView().setCurrentItem(node);
    // Making the node current is not a mouse click, so the click handler is called directly.
    window.NodeClick(node, 1);
    const int row = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 1;
    const int tab = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 0;
    // toInt gives 0 for text that is not a number. Row 1 with tab 0 leaves the display as the
    // click set it up; row 1 with tab 2 still goes in here.
    if (row > 1 || tab > 0) {
        // Set before the call below, which is passed the tab but not the row.
        ws.CurrentRow = row;
        window.Display().SetupMeasurementDisplay(tab, false);
    }
    // Runs the event loop for 300 ms, so that pending layout and painting are handled before the
    // picture is taken; a plain sleep would not handle them.
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();
    // The picture format follows the file name's suffix, and a failed save gives exit code 1.
    return window.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
