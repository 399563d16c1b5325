// The recovery journal in a real folder: what a program that stops at any moment leaves behind, and what the
// next start offers back.
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/app/Workspace.h"
#include "core/instrument/transport/ByteCodecs.h"
#include "core/instrument/journal/DownloadJournal.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A second-family file of fifteen minutes from 09:00 on the given day of March 2021, results only.
DownloadJournal::Log TrevanFile(int number, int day, const char* name)
{
    QByteArray h(156, '\0');
    PutLong(h, 0, 152 + 220);
    PutLong(h, 8, 5);
    PutLong(h, 12, 80042);
    PutLong(h, 16, 1);
    PutLong(h, 36, 1);
    const std::uint8_t start[6] = {0, 0, 9, static_cast<std::uint8_t>(day), 3, 21};
    for (int i = 0; i < 6; ++i)
        PutByte(h, 132 + i, start[i]);
    QByteArray f(220, '\0');
    const std::uint8_t end[6] = {0, 15, 9, static_cast<std::uint8_t>(day), 3, 21};
    for (int i = 0; i < 6; ++i)
        PutByte(f, i, end[i]);
    PutLong(f, 8, 900);
    PutLong(f, 12, 3600);
    for (int a = 0; a < 3; ++a)
        PutDouble(f, 16 + 8 * a, 2.0 + a);
    for (int i = 0; name[i]; ++i)
        PutByte(f, 204 + i, static_cast<std::uint8_t>(name[i]));
    return {number, h, f};
}

struct Journal : ::testing::Test {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 3, 14), QTime(10, 17, 42))};
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};

    QString Folder() const { return dir.filePath(QStringLiteral("state/download-journal")); }
    QStringList Files() const { return QDir(Folder()).entryList({QStringLiteral("*.journal")}, QDir::Files); }

    // A download of three files, stopped (as by a crash) after `read` of them were read.
    void CrashAfter(int read)
    {
        DownloadJournal journal(Folder());
        journal.Begin('B', QStringLiteral("80042"), clock.Now(), prompter);
        const char* names[] = {"GRINDER", "FORKLIFT", "BREAKER"};
        for (int j = 1; j <= read; ++j)
            journal.Append(TrevanFile(j, 4 + j, names[j - 1]), prompter);
        // The program ends without settling anything: its lock is left to a process that is gone.
    }

    QStringList Asked() const
    {
        QStringList texts;
        for (const auto& shown : prompter.Log)
            if (shown.Kind == QLatin1String("ask"))
                texts << shown.Text;
        return texts;
    }
};

QStringList Names(const clsFolder& folder)
{
    QStringList names;
    for (const auto& g : folder.Groups)
        for (const auto& m : g->Measurements)
            names << m->UserRecord;
    names.sort();
    return names;
}

}  // namespace

TEST_F(Journal, LogsReadBeforeACrashAreOfferedAndRecovered)
{
    CrashAfter(2);
    ASSERT_EQ(Files().size(), 1);

    // The program is started again the next morning.
    clock.Set(QDateTime(QDate(2024, 3, 15), QTime(8, 3, 9)));
    DownloadJournal next(Folder());
    prompter.Answers.push_back(Prompter::Answer::Yes);
    EXPECT_EQ(OfferRecovery(ws, next), 1);
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("2 logs downloaded on 14/03/24 at 10:17 were not saved. Recover them?")});
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    const auto folder = ws.OpenFolders.Item(1);
    // A folder as the download makes it: a second-family folder named after the download's time (not the
    // recovery's), unsaved, current.
    EXPECT_TRUE(folder->IsTrevan);
    EXPECT_EQ(folder->Name, QStringLiteral("Trevan(8) 14/03/24 10:17:42"));
    EXPECT_FALSE(folder->File->DataSaved);
    EXPECT_EQ(ws.CurrentFolder, folder);
    EXPECT_EQ(Names(*folder), (QStringList{QStringLiteral("FORKLIFT"), QStringLiteral("GRINDER")}));

    // The journal now follows the recovered folder: still there while it is unsaved, gone once it is saved.
    EXPECT_EQ(Files().size(), 1);
    EXPECT_EQ(next.Held(), 1);
    next.Settle(ws);
    EXPECT_EQ(Files().size(), 1);
    folder->File->DataSaved = true;
    next.Settle(ws);
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(Journal, DecliningRemovesTheJournal)
{
    CrashAfter(1);
    DownloadJournal next(Folder());
    prompter.Answers.push_back(Prompter::Answer::No);
    EXPECT_EQ(OfferRecovery(ws, next), 0);
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("1 log downloaded on 14/03/24 at 10:17 was not saved. Recover it?")});
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
    EXPECT_TRUE(Files().isEmpty());
    // Asked once only.
    EXPECT_EQ(OfferRecovery(ws, next), 0);
    EXPECT_EQ(Asked().size(), 1);
}

// A journal the running program holds is never offered by a second program (or a second start) meanwhile.
TEST_F(Journal, ALiveDownloadIsNotOffered)
{
    DownloadJournal running(Folder());
    running.Begin('B', QStringLiteral("80042"), clock.Now(), prompter);
    running.Append(TrevanFile(1, 5, "GRINDER"), prompter);
    DownloadJournal other(Folder());
    EXPECT_TRUE(other.FindPending().empty());
    EXPECT_EQ(OfferRecovery(ws, other), 0);
    EXPECT_TRUE(Asked().isEmpty());
    // Ended without a folder (cancelled, failed): nothing is left.
    running.Discard();
    EXPECT_TRUE(Files().isEmpty());
}

// Only the logs that entered the folder are kept; the journal goes when the folder is saved or closed, and stays
// while it is open and unsaved.
TEST_F(Journal, FollowsItsFolderUntilSavedOrClosed)
{
    struct Case {
        const char* what;
        bool save, close, remains;
    } cases[] = {
        {"open and unsaved", false, false, true},
        {"saved", true, false, false},
        {"closed without saving", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws.OpenFolders.Clear();
        DownloadJournal journal(Folder());
        journal.Begin('B', QStringLiteral("80042"), clock.Now(), prompter);
        journal.Append(TrevanFile(1, 5, "GRINDER"), prompter);
        journal.Append(TrevanFile(2, 6, "FORKLIFT"), prompter);
        journal.Append(TrevanFile(3, 7, "BREAKER"), prompter);
        auto folder = std::make_shared<clsFolder>();
        folder->File->DataSaved = false;
        ws.OpenFolders.Add(folder);
        journal.Keep({1, 3}, folder);
        if (c.save)
            folder->File->DataSaved = true;
        if (c.close)
            ws.OpenFolders.Clear();
        journal.Settle(ws);
        EXPECT_EQ(Files().size(), c.remains ? 1 : 0);
        EXPECT_EQ(journal.Held(), c.remains ? 1 : 0);
        QDir(Folder()).removeRecursively();
    }
}

TEST_F(Journal, KeptLogsOnlyAndALineCutShort)
{
    {
        DownloadJournal journal(Folder());
        journal.Begin('B', QStringLiteral("80042"), clock.Now(), prompter);
        journal.Append(TrevanFile(1, 5, "GRINDER"), prompter);
        journal.Append(TrevanFile(2, 6, "FORKLIFT"), prompter);
        journal.Append(TrevanFile(3, 7, "BREAKER"), prompter);
        auto folder = std::make_shared<clsFolder>();
        journal.Keep({1, 3}, folder);
    }
    clock.Set(QDateTime(QDate(2024, 3, 14), QTime(10, 19, 5)));
    CrashAfter(2);
    // The power went while the second download's last line was written.
    const QStringList files = Files();
    ASSERT_EQ(files.size(), 2);
    QFile last(QDir(Folder()).filePath(files.value(1)));
    ASSERT_TRUE(last.open(QIODevice::Append));
    last.write("{\"log\":3,\"header\":\"AAAA");
    last.close();

    DownloadJournal next(Folder());
    const auto pending = next.FindPending();
    ASSERT_EQ(pending.size(), 2u);
    std::vector<std::vector<int>> numbers;
    for (const auto& p : pending) {
        numbers.emplace_back();
        for (const auto& log : p.Logs)
            numbers.back().push_back(log.Number);
    }
    EXPECT_EQ(numbers, (std::vector<std::vector<int>>{{1, 3}, {1, 2}}));
}

TEST_F(Journal, AJournalThatCannotBeWrittenIsReportedOnce)
{
    // The state folder is a file: no journal can be made in it.
    QFile blocker(dir.filePath(QStringLiteral("state")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DownloadJournal journal(Folder());
    for (int download = 0; download < 2; ++download) {
        journal.Begin('B', QStringLiteral("80042"), clock.Now(), prompter);
        journal.Append(TrevanFile(1, 5, "GRINDER"), prompter);
        journal.Keep({1}, std::make_shared<clsFolder>());
    }
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_TRUE(prompter.Log[0].Text.startsWith(QStringLiteral("The downloaded logs cannot be kept in a recovery "
                                                               "journal")))
        << prompter.Log[0].Text.toStdString();
    EXPECT_EQ(journal.Held(), 0);
}

// A damaged journal never costs a log without a word: whatever can be checked is recovered, each log that
// cannot be is named in a message, and the journal is kept (a copy beside it, "<name>.damaged"), never deleted.
TEST_F(Journal, DamagedJournalsEndInAMessageAndAreKept)
{
    // The journal's lines as JSON objects, changed by a case and written back as text.
    using Lines = QList<QByteArray>;
    const auto jsonLine = [](const QByteArray& line) { return QJsonDocument::fromJson(line).object(); };
    const auto text = [](const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
    struct Case {
        const char* name;
        std::function<void(Lines&)> damage;
        QStringList asked;
        QStringList recovered;  // the user records of the recovered folder; empty: no folder
        QString message;        // the start of the one message shown; empty: none
    };
    const QString asked2 = QStringLiteral("2 logs downloaded on 14/03/24 at 10:17 were not saved. Recover them?");
    const QString asked1 = QStringLiteral("1 log downloaded on 14/03/24 at 10:17 was not saved. Recover it?");
    const Case cases[] = {
        {"bytes flipped in a body",
         [&](Lines& l) {
             QJsonObject o = jsonLine(l[2]);
             QByteArray body = o.value("body").toString().toLatin1();
             body[40] = body[40] == 'A' ? 'B' : 'A';  // still base64, other bytes
             o["body"] = QString::fromLatin1(body);
             l[2] = text(o);
         },
         {asked1}, {"GRINDER"},
         "One of the logs downloaded on 14/03/24 at 10:17 could not be recovered: Log 2 (it fails its check in the "
         "journal). The journal is kept as "},
        {"a body that is not base64",
         [&](Lines& l) {
             QJsonObject o = jsonLine(l[1]);
             o["body"] = QStringLiteral("@@not base64@@");
             l[1] = text(o);
         },
         {asked1}, {"FORKLIFT"},
         "One of the logs downloaded on 14/03/24 at 10:17 could not be recovered: Log 1 (its bytes are damaged in "
         "the journal). The journal is kept as "},
        {"a torn last line", [](Lines& l) { l.append("{\"log\":3,\"header\":\"AAAA"); }, {asked2},
         {"FORKLIFT", "GRINDER"},
         "One of the logs downloaded on 14/03/24 at 10:17 could not be recovered: Cut short when the program "
         "stopped. The journal is kept as "},
        // Written before logs carried a check: all bytes 0xFF decode as numbers no meter gives.
        {"an unchecked log whose values are impossible",
         [&](Lines& l) {
             QJsonObject o = jsonLine(l[2]);
             const QByteArray body = QByteArray::fromBase64(o.value("body").toString().toLatin1());
             o["body"] = QString::fromLatin1(QByteArray(body.size(), '\xFF').toBase64());
             o.remove("sha256");
             l[2] = text(o);
         },
         {asked2}, {"GRINDER"},
         "One of the logs downloaded on 14/03/24 at 10:17 could not be recovered: Log 2 (it holds values no "
         "measurement can have). The journal is kept as "},
        {"a damaged date",
         [&](Lines& l) {
             QJsonObject o = jsonLine(l[0]);
             o["when"] = QStringLiteral("2024-13-45T99:99");
             l[0] = text(o);
         },
         {"2 logs downloaded at a time that cannot be read were not saved. Recover them?"}, {"FORKLIFT", "GRINDER"},
         ""},
        {"a damaged first line", [](Lines& l) { l[0] = "{\"journal\":1,\"fam"; }, {}, {},
         "A recovery journal of downloaded logs cannot be read (its first line is damaged), so its logs cannot be "
         "recovered. The journal is kept as "},
        {"an unknown meter family",
         [&](Lines& l) {
             QJsonObject o = jsonLine(l[0]);
             o["family"] = QStringLiteral("Z");
             l[0] = text(o);
         },
         {}, {},
         "A recovery journal of downloaded logs cannot be read (it names no meter family this program knows), so "
         "its logs cannot be recovered. The journal is kept as "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Folder()).removeRecursively();
        ws.OpenFolders.Clear();
        prompter.Log.clear();
        CrashAfter(2);
        ASSERT_EQ(Files().size(), 1);
        const QString path = QDir(Folder()).filePath(Files().value(0));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Lines lines = file.readAll().split('\n');
        file.close();
        lines.removeAll(QByteArray());
        ASSERT_EQ(lines.size(), 3);
        c.damage(lines);
        QByteArray damaged;
        for (const QByteArray& line : lines)
            damaged += line + '\n';
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();

        DownloadJournal next(Folder());
        for (int i = 0; i < c.asked.size(); ++i)
            prompter.Answers.push_back(Prompter::Answer::Yes);
        EXPECT_EQ(OfferRecovery(ws, next), c.recovered.isEmpty() ? 0 : 1);
        EXPECT_EQ(Asked(), c.asked);
        QStringList messages;
        for (const auto& shown : prompter.Log)
            if (shown.Kind == QLatin1String("message"))
                messages << shown.Text;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        } else {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].startsWith(c.message)) << messages[0].toStdString();
        }
        if (c.recovered.isEmpty()) {
            EXPECT_EQ(ws.OpenFolders.Count(), 0);
        } else {
            ASSERT_EQ(ws.OpenFolders.Count(), 1);
            QStringList expected = c.recovered;
            expected.sort();
            EXPECT_EQ(Names(*ws.OpenFolders.Item(1)), expected);
        }
        // Nothing deleted: the journal follows its folder, or a copy of it is kept, byte for byte.
        const QStringList copies = QDir(Folder()).entryList({QStringLiteral("*.damaged")}, QDir::Files);
        if (!c.message.isEmpty()) {
            ASSERT_EQ(copies.size(), 1);
            QFile copy(QDir(Folder()).filePath(copies[0]));
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), damaged);
            EXPECT_TRUE(messages[0].endsWith(QDir::toNativeSeparators(copy.fileName()) + QLatin1Char('.')))
                << messages[0].toStdString();
        } else {
            EXPECT_TRUE(copies.isEmpty());
            EXPECT_EQ(Files().size(), 1);
        }
        // Offered once: a second start finds nothing more to ask or say.
        prompter.Log.clear();
        DownloadJournal again(Folder());
        EXPECT_EQ(OfferRecovery(ws, again), 0);
        EXPECT_TRUE(prompter.Log.empty());
    }
}

// On a full disk the journal says why it cannot keep the logs, in the system's words, once. The disk is a small
// memory file system filled to the last block, mounted in a namespace of the test's own: this test runs itself
// again inside it (TREMORA_TEST_FULL_DISK names the full folder there) and checks what that run found.
TEST_F(Journal, AJournalOnAFullDiskSaysWhy)
{
    const QString full = qEnvironmentVariable("TREMORA_TEST_FULL_DISK");
    if (!full.isEmpty()) {
        DownloadJournal journal(QDir(full).filePath(QStringLiteral("download-journal")));
        journal.Begin('B', QStringLiteral("80042"), clock.Now(), prompter);
        journal.Append(TrevanFile(1, 5, "GRINDER"), prompter);
        journal.Append(TrevanFile(2, 6, "FORKLIFT"), prompter);
        ASSERT_EQ(prompter.Log.size(), 1u);
        EXPECT_TRUE(prompter.Log[0].Text.startsWith(QStringLiteral("The downloaded logs cannot be kept in a recovery "
                                                                   "journal in ")))
            << prompter.Log[0].Text.toStdString();
        EXPECT_TRUE(prompter.Log[0].Text.contains(QStringLiteral("No space left on device")) ||
                    prompter.Log[0].Text.contains(QStringLiteral("the disk is full")))
            << prompter.Log[0].Text.toStdString();
        EXPECT_THAT(prompter.Log[0].Text, ::testing::Not(ContainsText(QStringLiteral("Unknown error")))) << prompter.Log[0].Text.toStdString();
        EXPECT_EQ(journal.Held(), 0);
        return;
    }
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")});
    ASSERT_TRUE(probe.waitForFinished(30000));
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "this system allows no mount namespace of the test's own: "
                     << probe.readAllStandardError().toStdString();
    QDir(dir.path()).mkpath(QStringLiteral("disk"));
    const QString disk = dir.filePath(QStringLiteral("disk"));
    // 64 KB, filled by a file that takes every block; then this test again, in the child role.
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=64k tmpfs \"$1\" && "
        "(dd if=/dev/zero of=\"$1/fill\" bs=4k 2>/dev/null || true) && "
        "TREMORA_TEST_FULL_DISK=\"$1\" exec \"$2\" --gtest_filter=Journal.AJournalOnAFullDiskSaysWhy");
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                                            QStringLiteral("sh"), disk, QCoreApplication::applicationFilePath()});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_THAT(output, ContainsText(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
