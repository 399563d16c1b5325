/*
 * Checks what the measurement and location views hold before anything is drawn: cell texts, colour
 * bands, the tabs on show, clipboard copies and chart series. The tests of whole views fill a
 * fixture with measurements, set the current row and only then call BuildMeasurementView, since
 * the result depends on that row. History pages, history charts and location grids are built
 * straight from a measurement or location instead. In the grids row 0 is the header, so data rows
 * count from 1, while chart series and axis labels count from 0.
 */
#include "../assessment/AssessmentFixture.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/LocationCharts.h"
#include "core/model/clsLocation.h"
#include "core/views/LocationView.h"
#include "core/views/MeasurementView.h"

#include <gtest/gtest.h>

namespace {

// The row of the "Exposure Points" column of a table as (text, level) pairs, totals row included.
std::vector<std::pair<QString, BandLevel>> PointsColumn(const CalculatorTable& t)
{
    std::vector<std::pair<QString, BandLevel>> column;
    // Starts below the header and runs to the last row, so for a calculator table the final pair
    // is the total.
    for (int r = 1; r < t.Grid.Rows(); ++r)
        column.emplace_back(t.Grid.Text(r, t.PointsColumn), t.Grid.Level(r, t.PointsColumn));
    return column;
}

}  // namespace

TEST(BandLevel, PointsAndAlarmBandsFromNumbers)
{
    struct Case {
        int mode;
        long long points;
        BandLevel level;
    };
    // The pairs sit on either side of each threshold: mode 1 turns to Warning at 100 and to Danger
    // at 400, while mode 2 is still at Warning with 528 and reaches Danger at 529. 400 points
    // therefore read differently in modes 1 and 2, which is why the band needs the mode as well as
    // the number.
    const Case cases[] = {
        {1, 0, BandLevel::Ok},        {1, 99, BandLevel::Ok},       {1, 100, BandLevel::Warning},
        {1, 399, BandLevel::Warning}, {1, 400, BandLevel::Danger},  {2, 400, BandLevel::Warning},
        {2, 528, BandLevel::Warning}, {2, 529, BandLevel::Danger},  {4, 529, BandLevel::Danger},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointsBand(c.mode, c.points), c.level) << c.mode << " " << c.points;
    // A level outside the four captions, below or above, gives None rather than the nearest band.
    EXPECT_EQ(AlarmBand(-1), BandLevel::None);
    EXPECT_EQ(AlarmBand(4), BandLevel::None);
    EXPECT_EQ(AlarmBand(1), BandLevel::Alert);
    // The yellow band is "Alert" in the legend as on the clipboard.
    EXPECT_EQ(BandLegendCaptions(), (QStringList{"OK", "Alert", "Warning", "Danger"}));
}

// Hand-arm rows of 25 and 400 points (over 8 hours, a = 1.25 and 5 m/s²) and an excluded row: the points cells
// carry the bands of their numbers, the totals row the band of the total of the included rows.
TEST(MeasurementView, CalculatorCellsTotalsAndPointsBands)
{
    AssessmentFixture f;
    f.AddDownloaded(1, 1.25, 0.0, 0.0, 8, 0);
    f.AddDownloaded(1, 5.0, 0.0, 0.0, 8, 0);
    f.AddDownloaded(1, 3.0, 0.0, 0.0, 8, 0)->Include = QStringLiteral("N");
    // Row 2 is the 400-point measurement; the one-measurement tabs checked further down take their
    // content from it.
    f.ws.CurrentRow = 2;
    f.ws.CurrentMeasurementType = 1;

    const MeasurementView view = BuildMeasurementView(f.ws);
    ASSERT_TRUE(view.Valid);
    EXPECT_EQ(view.TabShown, (std::array<bool, 7>{true, false, true, false, false, true, false}));
    const CalculatorTable& calc = view.Table(MeasurementTab::Calculator);
    ASSERT_GE(calc.PointsColumn, 0);
    EXPECT_EQ(calc.Grid.Text(0, calc.PointsColumn), "Exposure Points");
    EXPECT_EQ(calc.Grid.Rows(), 5);  // header, three measurements, totals
    // Points are 100 × (a / 2.5)² over a full 8 hours: 1.25 gives 25, 5 gives 400 and 3 gives 144.
    // The excluded row keeps its own points and band, but the total is 25 + 400 = 425, not 569.
    const std::vector<std::pair<QString, BandLevel>> expected{
        {"25", BandLevel::Ok}, {"400", BandLevel::Danger}, {"144", BandLevel::Warning}, {"425", BandLevel::Danger}};
    EXPECT_EQ(PointsColumn(calc), expected);
    // The position of a field in Fields is also its grid column, so the A(8) column is looked up
    // by field number and the test holds if columns are reordered.
    const int a8 = static_cast<int>(std::find(calc.Fields.begin(), calc.Fields.end(), FieldNumberOf(1, "Ai(8)")) -
                                    calc.Fields.begin());
    EXPECT_EQ(calc.Grid.Text(4, a8), calc.TotalsText.DailyA8);
    EXPECT_EQ(calc.TotalsText.DailyA8, "5.15");  // sqrt(1.25² + 5²), the excluded row left out
    // Only the points cell of a measurement row is banded; a level in another column would colour
    // cells that have no criteria here.
    for (int c = 0; c < calc.Grid.Cols(); ++c)
        if (c != calc.PointsColumn) {
            EXPECT_EQ(calc.Grid.Level(1, c), BandLevel::None) << c;
        }

    // One-measurement tabs list the current row only, with its totals.
    const CalculatorTable& cumulative = view.Table(MeasurementTab::Cumulative);
    // One measurement row and its totals row, both 400: the total covers the listed row alone, not
    // the group's 425.
    EXPECT_EQ(PointsColumn(cumulative), (std::vector<std::pair<QString, BandLevel>>{{"400", BandLevel::Danger},
                                                                                   {"400", BandLevel::Danger}}));
    EXPECT_EQ(view.Cumulative.Text(0, 0), "Parameter");
    EXPECT_EQ(view.Summary.Text.left(20), "  Log Information: \r");
}

// Which tabs a group shows follows its current measurement.
TEST(MeasurementView, TabsShown)
{
    struct Case {
        const char* what;
        int mode, metric, enableVdv, historyLength, count;
        const char* instrument;
        const char* meterMode;
        std::array<bool, 7> shown;
    };
    // Neighbouring cases differ in as little as possible. The two whole-body ones differ only in
    // EnableVDV, and the last two only in the instrument, so the Machine mode alone does not bring
    // up the alarm tab. A history shows two tabs together, and the trend tab appears with two
    // measurements in the group.
    const Case cases[] = {
        {"one hand-arm", 1, 2, 0, 0, 1, "Kelpa KT300 3", "", {true, false, true, false, false, false, false}},
        {"whole-body VDV", 2, 2, 1, 0, 1, "Kelpa KT300 3", "", {true, true, true, false, false, false, false}},
        {"VDV off", 2, 2, 0, 0, 1, "Kelpa KT300 3", "", {true, false, true, false, false, false, false}},
        {"history", 4, 1, 1, 5, 1, "Kelpa KT300 3", "", {true, false, true, true, true, false, false}},
        {"single trend", 3, 2, 0, 0, 2, "Kelpa KT300 3", "", {true, false, true, false, false, true, false}},
        {"machine alarm", 3, 1, 0, 0, 1, "Kelpa KT520S", "Machine", {true, false, true, false, false, false, true}},
        {"other meter", 3, 1, 0, 0, 1, "Kelpa KT300 3", "Machine", {true, false, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        AssessmentFixture f;
        for (int i = 0; i < c.count; ++i) {
            auto m = f.AddDownloaded(c.mode, 1.0, 1.0, 1.0, 2, 0);
            m->Metric = static_cast<std::int16_t>(c.metric);
            m->EnableVDV = static_cast<std::int16_t>(c.enableVdv);
            // Only the length is set and no records are added, so the history tabs must follow
            // from HistoryLength by itself.
            m->HistoryLength = c.historyLength;
            m->Instrument = QLatin1String(c.instrument);
            m->Mode = QLatin1String(c.meterMode);
        }
        f.ws.CurrentRow = 1;
        const MeasurementView view = BuildMeasurementView(f.ws);
        EXPECT_EQ(view.TabShown, c.shown) << c.what;
        // The VDV table is filled just when its tab is shown, and the list of charts has items
        // just when there is a history.
        EXPECT_EQ(view.Table(MeasurementTab::Vdv).Filled, c.shown[1]) << c.what;
        EXPECT_EQ(view.ChartItems.isEmpty(), !c.shown[3]) << c.what;
    }
}

// A machine alarm of a single-axis meter: the grid's levels come from Amax, the copy names the bands.
TEST(MeasurementView, MachineAlarmGridAndCopy)
{
    AssessmentFixture f;
    auto m = f.AddDownloaded(3, 1.0, 0.0, 0.0, 1, 0);
    m->Instrument = QStringLiteral("Kelpa KT520S");
    m->Mode = QStringLiteral("Machine");
    m->Metric = 1;
    // One Amax of 4.5 is judged four times, by group and mounting. Group 2 comes out one band
    // higher than group 1 and the flexible mounting one band lower than the rigid, giving Warning
    // and Alert, then Danger and Warning.
    m->Amax[0] = 4.5;
    f.ws.CurrentRow = 1;
    const MeasurementView view = BuildMeasurementView(f.ws);
    ASSERT_TRUE(view.Shown(MeasurementTab::Alarms));
    EXPECT_EQ(view.AlarmCaption, "Machine Alarm");
    EXPECT_EQ(view.LegendCaptions, BandLegendCaptions());
    ASSERT_EQ(view.Alarms.Rows(), 3);
    EXPECT_EQ(view.Alarms.Text(1, 0), "Group 1");
    EXPECT_EQ(view.Alarms.Level(1, 1), BandLevel::Warning);
    EXPECT_EQ(view.Alarms.Level(1, 2), BandLevel::Alert);
    EXPECT_EQ(view.Alarms.Level(2, 1), BandLevel::Danger);
    EXPECT_EQ(view.Alarms.Level(2, 2), BandLevel::Warning);
    // Plain text has no colours, so the copy spells out the band of each cell; the empty first
    // header cell keeps the columns aligned.
    EXPECT_EQ(MeasurementClipboardText(f.ws, view, MeasurementTab::Alarms, 0),
              "\tMounting = Rigid\tMounting = Flexible\r\n"
              "Group 1\tWarning\tAlert\r\n"
              "Group 2\tDanger\tWarning\r\n");
    // A tab the group does not show copies nothing.
    EXPECT_EQ(MeasurementClipboardText(f.ws, view, MeasurementTab::HistoryTable, 0), "");
}

// The time history: a page of the table from record 600 and the chart's series with their axis titles.
TEST(MeasurementView, HistoryPageAndChart)
{
    AssessmentFixture f;
    auto m = f.AddDownloaded(1, 1.0, 1.0, 1.0, 1, 0);
    m->StartTime = clsTime{10, 0, 0, 0};
    m->HistoryInterval = 1;
    m->HistoryLength = 1000;
    // Counting from 1 makes record i hold i / 100 on the X axis, so a value tells which record it
    // came from: 6.00 is record 600.
    for (int i = 1; i <= 1000; ++i) {
        auto r = std::make_shared<clsTimeHistory>();
        r->AEqAverageX = i / 100.0;
        r->AEqAverageY = 0.3;
        r->AEqAverageZ = 0.4;
        r->AmaxX = 9;
        m->TimeHistory.Add(r);
    }
    const GridModel page = HistoryTablePage(f.ws, *m, 0, 600);
    // Records 600 to 1000 inclusive are 401 rows, plus the header. Record 1 falls on the start
    // time, so at one second apart record 600 is 599 seconds later, 10:09:59.
    EXPECT_EQ(page.Rows(), 1 + 401);
    EXPECT_EQ(page.Text(0, 4), "Vector Sum\n(m/s²)");
    EXPECT_EQ(page.Text(1, 0), "10:09:59");  // record 600
    EXPECT_EQ(page.Text(1, 1), "6.00");
    EXPECT_EQ(HistoryTablePage(f.ws, *m, 1, 0).Cols(), 4);  // no vector sum for the maxima

    const LineChartModel chart = HistoryChart(f.ws, *m, 0);
    EXPECT_EQ(chart.CategoryTitle, "Time");
    EXPECT_FALSE(chart.ValueTitle.isEmpty());
    ASSERT_EQ(chart.Series.size(), 4u);
    EXPECT_TRUE(chart.Series[3].Highlight);
    // Series are indexed from 0, so record 600 is at 599; the text and the number behind it must
    // stay at the same index.
    EXPECT_EQ(chart.Series[0].Texts.at(599), "6.00");
    EXPECT_DOUBLE_EQ(chart.Series[0].Values[599], 6.0);
    EXPECT_EQ(chart.AxisLabels.front(), (std::pair<int, QString>{0, "10:00:00"}));
    EXPECT_EQ(chart.AxisLabels[1].first, 20);  // a label every round(1000 / 50) rows
}

// Each reading carries its own quantity's unit in the table, its copy and the chart's axis.
TEST(LocationView, ValuesCarryTheirQuantitysUnit)
{
    clsLocation location;
    location.Name = QStringLiteral("Fan housing");
    struct Reading {
        const char* type;
        float value;
        const char* deleted;
        const char* shown;
    };
    // The fourth reading is marked deleted and must leave no row, and XYZ is a type without a
    // unit, so its value stands bare.
    const Reading readings[] = {{"ACC", 16.11f, "", "16.11ms-2"},
                                {"VEL", 3.5f, "", "3.50mms-1"},
                                {"DIS", 12.0f, "", "12.00um"},
                                {"DIS", 9.0f, "D", nullptr},
                                {"XYZ", 1.0f, "", "1.00"}};
    for (const Reading& r : readings) {
        auto d = std::make_shared<clsLocationData>();
        // Taken before the reading is added, so numbers run from 1 in the order of the list.
        d->Number = static_cast<std::int16_t>(location.LocationDatas.Count() + 1);
        d->xType = QLatin1String(r.type);
        d->Value = r.value;
        d->Include = QStringLiteral("Y");
        d->Delete = QLatin1String(r.deleted);
        location.LocationDatas.Add(d);
    }
    const GridModel grid = LocationTableGrid(location, QLocale::c());
    ASSERT_EQ(grid.Rows(), 5);  // header and the four readings not deleted
    EXPECT_EQ(grid.Text(0, LocationColumn::Value), "Value");
    EXPECT_EQ(grid.At(1, LocationColumn::Value).Align, QLatin1Char('>'));
    QStringList values;
    for (int r = 1; r < grid.Rows(); ++r)
        values << grid.Text(r, LocationColumn::Value);
    EXPECT_EQ(values, (QStringList{"16.11ms-2", "3.50mms-1", "12.00um", "1.00"}));

    AssessmentFixture f;
    const QStringList copied = LocationTableText(f.ws, location).split(QStringLiteral("\r\n"));
    // Guards the index below: the first reading is on the fourth line of the copy, after three
    // lines that precede the data, with its value in the fourth tab-separated field.
    ASSERT_GE(copied.size(), 4);
    EXPECT_EQ(copied[3].split('\t').value(3), "16.11ms-2");

    struct Axis {
        const char* type;
        const char* title;
    };
    for (const Axis& a : {Axis{"ACC", "Acceleration / ms-2"}, Axis{"VEL", "Velocity / mms-1"},
                          Axis{"DIS", "Displacement / um"}}) {
        // Retypes a reading in place, so this has to follow the table and copy checks. The axis
        // title takes its quantity from this reading, although the others keep their own types.
        location.LocationDatas.Item(1)->xType = QLatin1String(a.type);
        EXPECT_EQ(LocationChart(location, location.Name).ValueAxisTitle, a.title);
    }
}
