/*
 * Checks what a user meets before working with the program: the window caption of each edition,
 * the datafiles named at start, and the files that enter it in a Linux desktop. The caption and
 * startup tests drive a real main window over a workspace whose prompter records messages instead
 * of showing them. Several steps change state of the whole process (application name, settings
 * path, working folder), so each is pointed at a temporary place or put back. The desktop test
 * needs no window: it writes into a temporary folder and reads the results back.
 */
#include "../navigation/NavigationFixture.h"
#include "gui/app/DesktopIntegration.h"
#include "gui/window/Main.h"
#include "core/app/NodeKeys.h"
#include "gui/navigation/TreeManager.h"
#include "gui/window/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <qpa/qplatformwindow.h>

namespace {

QString SamplePath(const char* name)
{
    // The macro must be a string literal, since it is joined to the path at compile time.
    return QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name);
}

// The caption as a window system shows it: X11 and Wayland windows pass their title through this formatting,
// which appends the application's display name when one is set and the title does not already end with it.
struct PlatformTitle : QPlatformWindow {
    using QPlatformWindow::formatWindowTitle;
};
QString ShownCaption(const QWidget& window)
{
    // The "[*]" marker shows as "*" while the window is modified and not at all otherwise.
    QString title = window.windowTitle();
    title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
    // With a display name of "Gravlo 100" set, "Gravlo 100 - Untitled" would come back with " —
    // Gravlo 100" added, because it does not end in that name. Comparing this result, not
    // windowTitle(), catches such a doubled name.
    return PlatformTitle::formatWindowTitle(title, QStringLiteral(" \u2014 "));
}

TEST(CaptionTest, EachEditionShowsExactlyItsOwnCaption)
{
    struct Case {
        const char* product;
        const char* untitled;
        const char* withFile;
    };
    // The product passed to InitApplication need not be the name shown: "Tremora" gives captions
    // with "Tremora Pro".
    const Case cases[] = {
        {"Tremora", "Tremora Pro - Untitled", "/data/site.cd5 - Tremora Pro"},
        {"Gravlo 100", "Gravlo 100 - Untitled", "/data/site.cd5 - Gravlo 100"},
    };
    const QString oldName = QApplication::applicationName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        QTemporaryDir config;
        // QSettings takes a new path only for objects made afterwards, so this comes before the
        // workspace and window. A fresh folder for each case keeps settings from carrying over.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        ScriptedPrompter prompter;
        FixedClock clock{QDateTime(QDate(2024, 5, 6), QTime(10, 0))};
        Workspace ws{InitApplication(QLatin1String(c.product)), prompter, clock};
        SetApplicationIdentity(ws.App);
        frmMain window(ws);

        window.DoCaption();
        EXPECT_EQ(ShownCaption(window), QLatin1String(c.untitled));

        auto folder = std::make_shared<clsFolder>();
        // The folder's name differs from its file's, so the caption check shows that the file's
        // path is used.
        folder->Name = QStringLiteral("Site");
        folder->File->File_Name = QStringLiteral("/data/site.cd5");
        folder->File->DataSaved = true;
        ws.OpenFolders.Add(folder);
        ws.CurrentFolderIndex = 1;
        ws.CurrentFolder = folder;
        window.DoCaption();
        EXPECT_EQ(ShownCaption(window), QLatin1String(c.withFile));
        // Unsaved changes show as "*" after the file's name.
        folder->File->DataSaved = false;
        window.DoCaption();
        // The expected text is derived from the saved one: "/data/site.cd5 - Tremora Pro" becomes
        // "/data/site.cd5* - Tremora Pro".
        EXPECT_EQ(ShownCaption(window), QString(QLatin1String(c.withFile)).replace(QStringLiteral(" - "), QStringLiteral("* - ")));
    }
    QApplication::setApplicationName(oldName);
}

// Members are destroyed in reverse order, so the window goes before the settings folder, and both
// before the workspace in the base class that the window refers to.
struct StartupFilesTest : NavigationFixture, ::testing::Test {
    QTemporaryDir config;
    std::unique_ptr<frmMain> window;

    StartupFilesTest()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        window = std::make_unique<frmMain>(ws);
        // The samples' tool pictures, as an installed program finds them.
        ws.Prefs.ImagePath = QStringLiteral(TREMORA_SOURCE_DIR "/resources/images");
        window->show();
    }

    // The distinct files behind the open folders, in the order of the folders; folders sharing a
    // file name count once.
    QStringList OpenFiles() const
    {
        QStringList files;
        for (const auto& folder : ws.OpenFolders)
            if (!files.contains(folder->File->File_Name))
                files << folder->File->File_Name;
        return files;
    }
};

TEST_F(StartupFilesTest, DatafilesNamedOnTheCommandLineOpenIntoTheTree)
{
    // A relative name is taken from the working folder, as a shell or file manager gives it.
    const QString oldDir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples")));
    OpenStartupFiles(*window, {QStringLiteral("hand-arm-day.cd5"), SamplePath("whole-body-logs.cd8")}, ws);
    // Put back before the first check, since a failed ASSERT leaves the test at once and later
    // tests would run in the samples folder.
    QDir::setCurrent(oldDir);

    // The relative name must have been stored as a full path, and the files must keep their
    // command line order.
    EXPECT_EQ(OpenFiles(), QStringList({SamplePath("hand-arm-day.cd5"), SamplePath("whole-body-logs.cd8")}))
        << prompter.Texts().join("|").toStdString();
    for (const auto& folder : ws.OpenFolders)
        EXPECT_NE(window->Tree().GetNodeFromKey(NodeKeys::FolderKey(folder->iTreeID)), nullptr);
    // The first file's first group is shown, and both files join the recent files.
    ASSERT_NE(ws.CurrentGroup, nullptr);
    ASSERT_NE(ws.CurrentFolder, nullptr);
    // The current folder stays with the first file although the second was opened after it.
    EXPECT_EQ(ws.CurrentFolder->File->File_Name, SamplePath("hand-arm-day.cd5"));
    EXPECT_EQ(window->RecentFiles().size(), 2);
    EXPECT_TRUE(prompter.Log.empty());
}

TEST_F(StartupFilesTest, AnUnreadableDatafileGivesOpensMessageAndTheOthersStillOpen)
{
    QTemporaryDir data;
    // Nothing creates this file, so opening it must fail.
    const QString missing = data.filePath("missing.cd5");
    // What File, Open says of the same file.
    ASSERT_FALSE(window->OpenPath(missing));
    ASSERT_FALSE(prompter.Log.empty());
    const auto openSays = prompter.Log;
    // Cleared so that the log below holds only what OpenStartupFiles reports.
    prompter.Log.clear();

    OpenStartupFiles(*window, {missing, SamplePath("hand-arm-day.cd5")}, ws);
    // Equal sizes make the indexing below valid, and show that the readable file adds no message.
    ASSERT_EQ(prompter.Log.size(), openSays.size());
    for (size_t i = 0; i < openSays.size(); ++i) {
        EXPECT_EQ(prompter.Log[i].Text, openSays[i].Text);
        EXPECT_EQ(prompter.Log[i].Title, openSays[i].Title);
        EXPECT_EQ(prompter.Log[i].IconShown, openSays[i].IconShown);
    }
    EXPECT_EQ(OpenFiles(), QStringList({SamplePath("hand-arm-day.cd5")}));
}

TEST(DesktopFilesTest, EntryTypesAndIconsAreWrittenForTheEdition)
{
    QTemporaryDir out;
    ScriptedPrompter prompter;
    const Application app = InitApplication(QStringLiteral("Gravlo 100"));
    ASSERT_TRUE(DesktopIntegration::WriteDesktopFiles(app, out.path()));

    QFile entry(out.filePath("io.github.tremora.tremora.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The line breaks at both ends pin a whole line; without the first, "Name=" could also match
    // inside "GenericName=".
    EXPECT_THAT(text, ContainsText("\nName=Gravlo 100\n"));
    EXPECT_THAT(text, ContainsText("\nIcon=io.github.tremora.tremora\n"));
    EXPECT_THAT(text, ContainsText("\nGenericName=Vibration exposure workbench\n"));
    EXPECT_THAT(text, ContainsText("\nExec=tremora %F\n"));
    EXPECT_TRUE(text.contains("\nMimeType=application/x-tremora-measurements;application/x-tremora-survey;"
                              "application/x-tremora-logs;\n"));
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is in the package list";
    QProcess validate;
    validate.start(validator, {entry.fileName()});
    // False if the validator did not start or ran longer than 30 seconds.
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString()
                                      << validate.readAllStandardError().toStdString();
    // The failure message above is evaluated only when the exit code check fails, so after a
    // success the output is still unread here, and a mere warning fails the test.
    EXPECT_TRUE(validate.readAllStandardOutput().trimmed().isEmpty());

    // One type per datafile kind, each with its extension.
    QFile mime(out.filePath("mime/packages/io.github.tremora.tremora.xml"));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&mime);
    QStringList typesAndGlobs;
    // Types and patterns go into one list in document order, so the comparison below also checks
    // that each pattern follows its type.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("mime-type"))
            typesAndGlobs << xml.attributes().value("type").toString();
        else if (xml.name() == QLatin1String("glob"))
            typesAndGlobs << xml.attributes().value("pattern").toString();
    }
    // atEnd() is also true after a parse error, so this tells a complete document from a broken
    // one.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(typesAndGlobs, QStringList({"application/x-tremora-measurements", "*.cd5", "application/x-tremora-survey",
                                          "*.cd3", "application/x-tremora-logs", "*.cd8"}));

    for (int size : {16, 48, 256}) {
        // arg() fills both markers, giving "48x48" for 48. A missing or unreadable picture loads
        // as a null image of size 0 by 0 and fails the size check.
        const QImage icon(out.filePath(QStringLiteral("icons/hicolor/%1x%1/apps/io.github.tremora.tremora.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size));
    }
    EXPECT_TRUE(QFile::exists(out.filePath("icons/hicolor/scalable/apps/io.github.tremora.tremora.svg")));
}

}  // namespace
