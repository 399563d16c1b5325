#include "../printing/PdfTools.h"
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "gui/app/HelpFiles.h"
#include "core/app/Workspace.h"
#include "gui/app/frmAbout.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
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
        script.write("#!/bin/sh\nprintf '%s' '" + answer + "'\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", alone ? dir.path().toLocal8Bit() : dir.path().toLocal8Bit() + ":" + oldPath);
        if (alone)
            qunsetenv("BROWSER");
    }
    ~FakeXdgMime()
    {
        qputenv("PATH", oldPath);
        if (!oldBrowser.isEmpty())
            qputenv("BROWSER", oldBrowser);
    }

private:
    QTemporaryDir dir;
    QByteArray oldPath;
    QByteArray oldBrowser;
};

QString PdfText(const QString& path)
{
    QProcess p;
    p.start("pdftotext", {path, "-"});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct HelpTest : ::testing::Test {
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 1, 1), QTime(0, 0))};
    UrlRecorder recorder;
    HelpTest()
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &recorder, "Open");
    }
    ~HelpTest() override
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
};

TEST_F(HelpTest, HelpPageAndManualAreMadeForTheEdition)
{
    const struct {
        const char* product;
        const char* helpName;
        const char* manualName;
        const char* title;
    } cases[] = {{"Tremora", "tremorapro.html", "TremoraPro.pdf", "Tremora Pro"},
                 {"Gravlo 100", "Gravlo100.html", "Gravlo 100 UserManual.pdf", "Gravlo 100"}};
    for (const auto& c : cases) {
        const Application app = InitApplication(c.product);
        HelpFiles files(app);
        const QString help = files.HelpFilePath();
        EXPECT_EQ(QFileInfo(help).fileName(), c.helpName);
        QFile page(help);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << c.product;
        EXPECT_THAT(QString::fromUtf8(page.readAll()), ContainsText(QStringLiteral("<title>%1 Help</title>").arg(c.title)));
        const QString manual = files.ManualFilePath();
        EXPECT_EQ(QFileInfo(manual).fileName(), c.manualName);
        const QString text = PdfText(manual);
        EXPECT_THAT(text, ContainsText(c.title)) << text.toStdString();
        EXPECT_THAT(text, ContainsText("User Manual"));
        // An archivable document that names itself: pdfinfo's title, and the PDF/A-1b identification in the
        // catalogue's XMP metadata.
        const QString info = RunPdfTool("pdfinfo", {manual});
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

TEST_F(HelpTest, HelpContentsOpensTheHelpPage)
{
    Workspace ws(InitApplication("Tremora"), prompter, clock);
    HelpFiles files(ws.App);
    ShowHelpContents(ws, files, "Tremora Pro");
    ASSERT_EQ(recorder.Opened.size(), 1);
    EXPECT_EQ(recorder.Opened[0], QUrl::fromLocalFile(files.HelpFilePath()));
    EXPECT_TRUE(prompter.Log.empty());
}

TEST_F(HelpTest, ManualWithoutAPdfViewerSaysSoAndNamesAViewerPackage)
{
    FakeXdgMime none("");
    EXPECT_FALSE(IsPdfReaderInstalled());
    Workspace ws(InitApplication("Tremora"), prompter, clock);
    HelpFiles files(ws.App);

    ShowManual(ws, files);
    // Nothing is handed to the desktop (it would show nothing); the message says what to install and where the
    // manual is, and offers no other vendor's program.
    EXPECT_TRUE(recorder.Opened.isEmpty());
    ASSERT_EQ(prompter.Log.size(), 1u);
    const QString text = prompter.Log[0].Text;
    EXPECT_EQ(text, NoPdfViewerText(files.ManualFilePath()));
    EXPECT_THAT(text, ContainsText("No program to show PDF documents was found")) << text.toStdString();
    EXPECT_THAT(text, ContainsText("evince")) << text.toStdString();
    EXPECT_THAT(text, ContainsText(files.ManualFilePath())) << text.toStdString();
    EXPECT_TRUE(QFileInfo(files.ManualFilePath()).size() > 0);
    EXPECT_EQ(prompter.Log[0].Title, "Tremora Pro");
    EXPECT_EQ(prompter.Log[0].ButtonsShown, Prompter::Buttons::OK);
    EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Information);
}

TEST_F(HelpTest, ManualWithAPdfReaderOpensAtOnce)
{
    FakeXdgMime reader("org.example.Viewer.desktop\n");
    EXPECT_TRUE(IsPdfReaderInstalled());
    Workspace ws(InitApplication("Tremora"), prompter, clock);
    HelpFiles files(ws.App);
    ShowManual(ws, files);
    EXPECT_TRUE(prompter.Log.empty());
    ASSERT_EQ(recorder.Opened.size(), 1);
    EXPECT_TRUE(recorder.Opened[0].toLocalFile().endsWith("manuals/TremoraPro.pdf"));
}

TEST_F(HelpTest, WebLinkOpensTheBrandsHomepage)
{
    const Application app = InitApplication("Halmere_Tremora");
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
    FakeXdgMime viewerOnly("org.example.Viewer.desktop\n", true);
    EXPECT_TRUE(IsPdfReaderInstalled());
    Workspace ws(InitApplication("Tremora"), prompter, clock);
    HelpFiles files(ws.App);

    ShowManual(ws, files);
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, NoPdfViewerText(files.ManualFilePath()));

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
