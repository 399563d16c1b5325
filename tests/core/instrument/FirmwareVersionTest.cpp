// The version check: formatting, kind names, the choice of image and its outcome texts, the blocks an image is
// sent in, and the check against a real HTTP server.
#include "FirmwareTestSupport.h"
#include "ScriptedPrompter.h"
#include "TestHttpServer.h"
#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"
#include "core/instrument/firmware/FirmwareServer.h"
#include "core/instrument/firmware/FirmwareUpdate.h"
#include "core/instrument/firmware/FirmwareVersionList.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/transport/QtSerialPortDevice.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using firmware_test::ListedVersion;
using firmware_test::VersionList;


// Only numbers above 100 are divided, so "100" stays as it is and "101" becomes 1.01. A fraction
// is cut off before dividing: "123.9" counts as 123 and shows 1.23, not 1.24. The locale supplies
// the decimal sign but no thousands separator, and text that is no number comes back unchanged.
TEST(FirmwareVersion, FormatVersionDividesVersionsAboveOneHundredAndShowsTwoDecimals)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        const char* text;
        const QLocale& locale;
        const char* shown;
    } cases[] = {
        {"95", english, "95"},      {"100", english, "100"},   {"101", english, "1.01"},
        {"123", english, "1.23"},   {"250", english, "2.50"},  {"300", english, "3.00"},
        {"123.9", english, "1.23"}, {"123", german, "1,23"},   {"123456", english, "1234.56"},
        {"abc", english, "abc"},    {"", english, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatVersion(QString::fromLatin1(c.text), c.locale), QString::fromUtf8(c.shown)) << c.text;
}

// The asterisk is part of the match: "142" without it falls back to kelpa, as do an unknown
// product and an empty one.
TEST(FirmwareVersion, KindNameByProduct)
{
    EXPECT_EQ(MeterKindName(QStringLiteral("*142")), QStringLiteral("brisa"));
    EXPECT_EQ(MeterKindName(QStringLiteral("*143")), QStringLiteral("trevan"));
    EXPECT_EQ(MeterKindName(QStringLiteral("*1")), QStringLiteral("kelpa"));
    EXPECT_EQ(MeterKindName(QString()), QStringLiteral("kelpa"));
    EXPECT_EQ(MeterKindName(QStringLiteral("142")), QStringLiteral("kelpa"));
}

// The choice has two steps: images whose minimum is above the installed version drop out, then the
// highest remaining number wins and is compared with the installed one. With 120 installed, 140
// drops out because it needs 125, and 135 beats 130. With 140 installed all three are allowed, 140
// wins, and being equal it is no update.
TEST(FirmwareVersion, ChoiceAndOutcomeTable)
{
    // The highest number stands in the middle, so simply taking the first or last entry would fail
    // the row with 140 installed. An empty minimum sets no condition.
    const std::vector<ListedVersion> three{{"130", "100", "/a130"}, {"140", "125", "/a140"}, {"135", "", "/a135"}};
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        const char* name;
        QByteArray list;
        QString kind, current;
        QString outcome;
        QString location;  // of the image chosen ("" for none)
    } cases[] = {
        {"the image needing a newer version is skipped", VersionList("kelpa", three), "kelpa", "120",
         FirmwareTexts::NewerExists + "1.35", "/a135"},
        {"all allowed, the highest is installed", VersionList("kelpa", three), "kelpa", "140",
         FirmwareTexts::AlreadyNewest, "/a140"},
        {"kind names match without regard to case", VersionList("TREVAN", three), "trevan", "120",
         FirmwareTexts::NewerExists + "1.35", "/a135"},
        {"the first of equal numbers stays", VersionList("kelpa", {{"150", "", "/first"}, {"150", "", "/second"}}),
         "kelpa", "120", FirmwareTexts::NewerExists + "1.50", "/first"},
        {"numbers compare as numbers, not text", VersionList("kelpa", {{"99", "", "/a99"}, {"1000", "", "/a1000"}}),
         "kelpa", "120", FirmwareTexts::NewerExists + "10.00", "/a1000"},
        {"a minimum equal to the installed version allows", VersionList("kelpa", {{"130", "120", "/a130"}}), "kelpa",
         "120", FirmwareTexts::NewerExists + "1.30", "/a130"},
        {"every image needs a newer version", VersionList("kelpa", {{"130", "121", "/a"}, {"140", "200", "/b"}}),
         "kelpa", "120", FirmwareTexts::NotSupported, ""},
        {"a kind with no images", VersionList("kelpa", {}), "kelpa", "120", FirmwareTexts::NotSupported, ""},
        {"kind not listed", VersionList("brisa", three), "kelpa", "120", FirmwareTexts::KindNotListed, ""},
        {"an older image than installed", VersionList("kelpa", {{"110", "", "/old"}}), "kelpa", "120",
         FirmwareTexts::AlreadyNewest, "/old"},
        {"no root element", "<?xml version=\"1.0\"?>\n", "kelpa", "120", FirmwareTexts::NoListFile, ""},
        {"empty document", "", "kelpa", "120", FirmwareTexts::NoListFile, ""},
        {"not well-formed: cut short", VersionList("kelpa", three).left(200), "kelpa", "120",
         FirmwareTexts::NoListFile, ""},
        {"not well-formed: mismatched tags", "<list><instrument name=\"kelpa\"><version><number>200</number>"
                                             "</version></list>", "kelpa", "120", FirmwareTexts::NoListFile, ""},
    };
    for (const Case& c : cases) {
        const VersionCheckResult r = CheckVersionList(c.list, c.kind, c.current, english);
        EXPECT_EQ(r.Outcome, c.outcome) << c.name;
        // Compared by prefix because the formatted version number follows the text.
        EXPECT_EQ(r.UpdateOffered, c.outcome.startsWith(FirmwareTexts::NewerExists)) << c.name;
        // An image can be chosen without being offered: in the already-newest rows the result
        // still holds the highest allowed image. Callers must therefore look at UpdateOffered, not
        // just at whether Chosen is set.
        EXPECT_EQ(r.Chosen ? r.Chosen->Location : QString(), c.location) << c.name;
        // A list that cannot be read is a failure (the command line exits non-zero), not an outcome.
        EXPECT_EQ(r.Failed, c.outcome == FirmwareTexts::NoListFile) << c.name;
    }
}

TEST(FirmwareVersion, FirstEntryOfAKindIsUsed)
{
    // Both entries match kelpa when case is ignored. If they were merged, or the later one
    // replaced the earlier, 900 would win over 130. The second version also leaves out its minimum
    // element altogether.
    const QByteArray list = "<l><i name=\"kelpa\"><version><number>130</number><minimum></minimum>"
                            "<location> http://x/one </location></version></i>"
                            "<i name=\"Kelpa\"><version><number>900</number><location>/two</location></version></i></l>";
    const VersionCheckResult r = CheckVersionList(list, QStringLiteral("kelpa"), QStringLiteral("120"), QLocale::c());
    ASSERT_TRUE(r.Chosen);
    EXPECT_EQ(r.Chosen->Instrument, QStringLiteral("kelpa"));
    EXPECT_EQ(r.Chosen->Version, QStringLiteral("130"));
    // The blanks around the address in the list are trimmed, and a full address is kept as it
    // stands.
    EXPECT_EQ(r.Chosen->Location, QStringLiteral("http://x/one"));
}

// An image is cut into blocks of 136 bytes with the remainder last, and Percent is the share sent
// once that block is through. For 1000 bytes the first block gives 13.6 %, shown as 14, and the
// seventh 95.2 %, shown as 95. For 273 bytes the second block already rounds to 100 (272 / 273),
// so 100 does not mark the last block. An empty image has no blocks.
TEST(FirmwareVersion, BlocksOfAnImage)
{
    struct Case {
        int length;
        std::vector<int> sizes;
        std::vector<int> percents;
    } cases[] = {
        {272, {136, 136}, {50, 100}},
        {273, {136, 136, 1}, {50, 100, 100}},
        {137, {136, 1}, {99, 100}},
        {136, {136}, {100}},
        {1, {1}, {100}},
        {0, {}, {}},
        {544, {136, 136, 136, 136}, {25, 50, 75, 100}},
        {1000, {136, 136, 136, 136, 136, 136, 136, 48}, {14, 27, 41, 54, 68, 82, 95, 100}},
    };
    for (const Case& c : cases) {
        std::vector<int> sizes, percents;
        // Where the previous block ended; each offset must equal it, so blocks neither overlap nor
        // leave gaps.
        int next = 0;
        for (const FirmwareBlock& b : FirmwareBlocks(c.length)) {
            EXPECT_EQ(b.Offset, next) << c.length;
            next += b.Length;
            sizes.push_back(b.Length);
            percents.push_back(b.Percent);
        }
        EXPECT_EQ(sizes, c.sizes) << c.length;
        EXPECT_EQ(percents, c.percents) << c.length;
    }
    // Halves round to even: in a 1088-byte image the first block ends at 12.5 %, the third at 37.5 %.
    EXPECT_EQ(FirmwareBlocks(1088).front().Percent, 12);
    // Together the two checks pin the rule: rounding halves up would give 13 for the first block,
    // and cutting off would give 37 here.
    EXPECT_EQ(FirmwareBlocks(1088)[2].Percent, 38);  // 37.5 % rounds to the even 38
}

// The three sources are tried in rising order of precedence. The preference is still stored when
// the variable is set, so the last check shows that the variable wins.
TEST(FirmwareServer, AddressFromDefaultPreferenceAndEnvironment)
{
    QTemporaryDir config;
    // Must come before any store is opened, or the test would read and change the user's own
    // settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    const Application app = InitApplication(QStringLiteral("Tremora"));
    // A value inherited from the surrounding environment would hide both the default and the
    // preference.
    qunsetenv("TREMORA_FIRMWARE_SERVER");

    const QUrl byDefault = FirmwareServerAddress(app, StoredFirmwareServer(app.AppName));
    EXPECT_EQ(byDefault.scheme(), QStringLiteral("https"));
    EXPECT_TRUE(byDefault.host().endsWith(QLatin1String(".example"))) << byDefault.toString().toStdString();

    {
        // The store lives only in this block; destroying it writes the value out before the
        // address is read again.
        std::unique_ptr<QSettings> store = OpenSettingsStore(app.AppName);
        store->setValue(QStringLiteral("Preferences/FirmwareServer"), QStringLiteral("https://mirror.site.test/fw/"));
    }
    // The path /fw/ of the preference is kept in front of the list's path. The address in the
    // variable below has no path or closing slash, and still gets exactly one slash.
    EXPECT_EQ(VersionListUrl(FirmwareServerAddress(app, StoredFirmwareServer(app.AppName))).toString(),
              QStringLiteral("https://mirror.site.test/fw/fwversions/version.xml"));

    qputenv("TREMORA_FIRMWARE_SERVER", "http://127.0.0.1:8000");
    EXPECT_EQ(VersionListUrl(FirmwareServerAddress(app, StoredFirmwareServer(app.AppName))).toString(),
              QStringLiteral("http://127.0.0.1:8000/fwversions/version.xml"));
    qunsetenv("TREMORA_FIRMWARE_SERVER");
}

namespace {

// The version check through FirmwareUpdate against a server on 127.0.0.1, for an identified meter.
struct FirmwareCheck : ::testing::Test {
    // Declaration order matters: ws is built from prompter and clock, and link from ws and port,
    // so those must exist first and be destroyed last.
    QTemporaryDir config;
    ScriptedPrompter prompter;
    SystemClock clock;
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
    QtSerialPortDevice port;
    InstrumentLink link{ws, port};
    TestHttpServer server;

    FirmwareCheck()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        EXPECT_TRUE(server.Listen());
        // Set after Listen, so the address belongs to a server that is already listening.
        qputenv("TREMORA_FIRMWARE_SERVER", server.Address().toLatin1());
    }
    // The variable belongs to the whole process and would otherwise reach later tests. This also
    // clears the value that a test puts in its place.
    ~FirmwareCheck() override { qunsetenv("TREMORA_FIRMWARE_SERVER"); }

    // Identifies the meter by filling in the link's fields directly, so the port is never opened.
    // Each call makes a new FirmwareUpdate, so no choice carries over from an earlier check.
    VersionCheckResult Check(const QString& product, const QString& version)
    {
        link.DeviceProduct = product;
        link.FirmwareVersion = version;
        FirmwareUpdate update(ws, link);
        const VersionCheckResult r = update.CheckVersion();
        // Unlike the result of CheckVersionList, the update keeps a choice only when it is
        // offered; with the newest version installed it stays empty.
        EXPECT_EQ(update.Chosen.has_value(), r.UpdateOffered);
        return r;
    }
};

}  // namespace

// Here the product decides which kind is looked up: an empty one and "*1" give kelpa, "*142" brisa
// and "*143" trevan. The same list thus yields an update for one product and no entry for another.
TEST_F(FirmwareCheck, EveryOutcomeFromARealServer)
{
    const std::vector<ListedVersion> three{{"130", "100", "/a130"}, {"140", "125", "/a140"}, {"135", "", "/a135"}};
    const QString list = QStringLiteral("/fwversions/version.xml");
    struct Case {
        const char* name;
        QByteArray body;
        // The row with status 500 carries a list that would offer 1.35, so the status alone has to
        // stop it from being used.
        int status;
        QString product, version, outcome;
    } cases[] = {
        {"newer offered", VersionList("kelpa", three), 200, "", "120", FirmwareTexts::NewerExists + "1.35"},
        {"already newest", VersionList("kelpa", three), 200, "*1", "140", FirmwareTexts::AlreadyNewest},
        {"family-B kind in capitals", VersionList("TREVAN", three), 200, "*143", "120",
         FirmwareTexts::NewerExists + "1.35"},
        {"kind not listed", VersionList("TREVAN", three), 200, "*142", "120", FirmwareTexts::KindNotListed},
        {"all need newer", VersionList("brisa", {{"300", "250", "/x"}}), 200, "*142", "120",
         FirmwareTexts::NotSupported},
        {"list without root", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 200, "", "120", FirmwareTexts::NoListFile},
        {"list not well-formed", "<firmware><instrument name=\"kelpa\">", 200, "", "120", FirmwareTexts::NoListFile},
        {"error status", VersionList("kelpa", three), 500, "", "120",
         "The firmware version list could not be read: " + server.Url(list) + " answered HTTP 500 Internal Server "
                                                                               "Error."},
    };
    for (const Case& c : cases) {
        // All rows share one path, so the answer is set again before each check.
        server.Serve(list, c.body, c.status);
        const VersionCheckResult r = Check(c.product, c.version);
        EXPECT_EQ(r.Outcome, c.outcome) << c.name;
    }
    // Stops the test here if nothing arrived, since front() needs a non-empty list.
    ASSERT_FALSE(server.Requests.isEmpty());
    EXPECT_TRUE(server.Requests.front().startsWith("GET /fwversions/version.xml HTTP/1.1"));
}

TEST_F(FirmwareCheck, UnreachableServer)
{
    // Nothing listens on the port any more.
    server.Close();
    // The variable still holds the closed server's address. A refused connection gives the
    // connection text, whereas an HTTP error status gives a message naming the address.
    EXPECT_EQ(Check(QString(), QStringLiteral("120")).Outcome, FirmwareTexts::NotConnected);
    // Nor on an address that is not a web address.
    qputenv("TREMORA_FIRMWARE_SERVER", "ftp://127.0.0.1/");
    // An address with another scheme ends in the same outcome as a server that cannot be reached.
    EXPECT_EQ(Check(QString(), QStringLiteral("120")).Outcome, FirmwareTexts::NotConnected);
}
