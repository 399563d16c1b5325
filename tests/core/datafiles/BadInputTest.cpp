/*
 * Hands damaged, missing and unsuited files to OpenDatafile, then checks its false result, the
 * text the prompter logged and the folders left in the workspace. The parameterised cases write
 * their bytes to a path, open it and compare the whole message. The last test saves two generated
 * folders to one file, cuts the bytes inside the second and opens the result in a fresh workspace,
 * where the first folder must remain.
 */
#include "DatafileTestSupport.h"
#include "testdata/SyntheticData.h"

namespace {

struct BadCase {
    // Becomes the end of the test's name, so it must be unique among the cases and hold only
    // characters GoogleTest accepts there.
    const char* name;
    const char* file;
    QByteArray bytes;
    const char* message;
};

class BadInput : public DatafileTest, public ::testing::WithParamInterface<BadCase> {};

QByteArray Binary()
{
    QByteArray junk;
    // 97 is odd, so each run of 256 bytes holds every value once. The first byte is 13, a CR, so
    // the first line is already blank where a count belongs.
    for (int i = 0; i < 4096; ++i)
        junk.append(static_cast<char>((i * 97 + 13) % 256));
    return junk;
}

}  // namespace

// Every bad file is reported with its name, the line and the cause, and "number: description", with an error
// icon, and nothing is opened.
TEST_P(BadInput, IsReportedAndOpensNothing)
{
    const BadCase c = GetParam();
    const QString path = PathOf(c.file);
    WriteBytes(path, c.bytes);
    EXPECT_FALSE(OpenDatafile(ws, path));
    // Stops the test here on an empty log, because the next lines index entry 0.
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, "Cannot open " + path + ": " + c.message);
    EXPECT_EQ(prompter.Log[0].IconShown, Prompter::Icon::Critical);
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadInput,
    ::testing::Values(BadCase{"Empty", "a.cd5", "", "line 1: the file ends before its last record is complete (62: Input past end of file)"},
                      BadCase{"EmptyLog", "a.cd8", "", "line 1: the file ends before its last record is complete (62: Input past end of file)"},
                      BadCase{"HeaderNotANumber", "a.cd5", "abc/Employee\r\n", "line 1: a count or number is not what the layout expects (13: Type mismatch)"},
                      BadCase{"NegativeFolderCount", "a.cd3", "-2/Tool\r\n", "line 1: a count or number is not what the layout expects (13: Type mismatch)"},
                      BadCase{"HugeFolderCount", "a.cd5", "99999999999/Tool\r\nName\r\n", "line 2: the file ends before its last record is complete (62: Input past end of file)"},
                      BadCase{"TruncatedFolder", "a.cd5", "1/Tool\r\nName\r\nIns\r\n1\r\n", "line 4: the file ends before its last record is complete (62: Input past end of file)"},
                      BadCase{"GroupCountNotANumber", "a.cd8",
                              "1/Employee\r\nF\r\nI\r\nS\r\nEmployee\r\nTrue\r\nx.cd8\r\nFalse\r\n8\r\n1\r\n2\r\n24\r\n"
                              "10\r\n5\r\n0\r\nmany\r\n",
                              "line 16: a count or number is not what the layout expects (13: Type mismatch)"},
                      BadCase{"SnapshotsCountedButAbsent", "a.cd5",
                              "1/Employee\r\nF\r\nI\r\nS\r\n1\r\n1\r\n2\r\n24\r\n10\r\n5\r\n0\r\n0\r\n2\r\n",
                              "line 13: snapshot count expected 2, found 0 (13: Type mismatch)"},
                      BadCase{"GroupsCountedButAbsent", "a.cd5",
                              "1/Employee\r\nF\r\nI\r\nS\r\n1\r\n1\r\n2\r\n24\r\n10\r\n5\r\n0\r\n1\r\n",
                              "line 12: group count expected 1, found 0 (13: Type mismatch)"},
                      BadCase{"BinaryJunk", "a.cd8", Binary(), "line 1: a count or number is not what the layout expects (13: Type mismatch)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatafileTest, MissingFileIsReported)
{
    EXPECT_FALSE(OpenDatafile(ws, PathOf("absent.cd5")));
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, "Cannot open " + PathOf("absent.cd5") + ": the file does not exist (53: File not found)");
}

TEST_F(DatafileTest, PathOfNoKindOpensNothingSilently)
{
    // Read as a datafile, this lone header would be reported as cut short, so the empty log shows
    // that it was not.
    WriteBytes(PathOf("notes.txt"), "1/Employee\r\n");
    EXPECT_FALSE(OpenDatafile(ws, PathOf("notes.txt")));
    EXPECT_TRUE(prompter.Log.empty());
}

// A file cut anywhere never crashes, and the folders before the cut stay open.
TEST_F(DatafileTest, TruncatedFileKeepsTheFoldersBeforeTheCut)
{
    for (const char* name : {"two.cd5", "two.cd8"}) {
        const bool log = QString(name).endsWith(".cd8");
        Workspace writer{Application{}, prompter, clock};
        auto first = log ? SyntheticData::WholeBodyLogs(1, 2, 3) : SyntheticData::HandArmDay(1, 4, 3);
        auto second = log ? SyntheticData::WholeBodyLogs(2, 2, 3) : SyntheticData::HandArmDay(2, 4, 3);
        auto file = std::make_shared<clsFile>();
        file->FileId = "1";
        file->File_Name = PathOf(name);
        file->IsTrevan = log;
        // Both folders share one clsFile, so a single save puts them in the same file.
        first->File = second->File = file;
        writer.OpenFolders.Add(first);
        writer.OpenFolders.Add(second);
        ASSERT_TRUE(SaveDatafile(writer, 1));
        const QByteArray whole = ReadBytes(PathOf(name));
        // Cut in the middle of the second folder.
        const QByteArray secondName = second->Name.toLatin1() + "\r\n";
        // Looks for the second occurrence of the name's line. With fewer than two the outer search
        // gives -1, and the assertion below stops the test.
        const qsizetype start = whole.indexOf(secondName, whole.indexOf(secondName) + 1);
        ASSERT_GT(start, 0);
        const QString cut = PathOf(QString("cut") + name);
        // One cut falls 40 bytes after the start of that name, the other 300 bytes before the end
        // of the file.
        for (qsizetype length : {start + 40, whole.size() - 300}) {
            WriteBytes(cut, whole.left(length));
            Workspace reader{Application{}, prompter, clock};
            // The prompter is shared by all the rounds, so without this the count below would
            // include earlier messages.
            prompter.Log.clear();
            EXPECT_FALSE(OpenDatafile(reader, cut)) << name << " " << length;
            ASSERT_EQ(reader.OpenFolders.Count(), 1) << name;
            EXPECT_EQ(reader.OpenFolders.Item(1)->Name, first->Name);
            ASSERT_EQ(prompter.Log.size(), 1u);
            // The line number depends on where the cut falls, so only the text around it is
            // compared.
            EXPECT_TRUE(prompter.Log[0].Text.startsWith("Cannot open " + cut + ": line "));
            EXPECT_TRUE(prompter.Log[0].Text.endsWith(
                ": the file ends before its last record is complete (62: Input past end of file)"));
        }
    }
}
