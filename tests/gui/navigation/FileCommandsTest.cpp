/*
 * Runs the main window's open, save, save as, close and drop commands on real files in a temporary
 * folder. Tests that save or close first put an unsaved folder in the workspace and click its tree
 * node, because FileCommand acts on the folder selected there. The dialogs are answered from
 * queues in the fixture's prompter, so FileNames and Answers must be filled before the command
 * that asks. The outcome is then read from three sides: the prompter's log, the files on disk, and
 * the state of the folder and workspace.
 */
#include "NavigationFixture.h"
#include "core/app/BuildInfo.h"
#include "core/app/NodeKeys.h"
#include "core/app/PreferencesStore.h"
#include "testdata/SyntheticData.h"
#include "gui/navigation/TreeManager.h"
#include "gui/window/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The File commands against real datafiles in a temporary folder.
struct FileCommandsTest : NavigationFixture, ::testing::Test {
    // Both temporary folders are declared before the window, so they are removed only after it is
    // destroyed: members go in reverse order.
    QTemporaryDir config;
    QTemporaryDir data;
    std::unique_ptr<frmMain> window;

    FileCommandsTest()
    {
        // Redirected before the window is built, since windows read their settings from this
        // store; the settings of whoever runs the tests stay untouched.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        window = std::make_unique<frmMain>(ws);
        window->setWindowTitle(ws.App.AppTitle);
        window->UpdateMenus();
        window->show();
    }

    // A downloaded folder that was never saved.
    std::shared_ptr<clsFolder> Downloaded()
    {
        auto folder = SyntheticData::HandArmDay(7, 6, 0);
        // Fresh ids keep several folders in one workspace apart, and FolderKey builds the node key
        // from iTreeID, so Click can find this folder.
        folder->iTreeID = static_cast<std::int16_t>(ws.TakeNextTreeId());
        folder->File->FileId = QString::number(ws.TakeNextTreeId());
        folder->File->DataSaved = false;
        ws.OpenFolders.Add(folder);
        ws.RequestTree(folder, false);
        return folder;
    }

    void Click(const QString& key)
    {
        ClickTreeNode(*window, key);
    }

    // Counts the save dialogs logged since the log was last cleared; each comparison adds 1 or 0,
    // so one open, two saves and a message give 2.
    int Saves() const
    {
        int n = 0;
        for (const auto& shown : prompter.Log)
            n += shown.Kind == "save";
        return n;
    }
};

TEST_F(FileCommandsTest, OpenAndSaveStartInTheDocumentsFolderUntilADataFolderIsSet)
{
    const auto folder = Downloaded();
    Click(NodeKeys::FolderKey(folder->iTreeID));
    // One empty entry for each of the two dialogs; nullopt plays the user cancelling, so no file
    // is opened or written.
    prompter.FileNames = {std::nullopt, std::nullopt};
    window->OpenCommand();
    EXPECT_FALSE(window->FileCommand(frmMain::FileAction::SaveAs));
    ASSERT_EQ(prompter.Log.size(), 2u);
    EXPECT_EQ(prompter.Log[0].Kind, "open");
    EXPECT_EQ(prompter.Log[1].Kind, "save");
    for (const auto& shown : prompter.Log) {
        EXPECT_EQ(shown.Text, DocumentsFolder() + "/") << shown.Kind.toStdString();
        // cleanPath drops the trailing slash, so "/opt/app/" and "/opt/app" compare equal;
        // compared raw, the slash alone would satisfy this check.
        EXPECT_NE(QDir::cleanPath(shown.Text), QDir::cleanPath(QCoreApplication::applicationDirPath()));
    }

    // A data folder the user chose is where the dialogs start from the next start on.
    {
        // The inner scope ends the store object before the next window is built, which writes its
        // values out.
        QSettings store(QSettings::IniFormat, QSettings::UserScope, ws.App.AppName, ws.App.AppName);
        store.setValue("Settings/Version", BuildInfo::VersionText());
        store.setValue("Preferences/DataPath", data.path() + "/");
    }
    // The new window is constructed before the assignment destroys the old one, so both briefly
    // share the workspace.
    window = std::make_unique<frmMain>(ws);
    window->UpdateMenus();
    prompter.Log.clear();
    prompter.FileNames = {std::nullopt};
    window->OpenCommand();
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, data.path() + "/");
}

TEST_F(FileCommandsTest, SaveAsAsksSaveWritesBackAndOpenReadsItAgain)
{
    const auto folder = Downloaded();
    // Counted now; CloseAll empties the workspace later, though this test's shared pointer keeps
    // the folder itself alive for the comparisons after reopening.
    const int groups = folder->Groups.Count();
    Click(NodeKeys::FolderKey(folder->iTreeID));
    const QString path = data.filePath("site.cd5");

    prompter.FileNames = {path};
    ASSERT_TRUE(window->FileCommand(frmMain::FileAction::SaveAs));
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(prompter.Log.back().Title, "Save Datafile");
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(folder->File->DataSaved);
    // The "[*]" is where Qt shows the modified mark; windowTitle returns it unreplaced, so
    // isWindowModified is checked separately.
    EXPECT_EQ(window->windowTitle(), path + "[*] - Tremora Pro");
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->RecentFiles(), QStringList({path}));

    // Save writes back to the same file without a dialog.
    folder->File->DataSaved = false;
    // With the file gone, finding it again proves that Save really wrote, and the save count
    // staying at 1 proves that it did not ask.
    QFile::remove(path);
    ASSERT_TRUE(window->FileCommand(frmMain::FileAction::Save));
    EXPECT_EQ(Saves(), 1);
    EXPECT_TRUE(QFileInfo::exists(path));

    ASSERT_TRUE(window->FileCommand(frmMain::FileAction::CloseAll));
    EXPECT_EQ(ws.OpenFolders.Count(), 0);

    prompter.Log.clear();
    prompter.FileNames = {path};
    window->OpenCommand();
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Kind, "open");
    EXPECT_EQ(prompter.Log[0].Title, "Open Datafile");
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    // Item counts from 1, so this is the only folder open.
    const auto& opened = ws.OpenFolders.Item(1);
    EXPECT_EQ(opened->Name, folder->Name);
    EXPECT_EQ(opened->Groups.Count(), groups);
    EXPECT_TRUE(opened->File->DataSaved);
    QTreeWidgetItem* node = window->Tree().GetNodeFromKey(NodeKeys::FolderKey(opened->iTreeID));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), folder->Name);
    // A folder just read has nothing to save.
    EXPECT_FALSE(window->findChild<QAction*>("mnuFileSave")->isEnabled());
}

TEST_F(FileCommandsTest, ALegacyFolderSavedAsAMeasurementDatafileReadsBackWhole)
{
    // The chosen extension decides the format: .cd5 clears IsOldStyle, while .cd3 keeps it set.
    const struct {
        const char* name;
        bool oldStyle;
    } cases[] = {{"survey.cd5", false}, {"survey-copy.cd3", true}};
    for (const auto& c : cases) {
        auto folder = SyntheticData::LocationSurvey(3);
        folder->iTreeID = static_cast<std::int16_t>(ws.TakeNextTreeId());
        folder->File->FileId = QString::number(ws.TakeNextTreeId());
        folder->File->IsOldStyle = true;
        // Only a name: nothing is written under it here, so what is read back later can come only
        // from SaveAs.
        folder->File->File_Name = data.filePath("survey.cd3");
        ws.OpenFolders.Add(folder);
        ws.RequestTree(folder, false);
        Click(NodeKeys::FolderKey(folder->iTreeID));
        const QString path = data.filePath(c.name);
        prompter.FileNames = {path};
        ASSERT_TRUE(window->FileCommand(frmMain::FileAction::SaveAs)) << c.name;
        EXPECT_EQ(folder->File->IsOldStyle, c.oldStyle) << c.name;
        ASSERT_TRUE(window->FileCommand(frmMain::FileAction::CloseAll));

        ASSERT_TRUE(window->OpenPath(path)) << c.name;
        ASSERT_EQ(ws.OpenFolders.Count(), 1);
        const auto& opened = ws.OpenFolders.Item(1);
        EXPECT_EQ(opened->Groups.Count(), folder->Groups.Count()) << c.name;
        EXPECT_EQ(opened->Locations->Count(), folder->Locations->Count()) << c.name;
        EXPECT_EQ(opened->Octaves->Count(), folder->Octaves->Count()) << c.name;
        // Leaves the workspace empty for the next round, which again expects exactly one open
        // folder.
        ASSERT_TRUE(window->FileCommand(frmMain::FileAction::CloseAll));
    }
}

// Save As writes only a regular file of a kind that holds the folder: a FIFO or a name of the other kind is
// refused by name and nothing there changes; a name of no datafile kind gets the folder's own.
TEST_F(FileCommandsTest, SaveAsRefusesWhatCannotHoldTheFolder)
{
    const auto folder = Downloaded();
    Click(NodeKeys::FolderKey(folder->iTreeID));
    const QString fifo = data.filePath("pipe.cd5");
    // Opening a FIFO for writing alone waits for a reader, so the save has to look at the kind of
    // file before opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString name;
        QString message;
    };
    const Case cases[] = {
        {fifo, "Cannot save " + fifo + ": it is a FIFO, not a regular file (75: Path/File access error)"},
        {data.filePath("logs.cd8"),
         "Cannot save " + data.filePath("logs.cd8") + ": a log datafile (.cd8) cannot hold measurements; name it .cd5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        prompter.Log.clear();
        prompter.FileNames = {c.name};
        EXPECT_FALSE(window->FileCommand(frmMain::FileAction::SaveAs));
        ASSERT_EQ(prompter.Log.size(), 2u);
        EXPECT_EQ(prompter.Log[1].Text, c.message);
        EXPECT_FALSE(folder->File->DataSaved);
    }
    // QDir::System is needed for the FIFO to be listed at all; the single entry shows that neither
    // refusal left a file behind, not even logs.cd8.
    EXPECT_EQ(QDir(data.path()).entryList(QDir::Files | QDir::System), QStringList{"pipe.cd5"});

    prompter.Log.clear();
    // A name without an extension: "site" becomes "site.cd5", both on disk and in File_Name.
    prompter.FileNames = {data.filePath("site")};
    ASSERT_TRUE(window->FileCommand(frmMain::FileAction::SaveAs));
    EXPECT_EQ(folder->File->File_Name, data.filePath("site.cd5"));
    EXPECT_TRUE(window->OpenPath(data.filePath("site.cd5")));
}

TEST_F(FileCommandsTest, CancellingTheOpenDialogOpensNothing)
{
    prompter.FileNames = {std::nullopt};
    window->OpenCommand();
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
    EXPECT_EQ(prompter.Log.size(), 1u);
}

TEST_F(FileCommandsTest, ClosingANeverSavedFolderWithYesSavesUnderTheChosenName)
{
    const auto folder = Downloaded();
    Click(NodeKeys::FolderKey(folder->iTreeID));
    const QString path = data.filePath("download.cd5");
    prompter.Answers = {Prompter::Answer::Yes};
    prompter.FileNames = {path};
    // One command runs the whole chain: the question is answered Yes, the save dialog supplies the
    // name, the file is written, and the folder is closed.
    ASSERT_TRUE(window->FileCommand(frmMain::FileAction::Close));
    EXPECT_EQ(Saves(), 1);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(folder->File->File_Name, path);
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
    EXPECT_EQ(window->Tree().NodeCount(), 0);
}

TEST_F(FileCommandsTest, AFailedWriteKeepsTheFolderOpen)
{
    const auto folder = Downloaded();
    Click(NodeKeys::FolderKey(folder->iTreeID));
    prompter.Answers = {Prompter::Answer::Yes};
    // The parent directory does not exist, so the file cannot be created; closing anyway would
    // lose the measurements.
    prompter.FileNames = {data.filePath("no-such-folder/site.cd5")};
    EXPECT_FALSE(window->FileCommand(frmMain::FileAction::Close));
    EXPECT_EQ(ws.OpenFolders.Count(), 1);
    EXPECT_FALSE(folder->File->DataSaved);
    EXPECT_TRUE(window->RecentFiles().isEmpty());
    // The writer explained the failure itself.
    EXPECT_EQ(prompter.Log.back().Kind, "message");
}

TEST_F(FileCommandsTest, DroppedDatafilesOpenAndJoinTheRecentFiles)
{
    const auto folder = Downloaded();
    Click(NodeKeys::FolderKey(folder->iTreeID));
    const QString path = data.filePath("dropped.cd5");
    prompter.FileNames = {path};
    ASSERT_TRUE(window->FileCommand(frmMain::FileAction::SaveAs));
    ASSERT_TRUE(window->FileCommand(frmMain::FileAction::CloseAll));

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    // The event keeps only a pointer to mime, which therefore has to outlive it.
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, {});
    // Delivered to the window itself (the application would first look for the drag manager's target).
    static_cast<QObject*>(window.get())->event(&drop);
    ASSERT_EQ(ws.OpenFolders.Count(), 1) << prompter.Texts().join("|").toStdString();
    EXPECT_EQ(ws.OpenFolders.Item(1)->File->File_Name, path);

    // The list is kept in the settings store and read by the next window.
    window.reset();
    // This window has opened nothing itself, so its list must come from the store.
    frmMain next(ws);
    EXPECT_EQ(next.RecentFiles(), QStringList({path}));
}

}  // namespace
