#include "DatafileTestSupport.h"
#include "testdata/SyntheticData.h"
#include "core/model/FileNumber.h"
#include "core/model/clsA8MeasurementData.h"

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
    m.TimeHistory.Item(2)->SetOverload(1, "7");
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
    EXPECT_EQ(record[11], "3.0000");  // the seat's vertical axis dominates, numbered as the meter numbers it
    EXPECT_EQ(record[19], "7");
    EXPECT_EQ(lines[FieldLine(117) + 4], "0");  // snapshots
    EXPECT_EQ(lines.size(), FieldLine(117) + 5);

    // Read back: three records equal to the written values at four decimals.
    Workspace reader{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(reader, PathOf("logs.cd8")));
    const auto& back = static_cast<const clsA8MeasurementData&>(*reader.OpenFolders.Item(1)->Groups.Item(1)->Measurements.Item(1));
    ASSERT_EQ(back.TimeHistory.Count(), 3);
    EXPECT_EQ(back.TimeHistory.Item(2)->AEq[0], 0.1235);
    EXPECT_EQ(back.TimeHistory.Item(2)->Overload(1), "7");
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

namespace {

// A record as the general reading of each field gives it: numbers through ParseFileNumber, texts as they
// stand, fields a line lacks left as a new record has them.
clsA8TimeHistory RecordFromFields(const QByteArray& line)
{
    clsA8TimeHistory h;
    const QList<QByteArray> fields = line.split('/');
    for (int i = 0; i < std::min<int>(fields.size(), 24); ++i) {
        const double v = ParseFileNumber(fields[i]);
        const auto axis = static_cast<std::size_t>(i % 3);
        if (i < 3)
            h.AEq[axis] = v;
        else if (i < 6)
            h.Peak[axis] = v;
        else if (i < 9)
            h.VDV[axis] = v;
        else if (i == 9)
            h.VectorSum = v;
        else if (i == 10)
            h.DominantAxis = v;
        else if (i == 11)
            h.DominantAxisDirection = RoundToInteger<std::int32_t>(v);
        else if (i == 12)
            h.VDVVectorSum = v;
        else if (i == 13)
            h.VDVDominantAxis = v;
        else if (i == 14)
            h.VDVDominantAxisDirection = RoundToInteger<std::int32_t>(v);
        else if (i < 18)
            h.CrestFactor[axis] = v;
        else if (i < 21)
            h.SetOverload(i - 18, QString::fromLatin1(fields[i]));
        else
            h.SetUnderrange(i - 21, QString::fromLatin1(fields[i]));
    }
    return h;
}

}  // namespace

// A long log is read in runs on several cores with a quick reading of the usual number form; every record
// must come out as the general reading of its fields, whatever form a line takes and however it ends.
TEST_F(DatafileTest, RecordLinesOfEveryFormReadAsTheirFields)
{
    constexpr int Records = 10000;
    ASSERT_TRUE(SaveAlone(SyntheticData::WholeBodyLogs(4, 1, Records), PathOf("template.cd8")));
    QList<QByteArray> lines = ReadBytes(PathOf("template.cd8")).split('\n');
    for (auto& l : lines)
        l.chop(l.endsWith('\r') ? 1 : 0);
    const int first = FieldLine(117) + 1;  // the first record line
    ASSERT_EQ(lines[first - 1], Placeholder);

    const QByteArray digits15 = "123456789.012345";
    QByteArray longLine;
    for (int i = 0; i < 18; ++i)
        longLine += digits15 + "/";
    longLine += "1/0/0/0/0/0";
    const QList<QByteArray> odd = {
        "12.5/-0.5/1e3/ 2.0000/0.00005/123.4567/1234.5678/9.9999/0.0000/1/2/2.4999/x/3.7/4/5/6/7/1/0/10/0/255/0",
        "0.6138/0.1253",
        "",
        longLine,
        "1.0000/2.0000/3.0000/4.0000/5.0000/6.0000/7.0000/8.0000/9.0000/1.0000/2.0000/3.0000/4.0000/5.0000/6.0000/"
        "7.0000/8.0000/9.0000/a/b/c/d/e/f/g/h/i",
        "0.1234/0.12a4/0.1/.1234/1.2345./01.2345/001.2345/-1.2345/1.23456/9.8765/1,5/0x1/2.5000/3.5000/1.0000/"
        "1.0000/1.0000/1.0000/12/\xe9/ /7/8/9",
        "0.6138/0.1253/0.8016/3.7681/1.9553/4.5259/6.3196/7.7307/3.7000/0.5760/0.4876/2.0000/9.9200/2.1763/3.0000/"
        "8.4428/3.0928/3.1649/0/0/0/0/0/",
    };
    // Odd lines spread over the log, at its start and end among them.
    const QList<int> where = {0, 1, 2, 4095, 4096, 4097, Records - 1};
    for (int i = 0; i < where.size(); ++i)
        lines[first + where[i]] = odd[i % odd.size()];
    // Line ends of every kind: CR LF, LF alone, CR alone.
    QByteArray bytes;
    for (int i = 0; i < lines.size() - 1; ++i)
        bytes += lines[i] + (i < first                                       ? "\r\n"
                             : i % 7 == 3                                    ? "\n"
                             : i % 11 == 5 && !lines[i + 1].isEmpty()        ? "\r"
                                                                             : "\r\n");
    WriteBytes(PathOf("forms.cd8"), bytes);

    Workspace reader{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(reader, PathOf("forms.cd8")));
    const auto& back = static_cast<const clsA8MeasurementData&>(*reader.OpenFolders.Item(1)->Groups.Item(1)->Measurements.Item(1));
    ASSERT_EQ(back.TimeHistory.Count(), Records);
    for (int r = 0; r < Records; ++r)
        ASSERT_EQ(*back.TimeHistory.Item(r + 1), RecordFromFields(lines[first + r])) << "record " << r + 1;
    // The first record, spelt out, so the comparison above cannot pass with a broken oracle.
    EXPECT_EQ(back.TimeHistory.Item(1)->Peak[2], 123.4567);
    EXPECT_EQ(back.TimeHistory.Item(1)->AEq[1], -0.5);
    EXPECT_EQ(back.TimeHistory.Item(1)->Overload(2), "10");
    EXPECT_EQ(back.TimeHistory.Item(1)->Underrange(1), "255");
}
