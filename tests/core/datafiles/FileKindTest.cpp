// The kind of a datafile comes from its file name's extension, in any letter case, and a byte-order mark an
// editor put before the data does not stop it being read.
#include "DatafileTestSupport.h"
#include "testdata/SyntheticData.h"

namespace {

TEST(DatafileKind, ComesFromTheFileNamesExtensionInAnyCase)
{
    struct Case {
        const char* Path;
        DatafileKind Kind;
    };
    const Case cases[] = {
        {"day.cd5", DatafileKind::Measurements},
        {"UPPER.CD5", DatafileKind::Measurements},
        {"Mixed.Cd8", DatafileKind::Log},
        {"survey.CD3", DatafileKind::LegacyLocations},
        // The folders on the path do not count, whatever they are called.
        {"old.cd8 backup/day.cd5", DatafileKind::Measurements},
        {"/data/logs.cd8/day.cd3", DatafileKind::LegacyLocations},
        {"/data/x.cd5/readme.txt", DatafileKind::None},
        {"day.cd5.bak", DatafileKind::None},
        {"day.cd8.cd5", DatafileKind::Measurements},
        {"cd5", DatafileKind::None},
        {"day.cd55", DatafileKind::None},
        {".cd5", DatafileKind::Measurements},
        {"", DatafileKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatafileKindOfName(QString::fromUtf8(c.Path)), c.Kind) << c.Path;
}

TEST_F(DatafileTest, DatafilesOpenByTheirNamesExtensionInAnyCaseAndWithAByteOrderMark)
{
    ASSERT_TRUE(SaveAlone(SyntheticData::HandArmDay(7, 3, 2), PathOf("day.cd5")));
    ASSERT_TRUE(SaveAlone(SyntheticData::WholeBodyLogs(8, 2, 3), PathOf("logs.cd8")));
    const QByteArray measurements = ReadBytes(PathOf("day.cd5"));
    const QByteArray logs = ReadBytes(PathOf("logs.cd8"));
    ASSERT_FALSE(measurements.isEmpty());
    ASSERT_FALSE(logs.isEmpty());
    bool ok = false;
    const QJsonArray measurementFolders = OpenedJson(PathOf("day.cd5"), &ok);
    ASSERT_TRUE(ok);
    const QJsonArray logFolders = OpenedJson(PathOf("logs.cd8"), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(measurementFolders.size(), 1);

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("old.cd8 backup")));
    struct Case {
        const char* Name;
        const QByteArray* Bytes;
        const QJsonArray* Folders;  // what it must open as
    };
    const Case cases[] = {
        {"UPPER.CD5", &measurements, &measurementFolders},
        // Read as the measurement datafile it is: the folder's ".cd8" would read it as a log datafile and fail.
        {"old.cd8 backup/day.cd5", &measurements, &measurementFolders},
        {"Logs.Cd8", &logs, &logFolders},
    };
    for (const Case& c : cases) {
        WriteBytes(PathOf(c.Name), *c.Bytes);
        EXPECT_EQ(OpenedJson(PathOf(c.Name), &ok), *c.Folders) << c.Name;
        EXPECT_TRUE(ok) << c.Name;
    }

    // A UTF-8 byte-order mark before the data: the same folders as without it.
    WriteBytes(PathOf("bom.cd5"), QByteArray("\xEF\xBB\xBF") + measurements);
    EXPECT_EQ(OpenedJson(PathOf("bom.cd5"), &ok), measurementFolders);
    EXPECT_TRUE(ok);
    WriteBytes(PathOf("bom.cd8"), QByteArray("\xEF\xBB\xBF") + logs);
    EXPECT_EQ(OpenedJson(PathOf("bom.cd8"), &ok), logFolders);
    EXPECT_TRUE(ok);
    // No datafile kind: not opened.
    WriteBytes(PathOf("day.cd5.bak"), measurements);
    OpenedJson(PathOf("day.cd5.bak"), &ok);
    EXPECT_FALSE(ok);
}

}  // namespace
