// What the main window does around the selection and the save dialogs: a type node's own view, the status bar's
// hints for menu items and for what is selected, a new or opened file selected at once, and save dialogs that
// start beside the datafile with a name to keep.
#include "NavigationFixture.h"
#include "core/app/NodeKeys.h"
#include "core/app/SuggestedNames.h"
#include "gui/navigation/HomePage.h"
#include "gui/views/MeasurementDisplay.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

namespace {

struct SelectionAndDialogsTest : NavigationFixture, ::testing::Test {
    QTemporaryDir config;
    QTemporaryDir data;
    std::unique_ptr<frmMain> window;

    SelectionAndDialogsTest()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        window = std::make_unique<frmMain>(ws);
        ws.Prefs.DataPath = data.path();
        window->setWindowTitle(ws.App.AppTitle);
        window->UpdateMenus();
        window->show();
    }

    std::shared_ptr<clsFolder> Shown(std::shared_ptr<clsFolder> folder)
    {
        ws.OpenFolders.Add(folder);
        ws.RequestTree(folder, false);
        return folder;
    }
    QString Status() const { return window->findChild<QLabel*>(QStringLiteral("lblStatusText"))->text(); }
    QLabel* Summary() const { return window->findChild<QLabel*>(QStringLiteral("picBox0")); }
};

TEST_F(SelectionAndDialogsTest, ATypeNodeShowsWhatItHoldsNotThePreviousGroupsTable)
{
    const auto folder = Shown(ReadFolder());
    const int id = folder->iTreeID;
    ClickTreeNode(*window, NodeKeys::GroupKey(id, 1, 1));  // Adams, hand-arm, two measurements
    ASSERT_TRUE(window->Display().isVisible());
    EXPECT_EQ(Status(), "Adams, Hand-Arm Vibration: 2 measurements");

    // The hand-arm type node: Adams (2) and Brown (1) are its groups.
    ClickTreeNode(*window, NodeKeys::TypeKey(id, 1));
    EXPECT_FALSE(window->Display().isVisible());
    EXPECT_FALSE(window->Home().isVisible());
    ASSERT_TRUE(Summary()->isVisible());
    EXPECT_TRUE(Summary()->text().contains("Hand-Arm Vibration")) << Summary()->text().toStdString();
    EXPECT_TRUE(Summary()->text().contains("2 groups, 3 measurements")) << Summary()->text().toStdString();
    EXPECT_EQ(ws.CurrentGroup, nullptr);  // a group command now has no group to act on
    EXPECT_EQ(Status(), "HAV");

    ClickTreeNode(*window, NodeKeys::TypeKey(id, 2));  // whole-body: Brown alone
    EXPECT_TRUE(Summary()->text().contains("1 group, 1 measurement")) << Summary()->text().toStdString();

    // The folder node: the home page, not the type's view nor the group's table.
    ClickTreeNode(*window, NodeKeys::GroupKey(id, 1, 1));
    ClickTreeNode(*window, NodeKeys::FolderKey(id));
    EXPECT_EQ(Status(), "Folder Site A: 3 groups");
    EXPECT_FALSE(Summary()->isVisible());
    EXPECT_FALSE(window->Display().isVisible());
    EXPECT_TRUE(window->Home().isVisible());
}

TEST_F(SelectionAndDialogsTest, EveryMenuItemHasAStatusBarHintThatShowsWhenItIsHighlighted)
{
    QStringList missing;
    for (const char* name : {"mnuFile", "mnuView", "mnuHelp", "mnuPopupTreeTop", "mnuPopupGroupTop", "mnuPopupGroup",
                             "mnuPopupGroupLogInfo", "mnuPopupTreeGroup", "mnuPopupLocation", "mnuPopupOctave"}) {
        auto* menu = window->findChild<QMenu*>(QLatin1String(name));
        ASSERT_NE(menu, nullptr) << name;
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && item->statusTip().isEmpty())
                missing << QLatin1String(name) + QLatin1Char(':') + item->text();
    }
    for (QAction* button : window->findChild<QToolBar*>(QStringLiteral("tbToolbar"))->actions())
        if (!button->isSeparator() && button->statusTip().isEmpty())
            missing << QStringLiteral("toolbar:") + button->text();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();

    // Highlighting an item puts its hint in the status bar, as the user sees it moving over the menu.
    auto* item = window->findChild<QAction*>(QStringLiteral("mnuFileNew"));
    auto* menu = window->findChild<QMenu*>(QStringLiteral("mnuFile"));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->menuBar()->setActiveAction(menu->menuAction());  // File opened from the menu bar
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // The Down key moves the highlight from item to item, as the arrow keys do for the user (over the enabled
    // ones: with no folder open, New is one and Save is not).
    for (int step = 0; step < 20 && menu->activeAction() != item; ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_EQ(menu->activeAction(), item);
    EXPECT_EQ(window->statusBar()->currentMessage(), "Start an empty measurement folder");
    menu->close();
}

TEST_F(SelectionAndDialogsTest, ANewFolderAndAnOpenedFileAreSelected)
{
    window->NewCommand();
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    const auto created = ws.OpenFolders.Item(1);
    EXPECT_EQ(TreeManager::KeyOf(window->TreeView().currentItem()), NodeKeys::FolderKey(created->iTreeID));
    EXPECT_EQ(ws.CurrentFolder, created);
    EXPECT_EQ(Status(), "Folder New 1: 0 groups");

    // Saved under a name without an extension, then opened again: the opened file's folder is the selection.
    prompter.FileNames = {data.filePath("morning")};
    ASSERT_TRUE(window->FileCommand(frmMain::FileAction::SaveAs));
    EXPECT_EQ(created->File->File_Name, data.filePath("morning.cd5"));
    window->ShowHomePage();
    ASSERT_TRUE(window->OpenPath(data.filePath("morning.cd5")));
    ASSERT_EQ(ws.OpenFolders.Count(), 2);
    const auto opened = ws.OpenFolders.Item(2);
    EXPECT_EQ(TreeManager::KeyOf(window->TreeView().currentItem()), NodeKeys::FolderKey(opened->iTreeID));
    EXPECT_EQ(ws.CurrentFolder, opened);
}

TEST_F(SelectionAndDialogsTest, SaveDialogsStartBesideTheDatafileWithANameToKeep)
{
    // A folder never saved: the data folder and the folder's own name, made fit for a file name.
    auto folder = ReadFolder("Kelpa 13/12/26 14:05:06");
    folder->File->DataSaved = false;
    Shown(folder);
    ClickTreeNode(*window, NodeKeys::FolderKey(folder->iTreeID));
    prompter.FileNames = {std::nullopt};
    EXPECT_FALSE(window->FileCommand(frmMain::FileAction::SaveAs));
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, data.path());
    EXPECT_EQ(prompter.Log[0].Suggested, "Kelpa 13-12-26 14-05-06.cd5");

    // Saved in a folder of its own: Save As starts there, under the file's name.
    QDir(data.path()).mkdir("site");
    prompter.Log.clear();
    prompter.FileNames = {data.filePath("site/day one.cd5")};
    ASSERT_TRUE(window->FileCommand(frmMain::FileAction::SaveAs));
    prompter.Log.clear();
    prompter.FileNames = {std::nullopt};
    window->FileCommand(frmMain::FileAction::SaveAs);
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, data.filePath("site"));
    EXPECT_EQ(prompter.Log[0].Suggested, "day one.cd5");

    // Export as PDF of a group: beside the datafile, named after the group and today (the clock's 6 May 2024).
    ClickTreeNode(*window, NodeKeys::GroupKey(folder->iTreeID, 1, 1));
    prompter.Log.clear();
    prompter.FileNames = {std::nullopt};
    window->findChild<QAction*>(QStringLiteral("mnuFileExportPdf"))->trigger();
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, data.filePath("site"));
    EXPECT_EQ(prompter.Log[0].Suggested, "Adams 2024-05-06.pdf");
}

TEST(SuggestedNames, NamesFitForAFileAndExtensionsAddedOnlyWhenMissing)
{
    const struct {
        const char* subject;
        QDate date;
        const char* extension;
        const char* name;
    } names[] = {
        {"Adams", QDate(2024, 5, 6), "pdf", "Adams 2024-05-06.pdf"},
        {"Kelpa 13/12/26 14:05:06", QDate(), "cd5", "Kelpa 13-12-26 14-05-06.cd5"},
        {"  a\\b*c?\"d<e>f|g  ", QDate(2024, 1, 2), "csv", "a-b-c--d-e-f-g 2024-01-02.csv"},
        {"", QDate(), "xlsx", "Untitled.xlsx"},
    };
    for (const auto& n : names)
        EXPECT_EQ(SuggestedNames::FileName(QString::fromUtf8(n.subject), n.date, QLatin1String(n.extension)),
                  QLatin1String(n.name))
            << n.subject;
    const struct {
        const char* typed;
        const char* kept;
    } typed[] = {{"/data/x/report", "/data/x/report.csv"},
                 {"/data/x/report.csv", "/data/x/report.csv"},
                 {"/data/x/report.txt", "/data/x/report.txt"},
                 {"/data/x.d/report", "/data/x.d/report.csv"}};
    for (const auto& t : typed)
        EXPECT_EQ(SuggestedNames::WithExtension(QLatin1String(t.typed), QStringLiteral("csv")), QLatin1String(t.kept));
}

}  // namespace
