/*
 * Drives the main window, its home page and its stored placement, then checks the results in the
 * workspace `ws`, the widgets and the settings. The fixtures first point QSettings at a temporary
 * folder, because a window takes its placement from there while it is being built. Tests open
 * folders in memory or through NewCommand, select tree nodes by key, and script the user's replies
 * in `prompter.Answers` and `prompter.FileNames`; `prompter.Log` then shows what was asked.
 * Collections such as `ws.OpenFolders` count from 1, and a current folder index of 0 means that no
 * folder is current. Geometry is stored in twips and compared in pixels, so the expected values
 * follow the screen's resolution.
 */
#include "NavigationFixture.h"
#include "core/app/NodeKeys.h"
#include "gui/navigation/HomePage.h"
#include "gui/navigation/TreeManager.h"
#include "gui/editing/EditHistory.h"
#include "gui/window/frmMain.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/MeasurementDisplay.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

// The order of bases and members matters. The fixture base, with `ws` and `prompter`, is built
// before the window and outlives it, and `config` is declared before `window`, so the temporary
// folder still exists while the window is destroyed.
struct MainWindowTest : NavigationFixture, ::testing::Test {
    QTemporaryDir config;
    std::unique_ptr<frmMain> window;

    MainWindowTest()
    {
        // Must come before the window is built: QSettings objects made earlier would keep the
        // user's real settings path.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        window = std::make_unique<frmMain>(ws);
        window->setWindowTitle(ws.App.AppTitle);
        window->UpdateMenus();
    }

    // The lookup goes by Qt object name and yields null when no child of that type bears it, so
    // renaming a widget or action in the window means changing the names here too.
    QAction* Action(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }
    QMenu* Menu(const char* name) const { return window->findChild<QMenu*>(QLatin1String(name)); }
    QWidget* Widget(const char* name) const { return window->findChild<QWidget*>(QLatin1String(name)); }
    // Converts twips, 1440 to the inch, into pixels at the window's resolution. At 96 dots per
    // inch Px(3000) is 200, and Px(500) is 33.3, rounded to 33.
    int Px(double twips) const { return qRound(twips * window->logicalDpiX() / 1440.0); }

    // Puts a folder into the workspace and its tree without a file dialog. The folder counts as
    // saved and its file has no name yet, so closing it asks nothing and the caption calls it
    // Untitled.
    std::shared_ptr<clsFolder> OpenInMemory(const QString& name = QStringLiteral("Site A"))
    {
        auto folder = ReadFolder(name);
        ws.OpenFolders.Add(folder);
        ws.RequestTree(folder, false);
        return folder;
    }

    void Click(const QString& key)
    {
        ClickTreeNode(*window, key);
    }

    // Hidden menus are left out, since the bar also holds menus that appear for certain tree
    // nodes. Several of those show the same title, so tests that care which one is up also check
    // its `menuAction`.
    QStringList MenuBarTitles() const
    {
        QStringList titles;
        for (QAction* a : window->menuBar()->actions())
            if (a->isVisible())
                titles << a->text();
        return titles;
    }
};

TEST_F(MainWindowTest, WithNothingOpenTheFileCommandsAreDisabledAndTheCaptionIsTheTitle)
{
    EXPECT_EQ(window->windowTitle(), "Tremora Pro");
    for (const char* name : {"mnuFileSave", "mnuFileSaveAs", "mnuFileClose", "tbSave"})
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    EXPECT_TRUE(Action("mnuFileNew")->isEnabled());
    // There is no Edit menu here, because nothing is selected in the tree. The ampersands are Qt's
    // mnemonic markers and are part of the text compared.
    EXPECT_EQ(MenuBarTitles(), QStringList({"&File", "&View", "&Help"}));
    EXPECT_EQ(Action("mnuFileExit")->text(), "E&xit");
    EXPECT_EQ(Action("mnuHelpContents")->text(), "&Tremora Help");
    EXPECT_EQ(Action("mnuHelpConnect")->text(), "Fenwold &Homepage");
    EXPECT_EQ(Action("mnuHelpAbout")->text(), "&About Tremora for Linux...");
    EXPECT_EQ(Action("mnuHelpUpdateFirmware")->text(), "&Update Instrument...");
    EXPECT_EQ(Action("mnuFilePrint")->text(), "&Print");
    EXPECT_EQ(Action("tbNew")->toolTip(), "New Measurement Folder");
    EXPECT_EQ(Action("tbHome")->toolTip(), "Home");
    EXPECT_EQ(ws.CurrentView, ViewKind::Home);
}

TEST_F(MainWindowTest, NewCreatesNumberedUnsavedFoldersWithTheirOwnFiles)
{
    // Set before NewCommand, because a new folder takes its grouping from the preference at the
    // moment it is created.
    ws.Prefs.GroupBy = "Employee";
    window->NewCommand();
    window->NewCommand();
    ASSERT_EQ(ws.OpenFolders.Count(), 2);
    const auto& first = ws.OpenFolders.Item(1);
    const auto& second = ws.OpenFolders.Item(2);
    EXPECT_EQ(first->Name, "New 1");
    EXPECT_EQ(second->Name, "New 2");
    EXPECT_TRUE(first->bViewAllModes);
    EXPECT_EQ(first->GroupBy, "Employee");
    EXPECT_FALSE(first->File->DataSaved);
    // Each new folder needs a file object and id of its own; with a shared one, saving or naming
    // one folder would change the other.
    EXPECT_NE(first->File, second->File);
    EXPECT_NE(first->File->FileId, second->File->FileId);
    EXPECT_NE(first->iTreeID, second->iTreeID);
    QTreeWidgetItem* node = window->Tree().GetNodeFromKey(NodeKeys::FolderKey(first->iTreeID));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), "New 1");
    // The first child of a folder node is its heading, whose text is the plural of the grouping:
    // Employee gives Employees.
    EXPECT_EQ(node->child(0)->text(0), "Employees");
    for (const char* name : {"mnuFileSave", "mnuFileSaveAs", "mnuFileClose", "tbSave"})
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
}

// A folder is open throughout, so what is tested is the missing selection, not an empty workspace.
// The command must report failure, show one message and leave the folder open.
TEST_F(MainWindowTest, SaveOrCloseWithNothingSelectedAsksForAFolder)
{
    const struct {
        frmMain::FileAction action;
        const char* text;
    } cases[] = {{frmMain::FileAction::Save, "Please select a folder to save"},
                 {frmMain::FileAction::SaveAs, "Please select a folder to save"},
                 {frmMain::FileAction::Close, "Please select a folder to close"}};
    window->NewCommand();
    window->ShowHomePage();  // the new folder is selected: the home page takes the selection away
    for (const auto& c : cases) {
        // Cleared in each round, so that the size check counts the messages of this command alone
        // and `Log[0]` is its own message.
        prompter.Log.clear();
        EXPECT_FALSE(window->FileCommand(c.action));
        ASSERT_EQ(prompter.Log.size(), 1u);
        EXPECT_EQ(prompter.Log[0].Text, c.text);
        EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Information);
    }
    EXPECT_EQ(ws.OpenFolders.Count(), 1);
}

TEST_F(MainWindowTest, CloseAsksAboutUnsavedDataAndHonoursTheAnswer)
{
    window->show();
    window->NewCommand();
    window->NewCommand();
    // Held by value, so the folder object and its `iTreeID` can still be read after the close has
    // taken it out of `OpenFolders`.
    const auto second = ws.OpenFolders.Item(2);

    // Cancel keeps the folder.
    Click(NodeKeys::FolderKey(second->iTreeID));
    // One scripted reply for each expected question. A cancelled question makes FileCommand return
    // false, which tells the caller that nothing was closed.
    prompter.Answers = {Prompter::Answer::Cancel};
    EXPECT_FALSE(window->FileCommand(frmMain::FileAction::Close));
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Kind, "ask");
    EXPECT_EQ(prompter.Log[0].Text, "Your data in 'New 2' has not been saved. Do you want to save now?");
    EXPECT_EQ(prompter.Log[0].Title, "Close File");
    EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Question);
    EXPECT_EQ(prompter.Log[0].ButtonsShown, Prompter::Buttons::YesNoCancel);
    EXPECT_EQ(ws.OpenFolders.Count(), 2);

    // No closes it unsaved; the first remaining folder becomes current.
    prompter.Log.clear();
    prompter.Answers = {Prompter::Answer::No};
    EXPECT_TRUE(window->FileCommand(frmMain::FileAction::Close));
    EXPECT_EQ(prompter.Log.size(), 1u);
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    EXPECT_EQ(ws.OpenFolders.Item(1)->Name, "New 1");
    // Looking up the key of a removed node gives null, which shows that the tree lost the folder
    // together with the workspace.
    EXPECT_EQ(window->Tree().GetNodeFromKey(NodeKeys::FolderKey(second->iTreeID)), nullptr);
    EXPECT_EQ(ws.CurrentFolderIndex, 1);
    EXPECT_EQ(ws.CurrentFolder, ws.OpenFolders.Item(1));
    // The remaining folder becomes current without a tree node being selected for it, hence index
    // 1 but no group and node kind None.
    EXPECT_EQ(ws.CurrentGroup, nullptr);
    EXPECT_EQ(ws.CurrentNodeKind, NodeKind::None);
}

// Yes leads from closing into saving, and a folder without a file name needs the save dialog
// first. Cancelling that dialog has to cancel the close as well, or the data would be lost after
// the user asked to keep it.
TEST_F(MainWindowTest, ClosingANeverSavedFolderWithYesAsksForAFileName)
{
    window->show();
    window->NewCommand();
    Click(NodeKeys::FolderKey(ws.OpenFolders.Item(1)->iTreeID));
    prompter.Answers = {Prompter::Answer::Yes};
    prompter.FileNames = {std::nullopt};  // the user cancels the save dialog
    EXPECT_FALSE(window->FileCommand(frmMain::FileAction::Close));
    // The first entry is the question about unsaved data, the second the file dialog that the
    // answer Yes brought up.
    ASSERT_EQ(prompter.Log.size(), 2u);
    EXPECT_EQ(prompter.Log[1].Kind, "save");
    EXPECT_EQ(prompter.Log[1].Title, "Save Datafile");
    EXPECT_EQ(ws.OpenFolders.Count(), 1);  // nothing closed, nothing written
    EXPECT_TRUE(ws.OpenFolders.Item(1)->File->File_Name.isEmpty());
}

TEST_F(MainWindowTest, CloseAllAsksFolderByFolderAndCancelKeepsEverything)
{
    window->NewCommand();
    window->NewCommand();
    // The replies are used in folder order: No for New 1, Cancel for New 2. New 1 must survive
    // although its answer was No, so no folder may be removed until the last question is answered.
    prompter.Answers = {Prompter::Answer::No, Prompter::Answer::Cancel};
    EXPECT_FALSE(window->FileCommand(frmMain::FileAction::CloseAll));
    ASSERT_EQ(prompter.Log.size(), 2u);
    for (const auto& shown : prompter.Log)
        EXPECT_EQ(shown.Title, "Close All Files");
    EXPECT_EQ(prompter.Log[0].Text, "Your data in 'New 1' has not been saved. Do you want to save now?");
    EXPECT_EQ(prompter.Log[1].Text, "Your data in 'New 2' has not been saved. Do you want to save now?");
    EXPECT_EQ(ws.OpenFolders.Count(), 2);
    // Two new folders of six nodes each: the folder, its heading and the four measurement types
    // that a folder with `bViewAllModes` set lists under the heading.
    EXPECT_EQ(window->Tree().NodeCount(), 12);

    prompter.Log.clear();
    prompter.Answers = {Prompter::Answer::No, Prompter::Answer::No};
    EXPECT_TRUE(window->FileCommand(frmMain::FileAction::CloseAll));
    EXPECT_EQ(prompter.Log.size(), 2u);
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
    EXPECT_EQ(window->Tree().NodeCount(), 0);
    // With no folder left, the caption falls back to the bare title, without the Untitled part.
    EXPECT_EQ(window->windowTitle(), "Tremora Pro");
    EXPECT_FALSE(Action("mnuFileSave")->isEnabled());
}

TEST_F(MainWindowTest, ClosingSavedFoldersAsksNothing)
{
    OpenInMemory("One");
    const auto two = OpenInMemory("Two");
    window->show();
    // Selects the second folder, so that Close has a target and the first one is left to become
    // current.
    Click(NodeKeys::FolderKey(two->iTreeID));
    EXPECT_TRUE(window->FileCommand(frmMain::FileAction::Close));
    EXPECT_TRUE(prompter.Log.empty());
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    EXPECT_EQ(ws.CurrentFolder->Name, "One");
    EXPECT_TRUE(window->FileCommand(frmMain::FileAction::CloseAll));
    EXPECT_TRUE(prompter.Log.empty());
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
}

TEST_F(MainWindowTest, CaptionNamesTheCurrentFolderFile)
{
    const auto folder = OpenInMemory();
    // The index is set directly and DoCaption called by hand, so the caption is tested without a
    // click in the tree.
    ws.CurrentFolderIndex = 1;
    window->DoCaption();
    // `[*]` is Qt's placeholder for the modified mark. `windowTitle()` returns it as written,
    // while the title bar shows an asterisk there or nothing, depending on `isWindowModified()`.
    EXPECT_EQ(window->windowTitle(), "Tremora Pro - Untitled[*]");
    folder->File->File_Name = "/data/site.cd5";
    window->DoCaption();
    EXPECT_EQ(window->windowTitle(), "/data/site.cd5[*] - Tremora Pro");
    // The marker shows while the shown folder has changes, and File, Save is enabled only then.
    for (const bool saved : {true, false, true}) {
        folder->File->DataSaved = saved;
        window->DoCaption();
        EXPECT_EQ(window->isWindowModified(), !saved);
        // DoCaption also refreshes the two save actions, so code that changes `DataSaved` has to
        // call it for the title and the actions to agree.
        EXPECT_EQ(Action("mnuFileSave")->isEnabled(), !saved);
        EXPECT_EQ(Action("tbSave")->isEnabled(), !saved);
    }
    ws.CurrentFolderIndex = 0;
    window->DoCaption();
    EXPECT_EQ(window->windowTitle(), "Tremora Pro - Untitled[*]");
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(MainWindowTest, ClickingAGroupNodeSetsTheSelectionAndShowsTheGroup)
{
    // Opened first so that the folder under test sits at position 2; an index that merely stayed
    // at 1 would then fail the checks.
    OpenInMemory("Other");
    const auto folder = OpenInMemory();
    window->show();
    const int id = folder->iTreeID;
    // The key holds the tree id, the type and the group's position: type 2 and group 3 come back
    // below as `CurrentMeasurementType` and `CurrentItemIndex`.
    Click(NodeKeys::GroupKey(id, 2, 3));

    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::GroupKey(id, 2, 3));
    EXPECT_EQ(ws.CurrentNodeKind, NodeKind::Group);
    EXPECT_EQ(ws.CurrentFolderIndex, 2);
    EXPECT_EQ(ws.CurrentFolder, folder);
    EXPECT_EQ(ws.CurrentItemIndex, 3);
    EXPECT_EQ(ws.CurrentGroup, folder->Groups.Item(3));
    // A click on a group also makes row 1 current, so there is a current measurement straight
    // away.
    EXPECT_EQ(ws.CurrentRow, 1);
    EXPECT_EQ(ws.CurrentMeasurementType, 2);
    EXPECT_EQ(ws.SelectedTypeCode, 2);
    // The target fields follow the selection: a group node sets the index and clears
    // `TargetIsNotGroup`, while the folder node clicked further down sets that flag again.
    EXPECT_EQ(ws.TargetGroupIndex, 3);
    EXPECT_FALSE(ws.TargetIsNotGroup);
    EXPECT_EQ(window->windowTitle(), "Tremora Pro - Untitled[*]");
    // The group's measurement display replaces the placeholder.
    EXPECT_FALSE(window->findChild<QLabel*>("picBox0")->isVisible());
    EXPECT_TRUE(window->Display().isVisible());
    EXPECT_EQ(ws.CurrentView, ViewKind::Measurement);
    EXPECT_EQ(window->Display().gridCalculator(0)->Rows(), 2);
    EXPECT_EQ(window->Display().gridCalculator(0)->Text(1, 0), "1");
    // The window's text pass leaves the display's literal captions alone.
    EXPECT_EQ(window->Display().findChild<QLabel*>("lblOrange")->text(), "Warning");
    EXPECT_EQ(window->Display().findChild<QLabel*>("rtbRed")->text(), QString(QChar(0x2612)));
    EXPECT_FALSE(window->Home().isVisible());
    EXPECT_EQ(MenuBarTitles(), QStringList({"&File", "&Edit", "&View", "&Help"}));  // the group's menu
    EXPECT_TRUE(Menu("mnuPopupGroup")->menuAction()->isVisible());

    // Another folder arriving meanwhile leaves the selected group's display in front.
    OpenInMemory("Third");
    EXPECT_TRUE(window->Display().isVisible());
    EXPECT_FALSE(window->findChild<QLabel*>("picBox0")->isVisible());
    EXPECT_FALSE(window->Home().isVisible());

    Click(NodeKeys::FolderKey(id));
    // A folder node belongs to no measurement type, which is recorded as -1; a value left over
    // from the group would point at the wrong type.
    EXPECT_EQ(ws.SelectedTypeCode, -1);
    EXPECT_TRUE(ws.TargetIsNotGroup);
    // The titles are the same as for the group, so the next check looks at the menu itself to tell
    // them apart.
    EXPECT_EQ(MenuBarTitles(), QStringList({"&File", "&Edit", "&View", "&Help"}));
    EXPECT_TRUE(Menu("mnuPopupTreeTop")->menuAction()->isVisible());

    Click(NodeKeys::HeadingKey(id));
    EXPECT_TRUE(Menu("mnuPopupGroupTop")->menuAction()->isVisible());
    EXPECT_FALSE(Menu("mnuPopupTreeTop")->menuAction()->isVisible());
    EXPECT_FALSE(Action("mnuViewAllModes")->isChecked());

    // Going home has to undo the whole selection: index, folder pointer, node kind and the
    // highlighted tree item. If one stayed behind, the workspace and the tree would disagree about
    // what is selected.
    window->ShowHomePage();
    EXPECT_EQ(ws.CurrentFolderIndex, 0);
    EXPECT_EQ(ws.CurrentFolder, nullptr);
    EXPECT_EQ(ws.CurrentNodeKind, NodeKind::None);
    EXPECT_EQ(ws.CurrentView, ViewKind::Home);
    EXPECT_TRUE(window->TreeView().selectedItems().isEmpty());
    EXPECT_TRUE(window->Home().isVisible());
    EXPECT_EQ(MenuBarTitles(), QStringList({"&File", "&View", "&Help"}));
}

TEST_F(MainWindowTest, SelectFirstGroupSelectsAsAClickWould)
{
    const auto folder = OpenInMemory();
    window->show();
    window->SelectFirstGroup();
    EXPECT_EQ(ws.CurrentNodeKey, NodeKeys::GroupKey(folder->iTreeID, 1, 1));
    EXPECT_EQ(ws.CurrentGroup, folder->Groups.Item(1));
    EXPECT_EQ(ws.CurrentRow, 1);
}

TEST_F(MainWindowTest, GroupFolderByRegroupsInPlaceKeepingTheTreeId)
{
    // A folder in front of the regrouped one shows that it goes back into its own place and not to
    // the end or the start.
    OpenInMemory("First");
    const auto folder = OpenInMemory("Second");
    window->show();
    const int id = folder->iTreeID;
    Click(NodeKeys::FolderKey(id));
    // Grouping by the value already in use must do nothing, so the same folder object is still in
    // the list.
    window->GroupFolderBy("Employee");  // already in use
    EXPECT_EQ(ws.OpenFolders.Item(2), folder);

    window->GroupFolderBy("Tool");
    const auto& now = ws.OpenFolders.Item(2);
    EXPECT_EQ(now->GroupBy, "Tool");
    // Tree keys are built from this id, so keeping it lets the keys made before the regrouping
    // find the new nodes.
    EXPECT_EQ(now->iTreeID, id);
    EXPECT_FALSE(now->File->DataSaved);
    EXPECT_EQ(window->Tree().GetNodeFromKey(NodeKeys::HeadingKey(id))->text(0), "Tools");
    QTreeWidgetItem* hav = window->Tree().GetNodeFromKey(NodeKeys::TypeKey(id, 1));
    ASSERT_NE(hav, nullptr);
    QStringList tools;
    for (int i = 0; i < hav->childCount(); ++i)
        tools << hav->child(i)->text(0);
    EXPECT_EQ(tools, QStringList({"Drill", "Grinder"}));
    // Qt counts top-level items from 0, so index 1 here is the same place as
    // `OpenFolders.Item(2)`.
    EXPECT_EQ(window->TreeView().indexOfTopLevelItem(window->Tree().GetNodeFromKey(NodeKeys::FolderKey(id))), 1);

    // Undo puts the folder back as it was grouped; Redo groups it by tool again.
    window->History().UndoAction()->trigger();
    // Shared pointers compare by address: undo has to bring back the very object that was there
    // before, not an equal copy. `Item(2)` is fetched afresh because undo and redo change what
    // that slot holds.
    EXPECT_EQ(ws.OpenFolders.Item(2), folder);
    EXPECT_EQ(ws.CurrentFolder, folder);
    EXPECT_EQ(window->Tree().GetNodeFromKey(NodeKeys::HeadingKey(id))->text(0), "Employees");
    window->History().RedoAction()->trigger();
    EXPECT_EQ(ws.OpenFolders.Item(2)->GroupBy, "Tool");
    EXPECT_EQ(window->Tree().GetNodeFromKey(NodeKeys::HeadingKey(id))->text(0), "Tools");
}

TEST_F(MainWindowTest, ViewAllModesFromTheHeadingMenu)
{
    const auto folder = OpenInMemory();
    window->show();
    Click(NodeKeys::HeadingKey(folder->iTreeID));
    window->ToggleViewAllModes();
    EXPECT_TRUE(folder->bViewAllModes);
    // With all modes shown, the heading lists all four types; toggling must rebuild the tree as
    // well as set the flag and the check mark.
    EXPECT_EQ(window->Tree().GetNodeFromKey(NodeKeys::HeadingKey(folder->iTreeID))->childCount(), 4);
    EXPECT_TRUE(Action("mnuViewAllModes")->isChecked());
}

TEST_F(MainWindowTest, ANarrowWindowSnapsBackAndTheSplitterStopsNearTheEdges)
{
    // With nothing stored the window starts maximised, and only a window in its normal state can
    // be tested for the size it takes on.
    window->showNormal();
    // 2000 twips is below the least width of 3000, so the window widens itself again: at 96 dots
    // per inch, 133 pixels asked for and 200 given.
    window->resize(Px(2000), Px(6000));
    EXPECT_EQ(window->width(), Px(3000));

    window->resize(Px(9000), Px(6000));
    // Lets the layout place the splitter and the tree at the new size before the drag starts from
    // there.
    QApplication::processEvents();
    QWidget* grab = Widget("imgSplitterVertical");
    QWidget* bar = Widget("picSplitterVertical");
    QTest::mousePress(grab, Qt::LeftButton, {}, QPoint(1, 10));
    EXPECT_TRUE(bar->isVisible());
    // A drag is reported as a move with no button of its own but with the left one held. The
    // position is relative to the grab strip, so -2000 lies far beyond the window's left edge and
    // has to be limited to 500 twips.
    QMouseEvent move(QEvent::MouseMove, QPointF(-2000, 10), grab->mapToGlobal(QPointF(-2000, 10)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(grab, &move);
    // While the button is down the bar marks the place, already limited; the checks after the
    // release cover the splitter position and the tree's width.
    EXPECT_EQ(bar->x(), Px(500));
    QTest::mouseRelease(grab, Qt::LeftButton, {}, QPoint(-2000, 10));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(window->SplitterPosition(), Px(500));
    EXPECT_EQ(window->TreeView().width(), Px(500));
}

// Whether every shown node of the tree shows its name whole.
bool NoNameIsCut(QTreeWidget& tv)
{
    bool whole = true;
    for (QTreeWidgetItemIterator it(&tv); *it; ++it) {
        const QRect rect = tv.visualItemRect(*it);
        // Adds up where the name ends: the item's left edge in the viewport, the icon and the text
        // width. With 40, 16 and 100 pixels it ends at 156, which the viewport must be wide enough
        // to hold.
        const int right = rect.left() + tv.iconSize().width() + tv.fontMetrics().horizontalAdvance((*it)->text(0));
        // Items inside a collapsed branch have an invalid rectangle and are skipped, so callers
        // expand the tree first if those names are to count.
        if (rect.isValid() && right > tv.viewport()->width())
            whole = false;
    }
    return whole;
}

TEST_F(MainWindowTest, WithNoStoredSplitterTheTreeIsWideEnoughForItsNames)
{
    window->show();
    QApplication::processEvents();
    QTreeWidget& tv = window->TreeView();
    // Read after the events are processed, so that it is the settled starting position and the
    // later growth comes from the names alone.
    const int before = window->SplitterPosition();
    auto folder = OpenInMemory(QStringLiteral("Fabrication shop 14/03/24, north bay"));
    folder->Groups.Item(1)->Name = QStringLiteral("Eilidh Fraser-Montgomerie, fitter");
    // The group was renamed after its node had been made, so the tree has to be requested again to
    // show the longer name.
    ws.RequestTree(folder, false);
    tv.expandAll();
    QApplication::processEvents();
    EXPECT_GT(window->SplitterPosition(), before);
    EXPECT_EQ(tv.width(), window->SplitterPosition());
    EXPECT_TRUE(NoNameIsCut(tv));

    // Once the user has placed the splitter, a longer name no longer moves it.
    QWidget* grab = Widget("imgSplitterVertical");
    QTest::mousePress(grab, Qt::LeftButton, {}, QPoint(1, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(-40, 10), grab->mapToGlobal(QPointF(-40, 10)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(grab, &move);
    QTest::mouseRelease(grab, Qt::LeftButton, {}, QPoint(-40, 10));
    // The position is read back, not worked out from the 40 pixels, because the window decides
    // where the splitter ends up; what matters is that it then stays.
    const int chosen = window->SplitterPosition();
    OpenInMemory(QStringLiteral("Quarry site 02/05/24 afternoon, haul road and crusher"));
    tv.expandAll();
    QApplication::processEvents();
    EXPECT_EQ(window->SplitterPosition(), chosen);
}

TEST_F(MainWindowTest, HidingTheToolbarKeepsTheStatusBarAsHighAsTheToolbar)
{
    window->show();
    QApplication::processEvents();
    auto* toolbar = window->findChild<QToolBar*>("tbToolbar");
    // Measured in window coordinates, so moving the window on the screen cannot affect the
    // comparison below.
    const int treeTop = window->TreeView().mapTo(window.get(), QPoint(0, 0)).y();
    Action("mnuViewToolbar")->trigger();
    // Qt applies layout changes when events are processed; without this the tree would still be
    // measured at its old place.
    QApplication::processEvents();
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_LT(window->TreeView().mapTo(window.get(), QPoint(0, 0)).y(), treeTop);
    // The hidden toolbar no longer takes part in the layout, so its size hint is used for the
    // height it would have.
    EXPECT_EQ(window->statusBar()->height(), toolbar->sizeHint().height());
}

TEST_F(MainWindowTest, ClosingTheWindowWithUnsavedDataAsksAndCancelKeepsItOpen)
{
    window->show();
    window->NewCommand();
    prompter.Answers = {Prompter::Answer::Cancel};
    // `close()` returns false when the window refuses its close event. The dialog title checked
    // below shows that closing the window asks the same way as Close All.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Title, "Close All Files");

    prompter.Answers = {Prompter::Answer::No};
    EXPECT_TRUE(window->close());
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
}

TEST_F(MainWindowTest, StatusTextShowsTheGivenText)
{
    window->UpdateStatusText("Reading datafile");
    EXPECT_EQ(window->findChild<QLabel*>("lblStatusText")->text(), "Reading datafile");
}

TEST(HomePage, PointingAtATileHighlightsItAndClickingRunsItsCommand)
{
    HomePage page(EditionId::Fenwold);
    int downloads = 0;
    page.SetTileAction(HomeTile::Download, [&] { ++downloads; });
    page.resize(900, 400);
    page.show();
    EXPECT_TRUE(page.Normal(HomeTile::Download)->isVisible());
    EXPECT_FALSE(page.Normal(HomeTile::Settings)->isVisible());  // a tile without a command is not shown
    EXPECT_FALSE(page.Highlighted(HomeTile::Download)->isVisible());

    // The event is sent by hand, so the test does not depend on where the real pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(page.Normal(HomeTile::Download), &enter);
    EXPECT_TRUE(page.Highlighted(HomeTile::Download)->isVisible());
    // The highlighted picture takes the place of the normal one while it is pointed at, so it is
    // the one that has to receive the click. Running the command also ends the highlight.
    QTest::mouseClick(page.Highlighted(HomeTile::Download), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(downloads, 1);
    EXPECT_FALSE(page.Highlighted(HomeTile::Download)->isVisible());
}

// The tiles' pictures are drawn once and kept in the cache folder; a page at the same size reads them back, and a
// kept file whose mark does not match (another picture, size or Qt) is drawn anew.
TEST(HomePage, DrawnTilesAreKeptInTheCacheFolderAndReadBack)
{
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    // QStandardPaths takes the cache folder from this variable on Linux, so it must be set before
    // the first page is built, or the test would write into the user's own cache.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    // Builds a new page on each call, so a later picture cannot come from the earlier page object.
    // The fixed pixel format makes drawn and reloaded images comparable.
    auto shownTile = [] {
        HomePage page(EditionId::Fenwold);
        // A tile without a command is not shown, so all of them get an empty one; the file count
        // below expects one file per tile.
        for (int t = 0; t < HomeTileCount; ++t)
            page.SetTileAction(static_cast<HomeTile>(t), [] {});
        page.resize(900, 400);
        page.show();
        return page.Normal(HomeTile::Download)->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage drawn = shownTile();
    ASSERT_FALSE(drawn.isNull());
    const QDir tiles(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/tiles"));
    const QStringList kept = tiles.entryList(QDir::Files);
    ASSERT_EQ(kept.size(), HomeTileCount);
    EXPECT_EQ(shownTile(), drawn);

    // Kept pixels made black, behind the mark: read back as they stand.
    auto rewrite = [&](const std::function<QByteArray(const QByteArray& mark)>& markOf) {
        for (const QString& name : kept) {
            QFile file(tiles.filePath(name));
            // A failed ASSERT returns from this lambda only, not from the test, and it compiles
            // because the lambda returns nothing.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QByteArray mark = file.readLine();
            // The first line of the file is the mark, and the rest is pixel data. For a file of
            // 1000 bytes with a 40-byte mark, 960 zero bytes replace the pixels and the size stays
            // the same.
            const QByteArray black(file.size() - mark.size(), '\0');
            ASSERT_TRUE(file.seek(0));
            file.write(markOf(mark) + black);
        }
    };
    rewrite([](const QByteArray& mark) { return mark; });
    const QImage read = shownTile();
    // Black here against white in the drawn tile proves that the pixels came from the file; the
    // equality check further up would also hold if the tile had simply been drawn twice.
    EXPECT_EQ(qGray(read.pixel(1, 1)), 0);
    EXPECT_EQ(qGray(drawn.pixel(1, 1)), 255);
    // A mark that does not match: drawn anew.
    rewrite([](QByteArray mark) { return mark.replace("tile ", "tile 0"); });
    // The files are still black and only their marks were altered, so getting the original picture
    // back shows that they were rejected and drawn again.
    EXPECT_EQ(shownTile(), drawn);
    // The variable belongs to the whole process, so it is removed before other tests run.
    qunsetenv("XDG_CACHE_HOME");
}

TEST(HomePage, NimbryHasNoProductsTile)
{
    EXPECT_FALSE(HomePage(EditionId::Nimbry).HasProductsTile());
    HomePage fenwold(EditionId::Fenwold);
    EXPECT_TRUE(fenwold.HasProductsTile());
    EXPECT_NE(fenwold.Normal(HomeTile::Products), nullptr);
}

}  // namespace

namespace {

// Holds no window, because placement is read while a window is built: each test fills the store
// first and then makes its own.
struct PlacementTest : NavigationFixture, ::testing::Test {
    QTemporaryDir config;
    PlacementTest() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path()); }
    // Opens the settings under the application name as both organisation and application; these
    // must match what the window uses, or the tests would look at another file.
    std::unique_ptr<QSettings> Store() const
    {
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, ws.App.AppName,
                                           ws.App.AppName);
    }
};

TEST_F(PlacementTest, TheStoredPlacementAndToolbarAreRestoredAtLoad)
{
    {
        // The inner block ends the store's life before the window is built, and QSettings writes
        // pending changes when it is destroyed.
        auto store = Store();
        store->setValue("Settings/MainLeft", "1500");
        store->setValue("Settings/MainTop", "750");
        store->setValue("Settings/MainWidth", "9000");
        store->setValue("Settings/MainHeight", "7500");
        store->setValue("Settings/SplitterPosition", "3000");
        store->setValue("Preferences/Toolbar", "False");
    }
    frmMain window(ws);
    // Pixels per twip: at 96 dots per inch 9000 by 7500 twips become 600 by 500 pixels, and the
    // splitter's 3000 become 200.
    const double px = window.logicalDpiX() / 1440.0;
    // The window is maximised, so its normal geometry, the one a restore returns to, has to carry
    // the stored size.
    EXPECT_EQ(window.normalGeometry().size(), QSize(qRound(9000 * px), qRound(7500 * px)));
    EXPECT_EQ(window.SplitterPosition(), qRound(3000 * px));
    // A position the user chose stays, also when a folder's names are wider.
    auto folder = ReadFolder(QStringLiteral("Fabrication shop 14/03/24 (north bay and yard), second shift"));
    ws.OpenFolders.Add(folder);
    ws.RequestTree(folder, false);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.SplitterPosition(), qRound(3000 * px));
    // `isHidden()` tells whether the toolbar itself was hidden, independently of whether its
    // parents are on screen.
    EXPECT_TRUE(window.findChild<QToolBar*>("tbToolbar")->isHidden());
    // No Maximised value was stored, and in that case the window starts maximised even though a
    // size is there.
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

TEST_F(PlacementTest, ClosingStoresPlacementButNotWhenMinimised)
{
    {
        frmMain window(ws);
        window.showNormal();
        window.setGeometry(QRect(QPoint(40, 30), QSize(800, 600)));
        window.findChild<QAction*>("mnuViewToolbar")->trigger();  // hide the toolbar
        ASSERT_TRUE(window.close());
    }
    auto store = Store();
    const QString width = store->value("Settings/MainWidth").toString();
    EXPECT_FALSE(width.isEmpty());
    EXPECT_EQ(store->value("Preferences/Toolbar").toString(), "False");
    EXPECT_FALSE(store->value("Settings/Version").toString().isEmpty());

    // A value that stands out, so that any write by the next window would show. It is synced so
    // that the window works from it.
    store->setValue("Settings/MainWidth", "4321");
    store->sync();
    {
        frmMain window(ws);
        // Closing from the minimised state has to leave the stored size alone, so the last good
        // placement is the one used at the next start.
        window.showMinimized();
        ASSERT_TRUE(window.close());
    }
    store = Store();
    EXPECT_EQ(store->value("Settings/MainWidth").toString(), "4321");
}

// The window comes back as it was closed: restored at its size and place, or maximised with the size and place
// a restore goes back to (a first start, with nothing stored, is maximised: above).
TEST_F(PlacementTest, TheWindowComesBackRestoredOrMaximisedAsItWasClosed)
{
    {
        frmMain window(ws);
        window.showNormal();
        window.setGeometry(QRect(QPoint(40, 30), QSize(800, 600)));
        QApplication::processEvents();
        ASSERT_TRUE(window.close());
    }
    // Twips per pixel, read from a throwaway window because the resolution is only known from a
    // widget. At 96 dots per inch it is 15, so 800 pixels are stored as 12000.
    const double twips = [&] {
        frmMain probe(ws);
        return 1440.0 / probe.logicalDpiX();
    }();
    {
        auto store = Store();
        EXPECT_EQ(store->value("Settings/Maximised").toString(), "False");
        // 800 pixels at the screen's dots per inch, in twips (1440 to the inch).
        EXPECT_EQ(qRound(store->value("Settings/MainWidth").toDouble()), qRound(800 * twips));
        EXPECT_EQ(qRound(store->value("Settings/MainHeight").toDouble()), qRound(600 * twips));
    }
    {
        frmMain window(ws);
        // Checked before `show()`, since the state is already decided when the window is built.
        EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
        window.show();
        QApplication::processEvents();
        EXPECT_FALSE(window.isMaximized());
        EXPECT_EQ(window.geometry(), QRect(QPoint(40, 30), QSize(800, 600)));
        // Now maximised from that size, then closed.
        window.showMaximized();
        QApplication::processEvents();
        ASSERT_TRUE(window.isMaximized());
        ASSERT_TRUE(window.close());
    }
    {
        auto store = Store();
        EXPECT_EQ(store->value("Settings/Maximised").toString(), "True");
        // Still the 800 pixels from before it was maximised; storing the maximised width would
        // leave nothing smaller to restore to.
        EXPECT_EQ(qRound(store->value("Settings/MainWidth").toDouble()), qRound(800 * twips));
    }
    frmMain window(ws);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    window.show();
    QApplication::processEvents();
    EXPECT_TRUE(window.isMaximized());
    // Leaves the maximised state in a window that was never shown at its normal size, so the size
    // it takes can come only from the store.
    window.showNormal();
    QApplication::processEvents();
    EXPECT_EQ(window.geometry().size(), QSize(800, 600));
}

}  // namespace
