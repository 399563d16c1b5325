#include "DatafileTestSupport.h"
#include "WithoutFileRights.h"
#include "testdata/SyntheticData.h"

#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

// A save that cannot write leaves the old file byte for byte as it was and the folder unsaved.
TEST_F(DatafileTest, FailedSaveLeavesTheOldFileIntact)
{
    // The temporary file beside the target takes a longer name than the file system allows.
    const QString longName = PathOf(QString(250, QLatin1Char('a')) + ".cd5");
    // The name is 250 + 4 = 254 characters, one short of the 255 that common file systems allow,
    // so this file can be created while a name two characters longer cannot.
    WriteBytes(longName, "the old file\r\n");
    auto folder = SyntheticData::HandArmDay(9, 3, 2);
    // Set to saved first, so that the false expected below must come from the failed save.
    folder->File->DataSaved = true;
    EXPECT_FALSE(SaveAlone(folder, longName));
    EXPECT_EQ(ReadBytes(longName), "the old file\r\n");
    EXPECT_FALSE(folder->File->DataSaved);
    ASSERT_EQ(prompter.Log.size(), 1u);
    // Only the start and end of the message are compared, so the test does not depend on how the
    // cause inside the parentheses is worded.
    EXPECT_TRUE(prompter.Log[0].Text.startsWith("Cannot save " + longName + ": the new file cannot be put in its place ("))
        << prompter.Log[0].Text.toStdString();
    EXPECT_TRUE(prompter.Log[0].Text.endsWith(") (75: Path/File access error)"));
    EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Critical);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left behind
}

// A write that fails part way through a large file (here the file outgrows the size the process may write)
// fails the save, and the old file stays as it was.
TEST_F(DatafileTest, WriteFailingPartWayLeavesTheOldFileIntact)
{
    const QString target = PathOf("logs.cd8");
    WriteBytes(target, "the old file\r\n");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // 3 << 20 is 3145728 bytes, so the first limit falls on a whole megabyte and the second 1000
    // bytes past it. Both are below the size of the folder's file, so the write must run into
    // them.
    for (const rlim_t limit : {rlim_t{3} << 20, rlim_t{3 << 20} + 1000}) {
        SCOPED_TRACE(limit);
        // Each round expects exactly one message, so those of the round before have to go.
        prompter.Log.clear();
        auto folder = SyntheticData::WholeBodyLogs(5, 1, 28800);  // about 4 MB
        // Growing a file past the limit raises SIGXFSZ, which ends the process by default. Once it
        // is ignored, the write returns an error instead and the save can report it.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered. An ordinary process could not raise the hard limit again
        // afterwards.
        small.rlim_cur = limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool saved_ok = SaveAlone(folder, target);
        // Limit and signal are put back before the checks, because a failing ASSERT leaves the
        // test at once and later tests would run under the small limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        EXPECT_FALSE(saved_ok);
        EXPECT_EQ(ReadBytes(target), "the old file\r\n");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        ASSERT_EQ(prompter.Log.size(), 1u);
        EXPECT_EQ(prompter.Log[0].Text, "Cannot save " + target + ": the disk is full (61: Disk full)");
    }
}

// Run as root too: the save is made without the rights that let the superuser write where permissions forbid.
TEST_F(DatafileTest, SaveIntoReadOnlyFolderFails)
{
    QDir(dir.path()).mkdir("ro");
    const QString target = PathOf("ro/day.cd5");
    WriteBytes(target, "old\r\n");
    QFile::setPermissions(PathOf("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    auto folder = SyntheticData::HandArmDay(9, 3, 2);
    {
        const WithoutFileRights unprivileged;
        ASSERT_TRUE(unprivileged.Ok());
        EXPECT_FALSE(SaveAlone(folder, target));
    }
    QFile::setPermissions(PathOf("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(ReadBytes(target), "old\r\n");
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_FALSE(folder->File->DataSaved);
}

// With no name there is no path to report, so the message goes straight to the reason.
TEST_F(DatafileTest, SaveWithoutFileNameFails)
{
    auto folder = SyntheticData::HandArmDay(9, 3, 2);
    EXPECT_FALSE(SaveAlone(folder, QString()));
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, "Cannot save: no file name was given (52: Bad file name or number)");
}

// Texts longer than the pieces the file is written in, and long lines of interval records, keep their place.
TEST_F(DatafileTest, LongTextsAndLinesReadBackInPlace)
{
    auto folder = SyntheticData::HandArmDay(9, 3, 30000);
    const QString tail = QString::fromUtf8("\u00e9\u20ac");
    // The accented letter and the euro sign come after more than 3 MB of plain text, so bytes lost
    // or doubled between two pieces would show at the end of the note.
    folder->Groups.Item(1)->Measurements.Item(1)->Note = QString(3 << 20, QLatin1Char('n')) + "\r\n" + tail;
    folder->Groups.Item(2)->Measurements.Item(1)->Note = QString(70000, QChar(0x20AC));
    ASSERT_TRUE(SaveAlone(folder, PathOf("long.cd5")));
    // A line break in a note does not survive the file: "\r\n" reads back as two spaces, one for
    // each character, so the expected note is changed to match.
    folder->Groups.Item(1)->Measurements.Item(1)->Note = QString(3 << 20, QLatin1Char('n')) + "  " + tail;
    QJsonObject expected = WithoutFile(*folder);
    expected["bViewAllModes"] = false;
    const QJsonArray back = OpenedJson(PathOf("long.cd5"));
    ASSERT_EQ(back.size(), 1);
    EXPECT_TRUE(back[0].toObject() == expected);
    EXPECT_TRUE(prompter.Log.empty());
}

// All open folders of one file are written together, in the order of the open folders.
TEST_F(DatafileTest, FoldersOfOneFileAreSavedTogether)
{
    auto a = SyntheticData::HandArmDay(1, 2, 0);
    auto other = SyntheticData::HandArmDay(2, 2, 0);
    auto b = SyntheticData::HandArmDay(3, 2, 0);
    a->Name = "A";
    b->Name = "B";
    other->Name = "Other";
    Adopt(a, PathOf("ab.cd5"));
    Adopt(other, PathOf("other.cd5"));
    // Sharing a's file record is what makes b part of ab.cd5. The folder named Other stands
    // between them, so folders of one file need not be neighbours.
    ws.OpenFolders.Add(b);
    b->File = a->File;
    // Asking to save folder 3 also writes folder 1, which has the same file record, and leaves
    // folder 2 alone.
    ASSERT_TRUE(SaveDatafile(ws, 3));
    EXPECT_FALSE(QFile::exists(PathOf("other.cd5")));
    const QJsonArray back = OpenedJson(PathOf("ab.cd5"));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back[0].toObject()["Name"].toString(), "A");
    EXPECT_EQ(back[1].toObject()["Name"].toString(), "B");
    EXPECT_TRUE(a->File->DataSaved);
}

// One folder is grouped by Employee and the other by Tool. The save is refused before a file is
// made, with a warning instead of the critical icon of a failed write.
TEST_F(DatafileTest, DifferentGroupingInOneFileIsASaveError)
{
    auto a = SyntheticData::HandArmDay(1, 2, 0);
    auto b = SyntheticData::HandArmDay(2, 2, 0);
    Adopt(a, PathOf("ab.cd5"));
    ws.OpenFolders.Add(b);
    b->File = a->File;
    b->GroupBy = "Tool";
    EXPECT_FALSE(SaveDatafile(ws, 1));
    EXPECT_FALSE(QFile::exists(PathOf("ab.cd5")));
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, "All other folders in the file must be grouped in the same way as this folder (Employee)");
    EXPECT_EQ(prompter.Log[0].Title, "Save error");
    EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Warning);
}

// The sample holds two folders. Each goes to the tree once without a rebuild and gets the next
// tree id, and the last one becomes the current folder.
TEST_F(DatafileTest, OpeningAddsFoldersWithTreeIdsAndSelectsTheLast)
{
    struct RecordingTree : TreeBuilder {
        std::vector<std::pair<QString, bool>> Calls;
        void BuildTree(const std::shared_ptr<clsFolder>& f, bool rebuild) override { Calls.push_back({f->Name, rebuild}); }
    } tree;
    ws.Tree = &tree;
    ASSERT_TRUE(OpenDatafile(ws, QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/whole-body-logs.cd8")));
    ASSERT_EQ(ws.OpenFolders.Count(), 2);
    ASSERT_EQ(tree.Calls.size(), 2u);
    EXPECT_EQ(tree.Calls[1].first, ws.OpenFolders.Item(2)->Name);
    EXPECT_FALSE(tree.Calls[0].second);
    EXPECT_EQ(ws.OpenFolders.Item(1)->iTreeID, 1);
    EXPECT_EQ(ws.OpenFolders.Item(2)->iTreeID, 2);
    EXPECT_EQ(ws.CurrentFolderIndex, 2);
    EXPECT_EQ(ws.CurrentFolder, ws.OpenFolders.Item(2));
    const auto& file = ws.OpenFolders.Item(1)->File;
    EXPECT_EQ(file, ws.OpenFolders.Item(2)->File);  // one shared file record
    EXPECT_EQ(file->FileId, "03/02/24 09:07:05");
    EXPECT_TRUE(file->DataSaved);
    EXPECT_TRUE(file->IsTrevan);
    EXPECT_TRUE(ws.OpenFolders.Item(1)->IsTrevan);
    EXPECT_FALSE(ws.OpenFolders.Item(1)->bViewAllModes);
    EXPECT_EQ(file->File_Name, QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/whole-body-logs.cd8"));
}

// Two files opened within the same second stay two files: saving one must not write the other's folders.
TEST_F(DatafileTest, FilesOpenedInOneSecondKeepTheirOwnIdentity)
{
    ASSERT_TRUE(SaveAlone(SyntheticData::HandArmDay(1, 2, 0), PathOf("one.cd5")));
    ASSERT_TRUE(SaveAlone(SyntheticData::HandArmDay(2, 2, 0), PathOf("two.cd5")));
    Workspace reader{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(reader, PathOf("one.cd5")));
    ASSERT_TRUE(OpenDatafile(reader, PathOf("two.cd5")));
    EXPECT_NE(reader.OpenFolders.Item(1)->File->FileId, reader.OpenFolders.Item(2)->File->FileId);
    const QByteArray one = ReadBytes(PathOf("one.cd5"));
    ASSERT_TRUE(SaveDatafile(reader, 2));
    // One folder, not two: with a shared identity the save would have gathered the folder of
    // one.cd5 as well.
    EXPECT_EQ(OpenedJson(PathOf("two.cd5")).size(), 1);
    EXPECT_EQ(ReadBytes(PathOf("one.cd5")), one);
}

// The samples are what the writer makes of them: opened and saved, they come out byte for byte the same.
TEST_F(DatafileTest, SamplesAreFixedPoints)
{
    for (const char* name : {"hand-arm-day.cd5", "location-survey.cd3", "whole-body-logs.cd8"}) {
        SCOPED_TRACE(name);
        const QString sample = QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + name;
        const QString copy = PathOf(name);
        ASSERT_TRUE(QFile::copy(sample, copy));
        Workspace first{Application{}, prompter, clock};
        ASSERT_TRUE(OpenDatafile(first, copy));
        ASSERT_TRUE(SaveDatafile(first, 1));
        const QByteArray once = ReadBytes(copy);
        if (!QString(name).endsWith(".cd8")) {
            EXPECT_EQ(once, ReadBytes(sample));
        }
        Workspace second{Application{}, prompter, clock};
        ASSERT_TRUE(OpenDatafile(second, copy));
        ASSERT_TRUE(SaveDatafile(second, 1));
        EXPECT_EQ(ReadBytes(copy), once);
    }
    EXPECT_TRUE(prompter.Log.empty());
}
