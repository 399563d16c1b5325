/*
 * Checks how the help page and the manual are made and where they are shown: handed to the desktop
 * when it has a program for them, otherwise kept in the program's own window or explained in a
 * message. Three outside things are replaced: addresses for the desktop go to a recording slot,
 * the default application comes from a fake xdg-mime on PATH, and messages land in a scripted
 * prompter. HelpTest calls the help functions directly, while HelpWindowTest drives a shown main
 * window. Handlers and environment variables belong to the whole process, so changes to them must
 * be undone.
 */
#include "../printing/PdfTools.h"
#include "NavigationFixture.h"
#include "gui/app/frmHelp.h"
#include "gui/instrument/frmAcquire.h"
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "gui/app/HelpFiles.h"
#include "core/app/Workspace.h"
#include "gui/app/frmAbout.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Takes the addresses the program asks the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    // Has to stay a slot: setUrlHandler finds it by the name "Open" through the meta-object, which
    // is also why the file ends by including its moc output.
    void Open(const QUrl& url) { Opened << url; }
};

// Puts a stand-in "xdg-mime" first on the search path that prints the given default application.
class FakeXdgMime {
public:
    // alone: the search path holds nothing else, so there is no xdg-open (nor a browser) to start.
    explicit FakeXdgMime(const QByteArray& answer, bool alone = false)
        : oldPath(qgetenv("PATH")), oldBrowser(qgetenv("BROWSER"))
    {
        QFile script(dir.filePath("xdg-mime"));
        script.open(QIODevice::WriteOnly);
        // The script ignores its arguments, so every document type gets the same answer. The
        // answer sits between single quotes and must not contain one itself.
        script.write("#!/bin/sh\nprintf '%s' '" + answer + "'\n");
        // Closing writes the buffered text out before the script can be run.
        script.close();
        // Without the execute bit the search along PATH would pass over the script.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Put in front, the script hides the real xdg-mime while tools such as pdftotext are still
        // found; with alone set they are not, so PdfText would have nothing to run.
        qputenv("PATH", alone ? dir.path().toLocal8Bit() : dir.path().toLocal8Bit() + ":" + oldPath);
        if (alone)
            qunsetenv("BROWSER");
    }
    ~FakeXdgMime()
    {
        qputenv("PATH", oldPath);
        // qgetenv gives an empty array for an unset variable, so BROWSER is not created where
        // there was none.
        if (!oldBrowser.isEmpty())
            qputenv("BROWSER", oldBrowser);
    }

private:
    // Deleted only after the destructor's body has put PATH back, so PATH does not point at a
    // missing folder.
    QTemporaryDir dir;
    QByteArray oldPath;
    QByteArray oldBrowser;
};

// Empty when pdftotext cannot be started or reads nothing, so a broken manual shows up as missing
// text in the caller's check.
QString PdfText(const QString& path)
{
    QProcess p;
    // The "-" sends the text to standard output instead of a file beside the PDF.
    p.start("pdftotext", {path, "-"});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Desktop calls and messages are recorded, and the clock stands still. Tests build their own
// Workspace, because each needs a particular edition, and pass it this prompter, whose log they
// read afterwards.
struct HelpTest : ::testing::Test {
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 1, 1), QTime(0, 0))};
    UrlRecorder recorder;
    HelpTest()
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &recorder, "Open");
    }
    // Undoes the registration scheme by scheme, since it holds for the whole process and not just
    // for this fixture.
    ~HelpTest() override
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
};

// The text of a page as one line with the ligatures spelled out: pdftotext gives "ﬁ" as one character, and
// breaks lines where the page does.
QString Spelled(QString text)
{
    // Each ligature is a single character, so the order of replacement does not matter: the one
    // for "ffi" is never taken apart by the entry for "ff".
    const struct {
        const char* ligature;
        const char* letters;
    } ligatures[] = {{"ﬀ", "ff"}, {"ﬁ", "fi"}, {"ﬂ", "fl"}, {"ﬃ", "ffi"}, {"ﬄ", "ffl"}};
    for (const auto& l : ligatures)
        text.replace(QString::fromUtf8(l.ligature), QLatin1String(l.letters));
    // Runs of spaces and line breaks become one space, so a heading broken after "3. The" reads
    // "3. The figures" again.
    return text.simplified();
}

// The manual's sections, as its contents list and headings number them.
const char* const ManualSections[] = {"1. Getting started",
                                      "2. Downloading a meter",
                                      "3. The figures",
                                      "4. The calculator and its edits",
                                      "5. The exposure register and health surveillance",
                                      "6. Reports and exports",
                                      "7. The command line",
                                      "8. Troubleshooting"};

// Goes through two editions, as the titles, the file names and the manual's text depend on the
// product name given to InitApplication.
TEST_F(HelpTest, HelpPageAndManualAreMadeForTheEditionIntoTheDataFolder)
{
    const struct {
        const char* product;
        const char* helpName;
        const char* manualName;
        const char* title;
    } cases[] = {{"Tremora", "tremorapro.html", "manuals/TremoraPro.pdf", "Tremora Pro"},
                 {"Gravlo 100", "Gravlo100.html", "manuals/Gravlo 100 UserManual.pdf", "Gravlo 100"}};
    for (const auto& c : cases) {
        // A new folder each round, empty at first: ManualFilePath has to create manuals/ itself,
        // and the other edition's manual cannot be mistaken for this one.
        QTemporaryDir data;
        const Application app = InitApplication(c.product);
        HelpFiles files(app);
        const QString help = files.HelpFilePath();
        EXPECT_EQ(QFileInfo(help).fileName(), c.helpName);
        QFile page(help);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << c.product;
        const QString html = QString::fromUtf8(page.readAll());
        EXPECT_THAT(html, ContainsText(QStringLiteral("<title>%1 User Manual</title>").arg(c.title))) << c.product;
        // A placeholder left in the page would mean the title was not filled in everywhere.
        EXPECT_THAT(html, ::testing::Not(ContainsText("{TITLE}"))) << c.product;

        // The PDF is saved in the data folder (not a temporary one), under the edition's manual name.
        const QString manual = files.ManualFilePath(data.path());
        EXPECT_EQ(manual, data.filePath(c.manualName));
        // ManualFilePath has already written the file when it returns, so it can be read straight
        // away.
        const QString text = Spelled(PdfText(manual));
        EXPECT_THAT(text, ContainsText(QStringLiteral("%1 User Manual").arg(c.title))) << text.toStdString();
        // Each numbered section, once in the contents and once as the section's heading.
        for (const char* heading : ManualSections)
            EXPECT_EQ(text.count(QLatin1String(heading)), 2) << heading << " in " << c.product;
        // The formulas the figures are worked from, and one worked example: 3.5 m/s² for 2 h is
        // A(8) = 3.5·√(2/8) = 1.75 m/s² and 100·(1.75/2.5)² = 49 points.
        for (const char* formula : {"A(8) = a · √(T / 8 h)", "100 · (A(8) / action value)²", "8 h · (C / a)²",
                                    "A(8) = 3.5 · √(2 / 8) = 3.5 · 0.5 = 1.75 m/s²", "100 · (1.75 / 2.5)² = 49 points",
                                    "dialout"})
            EXPECT_THAT(text, ContainsText(QString::fromUtf8(formula))) << formula;
        // An archivable document that names itself: pdfinfo's title, and the PDF/A-1b identification in the
        // catalogue's XMP metadata.
        const QString info = RunPdfTool("pdfinfo", {manual});
        // MultilineOption makes ^ and $ match at each line of pdfinfo's output, which has one
        // field per line; " +" takes up the padding after the colon.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Title: +%1 User Manual$").arg(c.title),
                                       QRegularExpression::MultilineOption)
                        .match(info)
                        .hasMatch())
            << info.toStdString();
        const QString xmp = RunPdfTool("pdfinfo", {QStringLiteral("-meta"), manual});
        EXPECT_TRUE(xmp.contains("<pdfaid:part>1</pdfaid:part>") && xmp.contains("<pdfaid:conformance>B</pdfaid:conformance>"))
            << xmp.toStdString();
    }
}

TEST_F(HelpTest, ASavedManualOfAnotherVersionIsReplacedAndTheSameOneKept)
{
    QTemporaryDir data;
    const Application app = InitApplication("Tremora");
    HelpFiles files(app);
    const QString path = data.filePath("manuals/TremoraPro.pdf");
    // QFile::open does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // The scope closes the file, so the old contents are on disk before ManualFilePath looks
        // at them.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Not a readable PDF, so the section title found below can come only from a newly written
        // manual.
        old.write("%PDF-1.4 an older manual");
    }
    EXPECT_EQ(files.ManualFilePath(data.path()), path);
    EXPECT_THAT(Spelled(PdfText(path)), ContainsText("1. Getting started"));
    const QDateTime written = QFileInfo(path).lastModified();
    // The same manual again is left as it is.
    EXPECT_EQ(files.ManualFilePath(data.path()), path);
    // A QFileInfo caches what it has read, hence a new one for the second time stamp.
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
}

TEST_F(HelpTest, HelpOpensInTheBrowserAtTheSectionWhenThereIsOne)
{
    // A desktop entry name as the answer is taken as an installed browser, whatever the machine
    // running the test really has.
    FakeXdgMime browser("firefox-esr.desktop\n");
    EXPECT_TRUE(IsBrowserInstalled());
    Workspace ws(InitApplication("Tremora"), prompter, clock);
    HelpFiles files(ws.App);
    EXPECT_TRUE(OpenHelpOutside(ws, files, "Tremora Pro", "register"));
    ASSERT_EQ(recorder.Opened.size(), 1);
    QUrl expected = QUrl::fromLocalFile(files.HelpFilePath());
    // Set on its own: a "#register" inside the path given to fromLocalFile would be treated as
    // part of the file name.
    expected.setFragment("register");
    EXPECT_EQ(recorder.Opened[0], expected);
    EXPECT_TRUE(prompter.Log.empty());
}

TEST_F(HelpTest, WithoutABrowserTheHelpIsNotHandedToTheDesktop)
{
    // An xdg-mime that prints nothing means no default application, even if a browser is installed
    // on the test machine.
    FakeXdgMime none("");
    EXPECT_FALSE(IsBrowserInstalled());
    Workspace ws(InitApplication("Tremora"), prompter, clock);
    HelpFiles files(ws.App);
    EXPECT_FALSE(OpenHelpOutside(ws, files, "Tremora Pro", QString()));
    EXPECT_TRUE(recorder.Opened.isEmpty());
    EXPECT_TRUE(prompter.Log.empty());  // the caller shows its own help window, with the note below
    EXPECT_THAT(NoBrowserHelpNote(), ContainsText("install the package firefox-esr")) << NoBrowserHelpNote().toStdString();
}

TEST_F(HelpTest, ManualWithoutAPdfViewerSaysSoNamesAViewerPackageAndTheSavedManual)
{
    FakeXdgMime none("");
    EXPECT_FALSE(IsPdfReaderInstalled());
    QTemporaryDir data;
    Workspace ws(InitApplication("Tremora"), prompter, clock);
    // The manual is saved below the data folder, so this has to be set before ShowManual.
    ws.Prefs.DataPath = data.path();
    HelpFiles files(ws.App);

    EXPECT_FALSE(ShowManual(ws, files));
    // Nothing is handed to the desktop (it would show nothing); the message says what to install and where the
    // manual is, and offers no other vendor's program.
    EXPECT_TRUE(recorder.Opened.isEmpty());
    ASSERT_EQ(prompter.Log.size(), 1u);
    const QString text = prompter.Log[0].Text;
    const QString saved = data.filePath("manuals/TremoraPro.pdf");
    EXPECT_EQ(text, NoPdfViewerText(saved));
    EXPECT_THAT(text, ContainsText("No program to show PDF documents was found")) << text.toStdString();
    EXPECT_THAT(text, ContainsText("the package evince (sudo apt install evince)")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("The manual has been saved as:\n" + saved)) << text.toStdString();
    // The message promises a saved file, so that file has to exist with something in it.
    EXPECT_GT(QFileInfo(saved).size(), 0);
    EXPECT_EQ(prompter.Log[0].Title, "Tremora Pro");
    EXPECT_EQ(prompter.Log[0].ButtonsShown, Prompter::Buttons::OK);
    EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Information);
}

TEST_F(HelpTest, TheManualGoesToTheDocumentsFolderWhileNoDataFolderIsSet)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // Set before the documents folder is asked for, which Qt works out from HOME when called.
    qputenv("HOME", home.path().toLocal8Bit());
    Workspace ws(InitApplication("Tremora"), prompter, clock);
    // An empty path and a bare "/" both count as no data folder; taken literally, "/" would put
    // the manual at the root of the file system.
    for (const QString& unset : {QString(), QStringLiteral("/")}) {
        ws.Prefs.DataPath = unset;
        EXPECT_EQ(ManualFolder(ws), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            << unset.toStdString();
        // Guards the check above, which would also hold if HOME had not taken effect and both
        // sides named the real folder.
        EXPECT_TRUE(ManualFolder(ws).startsWith(home.path()));
    }
    ws.Prefs.DataPath = home.path();
    EXPECT_EQ(ManualFolder(ws), home.path());
    // Reached even after a failed EXPECT; an ASSERT above would return early and leave HOME
    // changed for later tests.
    qputenv("HOME", oldHome);
}

TEST_F(HelpTest, ManualWithAPdfReaderOpensAtOnce)
{
    FakeXdgMime reader("org.example.Viewer.desktop\n");
    EXPECT_TRUE(IsPdfReaderInstalled());
    QTemporaryDir data;
    Workspace ws(InitApplication("Tremora"), prompter, clock);
    ws.Prefs.DataPath = data.path();
    HelpFiles files(ws.App);
    EXPECT_TRUE(ShowManual(ws, files));
    EXPECT_TRUE(prompter.Log.empty());
    ASSERT_EQ(recorder.Opened.size(), 1);
    EXPECT_EQ(recorder.Opened[0].toLocalFile(), data.filePath("manuals/TremoraPro.pdf"));
}

// The main window on a computer without a browser or PDF viewer: help in the program's own window.
struct HelpWindowTest : NavigationFixture, ::testing::Test {
    QTemporaryDir config;
    QTemporaryDir data;
    // Built before the window and still in place when the window goes, so no browser or viewer
    // turns up at any time in between.
    FakeXdgMime none{""};
    UrlRecorder recorder;
    std::unique_ptr<frmMain> window;
    HelpWindowTest()
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &recorder, "Open");
        // Comes before the window is built, so that it starts from an empty store.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        window = std::make_unique<frmMain>(ws);
        // Set once the window stands, since a new window takes its data folder from the settings
        // store.
        ws.Prefs.DataPath = data.path();
        window->UpdateMenus();
        window->show();
        window->activateWindow();
        // A key press such as F1 triggers a shortcut only in the active window, so the tests must
        // not start before it is.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    ~HelpWindowTest() override
    {
        // The window goes first, while the recorder still takes any address it might open.
        window.reset();
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // Clicks the first link to href in the help window's text, as the user would.
    static void ClickLink(QTextBrowser& browser, const QString& href)
    {
        for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                // A fragment is a run of text in one character format, so the words of a link
                // carry its address together.
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().anchorHref() != href)
                    continue;
                QTextCursor cursor(browser.document());
                // One character in, so that the cursor's rectangle lies on the link's text and not
                // at its edge, where a click could miss.
                cursor.setPosition(fragment.position() + 1);
                browser.setTextCursor(cursor);
                // The click position is relative to the visible viewport; a link scrolled out of
                // sight could not be hit.
                browser.ensureCursorVisible();
                QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, browser.cursorRect(cursor).center());
                return;
            }
        // Marks the test as failed but does not stop it; the checks after the call still run.
        ADD_FAILURE() << "no link to " << href.toStdString();
    }
};

TEST_F(HelpWindowTest, F1OpensTheOwnHelpWindowWithTheManualAndNamesTheBrowserPackage)
{
    QTest::keyClick(window.get(), Qt::Key_F1);
    frmHelp* help = window->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Tremora Pro Help");
    const QString text = help->Browser().toPlainText();
    EXPECT_TRUE(text.startsWith("Tremora Pro User Manual")) << text.left(200).toStdString();
    for (const char* heading : ManualSections)
        EXPECT_EQ(Spelled(text).count(QLatin1String(heading)), 1) << heading;  // the contents list has no number
    EXPECT_THAT(Spelled(text), ContainsText("A(8) = a · √(T / 8 h)"));
    const auto* note = help->findChild<QLabel*>("lblHelpNote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), NoBrowserHelpNote());
    // The home page is in front: the help opens at getting started.
    EXPECT_EQ(help->Browser().source().fragment(), "start");
    EXPECT_TRUE(recorder.Opened.isEmpty());
    EXPECT_TRUE(prompter.Log.empty());
}

TEST_F(HelpWindowTest, LinksMoveInsideTheWindowAndBackAndForwardRetraceThem)
{
    window->ShowHelpContents();
    frmHelp* help = window->HelpWindow();
    ASSERT_NE(help, nullptr);
    QTextBrowser& browser = help->Browser();
    auto* back = help->findChild<QToolButton*>("cmdBack");
    auto* forward = help->findChild<QToolButton*>("cmdForward");
    auto* contents = help->findChild<QToolButton*>("cmdContents");
    ASSERT_TRUE(back && forward && contents);
    // Starts from a known place: the bare page without a section, scrolled to the top.
    contents->click();
    EXPECT_TRUE(browser.source().fragment().isEmpty());
    EXPECT_EQ(browser.verticalScrollBar()->value(), 0);

    // The contents entry of troubleshooting, then the link from there to the serial port's permissions.
    ClickLink(browser, "#troubleshooting");
    EXPECT_EQ(browser.source().fragment(), "troubleshooting");
    const int troubleshooting = browser.verticalScrollBar()->value();
    EXPECT_GT(troubleshooting, 0);
    ClickLink(browser, "#serial");
    EXPECT_EQ(browser.source().fragment(), "serial");
    // The permissions come before troubleshooting in the manual: the window scrolled back up to them.
    EXPECT_LT(browser.verticalScrollBar()->value(), troubleshooting);
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());

    // The history now ends with contents, troubleshooting, serial. One step back gives
    // troubleshooting and makes forward possible; one step forward returns to serial.
    back->click();
    EXPECT_EQ(browser.source().fragment(), "troubleshooting");
    EXPECT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(browser.source().fragment(), "serial");
    EXPECT_TRUE(recorder.Opened.isEmpty());  // nothing went to the desktop
}

TEST_F(HelpWindowTest, F1OpensTheSectionOfTheViewInFront)
{
    auto folder = ReadFolder();
    ws.OpenFolders.Add(folder);
    ws.RequestTree(folder, false);
    // Selecting a group brings the calculator to the front, and F1 then opens the section that
    // HelpSection names.
    window->SelectFirstGroup();
    EXPECT_EQ(window->HelpSection(), "calculator");
    QTest::keyClick(window.get(), Qt::Key_F1);
    ASSERT_NE(window->HelpWindow(), nullptr);
    EXPECT_EQ(window->HelpWindow()->Browser().source().fragment(), "calculator");

    // Only HelpSection is asked from here on; it follows the main window's view without F1 being
    // pressed again.
    window->ShowRegisterPage();
    EXPECT_EQ(window->HelpSection(), "register");
    window->ShowHomePage();
    EXPECT_EQ(window->HelpSection(), "start");
}

// F1 in a dialog opens the manual at the section about it, in a help window of the dialog's own (a modal dialog
// leaves no other window usable).
TEST_F(HelpWindowTest, F1InADialogOpensItsSection)
{
    frmAcquire selection(ws, window.get());
    // show and not exec: exec would run its own event loop and hold the test here until the dialog
    // closed.
    selection.show();
    selection.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&selection));
    QTest::keyClick(&selection, Qt::Key_F1);
    // findChild looks only among the dialog's own descendants, so finding the help window proves
    // who owns it.
    auto* help = selection.findChild<frmHelp*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Browser().source().fragment(), "download");
    EXPECT_EQ(window->HelpWindow(), nullptr);  // not the main window's
    help->close();

    // The sections of the dialogs: each an anchor of the help page.
    const QString page = HelpFiles(ws.App).HelpPage();
    for (const char* dialog : {"frmAcquire", "frmProgress", "frmOptions", "frmUpdateFirmware", "frmExposure",
                               "frmLogDetails"}) {
        const QString section = frmMain::DialogHelpSection(QLatin1String(dialog));
        EXPECT_FALSE(section.isEmpty()) << dialog;
        // The help window has nowhere to scroll for a name the page does not define, so the exact
        // anchor is looked for.
        EXPECT_THAT(page, ContainsText(QStringLiteral("<a name=\"%1\">").arg(section))) << dialog;
    }
    // A dialog without a section gives an empty string.
    EXPECT_TRUE(frmMain::DialogHelpSection("frmAbout").isEmpty());
}

TEST_F(HelpWindowTest, TheManualTileWithoutAPdfViewerSavesTheManualSaysSoAndShowsItInTheHelpWindow)
{
    // One call has three results: the manual is saved, a message names the file, and the help
    // window opens so that the text can be read at once.
    window->ShowManual();
    ASSERT_EQ(prompter.Log.size(), 1u);
    const QString saved = data.filePath("manuals/TremoraPro.pdf");
    EXPECT_EQ(prompter.Log[0].Text, NoPdfViewerText(saved));
    EXPECT_THAT(Spelled(PdfText(saved)), ContainsText("8. Troubleshooting"));
    ASSERT_NE(window->HelpWindow(), nullptr);
    EXPECT_TRUE(window->HelpWindow()->isVisible());
    EXPECT_TRUE(window->HelpWindow()->Browser().toPlainText().contains("Downloading a meter"));
    EXPECT_TRUE(recorder.Opened.isEmpty());
}

TEST_F(HelpTest, WebLinkOpensTheBrandsHomepage)
{
    const Application app = InitApplication("Halmere_Tremora");
    // An empty address stands for the edition's homepage, as it does for OpenWebAddress below.
    EXPECT_TRUE(OpenDocument(app, QString()));
    ASSERT_EQ(recorder.Opened.size(), 1);
    EXPECT_EQ(recorder.Opened[0].host(), "www.halmere.example.com");

    Workspace ws(InitApplication("Halmere_Tremora"), prompter, clock);
    EXPECT_TRUE(OpenWebAddress(ws, QString()));
    ASSERT_EQ(recorder.Opened.size(), 2);
    EXPECT_EQ(recorder.Opened[1].host(), "www.halmere.example.com");
    EXPECT_TRUE(prompter.Log.empty());
}

TEST_F(HelpTest, WhenTheDesktopCannotStartAViewerOrBrowserAMessageSaysSo)
{
    // A desktop with a PDF viewer registered but nothing to start it with (no xdg-open, no browser on the
    // search path), and no handler standing in for the desktop: both commands report it to the user.
    for (const char* scheme : {"file", "http", "https"})
        QDesktopServices::unsetUrlHandler(scheme);
    // The second argument cuts PATH down to the script's folder. The script still runs, as it
    // names /bin/sh by its full path and printf is built into the shell.
    FakeXdgMime viewerOnly("org.example.Viewer.desktop\n", true);
    EXPECT_TRUE(IsPdfReaderInstalled());
    Workspace ws(InitApplication("Tremora"), prompter, clock);
    HelpFiles files(ws.App);

    QTemporaryDir data;
    ws.Prefs.DataPath = data.path();
    // A viewer is registered here but cannot be started; the user gets the same text as with no
    // viewer at all, so the saved file is still named.
    EXPECT_FALSE(ShowManual(ws, files));
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, NoPdfViewerText(data.filePath("manuals/TremoraPro.pdf")));

    EXPECT_FALSE(OpenWebAddress(ws, QString()));
    ASSERT_EQ(prompter.Log.size(), 2u);
    EXPECT_EQ(prompter.Log[1].Text, NoBrowserText(ws.App.HomepageAddress));
    EXPECT_THAT(prompter.Log[1].Text, ContainsText("No web browser could be started to show\n" + ws.App.HomepageAddress))
        << prompter.Log[1].Text.toStdString();
    EXPECT_EQ(prompter.Log[1].IconShown, Prompter::Icon::Information);
    EXPECT_TRUE(recorder.Opened.isEmpty());
}

TEST_F(HelpTest, AboutBoxShowsVersionAndTheEditionsContacts)
{
    // The contacts differ in kind as well as in text: the second edition has a mail address where
    // the first has a telephone number.
    const struct {
        const char* product;
        const char* caption;
        const char* productLine;
        const char* phone;
        const char* web;
        const char* mail;
    } cases[] = {
        {"Tremora", "About Tremora", "Tremora Vibration", "Tel: +44 (0)1632 960100", "www.fenwold.example.com",
         "support@fenwold.example.com"},
        {"Gravlo 100", "About Gravlo 100", "Gravlo 100 Vibration", "Tel: service@dovreth.example.co.uk",
         "www.dovreth.example.co.uk", "service@dovreth.example.co.uk"},
    };
    for (const auto& c : cases) {
        const Application app = InitApplication(c.product);
        frmAbout about(app);
        EXPECT_EQ(about.windowTitle(), c.caption);
        // Widgets are looked up by object name, and a renamed one would give a null pointer here,
        // so these names have to stay as they are.
        EXPECT_EQ(about.findChild<QLabel*>("lblApp")->text(), c.productLine);
        EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->text(), "Version 1.0.0");
        EXPECT_EQ(about.findChild<QLabel*>("lblPhone0")->text(), c.phone);
        EXPECT_TRUE(about.findChild<QLabel*>("lblWeb0")->text().contains(c.web));
        EXPECT_TRUE(about.findChild<QLabel*>("lblWeb1")->text().contains(c.mail));
        EXPECT_EQ(about.findChild<QPushButton*>("cmdOK")->text(), "OK");
        EXPECT_EQ(about.width(), 381);
    }
}

}  // namespace

#include "HelpTest.moc"
