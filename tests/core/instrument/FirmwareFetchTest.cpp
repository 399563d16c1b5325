// The firmware server trusted no further than it must be: bounded list and image sizes, an idle limit, version
// numbers the meter could report, images only from the list's own server, a named error for a server that
// answers wrongly, and no temporary folder left behind by a process that was killed.
#include "FirmwareTestSupport.h"
#include "ScriptedPrompter.h"
#include "TestHttpServer.h"
#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"
#include "core/instrument/firmware/FirmwareUpdate.h"
#include "core/instrument/firmware/FirmwareVersionList.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/transport/QtSerialPortDevice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using firmware_test::ListedVersion;
using firmware_test::VersionList;

namespace {

const QString ListPath = QStringLiteral("/fwversions/version.xml");

struct FirmwareFetch : ::testing::Test {
    QTemporaryDir config;
    QTemporaryDir tempRoot;
    QByteArray oldTemp = qgetenv("TEMP");
    ScriptedPrompter prompter;
    SystemClock clock;
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
    QtSerialPortDevice port;
    InstrumentLink link{ws, port};
    TestHttpServer server;

    FirmwareFetch()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        qputenv("TEMP", tempRoot.path().toLocal8Bit());
        EXPECT_TRUE(server.Listen());
        qputenv("TREMORA_FIRMWARE_SERVER", server.Address().toLatin1());
        link.FirmwareVersion = QStringLiteral("120");
    }
    ~FirmwareFetch() override
    {
        qunsetenv("TREMORA_FIRMWARE_SERVER");
        if (oldTemp.isEmpty())
            qunsetenv("TEMP");
        else
            qputenv("TEMP", oldTemp);
    }

    // An update with a short idle limit and deadline, so a silent or trickling server is noticed in the
    // test's time.
    std::unique_ptr<FirmwareUpdate> NewUpdate()
    {
        auto update = std::make_unique<FirmwareUpdate>(ws, link);
        update->IdleTimeoutMs = 300;
        update->DeadlineMs = 1500;
        update->SlowestBytesPerSecond = 1000;
        return update;
    }
};

}  // namespace

// Every way the list's server can answer wrongly ends the check at once with a named error, never with the
// internet-connection text; a list that is there but too large is refused as soon as that is known.
TEST_F(FirmwareFetch, ListServerFailuresAreNamedErrors)
{
    const QString listUrl = server.Url(ListPath);
    const QByteArray good = VersionList(QStringLiteral("kelpa"), {{"135", "", "/img.bin"}});
    QByteArray large = good;
    large.append(QByteArray((1 << 20) + 1 - large.size(), ' '));
    struct Case {
        const char* name;
        std::function<void()> serve;
        QString outcome;
    };
    const Case cases[] = {
        {"server error", [&] { server.Serve(ListPath, "oops", 500); },
         "The firmware version list could not be read: " + listUrl + " answered HTTP 500 Internal Server Error."},
        {"missing", [&] { server.Serve(ListPath, "not here", 404); },
         "The firmware version list could not be read: " + listUrl + " answered HTTP 404 Not Found."},
        {"redirect loop", [&] { server.ServeRedirect(ListPath, listUrl); },
         "The firmware version list could not be read: " + listUrl + " redirects in a loop (HTTP 302 Found)."},
        {"redirect elsewhere",
         [&] { server.ServeRedirect(ListPath, QStringLiteral("http://localhost:1/fwversions/version.xml")); },
         "The firmware version list could not be read: " + listUrl +
             " sends on to http://localhost:1/fwversions/version.xml, which is not the firmware server."},
        {"stated length over 1 MB", [&] { server.ServeStatedLength(ListPath, good, 2147483648LL); },
         "The firmware version list could not be read: " + listUrl + " is 2048 MB long, more than 1 MB."},
        {"body over 1 MB", [&] { server.Serve(ListPath, large); },
         "The firmware version list could not be read: " + listUrl + " is 1048577 bytes long, more than 1 MB."},
        {"body over 1 MB without a length", [&] { server.ServeWithoutLength(ListPath, large); },
         "The firmware version list could not be read: " + listUrl + " sent more than 1 MB."},
        {"silent server", [&] { server.ServeStalled(ListPath); },
         "The firmware version list could not be read: no data from " + listUrl + " for 0.3 s."},
        // A byte every 50 ms never lets the idle limit run out; the whole list would take over 10 s.
        {"trickling server", [&] { server.ServeInPieces(ListPath, good, QList<int>(good.size(), 1)); },
         "The firmware version list could not be read: " + listUrl + " did not finish within 1.5 s."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        auto update = NewUpdate();
        QElapsedTimer timer;
        timer.start();
        const VersionCheckResult r = update->CheckVersion();
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_EQ(r.Outcome.toStdString(), c.outcome.toStdString());
        EXPECT_TRUE(r.Failed);
        EXPECT_FALSE(r.UpdateOffered);
        EXPECT_FALSE(update->Chosen);
    }
    // The list as it should be is still taken, and a server that is not there is a matter of the connection.
    server.Serve(ListPath, good);
    const VersionCheckResult fine = NewUpdate()->CheckVersion();
    EXPECT_EQ(fine.Outcome, FirmwareTexts::NewerExists + "1.35");
    EXPECT_FALSE(fine.Failed);
    server.Close();
    const VersionCheckResult gone = NewUpdate()->CheckVersion();
    EXPECT_EQ(gone.Outcome, FirmwareTexts::NotConnected);
    EXPECT_TRUE(gone.Failed);
}

// Only whole numbers the meter could report are offered; the rest of the list is still used.
TEST_F(FirmwareFetch, OnlyVersionNumbersTheMeterCanReportAreOffered)
{
    struct Case {
        const char* name;
        std::vector<ListedVersion> versions;
        QString outcome;
        QString location;
    };
    const Case cases[] = {
        {"a huge number beside a real one", {{"1e36", "", "/huge"}, {"135", "", "/real"}},
         FirmwareTexts::NewerExists + "1.35", "/real"},
        {"beyond 32 bits", {{"2147483648", "", "/over"}, {"130", "", "/real"}}, FirmwareTexts::NewerExists + "1.30",
         "/real"},
        {"the largest the meter reports", {{"2147483647", "", "/max"}}, FirmwareTexts::NewerExists + "21474836.47",
         "/max"},
        // A list whose every version is none a meter reports is not valid (not a matter of the installed one).
        {"a fraction", {{"135.5", "", "/frac"}}, FirmwareTexts::InvalidList, ""},
        {"negative", {{"-5", "", "/neg"}}, FirmwareTexts::InvalidList, ""},
        {"not a number", {{"abc", "", "/abc"}, {"NaN", "", "/nan"}, {"1e36", "", "/huge"}}, FirmwareTexts::InvalidList,
         ""},
        {"a minimum that is no version", {{"140", "1e2", "/min"}, {"130", "", "/real"}},
         FirmwareTexts::NewerExists + "1.30", "/real"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VersionCheckResult r = CheckVersionList(VersionList(QStringLiteral("kelpa"), c.versions),
                                                      QStringLiteral("kelpa"), QStringLiteral("120"), QLocale::c());
        EXPECT_EQ(r.Outcome, c.outcome);
        EXPECT_EQ(r.Chosen && r.UpdateOffered ? r.Chosen->Location : QString(), c.location);
        // A list that cannot be used is a failure (the command line exits non-zero), not an outcome.
        EXPECT_EQ(r.Failed, c.outcome == FirmwareTexts::InvalidList);
    }
}

// The image comes from the list's own scheme, host and port, or from a host the site trusts; anything else is
// refused with a message naming it, before a byte is fetched, and the bar goes back to 0 after any failure.
TEST_F(FirmwareFetch, ImagesComeOnlyFromTheListsServerOrATrustedHost)
{
    const QByteArray image(4000, 'i');
    server.Serve(QStringLiteral("/img.bin"), image);
    const QString other = QStringLiteral("http://localhost:%1/img.bin").arg(QUrl(server.Address()).port());
    struct Case {
        const char* name;
        QString location;
        QStringList trusted;
        std::function<void()> serve;
        QString message;  // "" when the download completes
    };
    const Case cases[] = {
        {"relative to the list", "/img.bin", {}, [] {}, ""},
        {"the list's own address", server.Url("/img.bin"), {}, [] {}, ""},
        {"another host", other, {}, [] {},
         "The firmware download failed (the image's address " + other + " is not on the firmware server " +
             server.Address() + " (a host can be trusted with the preference TrustedFirmwareHosts)). Nothing was "
                                "sent to the instrument."},
        {"another host that is trusted", other, {"localhost"}, [] {}, ""},
        {"another port", "http://127.0.0.1:1/img.bin", {}, [] {},
         "The firmware download failed (the image's address http://127.0.0.1:1/img.bin is not on the firmware "
         "server " + server.Address() + " (a host can be trusted with the preference TrustedFirmwareHosts)). "
                                        "Nothing was sent to the instrument."},
        {"sent on to another host", "/moved.bin", {},
         [&] { server.ServeRedirect(QStringLiteral("/moved.bin"), other); },
         "The firmware download failed (" + server.Url("/moved.bin") + " sends on to " + other +
             ", which is not the firmware server). Nothing was sent to the instrument."},
        {"missing", "/gone.bin", {}, [] {},
         "The firmware download failed (" + server.Url("/gone.bin") +
             " answered HTTP 404 Not Found). Nothing was sent to the instrument."},
        {"over 16 MB", "/big.bin", {},
         [&] { server.ServeStatedLength(QStringLiteral("/big.bin"), image, (16 << 20) + 1); },
         "The firmware download failed (" + server.Url("/big.bin") +
             " is 16777217 bytes long, more than 16 MB). Nothing was sent to the instrument."},
        {"silent", "/silent.bin", {}, [&] { server.ServeStalled(QStringLiteral("/silent.bin"), 4000); },
         "The firmware download failed (no data from " + server.Url("/silent.bin") +
             " for 0.3 s). Nothing was sent to the instrument."},
        // 100 bytes every 50 ms: 2 s for the 4000 bytes, past the 1.5 s deadline but within the 4 s that the
        // stated length adds at the slowest rate of 1000 bytes a second.
        {"slow but steady", "/steady.bin", {},
         [&] { server.ServeInPieces(QStringLiteral("/steady.bin"), image, QList<int>(40, 100)); }, ""},
        // A byte every 50 ms would take 200 s: it ends at 1.5 s + 4000 bytes / 1000 bytes a second = 5.5 s.
        {"trickling", "/trickle.bin", {},
         [&] { server.ServeInPieces(QStringLiteral("/trickle.bin"), image, QList<int>(4000, 1)); },
         "The firmware download failed (" + server.Url("/trickle.bin") +
             " did not finish within 5.5 s). Nothing was sent to the instrument."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        server.Serve(ListPath, VersionList(QStringLiteral("kelpa"), {{"135", "", c.location}}));
        prompter.Log.clear();
        auto update = NewUpdate();
        update->TrustedHosts = c.trusted;
        std::vector<int> bar;
        update->ShowDownloadProgress = [&](int p) { bar.push_back(p); };
        ASSERT_TRUE(update->CheckVersion().UpdateOffered);
        const int requests = server.Requests.size();
        const bool done = update->DownloadFirmwareFile();
        EXPECT_EQ(done, c.message.isEmpty());
        if (done) {
            QFile file(QDir(update->TempFolder()).filePath(QStringLiteral("firmware_update")));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), image);
            EXPECT_TRUE(prompter.Log.empty());
            ASSERT_FALSE(bar.empty());
            EXPECT_EQ(bar.back(), 100);
        } else {
            ASSERT_EQ(prompter.Log.size(), 1u);
            EXPECT_EQ(prompter.Log[0].Text.toStdString(), c.message.toStdString());
            ASSERT_FALSE(bar.empty());
            EXPECT_EQ(bar.back(), 0);
            // An address refused before the fetch was not asked for at all.
            if (c.message.contains(QLatin1String("is not on the firmware server"))) {
                EXPECT_EQ(server.Requests.size(), requests);
            }
        }
        update->RemoveTemporaryFiles();
    }
    EXPECT_TRUE(QDir(tempRoot.path()).isEmpty());
}

// The preference lists trusted hosts, separated by commas or blanks.
TEST_F(FirmwareFetch, TrustedHostsComeFromThePreference)
{
    {
        std::unique_ptr<QSettings> store = OpenSettingsStore(ws.App.AppName);
        store->setValue(QStringLiteral("Preferences/TrustedFirmwareHosts"), QStringLiteral("Mirror.Site.test, cdn.test"));
    }
    EXPECT_EQ(FirmwareUpdate(ws, link).TrustedHosts, (QStringList{"mirror.site.test", "cdn.test"}));
}

// A firmware folder left behind by a process that is gone (killed before it could remove it) is removed when
// the next update starts; folders of running processes, and anything else, stay.
TEST_F(FirmwareFetch, FoldersOfProcessesThatAreGoneAreRemoved)
{
    // The id of a process that has ended.
    QProcess finished;
    finished.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    ASSERT_TRUE(finished.waitForFinished(10000));
    const qint64 dead = finished.readAllStandardOutput().trimmed().toLongLong();
    ASSERT_GT(dead, 0);
    const QDir root(tempRoot.path());
    const QString stale = QStringLiteral("tremora-firmware-%1-abcdef").arg(dead);
    const QString live = QStringLiteral("tremora-firmware-%1-ghijkl").arg(::getppid());
    const QString other = QStringLiteral("tremora-firmware-notes");
    for (const QString& name : {stale, live, other}) {
        ASSERT_TRUE(root.mkpath(name + QStringLiteral("/inner")));
        QFile f(root.filePath(name + QStringLiteral("/firmware_update")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FirmwareUpdate update(ws, link);
    EXPECT_FALSE(root.exists(stale));
    EXPECT_TRUE(root.exists(live));
    EXPECT_TRUE(root.exists(other));
    // The update's own folder carries this process's id.
    EXPECT_TRUE(QFileInfo(update.TempFolder())
                    .fileName()
                    .startsWith(QStringLiteral("tremora-firmware-%1-").arg(::getpid())));
}
