/*
 * Checks the line layout of saved measurement datafiles and what the reader makes of it. A test
 * builds a folder, saves it, then compares lines of the written bytes with the layout or opens the
 * file again and compares the folder that results. Two tests keep tables of cases: they save one
 * base file, replace a single line of it for each case and open the altered copy. The line
 * positions come from FieldLine, which holds only for the one folder, one group and one
 * measurement that OneMeasurement builds; more items ahead of the record would move its lines.
 */
#include "DatafileTestSupport.h"
#include "RecordBuilders.h"
#include "testdata/SyntheticData.h"
#include "core/model/clsMeasurementData.h"

namespace {

// One folder, one group, one measurement: the line of field k of the measurement record is 17 + k (from 1).
std::shared_ptr<clsFolder> OneMeasurement(int records = 2)
{
    // Each value set here reappears as an expected line in the layout test or as a base value in
    // the case tables, so a change here has to be carried there.
    const auto m = Make::HandArm(1.25, 0, 0)
                       .Number(1)
                       .Employee("Smith")
                       .UserRecord("Record")
                       .Tool("Tool")
                       .Location("Location")
                       .Included()
                       .NotOverloaded()
                       .Metric(2)
                       .MeasuredFor(1, 23, 45)
                       .Vdv(4.5, 5.25, 6.0)
                       .Build();
    // With the default of two records AEqAverageX runs 1.5, 2.5, AEqAverageY 2.25, 3.25 and PmaxZ
    // 10, 11. These fractions are exact in binary, so the tests can compare floats with EXPECT_EQ.
    // Passing 0 leaves TimeHistory empty.
    for (int r = 0; r < records; ++r) {
        auto h = std::make_shared<clsTimeHistory>();
        h->AEqAverageX = 1.5f + r;
        h->AEqAverageY = 2.25f + r;
        h->PmaxZ = 10.0f + r;
        m->TimeHistory.Add(h);
    }
    return Make::Folder("Site").GroupedBy("Employee").With({Make::Group("Smith", 1).Number(1).With({m})});
}

QStringList SplitLines(const QByteArray& bytes)
{
    // Latin-1 maps each byte to one character, so bytes above 127 survive the trip through QString
    // and come out of JoinLines unchanged.
    QStringList lines = QString::fromLatin1(bytes).split("\r\n");
    lines.removeLast();  // after the last CR LF
    return lines;
}

QByteArray JoinLines(const QStringList& lines)
{
    // Puts back the final CR LF that SplitLines removed, so lines that were not edited give the
    // same bytes again.
    return (lines.join("\r\n") + "\r\n").toLatin1();
}

// Field 1 is at index 17, just after the type code at index 16; field 58, the count of interval
// records, is at 17 + 58 - 1 = 74.
constexpr int FieldLine(int field) { return 17 + field - 1; }  // 0-based index into SplitLines

}  // namespace

TEST_F(DatafileTest, MeasurementRecordIsWrittenAsLaidOut)
{
    ASSERT_TRUE(SaveAlone(OneMeasurement(), PathOf("one.cd5")));
    const QStringList lines = SplitLines(ReadBytes(PathOf("one.cd5")));
    EXPECT_EQ(lines[0], "1/Employee");
    EXPECT_EQ(lines[12], "Smith");                  // group name
    EXPECT_EQ(lines[15], "1");                      // measurement count
    EXPECT_EQ(lines[16], "1");                      // type code
    EXPECT_EQ(lines[FieldLine(1)], "Y");            // Include
    EXPECT_EQ(lines[FieldLine(8)], "1.25");         // ValueX
    // Hours, minutes and seconds take two digits each, so 1:23:45 becomes 012345 with its leading
    // zero.
    EXPECT_EQ(lines[FieldLine(16)], "012345");      // MeasurePeriod
    EXPECT_EQ(lines[FieldLine(17)], " 0 ");         // HistoryLength, a printed number
    EXPECT_EQ(lines[FieldLine(18)], "4.5/5.25/6.0"); // the dose values
    // A text that is the same as its default label is written as an empty line; Tool and Location
    // below behave alike, while the employee "Smith" is written out.
    EXPECT_EQ(lines[FieldLine(23)], "");            // UserRecord "Record"
    EXPECT_EQ(lines[FieldLine(24)], "Smith");       // Employee
    EXPECT_EQ(lines[FieldLine(25)], "");            // Tool "Tool"
    EXPECT_EQ(lines[FieldLine(26)], "");            // Location "Location"
    EXPECT_EQ(lines[FieldLine(58)], "2");           // interval records
    // Interval values are laid out by quantity, not by record: one line holds AEqAverageX of every
    // record, joined by "/", and the next line holds AEqAverageY.
    EXPECT_EQ(lines[FieldLine(59)], "1.5000/2.5000");
    EXPECT_EQ(lines[FieldLine(60)], "2.2500/3.2500");
    // Field 67 is the last of the nine interval lines that start at field 59.
    EXPECT_EQ(lines[FieldLine(67)], "10.0000/11.0000");
    EXPECT_EQ(lines[FieldLine(70)], " 0 ");         // EnableVDV
    for (int f = 74; f <= 77; ++f)
        EXPECT_EQ(lines[FieldLine(f)], "TBA");
    EXPECT_EQ(lines[FieldLine(77) + 1], "0");       // snapshots
    // Field 77 is at index 93 and the snapshot count at 94, so the file has 95 lines and nothing
    // follows the count.
    EXPECT_EQ(lines.size(), FieldLine(77) + 2);
}

// Older files and odd values that the reader must take as described.
TEST_F(DatafileTest, MeasurementReaderTolerances)
{
    // One altered line and what the folder must then hold; check receives the opened folder and
    // its single measurement.
    struct Case {
        const char* name;
        int line;  // index into the lines, or -1 for the header
        const char* text;
        std::function<void(const clsFolder&, const clsMeasurementData&)> check;
    };
    const Case cases[] = {
        {"header without slash", 0, "1",
         [](const clsFolder& f, const clsMeasurementData&) { EXPECT_EQ(f.GroupBy, "Employee"); }},
        {"header with another key", 0, "1/Tool",
         [](const clsFolder& f, const clsMeasurementData&) { EXPECT_EQ(f.GroupBy, "Tool"); }},
        {"empty group name", 12, "",
         [](const clsFolder& f, const clsMeasurementData&) { EXPECT_EQ(f.Groups.Item(1)->Name, "Employee"); }},
        {"period of six characters", FieldLine(16), "102030",
         [](const clsFolder&, const clsMeasurementData& m) {
             // The six characters are taken in pairs, 10, 20 and 30. With seven, as in the next
             // case, no such split is made and the period stays at its default.
             EXPECT_EQ(m.MeasurePeriod.Hour, 10);
             EXPECT_EQ(m.MeasurePeriod.Minute, 20);
             EXPECT_EQ(m.MeasurePeriod.Second, 30);
         }},
        {"period of seven characters", FieldLine(16), "1000000",
         [](const clsFolder&, const clsMeasurementData& m) { EXPECT_EQ(m.MeasurePeriod, clsTime{}); }},
        {"dose values with a text first", FieldLine(18), "n/a/5/6",
         [](const clsFolder&, const clsMeasurementData& m) {
             // Splitting at "/" gives n, a, 5 and 6. The third part is a number, yet ValueZ175
             // must be 0 too: the line is dropped as a whole, not part by part.
             EXPECT_EQ(m.ValueX175, 0);
             EXPECT_EQ(m.ValueY175, 0);
             EXPECT_EQ(m.ValueZ175, 0);
         }},
        {"dose values with a fourth part", FieldLine(18), "1.5/-2.25/3/9",
         [](const clsFolder&, const clsMeasurementData& m) {
             // The first three parts are used, the sign included, and the fourth is ignored.
             EXPECT_EQ(m.ValueX175, 1.5);
             EXPECT_EQ(m.ValueY175, -2.25);
             EXPECT_EQ(m.ValueZ175, 3);
         }},
        {"dose values not all plain", FieldLine(18), "4.5/&H10/ 6 ",
         [](const clsFolder&, const clsMeasurementData& m) {
             // &H10 is hexadecimal in Visual Basic notation, thus 16, and the blanks around 6 do
             // not matter.
             EXPECT_EQ(m.ValueX175, 4.5);
             EXPECT_EQ(m.ValueY175, 16);
             EXPECT_EQ(m.ValueZ175, 6);
         }},
        {"dose values with two parts", FieldLine(18), "4.5/5",
         [](const clsFolder&, const clsMeasurementData& m) { EXPECT_EQ(m.ValueX175, 0); }},
        {"image TBA", FieldLine(71), "TBA",
         [](const clsFolder&, const clsMeasurementData& m) { EXPECT_EQ(m.Image, ""); }},
        {"image with a comma", FieldLine(71), "C:\\pics\\grinder, old.jpg",
         [](const clsFolder&, const clsMeasurementData& m) { EXPECT_EQ(m.Image, "C:\\pics\\grinder, old.jpg"); }},
        {"type code 3", 16, "3",
         [](const clsFolder& f, const clsMeasurementData& m) {
             // Codes 3, 4 and 5 stand one above the type held in memory, so 3 gives type 2, on the
             // group as well as on the measurement.
             EXPECT_EQ(f.Groups.Item(1)->iMeasurementType, 2);
             EXPECT_EQ(m.iMeasurementType, 2);
         }},
        {"type code 4", 16, "4", [](const clsFolder&, const clsMeasurementData& m) { EXPECT_EQ(m.iMeasurementType, 3); }},
        {"type code 5", 16, "5", [](const clsFolder&, const clsMeasurementData& m) { EXPECT_EQ(m.iMeasurementType, 4); }},
        {"type code other", 16, "x", [](const clsFolder&, const clsMeasurementData& m) { EXPECT_EQ(m.iMeasurementType, 1); }},
        {"stored number ignored", FieldLine(2), "17",
         [](const clsFolder&, const clsMeasurementData& m) { EXPECT_EQ(m.Number, 1); }},
        {"integer rounded half to even", FieldLine(27), "2.5",
         [](const clsFolder&, const clsMeasurementData& m) { EXPECT_EQ(m.Range, 2); }},
        {"metric becomes the group's integration", FieldLine(29), "3",
         [](const clsFolder& f, const clsMeasurementData&) { EXPECT_EQ(f.Groups.Item(1)->iIntegration, 3); }},
    };
    ASSERT_TRUE(SaveAlone(OneMeasurement(), PathOf("base.cd5")));
    const QStringList base = SplitLines(ReadBytes(PathOf("base.cd5")));
    // Every case starts from a fresh copy of the base lines, so changes do not add up from case to
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = base;
        lines[c.line] = c.text;
        WriteBytes(PathOf("case.cd5"), JoinLines(lines));
        // A new Workspace for each case makes Item(1) below the folder just opened.
        Workspace reader{Application{}, prompter, clock};
        ASSERT_TRUE(OpenDatafile(reader, PathOf("case.cd5")));
        const auto& folder = *reader.OpenFolders.Item(1);
        c.check(folder, static_cast<const clsMeasurementData&>(*folder.Groups.Item(1)->Measurements.Item(1)));
    }
    // None of the tolerated forms may raise a message; they are accepted silently.
    EXPECT_TRUE(prompter.Log.empty());
}

// Interval lines: the writer's lines, and older lines that begin with a separator or a label or use ","; a line
// with more or fewer values than the count of records fails the open.
TEST_F(DatafileTest, IntervalLinesOfEveryFormReadBack)
{
    // A case that sets found must fail to open, and its two floats are not looked at; the others
    // leave found null and must open.
    struct Case {
        const char* line;
        // Expected AEqAverageX of the first and second record.
        float first, second;
        const char* found = nullptr;  // the values found when the line disagrees with the count
    };
    const Case cases[] = {
        {"1.5000/2.5000", 1.5f, 2.5f},         // as written here
        {"/1.5000/2.5000", 1.5f, 2.5f},        // begins with a separator
        {"AEqX/1.5/2.5", 1.5f, 2.5f},          // begins with a label
        {"1,5000/2,5000", 1.5f, 2.5f},         // decimal commas between "/"
        {"1.5,2.5", 1.5f, 2.5f},               // "," as separator
        {",1.5,2.5", 1.5f, 2.5f},              // "," lines that begin with a separator
        {"1.5/2.5/", 1.5f, 2.5f},              // ends with a separator
        {"1.5", 0, 0, "1"},                    // too short
        {"1.5/2.5/3.5", 0, 0, "3"},            // too long
    };
    ASSERT_TRUE(SaveAlone(OneMeasurement(2), PathOf("base.cd5")));
    const QStringList base = SplitLines(ReadBytes(PathOf("base.cd5")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        QStringList lines = base;
        // Only the AEqAverageX line changes. The count line still says 2, which is what the number
        // of values is checked against.
        lines[FieldLine(59)] = c.line;
        WriteBytes(PathOf("case.cd5"), JoinLines(lines));
        Workspace reader{Application{}, prompter, clock};
        if (c.found) {
            // The log is emptied first because the size check below must count the message of this
            // case alone.
            prompter.Log.clear();
            EXPECT_FALSE(OpenDatafile(reader, PathOf("case.cd5")));
            // A failed open leaves no partly read folder behind.
            EXPECT_EQ(reader.OpenFolders.Count(), 0);
            ASSERT_EQ(prompter.Log.size(), 1u);
            EXPECT_EQ(prompter.Log[0].Text, QStringLiteral("Cannot open %1: line %2: interval records expected 2, found "
                                                           "%3 (13: Type mismatch)")
                                                .arg(PathOf("case.cd5"))
                                                .arg(FieldLine(58) + 1)
                                                .arg(c.found));
            continue;
        }
        ASSERT_TRUE(OpenDatafile(reader, PathOf("case.cd5")));
        const auto& m = static_cast<const clsMeasurementData&>(
            *reader.OpenFolders.Item(1)->Groups.Item(1)->Measurements.Item(1));
        ASSERT_EQ(m.TimeHistory.Count(), 2);
        EXPECT_EQ(m.TimeHistory.Item(1)->AEqAverageX, c.first);
        EXPECT_EQ(m.TimeHistory.Item(2)->AEqAverageX, c.second);
        // The following line still lands in AEqAverageY, so an odd form does not disturb the lines
        // after it.
        EXPECT_EQ(m.TimeHistory.Item(1)->AEqAverageY, 2.25f);
    }
}

TEST_F(DatafileTest, MeasurementWithoutIntervalRecordsHasNineTbaLines)
{
    ASSERT_TRUE(SaveAlone(OneMeasurement(0), PathOf("none.cd5")));
    const QStringList lines = SplitLines(ReadBytes(PathOf("none.cd5")));
    EXPECT_EQ(lines[FieldLine(58)], "0");
    // The nine lines stay in place even without records, so the fields after them keep their
    // positions.
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(lines[FieldLine(59) + k], "TBA");
    const QJsonArray back = OpenedJson(PathOf("none.cd5"));
    EXPECT_TRUE(back[0].toObject()["Groups"].toArray()[0].toObject()["Measurements"].toArray()[0].toObject()["TimeHistory"].toArray().isEmpty());
}

// Names, tools, locations, employees, records and notes with commas read back whole.
TEST_F(DatafileTest, TextsWithCommasReadBackWhole)
{
    // The same texts go through both formats, since a measurement record and a log record are laid
    // out differently.
    for (const char* file : {"commas.cd5", "commas.cd8"}) {
        SCOPED_TRACE(file);
        const bool log = QString(file).endsWith(".cd8");
        auto folder = log ? SyntheticData::WholeBodyLogs(3, 1, 2) : SyntheticData::HandArmDay(3, 1, 2);
        folder->Name = "Plant, north";
        folder->InsName = "Meter, loaned";
        auto& group = *folder->Groups.Item(1);
        group.Name = "Smith, John";
        group.Note = "Left, then right";
        auto& m = *group.Measurements.Item(1);
        m.Employee = "Smith, John";
        m.Tool = "Breaker, 10 kg";
        m.Location = "Bay 3, east";
        m.Record = "R1, R2";
        m.UserRecord = "Job 7, phase 2";
        m.Note = "Gloves, wet; \"quoted\", too";
        m.Image = "C:\\pics\\a, b.jpg";
        auto location = std::make_shared<clsLocation>();
        location->Name = "Pump 1, drive end";
        location->Note = "Guard off, access ok";
        folder->Locations->Add(location);
        ASSERT_TRUE(SaveAlone(folder, PathOf(file)));
        // Comparing the whole folder as JSON shows a text cut at its comma and also any later
        // field that moved because of it.
        QJsonObject expected = WithoutFile(*folder);
        // The flag reads back as false, so the expected value is set here and not taken from the
        // built folder.
        expected["bViewAllModes"] = false;
        EXPECT_EQ(OpenedJson(PathOf(file))[0].toObject(), expected);
    }
    EXPECT_TRUE(prompter.Log.empty());
}

// A line break inside a text would split the field in two and shift every field after it.
TEST_F(DatafileTest, LineBreaksInTextsBecomeBlanks)
{
    auto folder = OneMeasurement();
    // Each CR and each LF turns into one blank, so the CR LF leaves two blanks in the expected
    // text and the lone LF one.
    folder->Groups.Item(1)->Measurements.Item(1)->Note = "first line\r\nsecond\nthird";
    ASSERT_TRUE(SaveAlone(folder, PathOf("breaks.cd5")));
    const QJsonArray back = OpenedJson(PathOf("breaks.cd5"));
    EXPECT_EQ(back[0].toObject()["Groups"].toArray()[0].toObject()["Measurements"].toArray()[0].toObject()["Note"].toString(),
              "first line  second third");
}

TEST_F(DatafileTest, LegacyFileHasNoExtendedFields)
{
    auto folder = OneMeasurement();
    ASSERT_TRUE(SaveAlone(folder, PathOf("old.cd3")));
    const QStringList lines = SplitLines(ReadBytes(PathOf("old.cd3")));
    // In a .cd3 file the record ends at field 19, index 35, so the snapshot count is at 36 and the
    // file has 37 lines.
    EXPECT_EQ(lines[FieldLine(19) + 1], "0");  // the snapshot count follows the note
    EXPECT_EQ(lines.size(), FieldLine(19) + 2);
    Workspace reader{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(reader, PathOf("old.cd3")));
    const auto& m = *reader.OpenFolders.Item(1)->Groups.Item(1)->Measurements.Item(1);
    EXPECT_EQ(m.Units, 2);
    // OneMeasurement sets Metric to 2, but that value belongs to field 29, which this format
    // lacks, so it reads back as 0.
    EXPECT_EQ(m.Metric, 0);
    EXPECT_TRUE(reader.OpenFolders.Item(1)->File->IsOldStyle);
}

TEST_F(DatafileTest, DeletedItemsAreLeftOutAndNotCounted)
{
    auto folder = SyntheticData::LocationSurvey(5, 3, 3);
    // Delete only marks an item, which stays in its collection until the save passes over it. The
    // counts written ahead of the items must leave it out too, or the reader would take the lines
    // that follow for a missing item.
    folder->Locations->Item(2)->Delete = "D";
    folder->Locations->Item(1)->LocationDatas.Item(1)->Delete = "D";
    // Taken after the mark is set, yet the marked reading is still included, hence readings - 1
    // below.
    const int readings = folder->Locations->Item(1)->LocationDatas.Count();
    folder->Octaves->Item(3)->Delete = "D";
    folder->Groups.Item(1)->Measurements.Item(2)->Delete = "D";
    folder->Groups.Add(Make::Group("Gone", 0).Deleted());
    ASSERT_TRUE(SaveAlone(folder, PathOf("del.cd5")));
    Workspace reader{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(reader, PathOf("del.cd5")));
    const auto& back = *reader.OpenFolders.Item(1);
    ASSERT_EQ(back.Locations->Count(), 2);
    // The third location moves up into the place of the deleted second one.
    EXPECT_EQ(back.Locations->Item(2)->Name, folder->Locations->Item(3)->Name);
    EXPECT_EQ(back.Locations->Item(1)->LocationDatas.Count(), readings - 1);
    // The remaining readings are numbered from 1 again, although the first of them was second
    // before the save.
    EXPECT_EQ(back.Locations->Item(1)->LocationDatas.Item(1)->Number, 1);
    EXPECT_EQ(back.Octaves->Count(), 2);
    ASSERT_EQ(back.Groups.Count(), 1);
    EXPECT_EQ(back.Groups.Item(1)->Measurements.Count(), 2);
}

TEST_F(DatafileTest, OctaveNamesReadAsNumbers)
{
    auto folder = SyntheticData::LocationSurvey(5, 1, 3);
    folder->Octaves->Item(1)->Name = "007";
    folder->Octaves->Item(2)->Name = "abc";
    folder->Octaves->Item(3)->Name = "12";
    ASSERT_TRUE(SaveAlone(folder, PathOf("oct.cd5")));
    Workspace reader{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(reader, PathOf("oct.cd5")));
    const auto& octaves = *reader.OpenFolders.Item(1)->Octaves;
    // The name passes through a number on reading: "007" loses its zeros and "abc", having no
    // numeric value, becomes "0".
    EXPECT_EQ(octaves.Item(1)->Name, "7");
    EXPECT_EQ(octaves.Item(2)->Name, "0");
    EXPECT_EQ(octaves.Item(3)->Name, "12");
}

TEST_F(DatafileTest, TextsAreWindows1252)
{
    auto folder = OneMeasurement();
    folder->Name = QString::fromUtf8("Caf\u00e9 \u20ac5 \u2013 M\u00fcller");
    folder->InsName = QString::fromUtf8("\u4e2d");  // not in the code page: the save asks, and writes "?"
    // The answer is queued before the save, which asks its question while it runs and goes on
    // after Yes.
    prompter.Answers = {Prompter::Answer::Yes};
    ASSERT_TRUE(SaveAlone(folder, PathOf("cp.cd5")));
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_THAT(prompter.Log[0].Text, ContainsText(QString::fromUtf8("\u201C\u4e2d\u201D saved as \u201C?\u201D")));
    const QByteArray bytes = ReadBytes(PathOf("cp.cd5"));
    // The euro sign is byte 80 and the dash byte 96 in this code page, where Latin-1 has control
    // characters. The literal is split before the 5 because a hex escape takes in every hex digit
    // that follows, so \x805 would be read as one escape.
    EXPECT_THAT(bytes, ContainsText("Caf\xe9 \x80" "5 \x96 M\xfcller\r\n?\r\n"));
    Workspace reader{Application{}, prompter, clock};
    ASSERT_TRUE(OpenDatafile(reader, PathOf("cp.cd5")));
    // Only the folder name is compared, since the other text was replaced by "?" on saving and
    // cannot come back.
    EXPECT_EQ(reader.OpenFolders.Item(1)->Name, folder->Name);
}
