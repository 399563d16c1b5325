/*
 * Checks that a log read from a meter can be recognised again by its fingerprint, a text made from
 * the measurement built from it. The helpers lay out raw header and body bytes, which pass through
 * the decoder and the measurement builder to LogFingerprint, so the tests cover that whole path.
 * One test compares single logs, one saves folders and opens them in a second workspace, and one
 * checks which items of a folder count.
 */
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "core/instrument/transport/ByteCodecs.h"
#include "core/instrument/download/DownloadedLogs.h"
#include "core/instrument/kelpa/KelpaLog.h"
#include "core/instrument/download/LogBuilding.h"
#include "core/instrument/trevan/TrevanLog.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The header and body bytes of a second-family file, results only, as a meter sends them.
std::pair<QByteArray, QByteArray> TrevanBytes(int serial, int second, int elapsed, const char* name)
{
    QByteArray h(156, '\0');
    // The length field leaves out its own four bytes: 152 further header bytes plus 220 body bytes
    // give 372.
    PutLong(h, 0, 152 + 220);
    PutLong(h, 8, 5);
    PutLong(h, 12, serial);
    PutLong(h, 36, 1);
    // Byte order is second, minute, hour, day, month, year, so second 0 means 09:15:00 on 5 March
    // 2021.
    const std::uint8_t start[6] = {static_cast<std::uint8_t>(second), 15, 9, 5, 3, 21};
    for (int i = 0; i < 6; ++i)
        PutByte(h, 132 + i, start[i]);
    QByteArray f(220, '\0');
    PutLong(f, 8, elapsed);
    // Only the terminating zero ends this loop, so a name must fit between offset 204 and the end
    // of the 220 bytes.
    for (int i = 0; name[i]; ++i)
        PutByte(f, 204 + i, static_cast<std::uint8_t>(name[i]));
    return {h, f};
}

// The first-family counterpart, with 56 header bytes and 136 body bytes. The start time is fixed,
// so a test can vary only serial number, period and name.
std::pair<QByteArray, QByteArray> KelpaBytes(int serial, int period, const char* name)
{
    QByteArray h(56, '\0');
    PutLong(h, 0, 52 + 136);
    PutLong(h, 8, 7);
    PutLong(h, 12, serial);
    const std::uint8_t start[6] = {30, 15, 9, 5, 3, 21};
    for (int i = 0; i < 6; ++i)
        PutByte(h, 36 + i, start[i]);
    QByteArray b(136, '\0');
    PutLong(b, 8, period);
    // An empty name writes nothing and leaves the field all zero, which is how a nameless log is
    // made below.
    for (int i = 0; name[i]; ++i)
        PutByte(b, 124 + i, static_cast<std::uint8_t>(name[i]));
    return {h, b};
}

// Members are constructed in the order they are declared, so prompter and clock must stay above
// ws, which is built from both.
struct Fingerprints : ::testing::Test {
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(14, 5, 6))};
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
    QTemporaryDir dir;

    QString TrevanPrint(int serial, int second, int elapsed, const char* name)
    {
        const auto [h, b] = TrevanBytes(serial, second, elapsed, name);
        const TrevanLogRead log = DecodeTrevanLog(h, b, QStringLiteral("Date"));
        return LogFingerprint(*MakeTrevanMeasurement(log.Header, log.Body, log.Entry, 1));
    }
    QString KelpaPrint(int serial, int period, const char* name)
    {
        const auto [h, b] = KelpaBytes(serial, period, name);
        const KelpaLogRead log = DecodeKelpaLog(h, b, QStringLiteral("Date"));
        return LogFingerprint(*MakeKelpaMeasurement(log.Header, log.Body, log.Entry));
    }
};

}  // namespace

// Every part of the fingerprint tells two logs apart; a log datafile keeps the start to the minute only.
TEST_F(Fingerprints, EachPartTellsLogsApart)
{
    // The baseline. Each comparison below changes a single argument, so a failure points at one
    // part of the fingerprint.
    const QString trevan = TrevanPrint(80042, 0, 900, "GRINDER");
    EXPECT_FALSE(trevan.isEmpty());
    EXPECT_NE(trevan, TrevanPrint(80043, 0, 900, "GRINDER"));   // another meter
    EXPECT_NE(trevan, TrevanPrint(80042, 0, 960, "GRINDER"));   // another duration
    EXPECT_NE(trevan, TrevanPrint(80042, 0, 900, "GRINDER2"));  // another file
    EXPECT_EQ(trevan, TrevanPrint(80042, 40, 900, "GRINDER"));  // seconds are not kept by the datafile

    const QString kelpa = KelpaPrint(40123, 3725, "DRILL");
    EXPECT_FALSE(kelpa.isEmpty());
    EXPECT_NE(kelpa, KelpaPrint(40124, 3725, "DRILL"));
    EXPECT_NE(kelpa, KelpaPrint(40123, 3726, "DRILL"));
    EXPECT_NE(kelpa, KelpaPrint(40123, 3725, "GR"));
    EXPECT_NE(kelpa.left(2), trevan.left(2));  // the family
}

// Logs built into folders, saved and opened again, are still known by the fingerprints of the logs as read.
TEST_F(Fingerprints, SurviveSavingAndOpening)
{
    struct Case {
        bool trevan;
        const char* file;
    } cases[] = {{true, "logs.cd8"}, {false, "day.cd5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Makes the new folder number 1 in the workspace in both rounds, the number that
        // SaveDatafile is given below.
        ws.OpenFolders.Clear();
        auto folder = NewDownloadFolder(ws, c.trevan, QStringLiteral("Meter "));
        QStringList prints;
        if (c.trevan) {
            // Both logs share serial number, start and duration, so only the name can tell them
            // apart. Second 27 would spoil the match after reopening if the fingerprint used the
            // seconds.
            for (const auto& [serial, name] : {std::pair{80042, "GRINDER"}, std::pair{80042, "F0000003.DAT"}}) {
                const auto [h, b] = TrevanBytes(serial, 27, 900, name);
                const TrevanLogRead log = DecodeTrevanLog(h, b, ws.Prefs.GroupBy);
                prints << LogFingerprint(*AddTrevanLog(*folder, log, 1, ws.Prefs.GroupBy, true));
            }
        } else {
            // The empty name matters here: the measurement then carries default texts, and the
            // fingerprint must still be the same after reopening.
            for (const auto& [serial, name] : {std::pair{40123, "DRILL"}, std::pair{40123, ""}}) {
                const auto [h, b] = KelpaBytes(serial, 3725, name);
                const KelpaLogRead log = DecodeKelpaLog(h, b, ws.Prefs.GroupBy);
                prints << LogFingerprint(*AddKelpaLog(*folder, log, ws.Prefs.GroupBy, true));
            }
        }
        // Stops the test before prints is indexed if a log is missing.
        ASSERT_EQ(prints.size(), 2);
        EXPECT_NE(prints[0], prints[1]);
        folder->File->File_Name = dir.filePath(QLatin1String(c.file));
        ASSERT_TRUE(SaveDatafile(ws, 1)) << prompter.Texts().join(QLatin1Char('|')).toStdString();

        // A separate workspace, so the fingerprints can come only from what was written to the
        // file.
        Workspace reader{InitApplication(QStringLiteral("Tremora")), prompter, clock};
        ASSERT_TRUE(OpenDatafile(reader, dir.filePath(QLatin1String(c.file))));
        ASSERT_EQ(reader.OpenFolders.Count(), 1);
        const QSet<QString> known = FolderFingerprints(*reader.OpenFolders.Item(1));
        for (const QString& print : prints)
            EXPECT_THAT(known, ContainsText(print)) << print.toStdString();
    }
}

// A deletion mark on the measurement or on its group is enough to drop the fingerprint from the
// folder's set.
TEST_F(Fingerprints, FolderLeavesOutDeletedItemsAndFollowsARenamedTool)
{
    auto folder = NewDownloadFolder(ws, false, QStringLiteral("Meter "));
    const auto [h, b] = KelpaBytes(40123, 3725, "DRILL");
    const KelpaLogRead log = DecodeKelpaLog(h, b, ws.Prefs.GroupBy);
    const auto kept = AddKelpaLog(*folder, log, ws.Prefs.GroupBy, false);
    const QString print = LogFingerprint(*kept);

    // The user renames the tool: the record label still carries the log's name.
    kept->Tool = QStringLiteral("Hammer drill");
    EXPECT_THAT(FolderFingerprints(*folder), ContainsText(print));
    kept->Delete = QStringLiteral("D");
    EXPECT_THAT(FolderFingerprints(*folder), ::testing::Not(ContainsText(print)));
    // Takes the measurement's own mark off again, so the next check depends on the group's mark
    // alone.
    kept->Delete.clear();
    folder->Groups.Item(1)->Delete = QStringLiteral("D");
    EXPECT_THAT(FolderFingerprints(*folder), ::testing::Not(ContainsText(print)));

    // A measurement of no meter (no serial number) has no fingerprint.
    clsMeasurementData typed;
    EXPECT_EQ(LogFingerprint(typed), QString());
}
