/*
 * Checks the table of a group's measurements in two forms: the tab-separated text of
 * ExportMeasurementTable and its folder counterpart, and the names, headers, rows, totals and
 * notes that BuildMeasurementTable returns for a target and a list of field numbers. Each test
 * fills its own fixture with measurements whose figures can be worked by hand, then compares whole
 * lines or single cells. Cells are found by their tab position, so a column added to a default
 * list shifts the expected positions.
 */
#include "AssessmentFixture.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/MeasurementExport.h"
#include "core/model/clsFolder.h"

#include <gtest/gtest.h>

namespace {

// Empty parts are kept, so the empty line under the field names counts as an entry, and a text
// that ends with CR LF gives one more empty entry at the end. The size checks below rely on both.
QStringList Lines(const QString& text) { return text.split(QStringLiteral("\r\n")); }

TEST(MeasurementExport, HandArmGroupWithDefaultClipboardList)
{
    AssessmentFixture f;
    f.group->Name = QStringLiteral("Drill");
    auto a = f.AddDownloaded(1, 2.0, 0.0, 0.0, 0, 15);
    a->StartDate = {1, 2, 24};
    a->StartTime = {8, 0, 0, 0};
    f.AddDownloaded(1, 6.0, 0.0, 0.0, 0, 30)->StartDate = {1, 2, 24};
    // Points per row are 100·(a/2.5)²·T/8 h, rounded up: 2, 36 and 36.75 → 37, so the day has 75.
    // The day's A(8) = √((2²·0.25 + 6²·0.5 + 3.5²·1.5)/8) = √4.67 = 2.16.
    f.AddDownloaded(1, 3.5, 0.0, 0.0, 1, 30)->StartDate = {1, 2, 24};

    const QString text = ExportMeasurementTable(f.ws, *f.group, {});
    const QStringList lines = Lines(text);
    // An ASSERT, because the checks below index up to lines[6].
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "Drill");
    // Every value column names its unit; the points are points.
    EXPECT_EQ(lines[1], "No\tTime\tDate\tDuration (hh:mm:ss)\tNote\tX (m/s²)\tY (m/s²)\tZ (m/s²)\tOL\t"
                        "Vector Sum (m/s²)\tMax Dur(AV)(rms) (hh:mm)\tMax Dur(LV)(rms) (hh:mm)\tExp (hh:mm)\t"
                        "Ai(8) (m/s²)\tInc\tExposure Points");
    EXPECT_EQ(lines[2], "");
    // The two maximum durations are the times that bring 2 m/s² up to an A(8) of 2.5 and of 5:
    // 8·(2.5/2)² = 12.5 h, and 8·(5/2)² = 50 h, which is shown as ">24 hrs".
    EXPECT_EQ(lines[3], "1\t08:00\t01/02/24\t00:10:00\t\t2.00\t0.00\t0.00\t  \t2.00\t12:30\t>24 hrs\t00:15\t"
                        "0.35\tYes\t2");
    EXPECT_EQ(lines[5].section(QLatin1Char('\t'), 15), "37");
    // The totals line: daily A(8) under "Ai(8)", points under "Exposure Points", no line end; no line ends
    // with a tab.
    EXPECT_EQ(lines[6], "\t\t\t\t\t\t\t\t\t\t\t\t\t2.16\t\t75");
    EXPECT_FALSE(text.endsWith(QStringLiteral("\r\n")));
}

TEST(MeasurementExport, ExcludedGroupHasNoTotalsLine)
{
    AssessmentFixture f;
    f.group->Name = QStringLiteral("G");
    // An excluded measurement still gets its row; with no included one there is nothing to total.
    f.AddDownloaded(1, 2.0, 0.0, 0.0, 1, 0)->Include = QStringLiteral("N");
    const QString text = ExportMeasurementTable(f.ws, *f.group, {});
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_EQ(Lines(text).size(), 5);  // name, fields, empty, one row, and nothing after its line end
}

TEST(MeasurementExport, AllFieldsAndVdvTableAndFolder)
{
    AssessmentFixture f;
    f.group->Name = QStringLiteral("Dumper");
    // Measured for 30 min and exposed for 8 h, so the shift VDV is 5.0·(8/0.5)^¼ = 5.0·2 = 10.00.
    f.Add(f.Downloaded(2, 0.3, 0.4, 0.5, 8, 0).Vdv(0, 0, 5.0).MeasuredFor(0, 30));

    ExportOptions all;
    all.AllFields = true;
    QStringList lines = Lines(ExportMeasurementTable(f.ws, *f.group, all));
    // n fields are parted by n − 1 tabs. The field names and the row are held to the same count,
    // so that values stay under their names.
    EXPECT_EQ(lines[1].count(QLatin1Char('\t')), FieldCount(2) - 1);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("No\tTime\t")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("Range\tSensitivity")));
    EXPECT_EQ(lines[3].count(QLatin1Char('\t')), FieldCount(2) - 1);

    ExportOptions vdv;
    vdv.VdvTable = true;
    lines = Lines(ExportMeasurementTable(f.ws, *f.group, vdv));
    EXPECT_EQ(lines[1], "No\tTime\tDate\tDuration (hh:mm:ss)\tNote\tX (vdv) (m/s^1.75)\tY (vdv) (m/s^1.75)\t"
                        "Z (vdv) (m/s^1.75)\tOL\tMax Dur(AV)(vdv) (hh:mm)\tMax Dur(LV)(vdv) (hh:mm)\tExp (hh:mm)\t"
                        "Shift VDV (m/s^1.75)\tInc\tDominant (m/s^1.75)");
    EXPECT_EQ(lines[3].section(QLatin1Char('\t'), 12, 12), "10.00");
    // The total stands under "Shift VDV", column 12 counted from 0; the cells for "Inc" and
    // "Dominant" stay empty but keep their tabs.
    EXPECT_EQ(lines[4], "\t\t\t\t\t\t\t\t\t\t\t\t10.00\t\t");

    // A folder: every group that is not deleted and has measurements, blocks joined by an empty line.
    clsFolder folder;
    folder.Groups.Add(f.group);
    auto deleted = std::make_shared<clsGroup>();
    // The copy brings the measurements along, so only the "D" mark keeps this group out. The new
    // group added after it is left out because it has no measurements.
    deleted->Copy(*f.group, true);
    deleted->Delete = QStringLiteral("D");
    folder.Groups.Add(deleted);
    folder.Groups.Add(std::make_shared<clsGroup>());
    auto second = std::make_shared<clsGroup>();
    second->Copy(*f.group, true);
    second->Name = QStringLiteral("Loader");
    folder.Groups.Add(second);
    const QString both = ExportMeasurementTables(f.ws, folder, {});
    const QString one = ExportMeasurementTable(f.ws, *f.group, {});
    // A table with a totals line has no line end of its own: the first CR LF ends that line, the
    // second makes the empty line.
    EXPECT_EQ(both, one + QStringLiteral("\r\n\r\n") + ExportMeasurementTable(f.ws, *second, {}));
    EXPECT_THAT(both, ContainsText(QStringLiteral("\r\n\r\nLoader\r\n")));
    EXPECT_TRUE(both.startsWith(QStringLiteral("Dumper\r\nNo\t")));
}

TEST(MeasurementExport, LocaleSeparators)
{
    AssessmentFixture f;
    // Must be set before the export, which takes its separators from here: decimal comma in
    // "20,00", point between the thousands in "6.400".
    f.ws.App.Locale = QLocale(QLocale::German, QLocale::Germany);
    f.group->Name = QStringLiteral("G");
    f.AddDownloaded(1, 20.0, 0.0, 0.0, 8, 0);
    const QStringList lines = Lines(ExportMeasurementTable(f.ws, *f.group, {}));
    EXPECT_EQ(lines[3].section(QLatin1Char('\t'), 13, 15), "20,00\tYes\t6.400");
}

}  // namespace

namespace {

TEST(MeasurementTable, RowsAndTotalsPerTarget)
{
    AssessmentFixture f;
    f.AddDownloaded(1, 20.0, 0.0, 0.0, 8, 0)->Units = 2;
    auto excluded = f.AddDownloaded(1, 2.5, 0.0, 0.0, 8, 0);
    excluded->Units = 2;
    excluded->Include = QStringLiteral("N");
    const std::vector<int> fields{1, 14, 19};  // No, Ai(8), Exposure Points
    const MeasurementTable screen = BuildMeasurementTable(f.ws, *f.group, 1, FieldTarget::Screen, fields);
    EXPECT_EQ(screen.Names, (QStringList{"No", "Ai(8)", "Exposure Points"}));
    EXPECT_EQ(screen.Headers, (QStringList{"No", "Ai(8) (g)", "Exposure Points"}));
    ASSERT_EQ(screen.Rows.size(), 2u);
    // A(8) = a·√(8 h / 8 h) = 20 m/s² = 20 / 9.807 g = 2.04 g; points = 100·(20 / 2.5)² = 6,400.
    EXPECT_EQ(screen.Rows[0], (QStringList{"1", "2.04", "6,400"}));
    // To five decimals the quotient is 0.25492, hence 0.25. An excluded row still shows its own
    // figures: 100·(2.5/2.5)²·8/8 = 100 points.
    EXPECT_EQ(screen.Rows[1], (QStringList{"2", "0.25", "100"}));  // 2.5 / 9.807 = 0.255
    ASSERT_TRUE(screen.HasTotals);
    EXPECT_EQ(screen.Exposure.TotalPoints, 6400);  // the excluded row adds nothing
    ASSERT_EQ(screen.Totals.size(), 1u);
    EXPECT_EQ(screen.Totals[0], (QStringList{"", "2.04", "6,400"}));  // in the rows' unit, g
    EXPECT_TRUE(screen.Notes.isEmpty());

    // The same data for print: the points lose their group separator, the totals keep the unit of
    // the rows.
    const MeasurementTable print = BuildMeasurementTable(f.ws, *f.group, 1, FieldTarget::Print, fields);
    EXPECT_EQ(print.Rows[0][2], "6400");
    EXPECT_EQ(print.Totals[0][1], "2.04");
}

}  // namespace

namespace {

// Only the dates with included measurements count: a group whose other date holds only an excluded measurement
// keeps its one totals line, without a date, and no note.
TEST(MeasurementTable, ADateOfExcludedMeasurementsAddsNoTotalsLine)
{
    AssessmentFixture f;
    f.AddDownloaded(1, 5.0, 0.0, 0.0, 2, 0)->StartDate = {5, 3, 21};
    auto other = f.AddDownloaded(1, 10.0, 0.0, 0.0, 2, 0);
    other->StartDate = {6, 3, 21};
    const std::vector<int> fields{3, 14, 19};  // Date, Ai(8), Exposure Points
    // Both included: a line per date. 05/03/21: A(8) = 5·√(2/8) = 2.50, points = 100·(2.5/2.5)² = 100;
    // 06/03/21: A(8) = 10·√(2/8) = 5.00, points = 100·(5/2.5)² = 400.
    MeasurementTable both = BuildMeasurementTable(f.ws, *f.group, 1, FieldTarget::Clipboard, fields);
    ASSERT_EQ(both.Totals.size(), 2u);
    EXPECT_EQ(both.Totals[0], (QStringList{"05/03/21", "2.50", "100"}));
    EXPECT_EQ(both.Totals[1], (QStringList{"06/03/21", "5.00", "400"}));
    ASSERT_EQ(both.Notes.size(), 1);
    EXPECT_TRUE(both.Notes[0].startsWith(QStringLiteral("Measured on 2 dates (05/03/21 to 06/03/21)")));

    // The group holds this same object, so the next build sees the change without adding anything
    // again.
    other->Include = QStringLiteral("N");
    const MeasurementTable one = BuildMeasurementTable(f.ws, *f.group, 1, FieldTarget::Clipboard, fields);
    ASSERT_EQ(one.Totals.size(), 1u);
    EXPECT_EQ(one.Totals[0], (QStringList{"", "2.50", "100"}));
    EXPECT_TRUE(one.Notes.isEmpty());
}

}  // namespace
