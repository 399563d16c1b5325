#include "DatafileTestSupport.h"
#include "datafiles/SyntheticData.h"
#include "model/clsA8MeasurementData.h"

namespace {

QStringList SplitLines(const QByteArray& bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split("\r\n");
    lines.removeLast();
    return lines;
}

QByteArray JoinLines(const QStringList& lines) { return (lines.join("\r\n") + "\r\n").toLatin1(); }

const char* Placeholder =
    "0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/0.0000/"
    "0.0000/0.0000/0.0000//////";

// Folder fields 1 to 14 take lines 1 to 14 (after the header); group record lines 15.. with no locations.
// The measurement record's field k is at line 26 + k (0-based index into SplitLines).
constexpr int FieldLine(int field) { return 25 + field; }

}  // namespace

TEST_F(DatafileTest, LogRecordIsWrittenAsLaidOut)
{
    auto folder = SyntheticData::WholeBodyLogs(4, 1, 3);
    auto& m = static_cast<clsA8MeasurementData&>(*folder->Groups.Item(1)->Measurements.Item(1));
    m.TimeHistory.Item(2)->AEq[0] = 0.123456;
    m.TimeHistory.Item(2)->Overload[1] = "7";
    ASSERT_TRUE(SaveAlone(folder, PathOf("logs.cd8")));
    const QStringList lines = SplitLines(ReadBytes(PathOf("logs.cd8")));
    EXPECT_EQ(lines[0], "1/Employee");
    EXPECT_EQ(lines[4], "Employee");  // GroupBy
    EXPECT_EQ(lines[5], "False");     // saved flag at the moment of writing
    EXPECT_EQ(lines[6], PathOf("logs.cd8"));
    EXPECT_EQ(lines[7], "False");     // view all modes
    EXPECT_EQ(lines[14], "0");        // locations
    EXPECT_EQ(lines[15], "1");        // groups
    EXPECT_EQ(lines[19], "0");        // group type code of a whole-body group
    EXPECT_EQ(lines[23], "1");        // measurements
    EXPECT_EQ(lines[24], "");
    EXPECT_EQ(lines[25], "");
    EXPECT_EQ(lines[FieldLine(9)], "1");  // measurement type code of a whole-body log
    EXPECT_EQ(lines[FieldLine(97)], "3");
    EXPECT_EQ(lines[FieldLine(117)], Placeholder);
    const QStringList record = lines[FieldLine(117) + 2].split('/');
    ASSERT_EQ(record.size(), 24);
    EXPECT_EQ(record[0], "0.1235");
    EXPECT_EQ(record[11], "2.0000");
    EXPECT_EQ(record[19], "7");
    EXPECT_EQ(lines[FieldLine(117) + 4], "0");  // snapshots
    EXPECT_EQ(lines.size(), FieldLine(117) + 5);

    // Read back: three records equal to the written values at four decimals.
    Workspace reader{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(reader, PathOf("logs.cd8")));
    const auto& back = static_cast<const clsA8MeasurementData&>(*reader.OpenFolders.Item(1)->Groups.Item(1)->Measurements.Item(1));
    ASSERT_EQ(back.TimeHistory.Count(), 3);
    EXPECT_EQ(back.TimeHistory.Item(2)->AEq[0], 0.1235);
    EXPECT_EQ(back.TimeHistory.Item(2)->Overload[1], "7");
    EXPECT_EQ(*back.TimeHistory.Item(3), *m.TimeHistory.Item(3));
}

TEST_F(DatafileTest, HandArmLogCodes)
{
    auto folder = SyntheticData::WholeBodyLogs(4, 1, 0);
    auto& group = *folder->Groups.Item(1);
    group.iMeasurementType = 1;
    group.Measurements.Item(1)->iMeasurementType = 1;
    ASSERT_TRUE(SaveAlone(folder, PathOf("hav.cd8")));
    const QStringList lines = SplitLines(ReadBytes(PathOf("hav.cd8")));
    EXPECT_EQ(lines[19], "1");             // group: hand-arm
    EXPECT_EQ(lines[FieldLine(9)], "0");   // measurement: hand-arm
    EXPECT_EQ(lines[FieldLine(97)], "0");
    EXPECT_EQ(lines[FieldLine(116) + 1], "0");  // no interval lines: the snapshot count follows
    Workspace reader{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(reader, PathOf("hav.cd8")));
    EXPECT_EQ(reader.OpenFolders.Item(1)->Groups.Item(1)->iMeasurementType, 1);
    EXPECT_EQ(reader.OpenFolders.Item(1)->Groups.Item(1)->Measurements.Item(1)->iMeasurementType, 1);
    EXPECT_EQ(reader.OpenFolders.Item(1)->Groups.Item(1)->Measurements.Item(1)->TimeHistoryCount(), 0);
}

TEST_F(DatafileTest, LogFileMayEndWithoutSnapshotCount)
{
    ASSERT_TRUE(SaveAlone(SyntheticData::WholeBodyLogs(4, 2, 2), PathOf("full.cd8")));
    QStringList lines = SplitLines(ReadBytes(PathOf("full.cd8")));
    ASSERT_EQ(lines.last(), "0");
    lines.removeLast();
    WriteBytes(PathOf("short.cd8"), JoinLines(lines));
    Workspace reader{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(reader, PathOf("short.cd8")));
    EXPECT_EQ(reader.OpenFolders.Item(1)->Octaves->Count(), 0);
    EXPECT_EQ(reader.OpenFolders.Item(1)->Groups.Count(), 2);  // two employees
    EXPECT_TRUE(prompter.Log.empty());
}

// Two group records of one name and type read as one group, the second's logs numbered after the first's.
TEST_F(DatafileTest, LogGroupsOfOneNameAndTypeMerge)
{
    auto folder = SyntheticData::WholeBodyLogs(4, 1, 0);
    auto first = folder->Groups.Item(1);
    first->Name = "Ann";
    first->Measurements.Item(1)->Employee = "Ann";
    first->Measurements.Item(1)->Number = 3;
    auto second = std::make_shared<clsGroup>();
    second->Copy(*first, true);
    second->iMeasurementType = first->iMeasurementType;
    second->Measurements.Item(1)->Number = 1;
    second->Measurements.Item(1)->StartTime.Hour = 23;  // later, so sorting keeps the order
    folder->Groups.Add(second);
    ASSERT_TRUE(SaveAlone(folder, PathOf("merge.cd8")));
    Workspace reader{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(reader, PathOf("merge.cd8")));
    const auto& back = *reader.OpenFolders.Item(1);
    ASSERT_EQ(back.Groups.Count(), 1);
    ASSERT_EQ(back.Groups.Item(1)->Measurements.Count(), 2);
    EXPECT_EQ(back.Groups.Item(1)->Measurements.Item(1)->Number, 3);
    EXPECT_EQ(back.Groups.Item(1)->Measurements.Item(2)->Number, 4);
}

TEST_F(DatafileTest, LogsReadBackIncluded)
{
    ASSERT_TRUE(SaveAlone(SyntheticData::WholeBodyLogs(4, 2, 0), PathOf("inc.cd8")));
    Workspace reader{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(reader, PathOf("inc.cd8")));
    for (const auto& m : reader.OpenFolders.Item(1)->Groups.Item(1)->Measurements)
        EXPECT_EQ(m->Include, "Y");
}
