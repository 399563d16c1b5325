// Editing a large datafile in the main window: memory and time per undoable step.
//   build/bench/bin/tremora-edit-bench [DIR] [--kind NAME]...
// Makes a measurement datafile of 100,000 hand-arm measurements (20 employees of 5,000 rows) in DIR (default: a
// temporary folder, removed afterwards), opens it in the main window (offscreen) and shows the first group.
// Then, for each kind of edit, makes 100 edits through the edit history, each followed by the window's refresh,
// undoes the 100 and redoes them, and undoes them again so that the next kind starts from the same file.
// It prints, per kind, the heap kept per step and the time of an edit with its refresh (median and slowest),
// each as a ratio to its target: under 1 MB a step for an edit of one row, under 50 ms an edit.
// With --kind, only the kinds named (as printed, e.g. --kind "rename group") are timed, for a profile of one.
// Last, eleven include/exclude toggles through the Edit menu: what they add to the process (target: under
// 64 MB), and whether the saved file shows the last state.
#include "BenchSupport.h"
#include "EmployeeDatafile.h"
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/NodeKeys.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "testdata/SyntheticData.h"
#include "core/editing/DeleteGroupCommand.h"
#include "core/editing/DeleteRowsCommand.h"
#include "core/editing/DragCommand.h"
#include "gui/editing/EditHistory.h"
#include "core/editing/ExposureTimeCommand.h"
#include "core/editing/FolderHistory.h"
#include "core/editing/IncludeCommand.h"
#include "core/editing/LogInformationCommand.h"
#include "core/editing/MeasurementTextCommand.h"
#include "core/editing/NewGroupCommand.h"
#include "core/editing/PasteCommand.h"
#include "core/editing/RenameGroupCommand.h"
#include "core/folders/MeasurementPaste.h"
#include "gui/navigation/TreeManager.h"
#include "gui/window/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <malloc.h>

#include <functional>

using namespace bench;

namespace {

constexpr int Employees = 20;
constexpr int PerEmployee = 5000;
constexpr int Steps = 100;

// Heap in use (bytes): what the steps keep, without the allocator's free lists.
double HeapBytes()
{
    malloc_trim(0);
    return static_cast<double>(mallinfo2().uordblks);
}

long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

struct Kind {
    const char* name;
    bool oneRow;  // an edit of one row, whose steps are held to under 1 MB
    std::function<EditCommand*(int step)> make;
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir temporary;
    QTemporaryDir config;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    QString dir = temporary.path();
    QStringList only;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--kind") && i + 1 < args.size())
            only << args[++i];
        else
            dir = args[i];
    }
    const QString path = dir + QStringLiteral("/hundred-thousand.cd5");
    if (!SaveEmployeesDatafile(path, QStringLiteral("A hundred thousand measurements"), 1, Employees, PerEmployee, 2)) {
        out << "could not make the datafile" << Qt::endl;
        return 1;
    }

    QuietPrompter prompter;
    SystemClock clock;
    Workspace ws(InitApplication(QStringLiteral("Tremora")), prompter, clock);
    ws.Prefs.GroupBy = QStringLiteral("Employee");
    frmMain window(ws);
    window.UpdateMenus();
    window.show();
    QApplication::processEvents();
    const long residentBeforeOpen = ResidentKilobytes();
    if (!window.OpenPath(path) || ws.OpenFolders.Count() != 1) {
        out << "could not open the datafile" << Qt::endl;
        return 1;
    }
    const auto folder = ws.OpenFolders.Item(1);
    const int id = folder->iTreeID;
    auto show = [&](int g, int row = 1) {
        QTreeWidgetItem* node =
            window.Tree().GetNodeFromKey(NodeKeys::GroupKey(id, folder->Groups.Item(g)->iMeasurementType, g));
        window.TreeView().setCurrentItem(node);
        ws.CurrentRow = row;
        QApplication::processEvents();
    };
    show(1);
    out << "Datafile of " << folder->Groups.Count() << " groups of " << folder->Groups.Item(1)->Measurements.Count()
        << " measurements (" << QFile(path).size() / 1e6 << " MB); window " << residentBeforeOpen / 1024
        << " MB before opening it, " << ResidentKilobytes() / 1024 << " MB after" << Qt::endl;

    EditHistory& history = window.History();
    FolderHistory& steps = history.Folders();
    auto group = [&](int g) { return folder->Groups.Item(g); };
    const std::vector<Kind> kinds = {
        {"include/exclude", true,
         [&](int i) { return new IncludeCommand(steps, folder, {group(1)->Measurements.Item(i + 1)}); }},
        {"exposure time", true,
         [&](int i) { return new ExposureTimeCommand(steps, folder, group(1)->Measurements.Item(i + 1), 1, i % 60); }},
        {"note", true,
         [&](int i) {
             return new MeasurementTextCommand(steps, folder, group(1)->Measurements.Item(i + 1),
                                               MeasurementTextCommand::Field::Note, QStringLiteral("Note %1").arg(i));
         }},
        {"log information, moving the row", true,
         [&](int) {
             show(1);
             LogDetails d = LogDetailsOf(*group(1)->Measurements.Item(1));
             d.Employee = group(2)->Name;
             return new LogInformationCommand(steps, folder, 1, 1, d);
         }},
        {"rename group", false,
         [&](int i) { return new RenameGroupCommand(steps, folder, 1, QStringLiteral("Renamed %1").arg(i)); }},
        {"delete a row", true,
         [&](int) {
             show(1);
             return new DeleteRowsCommand(steps, folder, 1, {1});
         }},
        {"paste 10 rows", false,
         [&](int) {
             show(1);
             ws.CopySourceFolderIndex = 1;
             ws.CopySourceGroupIndex = 1;
             MarkCopyRange(ws, 1, 10);
             show(2);
             return PasteCommand::Make(steps, ws, CopyRangeRows(ws));
         }},
        {"drag 10 rows", false,
         [&](int) {
             show(1);
             MarkCopyRange(ws, 1, 10);
             return new DragCommand(steps, ws, folder, group(1), folder, 2, CopyRangeRows(ws));
         }},
        {"new group", false,
         [&](int i) { return new NewGroupCommand(steps, folder, QStringLiteral("Bench %1").arg(i, 3, 10, QLatin1Char('0')), 1, 1, 2); }},
        {"delete group", false,
         [&](int) {
             show(2);
             return new DeleteGroupCommand(steps, folder, 2);
         }},
    };

    out << "Per kind of edit, " << Steps << " edits, then as many undos and redos; ratios to the targets "
        << "(1 MB a step for an edit of one row, 50 ms an edit with its refresh):" << Qt::endl;
    double worstOneRowMemory = 0, worstTime = 0;
    for (const Kind& kind : kinds) {
        if (!only.isEmpty() && !only.contains(QString::fromLatin1(kind.name)))
            continue;
        // Delete group works on groups with all their rows; new groups are undone before it.
        std::vector<double> editMs, undoMs, redoMs;
        const double heapBefore = HeapBytes();
        int made = 0;
        QElapsedTimer t;
        for (int i = 0; i < Steps; ++i) {
            if (std::string(kind.name) == "delete group" && folder->Groups.Count() < 2)
                break;
            EditCommand* command = kind.make(i);
            t.start();
            const bool kept = history.Push(command);
            editMs.push_back(t.nsecsElapsed() / 1e6);
            if (!kept) {
                out << "   " << kind.name << ": edit " << i + 1 << " was not made" << Qt::endl;
                break;
            }
            ++made;
        }
        const double perStep = made > 0 ? (HeapBytes() - heapBefore) / made : 0;
        for (int i = 0; i < made; ++i) {
            t.start();
            history.UndoAction()->trigger();
            undoMs.push_back(t.nsecsElapsed() / 1e6);
        }
        for (int i = 0; i < made; ++i) {
            t.start();
            history.RedoAction()->trigger();
            redoMs.push_back(t.nsecsElapsed() / 1e6);
        }
        for (int i = 0; i < made; ++i)
            history.UndoAction()->trigger();
        history.Forget(id);
        show(1);
        const Spread edit = SpreadOf(editMs), undo = SpreadOf(undoMs), redo = SpreadOf(redoMs);
        const double slowest = editMs.empty() ? 0 : *std::max_element(editMs.begin(), editMs.end());
        out << "   " << kind.name << " (" << made << "): " << Fixed(perStep / 1024, 1) << " KB a step = "
            << Fixed(perStep / (1024 * 1024), 3) << " of 1 MB" << (kind.oneRow ? "" : " (several rows)")
            << "; edit " << Fixed(edit.Median, 1) << " ms median, " << Fixed(slowest, 1) << " ms slowest = "
            << Fixed(edit.Median / 50, 3) << " / " << Fixed(slowest / 50, 3) << " of 50 ms; undo "
            << Fixed(undo.Median, 1) << ", redo " << Fixed(redo.Median, 1) << " ms median" << Qt::endl;
        if (kind.oneRow)
            worstOneRowMemory = std::max(worstOneRowMemory, perStep / (1024 * 1024));
        worstTime = std::max(worstTime, edit.Median / 50);
    }
    out << "Worst one-row step: " << Fixed(worstOneRowMemory, 3) << " of 1 MB"
        << (worstOneRowMemory < 1 ? "  met" : "  NOT MET") << "; worst median edit: " << Fixed(worstTime, 3)
        << " of 50 ms" << (worstTime < 1 ? "  met" : "  NOT MET") << Qt::endl;

    // Eleven toggles of the shown row through the Edit menu, as a user makes them.
    show(1, 3);
    QMenu* menu = window.findChild<QMenu*>(QStringLiteral("mnuPopupGroup"));
    QAction* toggle = window.findChild<QAction*>(QStringLiteral("mnuPopupGroupIncExc"));
    const QString includeBefore = group(1)->Measurements.Item(3)->Include;
    const long residentBefore = ResidentKilobytes();
    for (int i = 0; i < 11; ++i) {
        emit menu->aboutToShow();
        toggle->trigger();
        QApplication::processEvents();
    }
    const double addedMb = (ResidentKilobytes() - residentBefore) / 1024.0;
    const QString includeAfter = group(1)->Measurements.Item(3)->Include;
    window.findChild<QAction*>(QStringLiteral("mnuFileSave"))->trigger();
    QuietPrompter readerPrompter;
    Workspace reader(InitApplication(QStringLiteral("Tremora")), readerPrompter, clock);
    const bool read = OpenDatafile(reader, path);
    QString saved;
    for (const auto& g : read ? reader.OpenFolders.Item(1)->Groups : Collection<clsGroup>{})
        if (g->Name == group(1)->Name)
            saved = g->Measurements.Item(3)->Include;
    out << "Eleven toggles through the Edit menu added " << Fixed(addedMb, 1) << " MB to the window = "
        << Fixed(addedMb / 64, 3) << " of 64 MB" << (addedMb < 64 ? "  met" : "  NOT MET") << "; the row went from "
        << includeBefore << " to " << includeAfter << ", the saved file reads " << saved
        << (saved == includeAfter && includeAfter != includeBefore ? "  (the last state)" : "  (WRONG)") << Qt::endl;
    return 0;
}
