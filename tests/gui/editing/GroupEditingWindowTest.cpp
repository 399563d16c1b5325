/*
 * Drives a real main window through group and measurement editing and checks what comes out: the
 * open folders, the tree, the undo history, the prompts and the bytes on disk. A test usually
 * writes a datafile to a temporary folder, opens it in the window, clicks a tree node to make a
 * group current, and triggers menu items whose prompts are answered from lists filled beforehand.
 * The workspace, the prompter and the window are shared by the helpers and the tests, so the node,
 * row and clipboard left by one step are the input of the next. Answers, inputs and dialog actions
 * must therefore be set before the command that uses them, and a group must be clicked again after
 * a save, which moves to the folder node. Results are read either from the live folder or from a
 * second workspace that opens the saved file.
 */
#include "../navigation/NavigationFixture.h"
#include "../views/DisplayFixture.h"
#include "RecordBuilders.h"
#include "core/app/NodeKeys.h"
#include "core/datafiles/FileManager.h"
#include "gui/editing/EditHistory.h"
#include "gui/editing/GroupMenus.h"
#include "gui/editing/TreeDrop.h"
#include "gui/editing/frmExposure.h"
#include "gui/editing/frmLogDetails.h"
#include "core/model/clsA8MeasurementData.h"
#include "gui/navigation/TreeManager.h"
#include "gui/window/frmMain.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/MeasurementDisplay.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>


namespace {

using Answer = Prompter::Answer;

// The number sets the X value as well, 1 + number, so row 3 has X = 4 and the rows of a group can
// be told apart when sorted. The start hour is the mark the tests follow, because numbers change
// when rows are deleted while hours stay.
std::shared_ptr<clsMeasurementData> Row(int number, const QString& employee, int hour, int type = 1)
{
    auto m = Downloaded(number, type, 1.0 + number, 2.0, 3.0);
    m->Employee = employee;
    m->StartTime = clsTime{hour, 0, 0, 0};
    return m;
}

// A group of integration 2, of logs when `logs`.
std::shared_ptr<clsGroup> Grp(const QString& name, int type,
                              std::initializer_list<std::shared_ptr<clsMeasurementBase>> rows, bool logs = false)
{
    // The same `type` must be given to the group and to its rows: Row defaults to 1, hand-arm, so
    // rows for a group of type 2, whole-body, pass 2 themselves.
    return Make::Group(name, type).Integration(2).Logs(logs).With(rows);
}

// The editing commands through the main window, on datafiles written to a temporary folder and opened.
struct GroupEditingWindowTest : NavigationFixture, ::testing::Test {
    // Members are destroyed in reverse order, so the window goes first and the two temporary
    // folders are removed only after it has let go of its settings and datafiles.
    QTemporaryDir config;
    QTemporaryDir data;
    std::unique_ptr<frmMain> window;

    // The settings path has to be redirected before frmMain is built, so that INI settings of the
    // user scope opened from then on land in the temporary folder and not in the real profile of
    // whoever runs the tests.
    GroupEditingWindowTest()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        window = std::make_unique<frmMain>(ws);
        window->UpdateMenus();
        window->show();
        ws.Prefs.GroupBy = QStringLiteral("Employee");
    }

    // Writes the folder as a datafile (".cd8" for logs) and opens it; returns its tree id.
    int Open(const QString& fileName, const QString& folderName, const QString& groupBy,
             std::initializer_list<std::shared_ptr<clsGroup>> groups)
    {
        // The file name decides the kind of folder: "logs.cd8" gives a folder of logs, "site.cd5"
        // an ordinary one. The groups passed in must agree with that through the `logs` argument
        // of Grp.
        const std::shared_ptr<clsFolder> folder = Make::Folder(folderName)
                                                      .GroupedBy(groupBy)
                                                      .Logs(fileName.endsWith(QLatin1String(".cd8")))
                                                      .With(groups)
                                                      .FileName(data.filePath(fileName))
                                                      .FileId(fileName);
        ScriptedPrompter quiet;
        // The datafile is written from a workspace of its own, so the window gets its folder by
        // reading the file and not by sharing these objects. Its separate prompter keeps the
        // writing out of the log that the tests count.
        Workspace writer{Application{}, quiet, clock};
        writer.OpenFolders.Add(folder);
        EXPECT_TRUE(SaveDatafile(writer, 1)) << quiet.Texts().join(';').toStdString();
        EXPECT_TRUE(window->OpenPath(folder->File->File_Name));
        // The folder just opened is the last in the list, and its id is the one the window's
        // workspace gave it. Tests keep this id rather than a position, since it is what the node
        // keys are built from.
        return ws.OpenFolders.Item(ws.OpenFolders.Count())->iTreeID;
    }

    // An employee folder: Adams with five hand-arm rows, Brown with one, and Brown's whole-body group.
    int OpenSite(const QString& name = QStringLiteral("Site A"), const QString& file = QStringLiteral("site.cd5"))
    {
        // Positions in this list are the last part of a group key and run across both types: Adams
        // is (1, 1), Brown's hand-arm group (1, 2) and Brown's whole-body group (2, 3), not (2,
        // 1). The two groups named Brown also show that a name may be used once per type.
        return Open(file, name, QStringLiteral("Employee"),
                    {Grp("Adams", 1, {Row(1, "Adams", 8), Row(2, "Adams", 9), Row(3, "Adams", 10),
                                        Row(4, "Adams", 11), Row(5, "Adams", 12)}),
                     Grp("Brown", 1, {Row(1, "Brown", 7)}), Grp("Brown", 2, {Row(1, "Brown", 7, 2)})});
    }

    std::shared_ptr<clsFolder> FolderById(int id) const
    {
        for (const auto& f : ws.OpenFolders)
            if (f->iTreeID == id)
                return f;
        // Null tells SavedAndReadBack that the folder is not open. The tests dereference the
        // result directly, so they pass only ids of folders they have opened and not closed.
        return nullptr;
    }

    void Click(const QString& key)
    {
        // Selecting the node is what sets the current group and fills the views that the later
        // commands work on. The assertion leaves only this helper when it fails; the calling test
        // carries on.
        ClickTreeNode(*window, key);
        ASSERT_EQ(ws.CurrentNodeKey, key);
    }

    // Looked up by object name, so a renamed action gives null here, and the callers dereference
    // the result without a test.
    QAction* Item(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }
    QMenu* Menu(const char* name) const { return window->findChild<QMenu*>(QLatin1String(name)); }
    // Opens the menu as its menu-bar entry would, then triggers the item.
    void Run(const char* menu, const char* item)
    {
        // The menu brings its captions and enabled states up to date when it is about to show.
        // Without this signal the check on the next line would see the state left by an earlier
        // node or tab.
        emit Menu(menu)->aboutToShow();
        ASSERT_TRUE(Item(item)->isEnabled()) << item;
        Item(item)->trigger();
    }

    // The grid is made with the display when a group is first shown, so a group node has to be
    // clicked before this is called.
    CalcGrid& Table() const { return *window->Display().gridCalculator(MeasurementDisplay::TabCalculator); }
    // Selects grid rows first to last of the Calculator table, as a drag over them would.
    void SelectRows(int first, int last)
    {
        CalcGrid& t = Table();
        // Grid rows count from 1 below the heading row 0, while model rows count from 0, hence the
        // first - 1 and last - 1 below: SelectRows(2, 3) selects model rows 1 and 2. Model rows
        // are places in the shown order, so this helper fits a table that is not sorted.
        t.SelectRow(first, 0, t.Cols() - 1);
        auto* model = t.model();
        t.selectionModel()->select(QItemSelection(model->index(first - 1, 0), model->index(last - 1, t.Cols() - 1)),
                                   QItemSelectionModel::ClearAndSelect);
    }

    // Gives one "name@hour" entry for each measurement in stored order, such as "Adams@8". One
    // comparison thus checks which rows are there, their order and the employee they were given.
    QStringList Employees(const clsGroup& g) const
    {
        QStringList names;
        for (const auto& m : g.Measurements)
            names << QStringLiteral("%1@%2").arg(m->Employee).arg(m->StartTime.Hour);
        return names;
    }
    // Gives "name:type:count" for each group in folder order, such as "Brown:2:1" for Brown's
    // whole-body group with one row. The place in the list plus one is the position used in the
    // group's key.
    QStringList Groups(const clsFolder& f) const
    {
        QStringList names;
        for (const auto& g : f.Groups)
            names << QStringLiteral("%1:%2:%3").arg(g->Name).arg(g->iMeasurementType).arg(g->Measurements.Count());
        return names;
    }

    // Saves the folder through File, Save and reads the file back into a workspace of its own.
    std::shared_ptr<clsFolder> SavedAndReadBack(int id)
    {
        auto folder = FolderById(id);
        EXPECT_TRUE(folder);
        // An empty folder is returned in place of null, so a caller can go on to read groups from
        // the result after the failure has been recorded.
        if (!folder)
            return std::make_shared<clsFolder>();
        // Save works on the current folder, so its node is selected first. This leaves the folder
        // node current: a test that goes on with a group command or an undo clicks the group
        // again.
        Click(NodeKeys::FolderKey(id));
        EXPECT_TRUE(window->FileCommand(frmMain::FileAction::Save));
        EXPECT_TRUE(folder->File->DataSaved);
        ScriptedPrompter quiet;
        // Reading into a fresh workspace shows what the file holds. Looking at the window's own
        // folder would pass even if a field was never written.
        Workspace reader{Application{}, quiet, clock};
        EXPECT_TRUE(OpenDatafile(reader, folder->File->File_Name));
        return reader.OpenFolders.Count() == 1 ? reader.OpenFolders.Item(1) : std::make_shared<clsFolder>();
    }

    // Runs `act` on the modal dialog of type D that the next step opens.
    template <typename D>
    void OnDialog(std::function<void(D&)> act)
    {
        // The timer cannot fire until an event loop runs, and the next one to run is the dialog's
        // own, inside the command that opens it. So OnDialog is called just before Run, with no
        // event processing between them. `act` has to close the dialog, since Run returns only
        // then; that also keeps variables it captured by reference alive while it runs.
        QTimer::singleShot(0, window.get(), [act] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
    }
    // These trigger the window's own undo and redo actions, so the step taken back is one of the
    // folder that is current at that moment.
    void Undo() { window->History().UndoAction()->trigger(); }
    void Redo() { window->History().RedoAction()->trigger(); }

    // Drags the selected rows of the shown group to a point of the tree and drops them there, as the mouse
    // would; `whileOver` runs while they hover there.
    void DragRowsTo(const QPoint& at, const std::function<void()>& whileOver = {})
    {
        QTreeWidget& tv = window->TreeView();
        // The table sets this when a drag begins with the mouse. The events here are sent straight
        // to the tree, so the flag is set by hand.
        ws.DragActive = true;  // the left button went down on the table
        QMimeData mime;
        // The data is empty and only its type matters to the tree: the rows dropped are those
        // selected in the shown group, not something carried in the drag.
        mime.setData(TreeDrop::MimeType(), QByteArray());
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(tv.viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(tv.viewport(), &move);
        // The check has to run between the move and the drop, since the drop takes the highlight
        // away again.
        if (whileOver)
            whileOver();
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(tv.viewport(), &drop);
    }

    // Drags the selected rows of the shown group onto the node with this key.
    void DragRowsOnto(const QString& key)
    {
        QTreeWidget& tv = window->TreeView();
        QTreeWidgetItem* node = window->Tree().GetNodeFromKey(key);
        ASSERT_NE(node, nullptr);
        // The node must be scrolled into view first; otherwise the centre of its rectangle could
        // lie outside the viewport and the drop would not be at a place the mouse can reach.
        tv.scrollToItem(node);
        // The node under the pointer is highlighted while the rows hover, and the drop must clear
        // both the highlight and the drag flag, or the next drag would start from a stale state.
        DragRowsTo(tv.visualItemRect(node).center(), [&] { EXPECT_EQ(window->RowDrop().DropHighlight(), node); });
        EXPECT_EQ(window->RowDrop().DropHighlight(), nullptr);
        EXPECT_FALSE(ws.DragActive);
    }
};

TEST_F(GroupEditingWindowTest, GroupMenuCaptionsAndTheVdvCalculatorTabEnabling)
{
    const int id = OpenSite();
    Click(NodeKeys::GroupKey(id, 1, 1));
    QStringList shown;
    // Captions are written when the menu is about to show. They take their noun from what the
    // folder is grouped by, here Employee, so the signal comes before the texts are read.
    emit Menu("mnuPopupGroup")->aboutToShow();
    for (const char* name : {"mnuPopupGroupNewGroup", "mnupopupAddPicture", "mnuPopupGroupRename", "mnuPopupGroupDelete",
                             "mnuPopupGroupIncExc"})
        shown << Item(name)->text();
    EXPECT_EQ(shown, QStringList({"&New Employee", "Add Pic&ture", "Rena&me Employee", "&Delete Employee",
                                  "&Exclude Measurement"}));
    // The standard copy shortcut belongs to copying the group's view; copying measurements is a
    // separate item further down the menu.
    EXPECT_EQ(Item("mnupopupGroupCopy")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));

    // The order of these eleven names matters: `enabled` returns those that are on in this order,
    // with the log information submenu last, and the expected lists below are compared entry by
    // entry.
    const QStringList all{"mnuPopupGroupNewGroup", "mnupopupAddPicture", "mnupopupGroupCopy",
                          "mnuPopupGroupRename", "mnuPopupGroupDelete", "mnuPopupGroupDelMeasure",
                          "mnupopupGroupCopyMeasure", "mnupopupGroupPasteMeasure", "mnuPopupGroupIncExc",
                          "mnuPopupGroupEditExposure", "mnuPopupGroupEditNote"};
    auto enabled = [&] {
        emit Menu("mnuPopupGroup")->aboutToShow();
        QStringList on;
        for (const QString& name : all)
            if (window->findChild<QAction*>(name)->isEnabled())
                on << name;
        // This entry is a submenu and not an action with that name, so it is looked up as a menu
        // and added by hand.
        if (Menu("mnuPopupGroupLogInfo")->isEnabled())
            on << "mnuPopupGroupLogInfo";
        return on;
    };
    // Everything but Paste, which waits for rows copied; Copy Measurement brings it.
    QStringList allButPaste = all;
    allButPaste.removeAll("mnupopupGroupPasteMeasure");
    EXPECT_EQ(enabled(), allButPaste + QStringList{"mnuPopupGroupLogInfo"});
    window->findChild<QAction*>("mnupopupGroupCopyMeasure")->trigger();
    // Eleven items and the submenu make 12: with rows copied, Paste is on as well and nothing is
    // left disabled.
    EXPECT_EQ(enabled().size(), all.size() + 1);
    window->Display().listViewTab()->setCurrentIndex(MeasurementDisplay::TabVdv);
    // The items that act on rows of the Calculator table go off on the other tabs. The VDV tab
    // keeps the exposure time, which the Trend tab below does not.
    EXPECT_EQ(enabled(), QStringList({"mnupopupGroupCopy", "mnuPopupGroupEditExposure", "mnuPopupGroupLogInfo"}));
    window->Display().listViewTab()->setCurrentIndex(MeasurementDisplay::TabTrend);
    EXPECT_EQ(enabled(), QStringList({"mnupopupGroupCopy", "mnuPopupGroupLogInfo"}));
}

TEST_F(GroupEditingWindowTest, TheGroupMenuOpensFromTheSummaryAndIsTheEditMenuOfAGroup)
{
    const int id = OpenSite();
    Click(NodeKeys::GroupKey(id, 1, 1));
    QMenu* menu = Menu("mnuPopupGroup");
    EXPECT_TRUE(menu->menuAction()->isVisible());
    // The first entry is the very same action object that the history hands out, so its enabled
    // state and its shortcut cannot differ between the menu and the Undo helper.
    EXPECT_EQ(menu->actions().value(0), window->History().UndoAction());
    QWidget* summary = window->Display().rtfSummary()->viewport();
    // The summary opens the menu on the press of the right button, the time history grid below on
    // its release. The menu is hidden after each so that the next check starts from a closed one.
    QTest::mousePress(summary, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    QTest::mouseRelease(window->Display().gridTimeHistory()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    Click(NodeKeys::FolderKey(id));
    EXPECT_FALSE(menu->menuAction()->isVisible());
}

TEST_F(GroupEditingWindowTest, DateGroupingDisablesRenameAndChecksTheNewDate)
{
    const int id = Open(QStringLiteral("dates.cd5"), QStringLiteral("Days"), QStringLiteral("Date"),
                        {Grp("12/11/22", 1, {Row(1, "Adams", 8)})});
    Click(NodeKeys::GroupKey(id, 1, 1));
    emit Menu("mnuPopupGroup")->aboutToShow();
    // With date grouping the group's name is the date of its measurements, so Rename is off and a
    // new group asks for a date instead of a name.
    EXPECT_FALSE(Item("mnuPopupGroupRename")->isEnabled());
    EXPECT_EQ(Item("mnuPopupGroupNewGroup")->text(), "&New Date");

    // February has no 31st day, so the text has the right shape and still is no date. Two log
    // entries follow, the question and the warning, and the folder stays as saved as it was.
    prompter.Inputs = {QStringLiteral("31/02/24")};
    Run("mnuPopupGroup", "mnuPopupGroupNewGroup");
    ASSERT_EQ(prompter.Log.size(), 2u);
    EXPECT_EQ(prompter.Log[0].Text, "Enter the new date (e.g 06/05/24)");
    EXPECT_EQ(prompter.Log[0].Title, "Date");
    EXPECT_EQ(prompter.Log[1].Text, "Error. Invalid date entered");
    EXPECT_EQ(prompter.Log[1].IconShown, Prompter::Icon::Warning);
    EXPECT_EQ(FolderById(id)->Groups.Count(), 1);
    EXPECT_TRUE(FolderById(id)->File->DataSaved);

    prompter.Inputs = {QStringLiteral("1/3/23")};
    Run("mnuPopupGroup", "mnuPopupGroupNewGroup");
    // The date typed as 1/3/23 is stored with two digits for day and month, "01/03/23", the same
    // form as the existing group. The new group has no rows yet, takes position 2 and becomes the
    // current node.
    EXPECT_EQ(Groups(*FolderById(id)), QStringList({"12/11/22:1:1", "01/03/23:1:0"}));
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::GroupKey(id, 1, 2));
    EXPECT_FALSE(FolderById(id)->File->DataSaved);
}

TEST_F(GroupEditingWindowTest, DeletingRowsRenumbersAndDeletingEveryRowDeletesTheGroup)
{
    const int id = OpenSite();
    Click(NodeKeys::GroupKey(id, 1, 1));
    SelectRows(2, 3);
    // Each prompt uses up one scripted answer. A prompt that finds none left counts as cancelled,
    // which the later steps use for the Cancel case.
    prompter.Answers = {Answer::OK};
    Run("mnuPopupGroup", "mnuPopupGroupDelMeasure");
    EXPECT_EQ(prompter.Log.back().Text, "Are you sure you wish to delete these measurements?");
    EXPECT_EQ(prompter.Log.back().Title, "Delete?");
    const auto& adams = *FolderById(id)->Groups.Item(1);
    // Rows 2 and 3 were the hours 9 and 10. The hours 8, 11 and 12 stay in order and become
    // numbers 1, 2 and 3, so numbers run without a gap after a deletion.
    EXPECT_EQ(Employees(adams), QStringList({"Adams@8", "Adams@11", "Adams@12"}));
    EXPECT_EQ(adams.Measurements.Item(2)->Number, 2);
    EXPECT_EQ(adams.Measurements.Item(3)->Number, 3);
    // Rows() counts the heading as well: one heading, three measurements and the totals make 5, so
    // 4 remain without the heading.
    EXPECT_EQ(Table().Rows() - 1, 4);  // three rows and the totals

    // Cancel deletes nothing.
    SelectRows(1, 1);
    Run("mnuPopupGroup", "mnuPopupGroupDelMeasure");
    EXPECT_EQ(prompter.Log.back().Text, "Are you sure you wish to delete this measurement?");
    EXPECT_EQ(adams.Measurements.Count(), 3);

    // Every row of Brown's hand-arm group: the group goes and the next group is shown.
    Click(NodeKeys::GroupKey(id, 1, 2));
    SelectRows(1, 1);
    prompter.Answers = {Answer::OK};
    Run("mnuPopupGroup", "mnuPopupGroupDelMeasure");
    // The empty group does not stay behind. Brown's whole-body group moves from position 3 to 2,
    // so its old key (2, 3) must be gone from the tree and (2, 2) be the current node.
    EXPECT_EQ(Groups(*FolderById(id)), QStringList({"Adams:1:3", "Brown:2:1"}));
    EXPECT_EQ(window->Tree().GetNodeFromKey(NodeKeys::GroupKey(id, 2, 3)), nullptr);
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::GroupKey(id, 2, 2));

    const auto back = SavedAndReadBack(id);
    EXPECT_EQ(Groups(*back), QStringList({"Adams:1:3", "Brown:2:1"}));
    EXPECT_EQ(Employees(*back->Groups.Item(1)), QStringList({"Adams@8", "Adams@11", "Adams@12"}));
}

TEST_F(GroupEditingWindowTest, PasteRefusalsByKindAndForLegacyFolders)
{
    // The logs and the target group further down are both of type 2, so the refusal that follows
    // comes from one being logs and the other not, and not from a difference in type.
    auto log = LogMeasurement(1, 2);
    log->Employee = QStringLiteral("Cole");
    const int logs = Open(QStringLiteral("logs.cd8"), QStringLiteral("Logs"), QStringLiteral("Employee"),
                          {Grp("Cole", 2, {log}, true)});
    const int site = OpenSite();
    // This folder has the same groups and rows as Site A; only the folder name and the file name
    // differ. Pastes between the two would otherwise be plain hand-arm to hand-arm copies.
    const int old = OpenSite(QStringLiteral("KT310 yard"), QStringLiteral("old.cd5"));

    Click(NodeKeys::GroupKey(logs, 2, 1));
    SelectRows(1, 1);
    Run("mnuPopupGroup", "mnupopupGroupCopyMeasure");
    Click(NodeKeys::GroupKey(site, 2, 3));
    Run("mnuPopupGroup", "mnupopupGroupPasteMeasure");
    ASSERT_EQ(prompter.Log.size(), 1u);
    // The log holds just this one entry, so the copy itself was silent. The texts pile up over the
    // test, which is why the next refusals are read at 1 and 2.
    EXPECT_EQ(prompter.Texts().value(0), "Error. 'From' and 'to' must both be Trevan groups or neither of them");
    EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Information);

    Click(NodeKeys::GroupKey(site, 1, 1));
    SelectRows(1, 2);
    Run("mnuPopupGroup", "mnupopupGroupCopyMeasure");
    Click(NodeKeys::GroupKey(old, 1, 2));
    Run("mnuPopupGroup", "mnupopupGroupPasteMeasure");
    EXPECT_EQ(prompter.Texts().value(1), "Cannot paste to KT310 folders");
    EXPECT_EQ(FolderById(old)->Groups.Item(2)->Measurements.Count(), 1);

    // The group clicked last, Brown in the old folder, is still current, so this copies from there
    // and tries the opposite direction.
    SelectRows(1, 1);
    Run("mnuPopupGroup", "mnupopupGroupCopyMeasure");
    Click(NodeKeys::GroupKey(site, 1, 2));
    Run("mnuPopupGroup", "mnupopupGroupPasteMeasure");
    EXPECT_EQ(prompter.Texts().value(2), "Cannot paste from KT310 folders");
    // A refused paste must not mark its target as changed, nor a copy its source, so all three
    // folders still count as saved.
    for (int id : {logs, site, old})
        EXPECT_TRUE(FolderById(id)->File->DataSaved);
}

TEST_F(GroupEditingWindowTest, PastingIntoANewDatafilesEmptyGroupAdoptsTheSourceSettings)
{
    auto log = LogMeasurement(1, 2);
    log->Employee = QStringLiteral("Cole");
    auto second = LogMeasurement(2, 2);
    second->Employee = QStringLiteral("Cole");
    second->StartTime.Hour = 16;
    // Two logs are used, the second starting at 16:00, so the paste has to carry over more than
    // one and the count below can show that none was dropped.
    const int logs = Open(QStringLiteral("logs.cd8"), QStringLiteral("Logs"), QStringLiteral("Employee"),
                          {Grp("Cole", 2, {log, second}, true)});
    Click(NodeKeys::GroupKey(logs, 2, 1));
    SelectRows(1, 2);
    Run("mnuPopupGroup", "mnupopupGroupCopyMeasure");

    window->NewCommand();
    const int fresh = ws.OpenFolders.Item(2)->iTreeID;
    // The type node selected is hand-arm, so the new group starts as type 1. That makes the change
    // to type 2 after the paste visible.
    Click(NodeKeys::TypeKey(fresh, 1));
    prompter.Inputs = {QStringLiteral("Crew")};
    Item("mnuPopupTreeNewGroup")->trigger();
    EXPECT_EQ(prompter.Log.back().Text, "Enter a name for the new Employee");
    EXPECT_EQ(prompter.Log.back().Title, "Employee Name");
    Click(NodeKeys::GroupKey(fresh, 1, 1));
    // A group without rows takes on the type and the kind of what is pasted into it, which is why
    // this paste of logs is accepted although the group was not made for logs.
    Run("mnuPopupGroup", "mnupopupGroupPasteMeasure");

    const auto folder = FolderById(fresh);
    ASSERT_EQ(folder->Groups.Count(), 1);
    const auto& crew = *folder->Groups.Item(1);
    // The flag has to be set on the group, the folder and the file together, since the saved file
    // is read back as a folder of logs.
    EXPECT_TRUE(crew.IsTrevan && folder->IsTrevan && folder->File->IsTrevan);
    EXPECT_EQ(crew.iMeasurementType, 2);
    EXPECT_EQ(crew.Measurements.Count(), 2);
    EXPECT_TRUE(crew.Measurements.Item(1)->IsLog());
    // Pasted rows take the name of the group they join: both logs came in as Cole.
    EXPECT_EQ(crew.Measurements.Item(2)->Employee, "Crew");
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::GroupKey(fresh, 2, 1));  // its node moved to the whole-body type

    // A new datafile has no name yet, so the save asks for one; the scripted file name has to be
    // in place before it.
    prompter.FileNames = {data.filePath(QStringLiteral("crew.cd8"))};
    const auto back = SavedAndReadBack(fresh);
    EXPECT_EQ(Groups(*back), QStringList({"Crew:2:2"}));
    EXPECT_TRUE(back->IsTrevan);
}

TEST_F(GroupEditingWindowTest, ExposureDialogCancelChangesNothingAndOkStoresTheTime)
{
    const int id = OpenSite();
    Click(NodeKeys::GroupKey(id, 1, 1));
    OnDialog<frmExposure>([](frmExposure& d) {
        EXPECT_EQ(d.maskTime()->text(), "08:00");
        d.maskTime()->setText(QStringLiteral("01:00"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    });
    Run("mnuPopupGroup", "mnuPopupGroupEditExposure");
    EXPECT_TRUE(FolderById(id)->File->DataSaved);
    // Cancel must leave no step behind either, as an empty one would enable Undo with nothing to
    // take back.
    EXPECT_FALSE(window->History().UndoAction()->isEnabled());

    // Entries at and past the bounds, typed key by key: a refused one is explained in the dialog, which stays
    // open with the measurement unchanged; nothing rolls over into the hours.
    struct Case {
        const char* typed;
        bool taken;
        clsTime stored;
        const char* why;
    };
    // The order matters in two ways. "99:99" breaks both limits and is reported for its minutes,
    // which are checked ahead of the hours. The accepted entries come last, and 23:59 is the final
    // one, so that is the value the saved file must hold.
    const Case cases[] = {
        {"99:99", false, {}, "\u201C99:99\u201D has more than 59 minutes."},
        {"02:75", false, {}, "\u201C02:75\u201D has more than 59 minutes."},
        {"24:01", false, {}, "\u201C24:01\u201D is more than 24 hours."},
        {"25:00", false, {}, "\u201C25:00\u201D is more than 24 hours."},
        {"2h", false, {}, "\u201C2h\u201D is not a time of hours and minutes."},
        {"-1:00", false, {}, "\u201C-1:00\u201D is not a time of hours and minutes."},
        {"", false, {}, "No exposure time was entered."},
        {"24:00", true, {24, 0, 0, 0}, ""},
        {"00:00", true, {0, 0, 0, 0}, ""},
        {"23:59", true, {23, 59, 0, 0}, ""},
    };
    const auto& m = static_cast<clsMeasurementData&>(*FolderById(id)->Groups.Item(1)->Measurements.Item(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Taken anew for each case, because an accepted entry changes the value that a refusal has
        // to leave alone.
        const clsTime before = m.ExpTime;
        bool stayedOpen = false;
        QString said;
        OnDialog<frmExposure>([&](frmExposure& d) {
            // The old text is removed with a key press and the new one typed, so the box gets what
            // a user's keyboard would send. Setting the text in code would not show whether the
            // box holds back some keys.
            d.maskTime()->selectAll();
            QTest::keyClick(d.maskTime(), Qt::Key_Delete);
            QTest::keyClicks(d.maskTime(), QString::fromUtf8(c.typed));
            EXPECT_EQ(d.maskTime()->text(), QString::fromUtf8(c.typed));  // typed as it is, nothing swallowed
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            // A refused entry keeps the dialog visible after OK and an accepted one closes it. The
            // message is read at once, before the extra key below clears it.
            stayedOpen = d.isVisible();
            said = d.lblProblem()->isVisible() ? d.lblProblem()->text() : QString();
            if (stayedOpen) {
                // Typing again takes the message away.
                QTest::keyClicks(d.maskTime(), QStringLiteral("0"));
                EXPECT_FALSE(d.lblProblem()->isVisible());
                // The refused dialog has to be closed here, or Run would not return. Cancel also
                // drops the extra 0 that was typed, so the measurement keeps its earlier time.
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            }
        });
        Run("mnuPopupGroup", "mnuPopupGroupEditExposure");
        EXPECT_EQ(stayedOpen, !c.taken);
        if (c.taken) {
            EXPECT_EQ(m.ExpTime, c.stored);
            EXPECT_TRUE(said.isEmpty());
        } else {
            EXPECT_EQ(m.ExpTime, before);
            EXPECT_EQ(said, QString::fromUtf8(c.why) +
                                " Enter hours and minutes as HH:MM, from 00:00 to 24:00 (minutes 00 to 59).");
        }
    }
    EXPECT_FALSE(FolderById(id)->File->DataSaved);
    // Only the last accepted value counts on disk: 24:00 and 00:00 were each replaced by the entry
    // that followed.
    const auto back = SavedAndReadBack(id);
    EXPECT_EQ(static_cast<clsMeasurementData&>(*back->Groups.Item(1)->Measurements.Item(1)).ExpTime,
              (clsTime{23, 59, 0, 0}));
}

// Types the text into the box key by key, as a keyboard of any layout would (QTest's key clicks take ASCII only).
void TypeText(QLineEdit* box, const QString& text)
{
    // Each event carries its character as text with an unknown key, and the line edit inserts that
    // text. The loop goes by UTF-16 units, so the texts used here are of characters that take one
    // unit each.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &release);
    }
}

// Names the datafile cannot hold: the log-information dialog names the characters as they are typed or pasted
// and offers the nearest letters; a note typed in its prompt is offered them too; and a save that would still
// change characters asks first (No: nothing saved; Yes: saved with the nearest letters).
TEST_F(GroupEditingWindowTest, NamesTheDatafileCannotHoldAreCaughtAndTheSaveAsks)
{
    const int id = OpenSite();
    Click(NodeKeys::GroupKey(id, 1, 1));
    // The measurement itself is held, not its position, so the checks below still read the edited
    // row after its employee has changed.
    const auto m = ws.CurrentGroup->Measurements.Item(ws.CurrentRow);
    // A note typed in its prompt: Yes takes the nearest letters.
    prompter.Log.clear();
    prompter.Inputs = {QString::fromUtf8("Grip by Đorđe")};
    prompter.Answers = {Answer::Yes};
    Run("mnuPopupGroup", "mnuPopupGroupEditNote");
    ASSERT_EQ(prompter.Log.size(), 2u);  // the prompt, then the offer
    // Each character is named once with its own replacement: capital Đ gives D and small đ gives
    // d, so "Đorđe" becomes "Dorde".
    EXPECT_EQ(prompter.Log[1].Text,
              QString::fromUtf8("These characters cannot be saved in the datafile: “Đ” (saved as “D”), “đ” (saved as "
                                "“d”).\n\nUse “Grip by Dorde” instead?\nYes: use the nearest letters. No: keep the "
                                "text as typed (saving will ask again)."));
    EXPECT_EQ(m->Note, "Grip by Dorde");

    const QString zoe = QString::fromUtf8("Zoë Łukasiewicz");
    OnDialog<frmLogDetails>([&](frmLogDetails& d) {
        EXPECT_FALSE(d.lblCharacters()->isVisible());
        EXPECT_FALSE(d.cmdNearest()->isVisible());
        // Held characters say nothing.
        d.Employee()->selectAll();
        // The letters é and ø can be stored in the datafile, so neither the message nor the button
        // appears. The check guards against treating everything outside ASCII as a problem.
        TypeText(d.Employee(), QString::fromUtf8("Renée Løvstad"));
        EXPECT_FALSE(d.lblCharacters()->isVisible());
        // Typed.
        d.Employee()->selectAll();
        // The ë in this name can be stored and only Ł cannot, so the message names one character
        // and the button must leave the ë alone.
        TypeText(d.Employee(), zoe);
        EXPECT_TRUE(d.lblCharacters()->isVisible());
        EXPECT_TRUE(d.cmdNearest()->isVisible());
        EXPECT_EQ(d.lblCharacters()->text(),
                  QString::fromUtf8("Employee: This character cannot be saved in the datafile: “Ł” (saved as “L”)."));
        // Pasted.
        QApplication::clipboard()->setText(QString::fromUtf8("王小明"));
        d.Tool()->selectAll();
        d.Tool()->paste();
        EXPECT_EQ(d.lblCharacters()->text(),
                  QString::fromUtf8("Employee: This character cannot be saved in the datafile: “Ł” (saved as “L”).\n"
                                    "Tool: These characters cannot be saved in the datafile: “王” (saved as “?”), "
                                    "“小” (saved as “?”), “明” (saved as “?”)."));
        // The nearest letters for the name; the tool is pasted again as it was, for the save to ask about.
        QTest::mouseClick(d.cmdNearest(), Qt::LeftButton);
        EXPECT_EQ(d.Employee()->text(), QString::fromUtf8("Zoë Lukasiewicz"));
        EXPECT_EQ(d.Tool()->text(), "???");
        EXPECT_FALSE(d.lblCharacters()->isVisible());
        d.Tool()->selectAll();
        // The clipboard still holds the original text. Pasting it again and pressing OK shows that
        // the dialog only warns: the text is kept in memory as entered, and the question is left
        // to the save.
        d.Tool()->paste();
        EXPECT_TRUE(d.lblCharacters()->isVisible());
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    });
    Run("mnuPopupGroup", "mnuPopupGroupEditLogInfo");
    EXPECT_EQ(m->Employee, QString::fromUtf8("Zoë Lukasiewicz"));
    EXPECT_EQ(m->Tool, QString::fromUtf8("王小明"));

    // The save asks about the tool still held as pasted. No: the file on disk stays as it was.
    const QString path = FolderById(id)->File->File_Name;
    // The bytes are read before the first save attempt, so that a refused save can be compared
    // with them exactly.
    const QByteArray old = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    prompter.Log.clear();
    prompter.Answers = {Answer::No};
    Click(NodeKeys::FolderKey(id));
    // A save that was answered with No reports failure and leaves the folder marked as changed, so
    // the edits can still be saved later.
    EXPECT_FALSE(window->FileCommand(frmMain::FileAction::Save));
    ASSERT_FALSE(prompter.Log.empty());
    EXPECT_THAT(prompter.Log[0].Text, ContainsText(QString::fromUtf8("“王小明” saved as “???”")))
        << prompter.Log[0].Text.toStdString();
    EXPECT_EQ(prompter.Log[0].ButtonsShown, Prompter::Buttons::YesNo);
    EXPECT_FALSE(FolderById(id)->File->DataSaved);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), old);
    }
    // Yes: saved, and read back with the nearest letters.
    prompter.Log.clear();
    prompter.Answers = {Answer::Yes};
    EXPECT_TRUE(window->FileCommand(frmMain::FileAction::Save));
    EXPECT_TRUE(FolderById(id)->File->DataSaved);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The ë is stored as the single byte EB. Each search text includes the line ends on both
    // sides, so it matches a whole line of the file and not part of a longer one.
    EXPECT_THAT(bytes, ContainsText("\r\nZo\xEB Lukasiewicz\r\n"));
    EXPECT_THAT(bytes, ContainsText("\r\n???\r\n"));
    EXPECT_THAT(bytes, ContainsText("\r\nGrip by Dorde\r\n"));
}

TEST_F(GroupEditingWindowTest, NotePromptsIncludeExcludeAndRenames)
{
    const int id = OpenSite();
    Click(NodeKeys::GroupKey(id, 1, 1));
    auto m = FolderById(id)->Groups.Item(1)->Measurements.Item(1);
    prompter.Inputs = {QStringLiteral("Worn grip")};
    Run("mnuPopupGroup", "mnuPopupGroupEditNote");
    EXPECT_EQ(prompter.Log.back().Text, "Please enter the note text for this measurement.");
    EXPECT_EQ(prompter.Log.back().Title, "Edit Note");
    EXPECT_EQ(m->Note, "Worn grip");
    // No input is scripted, so the prompt is cancelled and the old note stays. An empty answer is
    // a different case: it clears the note, as the end of this test shows.
    Run("mnuPopupGroup", "mnuPopupGroupEditNote");  // cancelled: kept
    EXPECT_EQ(m->Note, "Worn grip");
    Run("mnuPopupGroup", "mnuPopupGroupIncExc");
    EXPECT_EQ(m->Include, "N");
    emit Menu("mnuPopupGroup")->aboutToShow();
    // The item is a toggle: with the measurement excluded, its caption offers to include it again
    // once the menu is brought up to date.
    EXPECT_EQ(Item("mnuPopupGroupIncExc")->text(), "&Include Measurement");

    prompter.Inputs = {QStringLiteral("Zeller")};
    Run("mnuPopupGroup", "mnuPopupGroupRename");
    EXPECT_EQ(prompter.Log.back().Text, "Enter the name of this Employee group");
    EXPECT_EQ(prompter.Log.back().Title, "Rename Employee");
    // Renaming keeps the group in its place: Zeller stays first in the folder although Brown now
    // sorts before it, and the tree node takes the new text while staying current.
    EXPECT_EQ(ws.CurrentGroup->Name, "Zeller");
    EXPECT_EQ(window->TreeView().currentItem()->text(0), "Zeller");

    Click(NodeKeys::FolderKey(id));
    prompter.Inputs = {QStringLiteral("Quarry")};
    Item("mnuRenameFolder")->trigger();
    EXPECT_EQ(prompter.Log.back().Text, "Enter a new name for this folder.");
    EXPECT_EQ(window->Tree().GetNodeFromKey(NodeKeys::FolderKey(id))->text(0), "Quarry");

    const auto back = SavedAndReadBack(id);
    EXPECT_EQ(back->Name, "Quarry");
    EXPECT_EQ(Groups(*back), QStringList({"Zeller:1:5", "Brown:1:1", "Brown:2:1"}));
    const auto& zeller = *back->Groups.Item(1);
    EXPECT_EQ(zeller.Measurements.Item(1)->Note, "Worn grip");
    EXPECT_EQ(zeller.Measurements.Item(1)->Include, "N");
    // A row other than the edited one is checked here: renaming the group gives the new name to
    // its measurements, and that reaches the file.
    EXPECT_EQ(zeller.Measurements.Item(2)->Employee, "Zeller");

    // An empty answer clears the note.
    Click(NodeKeys::GroupKey(id, 1, 1));
    prompter.Inputs = {QString()};
    Run("mnuPopupGroup", "mnuPopupGroupEditNote");
    EXPECT_TRUE(FolderById(id)->Groups.Item(1)->Measurements.Item(1)->Note.isEmpty());
}

TEST_F(GroupEditingWindowTest, EditedLogInformationMovesTheRowAndUndoPutsItBack)
{
    const int id = OpenSite();
    Click(NodeKeys::GroupKey(id, 1, 1));
    SelectRows(2, 2);
    // The selection and the current row are both set to row 2, the measurement of 9:00, so the
    // dialog and the menu refer to the same one.
    ws.CurrentRow = 2;
    OnDialog<frmLogDetails>([](frmLogDetails& d) {
        EXPECT_EQ(d.Employee()->text(), "Adams");
        EXPECT_EQ(d.GroupDate()->text(), "12/11/22");
        d.Employee()->setText(QStringLiteral("Brown"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    });
    Run("mnuPopupGroup", "mnuPopupGroupEditLogInfo");
    const auto folder = FolderById(id);
    // The row leaves Adams, which drops from five to four, and joins Brown's hand-arm group, which
    // now has two and stands at position 3 behind the whole-body one. The current node follows the
    // row to its new key (1, 3).
    EXPECT_EQ(Groups(*folder), QStringList({"Adams:1:4", "Brown:2:1", "Brown:1:2"}));
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::GroupKey(id, 1, 3));
    EXPECT_EQ(ws.CurrentGroup->Measurements.Item(ws.CurrentRow)->StartTime.Hour, 9);
    EXPECT_FALSE(folder->File->DataSaved);

    Undo();
    // Undo restores the order of the groups as well as their rows, and with them the current node
    // and row. As nothing else had changed since the file was opened, the folder counts as saved
    // again.
    EXPECT_EQ(Groups(*folder), QStringList({"Adams:1:5", "Brown:1:1", "Brown:2:1"}));
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::GroupKey(id, 1, 1));
    EXPECT_EQ(ws.CurrentRow, 2);
    EXPECT_TRUE(folder->File->DataSaved);
    Redo();
    EXPECT_EQ(Groups(*folder), QStringList({"Adams:1:4", "Brown:2:1", "Brown:1:2"}));
    EXPECT_FALSE(folder->File->DataSaved);
    const auto back = SavedAndReadBack(id);
    EXPECT_EQ(Groups(*back), QStringList({"Adams:1:4", "Brown:2:1", "Brown:1:2"}));

    // An invalid date keeps the dialog open with a warning.
    Click(NodeKeys::GroupKey(id, 1, 1));
    OnDialog<frmLogDetails>([this](frmLogDetails& d) {
        d.GroupDate()->setText(QStringLiteral("31/02/22"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
        // The warning came while the dialog was still open, and February has no 31st day. The
        // dialog is then rejected, so the folder stays as saved by the read-back above.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(prompter.Log.back().Text, "Invalid Date entered");
        d.reject();
    });
    Run("mnuPopupGroup", "mnuPopupGroupEditLogInfo");
    EXPECT_TRUE(folder->File->DataSaved);
}

// Undoing the deletion of a whole group brings it back where it was, selected, and the folder as saved as it
// was before.
TEST_F(GroupEditingWindowTest, UndoOfAGroupDeletionBringsItBackSelectedAndSaved)
{
    const int id = OpenSite();
    const auto folder = FolderById(id);
    Click(NodeKeys::GroupKey(id, 1, 1));
    SelectRows(1, 5);
    prompter.Answers = {Answer::OK};
    // Selecting rows 1 to 5 takes every measurement of Adams, so the group itself is removed and
    // Brown's groups move up to positions 1 and 2.
    Run("mnuPopupGroup", "mnuPopupGroupDelMeasure");  // the whole group
    EXPECT_EQ(Groups(*folder), QStringList({"Brown:1:1", "Brown:2:1"}));
    EXPECT_FALSE(folder->File->DataSaved);

    Undo();
    EXPECT_EQ(Groups(*folder), QStringList({"Adams:1:5", "Brown:1:1", "Brown:2:1"}));
    EXPECT_TRUE(folder->File->DataSaved);
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::GroupKey(id, 1, 1));
    // Comparing the group objects checks that the workspace points at the group now in the folder,
    // and not at one that was left over from before the undo.
    EXPECT_EQ(ws.CurrentGroup, folder->Groups.Item(1));
    EXPECT_FALSE(window->History().UndoAction()->isEnabled());
    EXPECT_TRUE(window->History().RedoAction()->isEnabled());
}

// A new step after an undo drops the undone one: its redo is gone and the history holds the new step only.
TEST_F(GroupEditingWindowTest, ANewStepAfterAnUndoDropsTheUndoneStep)
{
    const int id = OpenSite();
    const auto folder = FolderById(id);
    Click(NodeKeys::GroupKey(id, 1, 1));
    SelectRows(1, 5);
    prompter.Answers = {Answer::OK};
    Run("mnuPopupGroup", "mnuPopupGroupDelMeasure");
    Undo();
    // Checked first, since the later test for a disabled redo would mean nothing if it had never
    // been enabled.
    ASSERT_TRUE(window->History().RedoAction()->isEnabled());

    SelectRows(2, 3);
    Run("mnuPopupGroup", "mnupopupGroupCopyMeasure");
    Click(NodeKeys::GroupKey(id, 1, 2));
    Run("mnuPopupGroup", "mnupopupGroupPasteMeasure");
    EXPECT_EQ(Employees(*folder->Groups.Item(2)), QStringList({"Brown@7", "Brown@9", "Brown@10"}));
    EXPECT_FALSE(window->History().RedoAction()->isEnabled());
    const QUndoStack* stack = window->History().Stack(id);
    ASSERT_NE(stack, nullptr);
    // Only the paste counts: the undone deletion was dropped, and copying rows changes no data and
    // so adds no step.
    EXPECT_EQ(stack->count(), 1);
}

// Undo past a save marks the folder unsaved; redo back to the saved step marks it saved again.
TEST_F(GroupEditingWindowTest, UndoPastASaveAndRedoFollowTheSavedState)
{
    const int id = OpenSite();
    const auto folder = FolderById(id);
    Click(NodeKeys::GroupKey(id, 1, 1));
    SelectRows(2, 3);
    Run("mnuPopupGroup", "mnupopupGroupCopyMeasure");
    Click(NodeKeys::GroupKey(id, 1, 2));
    Run("mnuPopupGroup", "mnupopupGroupPasteMeasure");
    // Called for its save alone; the folder read back is not needed. It marks the point in the
    // history that counts as saved.
    SavedAndReadBack(id);
    EXPECT_TRUE(folder->File->DataSaved);

    // The save left the folder node current, so the group is selected again before undoing.
    Click(NodeKeys::GroupKey(id, 1, 2));
    Undo();
    EXPECT_EQ(Employees(*folder->Groups.Item(2)), QStringList({"Brown@7"}));
    // The file on disk has the pasted rows, so taking the paste back makes the folder differ from
    // it. The saved state belongs to a step in the history, not to an empty one.
    EXPECT_FALSE(folder->File->DataSaved);
    Redo();
    EXPECT_EQ(Employees(*folder->Groups.Item(2)), QStringList({"Brown@7", "Brown@9", "Brown@10"}));
    EXPECT_TRUE(folder->File->DataSaved);
}

// Closing a folder forgets its steps.
TEST_F(GroupEditingWindowTest, ClosingAFolderForgetsItsSteps)
{
    const int id = OpenSite();
    Click(NodeKeys::GroupKey(id, 1, 1));
    SelectRows(2, 3);
    Run("mnuPopupGroup", "mnupopupGroupCopyMeasure");
    Click(NodeKeys::GroupKey(id, 1, 2));
    Run("mnuPopupGroup", "mnupopupGroupPasteMeasure");
    // The stack must exist before the close, or its absence afterwards would prove nothing.
    ASSERT_NE(window->History().Stack(id), nullptr);
    prompter.Answers = {Answer::No};  // do not save the change
    Click(NodeKeys::FolderKey(id));
    EXPECT_TRUE(window->FileCommand(frmMain::FileAction::Close));
    EXPECT_EQ(window->History().Stack(id), nullptr);
}

TEST_F(GroupEditingWindowTest, DraggingRowsOntoGroupsCopiesThemAndCanBeUndone)
{
    const int id = OpenSite();
    const int other = Open(QStringLiteral("other.cd5"), QStringLiteral("Site B"), QStringLiteral("Employee"),
                           {Grp("Dodd", 2, {Row(1, "Dodd", 6, 2)})});
    const auto folder = FolderById(id);

    // Two rows onto another group of the same type: they join it under its name. (The table, made with the
    // display when the first group is shown, starts the drag itself.)
    Click(NodeKeys::GroupKey(id, 1, 1));
    // The events of the drag are sent by the test itself, so this is the one check that the table
    // has been given the function that starts a drag with a real mouse.
    EXPECT_TRUE(static_cast<bool>(Table().StartRowDrag));
    SelectRows(2, 3);
    DragRowsOnto(NodeKeys::GroupKey(id, 1, 2));
    EXPECT_EQ(Employees(*folder->Groups.Item(2)), QStringList({"Brown@7", "Brown@9", "Brown@10"}));
    // A drop copies: Adams still has five rows after two of them joined Brown.
    EXPECT_EQ(folder->Groups.Item(1)->Measurements.Count(), 5);
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::GroupKey(id, 1, 2));
    EXPECT_FALSE(folder->File->DataSaved);

    // Two rows onto a whole-body group of another folder: a hand-arm group is made for them.
    Click(NodeKeys::GroupKey(id, 1, 1));
    SelectRows(4, 5);
    // The node dropped on is whole-body and the rows are hand-arm, so they cannot join it. The
    // folder gets a new group of their own type, named Adams after its source, and the tree shows
    // the hand-arm type node there.
    DragRowsOnto(NodeKeys::GroupKey(other, 2, 1));
    const auto target = FolderById(other);
    EXPECT_EQ(Groups(*target), QStringList({"Dodd:2:1", "Adams:1:2"}));
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::GroupKey(other, 1, 2));
    EXPECT_EQ(window->Tree().GetNodeFromKey(NodeKeys::TypeKey(other, 1))->text(0), "HAV");

    const auto back = SavedAndReadBack(other);
    EXPECT_EQ(Groups(*back), QStringList({"Dodd:2:1", "Adams:1:2"}));
    EXPECT_EQ(Employees(*back->Groups.Item(2)), QStringList({"Adams@11", "Adams@12"}));

    Click(NodeKeys::GroupKey(other, 1, 2));
    Undo();
    // The step belongs to the folder that received the rows, so that folder has to be current for
    // the undo. The source folder has a history of its own.
    EXPECT_EQ(Groups(*target), QStringList({"Dodd:2:1"}));
    EXPECT_FALSE(target->File->DataSaved);  // saved with the drop in it
    EXPECT_EQ(ws.CurrentFolder, target);    // the rows came from the other folder: this one is shown
    Redo();
    EXPECT_EQ(Groups(*target), QStringList({"Dodd:2:1", "Adams:1:2"}));
    EXPECT_TRUE(target->File->DataSaved);

    // A drop on a folder node copies nothing and says so, as no group is highlighted.
    Click(NodeKeys::GroupKey(id, 1, 1));
    SelectRows(1, 1);
    QTreeWidget& tv = window->TreeView();
    DragRowsTo(tv.visualItemRect(window->Tree().GetNodeFromKey(NodeKeys::FolderKey(id))).center());
    // This is the first text in the log, so none of the drops before it asked or reported
    // anything.
    EXPECT_EQ(prompter.Texts().value(0), "Error. Cannot copy - Invalid measurements selected");
    EXPECT_EQ(folder->Groups.Item(1)->Measurements.Count(), 5);
}

TEST_F(GroupEditingWindowTest, DraggingNearTheTreeEdgesRunsTheScrollTimer)
{
    OpenSite();
    QTreeWidget& tv = window->TreeView();
    TreeDrop& drop = window->RowDrop();
    // There is no real drag here, so the flag is set by hand. The leave event at the end is no
    // drop, which is why the test clears the flag itself.
    ws.DragActive = true;
    QMimeData mime;
    mime.setData(TreeDrop::MimeType(), QByteArray());
    // Events are sent directly and no event loop runs between them, so the timer can start and
    // stop but never ticks; the checks see only its state and not a scrolled tree.
    auto moveTo = [&](int y) {
        QDragMoveEvent move(QPoint(10, y), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(tv.viewport(), &move);
    };
    const int h = tv.viewport()->height();
    QDragEnterEvent enter(QPoint(10, h / 2), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(tv.viewport(), &enter);
    // Two pixels from the top starts scrolling up, direction -1. The middle of the view stops it,
    // and three pixels from the bottom starts it downwards, direction 1.
    moveTo(2);
    EXPECT_TRUE(drop.treeScrollTimer()->isActive());
    EXPECT_EQ(drop.ScrollDirection(), -1);
    EXPECT_EQ(drop.treeScrollTimer()->interval(), 200);
    moveTo(h / 2);
    EXPECT_FALSE(drop.treeScrollTimer()->isActive());
    moveTo(h - 3);
    EXPECT_TRUE(drop.treeScrollTimer()->isActive());
    EXPECT_EQ(drop.ScrollDirection(), 1);
    QDragLeaveEvent leave;
    // Leaving the tree near the edge must stop the timer too, or it would go on scrolling with
    // nothing held over it.
    QApplication::sendEvent(tv.viewport(), &leave);
    EXPECT_FALSE(drop.treeScrollTimer()->isActive());
    ws.DragActive = false;
}

}  // namespace

namespace {

TEST_F(GroupEditingWindowTest, ToolPictureClicksAddAPictureOrShowItFullSize)
{
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("grinder.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(chosen));
    // The picture folder is given relative to the data folder. Nothing here creates it, so adding
    // the picture has to do so before the file can be copied in.
    ws.Prefs.DataPath = data.path();
    ws.Prefs.ImagePath = QStringLiteral("Pictures");  // inside the data folder

    const int id = OpenSite();
    Click(NodeKeys::GroupKey(id, 1, 1));
    auto m = FolderById(id)->Groups.Item(1)->Measurements.Item(1);
    prompter.FileNames = {chosen};
    // The measurement has no picture yet, so the click asks for a file. The same click further
    // down, with a picture present, opens the viewer instead.
    QTest::mouseClick(window->Display().toolPic(), Qt::LeftButton);
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Kind, "open");
    EXPECT_EQ(prompter.Log[0].Title, "Add Picture");
    EXPECT_EQ(prompter.Log[0].Text, data.filePath(QStringLiteral("Pictures")) + QLatin1Char('/'));
    EXPECT_EQ(m->Image, "grinder.png");  // the name only; the file was copied into the picture folder
    EXPECT_TRUE(QFileInfo::exists(data.filePath(QStringLiteral("Pictures/grinder.png"))));
    EXPECT_EQ(window->Display().toolPic()->toolTip(), data.filePath(QStringLiteral("Pictures/grinder.png")));
    emit Menu("mnuPopupGroup")->aboutToShow();
    // The same menu item adds or deletes depending on whether the measurement has a picture, and
    // its caption follows when the menu is about to show.
    EXPECT_EQ(Item("mnupopupAddPicture")->text(), "Delete Pic&ture");

    // With a picture, a click shows it at its own size.
    bool shown = false;
    // Queued before the click, as the viewer is modal and the click returns only when it is
    // closed. The flag proves that the viewer did open; without it the checks inside could be
    // skipped unnoticed.
    QTimer::singleShot(0, window.get(), [&shown] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), "frmToolImage");
        EXPECT_EQ(dialog->size(), QSize(40, 30));
        shown = true;
        dialog->close();
    });
    QTest::mouseClick(window->Display().toolPic(), Qt::LeftButton);
    EXPECT_TRUE(shown);

    // Copy to Clipboard of the log information: the summary's text and the picture together.
    Item("mnuPopupGroupClipboardLogInfo")->trigger();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->text(), window->Display().rtfSummary()->toPlainText());
    EXPECT_FALSE(clip->text().isEmpty());
    EXPECT_TRUE(clip->hasImage());

    // The save comes between adding and deleting the picture, so undoing the deletion leads back
    // to the saved state and the folder counts as saved at the end.
    EXPECT_EQ(SavedAndReadBack(id)->Groups.Item(1)->Measurements.Item(1)->Image, "grinder.png");
    Click(NodeKeys::GroupKey(id, 1, 1));
    Run("mnuPopupGroup", "mnupopupAddPicture");
    EXPECT_TRUE(m->Image.isEmpty());
    Undo();
    EXPECT_EQ(FolderById(id)->Groups.Item(1)->Measurements.Item(1)->Image, "grinder.png");
    EXPECT_TRUE(FolderById(id)->File->DataSaved);
}

TEST_F(GroupEditingWindowTest, DeleteGroupAsksAndShowsTheGroupThatTakesItsPlace)
{
    const int id = OpenSite();
    Click(NodeKeys::GroupKey(id, 1, 2));
    // No answer is scripted, so the question is cancelled and the three groups stay.
    Run("mnuPopupGroup", "mnuPopupGroupDelete");  // cancelled
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, "Are you sure you wish to delete 'Brown'?");
    EXPECT_EQ(prompter.Log[0].Title, "Delete Employee");
    EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Question);
    EXPECT_EQ(FolderById(id)->Groups.Count(), 3);

    prompter.Answers = {Answer::OK};
    Run("mnuPopupGroup", "mnuPopupGroupDelete");
    EXPECT_EQ(Groups(*FolderById(id)), QStringList({"Adams:1:5", "Brown:2:1"}));
    // The deleted group was at position 2, and the one that followed it moves into that place and
    // becomes current.
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::GroupKey(id, 2, 2));  // the former third group, renumbered
    EXPECT_EQ(ws.CurrentGroup, FolderById(id)->Groups.Item(2));

    // The last groups: the one before, then the home page.
    prompter.Answers = {Answer::OK, Answer::OK};
    Run("mnuPopupGroup", "mnuPopupGroupDelete");
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::GroupKey(id, 1, 1));
    Run("mnuPopupGroup", "mnuPopupGroupDelete");
    EXPECT_TRUE(FolderById(id)->Groups.IsEmpty());
    EXPECT_EQ(ws.CurrentView, ViewKind::Home);
    EXPECT_EQ(ws.CurrentNodeKind, NodeKind::None);
    // A folder without groups must still be saved and opened again.
    EXPECT_EQ(Groups(*SavedAndReadBack(id)), QStringList());
}

// Rows of the Calculator table chosen by clicks with shift and ctrl and by shift+arrows stay chosen, and
// Delete Measurement, Copy Measurement and Paste act on all of them as one undo step.
TEST_F(GroupEditingWindowTest, SeveralChosenRowsAreDeletedAndCopiedInOneStep)
{
    const int id = OpenSite();
    const auto folder = FolderById(id);
    Click(NodeKeys::GroupKey(id, 1, 1));
    CalcGrid& t = Table();
    // Column 1 is clicked in the given grid row; model rows start at 0, hence row - 1. The
    // position is worked out at each call, since a refresh of the table may change the layout.
    auto at = [&](int row) { return t.visualRect(t.model()->index(row - 1, 1)).center(); };
    // Lets queued events finish after each click or key, so that work started by a change of
    // selection cannot undo the choice made by the next one.
    auto settle = [] { QCoreApplication::processEvents(); };
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, at(2));
    settle();
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(4));
    settle();
    // The plain click on row 2 sets the start of the range, and the click with shift on row 4
    // extends it to 2, 3 and 4.
    EXPECT_EQ(t.SelectedRows(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(ws.CurrentRow, 4);  // the summary shows the row clicked last
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, at(1));
    settle();
    QTest::keyClick(&t, Qt::Key_Down, Qt::ShiftModifier);
    settle();
    QTest::keyClick(&t, Qt::Key_Down, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(t.SelectedRows(), (std::vector<int>{1, 2, 3}));
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, at(2));
    settle();
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::ControlModifier, at(4));
    settle();
    EXPECT_EQ(t.SelectedRows(), (std::vector<int>{2, 4}));

    prompter.Answers = {Answer::OK};
    Run("mnuPopupGroup", "mnuPopupGroupDelMeasure");
    EXPECT_EQ(prompter.Log.back().Text, "Are you sure you wish to delete these measurements?");
    // Rows 2 and 4, the hours 9 and 11, are gone while row 3 between them stays: the command works
    // on the chosen rows and not on the span from first to last.
    EXPECT_EQ(Employees(*folder->Groups.Item(1)), QStringList({"Adams@8", "Adams@10", "Adams@12"}));
    // Both rows are removed in a single step, so one undo below brings back all five.
    EXPECT_EQ(window->History().Stack(id)->count(), 1);
    Undo();
    EXPECT_EQ(folder->Groups.Item(1)->Measurements.Count(), 5);
    EXPECT_TRUE(folder->File->DataSaved);

    // Rows 1 and 5 copied into Brown's hand-arm group.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, at(1));
    settle();
    QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::ControlModifier, at(5));
    settle();
    Run("mnuPopupGroup", "mnupopupGroupCopyMeasure");
    Click(NodeKeys::GroupKey(id, 1, 2));
    Run("mnuPopupGroup", "mnupopupGroupPasteMeasure");
    // The rows next to each other in the target were not neighbours in the source: hours 8 and 12
    // join after Brown's own row, and one undo removes both.
    EXPECT_EQ(Employees(*folder->Groups.Item(2)), QStringList({"Brown@7", "Brown@8", "Brown@12"}));
    Undo();
    EXPECT_EQ(Employees(*folder->Groups.Item(2)), QStringList({"Brown@7"}));
}

TEST_F(GroupEditingWindowTest, NewGroupAndRenameRefuseTheNameOfAnotherGroupOfTheType)
{
    const int id = OpenSite();
    const auto folder = FolderById(id);
    Click(NodeKeys::GroupKey(id, 1, 1));
    // A refusal depends on the names of the same type: "Brown" and "Adams" are both taken among
    // the hand-arm groups. Cole comes last because it is the one case that changes the folder.
    struct Case {
        const char* item;
        const char* answer;
        bool refused;
    } cases[] = {{"mnuPopupGroupNewGroup", "Brown", true},
                 {"mnuPopupGroupNewGroup", "Adams", true},
                 {"mnuPopupGroupRename", "Brown", true},
                 {"mnuPopupGroupRename", "Adams", false},  // its own name: nothing to do, nothing said
                 {"mnuPopupGroupNewGroup", "Cole", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.answer);
        // Selected again for each case, since a group that was created becomes current and the
        // rename cases have to work on Adams.
        Click(NodeKeys::GroupKey(id, 1, 1));
        prompter.Log.clear();
        prompter.Inputs = {QLatin1String(c.answer)};
        const QStringList before = Groups(*folder);
        Run("mnuPopupGroup", c.item);
        if (c.refused) {
            // Two entries mean the question and the refusal after it; an accepted answer leaves
            // the question alone in the log.
            ASSERT_EQ(prompter.Log.size(), 2u);
            EXPECT_EQ(prompter.Log[1].Text, QStringLiteral("Another Employee of this measurement type is already named '") +
                                                QLatin1String(c.answer) + "'. Please choose another name.");
            EXPECT_EQ(prompter.Log[1].IconShown, Prompter::Icon::Warning);
            EXPECT_EQ(Groups(*folder), before);
        } else {
            EXPECT_EQ(prompter.Log.size(), 1u);
        }
    }
    // Adding Cole leaves Brown's whole-body group ahead of the hand-arm one, and the new group
    // stands last with no rows.
    EXPECT_EQ(Groups(*folder), QStringList({"Adams:1:5", "Brown:2:1", "Brown:1:1", "Cole:1:0"}));
}

TEST_F(GroupEditingWindowTest, TheCaptionMarksUnsavedChangesAndSaveFollowsThem)
{
    const int id = OpenSite();
    Click(NodeKeys::GroupKey(id, 1, 1));
    QAction* save = window->findChild<QAction*>(QStringLiteral("mnuFileSave"));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(save->isEnabled());
    // Qt keeps the [*] marker in the title text and shows it as an asterisk only while the window
    // is marked as modified, so the text itself is the same in both states.
    EXPECT_TRUE(window->windowTitle().endsWith("site.cd5[*] - Tremora Pro"));
    Run("mnuPopupGroup", "mnuPopupGroupIncExc");
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_TRUE(save->isEnabled());
    // The mark follows the saved state and not merely the last command: undo returns to what is on
    // disk, and redo leaves it again.
    Undo();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(save->isEnabled());
    Redo();
    EXPECT_TRUE(window->isWindowModified());
    save->trigger();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(save->isEnabled());
    // Save was just disabled, but the helper calls the command directly and so can write the
    // unchanged folder again before reading it.
    EXPECT_EQ(SavedAndReadBack(id)->Groups.Item(1)->Measurements.Item(1)->Include, "N");
}

// A click on a heading of the Calculator sorts the measurements by that column, the totals line last both
// ways; an edit of a row chosen in the sorted table acts on that measurement, the sort stays through the
// refresh the edit brings, and Undo puts that measurement back.
TEST_F(GroupEditingWindowTest, SortedCalculatorKeepsTotalsLastAndEditsTheChosenMeasurement)
{
    const int id = OpenSite();
    Click(NodeKeys::GroupKey(id, 1, 1));
    CalcGrid& t = Table();
    // The column is found by the first line of its heading, as headings may hold more lines below
    // the name, and -1 stands for not found.
    int x = -1;
    for (int c = 0; c < t.Cols(); ++c)
        if (t.Text(0, c).section(QLatin1Char('\n'), 0, 0) == QLatin1String("X"))
            x = c;
    ASSERT_GE(x, 0);
    QHeaderView* header = t.horizontalHeader();
    const auto clickHeading = [&](int c) {
        // The middle of the heading is used because its edges are where a column is resized.
        const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    };
    const auto shownOrder = [&] {
        std::vector<int> rows;
        // Places count from 1 below the heading and include the totals, so the list has six
        // entries and its last one tells where the totals line is.
        for (int place = 1; place < t.Rows(); ++place)
            rows.push_back(t.GridRowAt(place));
        return rows;
    };
    // Adams's rows 1 to 5 have X = 1 + number: 2, 3, 4, 5 and 6 m/s²; grid row 6 is the totals line, whose
    // empty X cell would sort first if it were sorted with the rows.
    ASSERT_EQ(t.Rows(), 7);
    EXPECT_EQ(t.SortColumn(), -1);
    EXPECT_EQ(shownOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    clickHeading(x);
    EXPECT_EQ(t.SortColumn(), x);
    EXPECT_EQ(t.SortOrder(), Qt::AscendingOrder);
    // The sorted column is wide enough for its heading and the arrow beside it.
    EXPECT_GE(t.columnWidth(x), header->sectionSizeHint(x));
    // X grows with the number, so ascending order looks the same as unsorted. Only the second
    // click, which turns the order round, shows that rows really move.
    EXPECT_EQ(shownOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    clickHeading(x);
    EXPECT_EQ(t.SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(shownOrder(), (std::vector<int>{5, 4, 3, 2, 1, 6}));
    // The heading click sorted, it did not select the column.
    EXPECT_TRUE(t.selectionModel()->selectedColumns().isEmpty());

    // The first row shown is measurement 5: excluding it excludes measurement 5, not the model's first row.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(t.model()->index(0, 1)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(t.SelectedRows(), (std::vector<int>{5}));
    EXPECT_EQ(ws.CurrentRow, 5);
    const auto& rows = FolderById(id)->Groups.Item(1)->Measurements;
    Run("mnuPopupGroup", "mnuPopupGroupIncExc");
    QCoreApplication::processEvents();
    EXPECT_EQ(rows.Item(5)->Include, "N");
    EXPECT_EQ(rows.Item(1)->Include, "Y");
    // The table was filled again: still sorted the same way, the excluded row muted in its place.
    EXPECT_EQ(t.SortColumn(), x);
    EXPECT_EQ(t.SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(shownOrder(), (std::vector<int>{5, 4, 3, 2, 1, 6}));
    EXPECT_TRUE(t.Cells().IsMutedRow(5));
    EXPECT_FALSE(t.Cells().IsMutedRow(1));
    // The selection is kept by measurement through the refill, so a second command would act on
    // the same row again.
    EXPECT_EQ(t.SelectedRows(), (std::vector<int>{5}));

    Undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows.Item(5)->Include, "Y");
    EXPECT_FALSE(t.Cells().IsMutedRow(5));
    EXPECT_EQ(shownOrder(), (std::vector<int>{5, 4, 3, 2, 1, 6}));
    // Deleting the row chosen in the sorted table deletes measurement 4 (X = 5), and the rest are renumbered.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, t.visualRect(t.model()->index(1, 1)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(t.SelectedRows(), (std::vector<int>{4}));
    prompter.Answers = {Answer::OK};
    Run("mnuPopupGroup", "mnuPopupGroupDelMeasure");
    QCoreApplication::processEvents();
    ASSERT_EQ(rows.Count(), 4);
    // Measurement 4 was Adams's row of 11:00.
    EXPECT_EQ(Employees(*FolderById(id)->Groups.Item(1)), QStringList({"Adams@8", "Adams@9", "Adams@10", "Adams@12"}));
    // Four rows are left, renumbered 1 to 4 with X = 2, 3, 4 and 6, so descending order is 4, 3,
    // 2, 1. The totals line is now grid row 5 and still last.
    EXPECT_EQ(shownOrder(), (std::vector<int>{4, 3, 2, 1, 5}));
}

}  // namespace
