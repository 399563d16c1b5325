#include "DisplayFixture.h"
#include "gui/views/BandColours.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/CalcGridSort.h"
#include "gui/views/MeasurementDisplay.h"
#include "core/views/MeasurementView.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <cmath>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// Joins no cells: one list entry per column, so a single comparison covers the texts, their order
// and the number of columns.
QStringList RowTexts(const CalcGrid* grid, int r)
{
    QStringList texts;
    for (int c = 0; c < grid->Cols(); ++c)
        texts << grid->Text(r, c);
    return texts;
}

int ColumnOf(const CalcGrid* grid, const QString& header)
{
    for (int c = 0; c < grid->Cols(); ++c)
        if (grid->Text(0, c) == header || grid->Text(0, c).startsWith(header + QStringLiteral("\n(")))
            return c;
    return -1;
}

// One flag per tab in index order, 0 to 6. It reads the tab's own visibility flag, so the display
// need not be on screen.
std::vector<bool> VisibleTabs(const MeasurementDisplay& d)
{
    std::vector<bool> v;
    for (int t = 0; t < 7; ++t)
        v.push_back(d.listViewTab()->isTabVisible(t));
    return v;
}

// Hand-arm group: 3 m/s² for 1 h 15 min (23 points), and two measurements over 8 hours whose points fall
// just below and at the red band (399 and 400).
struct HandArmGroup : DisplayFixture {
    // Points follow 2 x a² x hours. The first measurement has the vector sum √(1 + 4 + 4) = 3, so
    // 2 x 9 x 1.25 = 22.5, shown as 23. The other two run 8 hours: 16 x 24.90625 = 398.5 gives 399
    // and 16 x 24.96875 = 399.5 gives 400. Change a value or an exposure time and the expected
    // cells, colours and totals in the tests change too.
    HandArmGroup() : DisplayFixture(1, false)
    {
        auto first = Downloaded(1, 1, 1.0, 2.0, 2.0);
        first->ExpTime = clsTime{1, 15, 0, 0};
        group->Measurements.Add(first);
        group->Measurements.Add(Downloaded(2, 1, std::sqrt(24.90625), 0.0, 0.0));
        group->Measurements.Add(Downloaded(3, 1, std::sqrt(24.96875), 0.0, 0.0));
    }
};

}  // namespace

// A group, employee and note of 30,000 characters each (a pasted paragraph, a damaged file) fill the window's
// tables and summary in well under a second, the note whole in its cell's text.
TEST(MeasurementDisplay, LongTextsFillTheWindowInLinearTime)
{
    HandArmGroup f;
    QString text;
    for (int i = 0; text.size() < 30000; ++i)
        text += QStringLiteral("Renée Løvstad %1 ").arg(i);
    text = text.left(30000);
    f.group->Name = text;
    for (const auto& m : f.group->Measurements) {
        m->Employee = text;
        m->Note = text;
    }
    QElapsedTimer timer;
    timer.start();
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    for (int tab : {0, 2, 5})
        d.listViewTab()->setCurrentIndex(tab);
    EXPECT_LT(timer.elapsed(), 1000);
    const CalcGrid* g = d.gridCalculator(0);
    bool noteWhole = false;
    for (int c = 0; c < g->Cols(); ++c)
        noteWhole = noteWhole || g->Cells().Text(1, c) == text;
    EXPECT_TRUE(noteWhole);
}

TEST(MeasurementDisplay, HandArmGroupFillsTheCalculatorCellByCell)
{
    HandArmGroup f;
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);

    EXPECT_EQ(f.ws.CurrentView, ViewKind::Measurement);
    EXPECT_EQ(VisibleTabs(d), (std::vector<bool>{true, false, true, false, false, true, false}));
    EXPECT_EQ(d.listViewTab()->currentIndex(), 0);
    EXPECT_EQ(d.listViewTab()->tabText(0), "Calculator");

    const CalcGrid* g = d.gridCalculator(0);
    ASSERT_EQ(g->Rows(), 5);  // header, three measurements, totals
    EXPECT_EQ(RowTexts(g, 0),
              (QStringList{"No", "Time", "Date", "Duration\n(hh:mm:ss)", "Note", "X\n(m/s²)", "Y\n(m/s²)",
                           "Z\n(m/s²)", "OL", "Vector Sum\n(m/s²)", "Max Dur(AV)(rms)\n(hh:mm)",
                           "Max Dur(LV)(rms)\n(hh:mm)", "Exp\n(hh:mm)", "Ai(8)\n(m/s²)", "Inc", "Exposure Points"}));
    EXPECT_EQ(RowTexts(g, 1), (QStringList{"1", "09:30", "12/11/22", "00:05:00", "", "1.00", "2.00", "2.00", "  ",
                                           "3.00", "05:33", "22:13", "01:15", "1.19", "Yes", "23"}));
    EXPECT_EQ(RowTexts(g, 2), (QStringList{"2", "09:30", "12/11/22", "00:05:00", "", "4.99", "0.00", "0.00", "  ",
                                           "4.99", "02:00", "08:02", "08:00", "4.99", "Yes", "399"}));
    EXPECT_EQ(g->Text(3, 15), "400");
    EXPECT_EQ(g->Text(3, 13), "5.00");
    // Totals: daily A(8) from the three partial exposures, total points; every other cell empty.
    EXPECT_EQ(RowTexts(g, 4), (QStringList{"", "", "", "", "", "", "", "", "", "", "", "", "", "7.16", "", "822"}));

    // Column widths in twips from the catalogue (No 500, Tool-less default list), or wider where the font
    // needs more room for a text ("Exposure Points").
    EXPECT_NEAR(g->ColumnWidthTwips(0), 500, 15);
    EXPECT_GE(g->ColumnWidthTwips(15), 1500 - 15);

    // Points colours: 23 green, 399 orange, 400 red, the 822 total red; no other cell coloured.
    EXPECT_EQ(g->Background(1, 15), BandColours::Green);
    EXPECT_EQ(g->Background(2, 15), QColor(255, 128, 0));
    EXPECT_EQ(g->Background(3, 15), QColor(255, 0, 0));
    EXPECT_EQ(g->Background(4, 15), QColor(255, 0, 0));
    EXPECT_FALSE(g->Background(1, 14).isValid());

    // The current measurement's row is selected up to the column before the points.
    EXPECT_EQ(g->CurrentGridRow(), 1);
    EXPECT_EQ(g->SelectedColumns(), std::make_pair(0, 14));

    // The cumulative grid of the current measurement.
    const CalcGrid* cum = d.gridCumulative(2);
    ASSERT_EQ(cum->Rows(), 5);
    EXPECT_EQ(RowTexts(cum, 0), (QStringList{"Parameter", "X", "Y", "Z"}));
    EXPECT_EQ(cum->Text(1, 0), "Filter");
    EXPECT_EQ(cum->Text(2, 0), "AEq (m/s²)");
    EXPECT_EQ(cum->Text(3, 0), "Amax (m/s²)");
    EXPECT_EQ(cum->Text(4, 0), "Pmax (m/s²)");
    // The one-measurement calculator of the cumulative tab has the measurement and its totals.
    EXPECT_EQ(d.gridCalculator(2)->Rows(), 3);
    EXPECT_EQ(d.gridCalculator(2)->Text(2, 15), "23");
}

TEST(MeasurementDisplay, PointsBandsOfHandArmAndWholeBodyGroups)
{
    struct Case {
        int mode;
        long long points;
        QColor colour;
    };
    // The cases sit on both sides of the limits. Hand-arm turns orange at 100 and red at 400;
    // whole-body turns red only at 529, which is (1.15 / 0.5)² x 100. So 528 points are still
    // orange in mode 2, though they would be red in mode 1.
    const Case cases[] = {{1, 99, BandColours::Green},   {1, 100, BandColours::Orange}, {1, 399, BandColours::Orange},
                          {1, 400, BandColours::Red},    {2, 528, BandColours::Orange}, {2, 529, BandColours::Red},
                          {4, 100, BandColours::Orange}, {2, 0, BandColours::Green}};
    for (const Case& c : cases)
        EXPECT_EQ(BandColours::ForPoints(c.mode, c.points), c.colour) << c.mode << " " << c.points;
}

TEST(MeasurementDisplay, TotalsRowSelectionMovesToTheLastMeasurement)
{
    HandArmGroup f;
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    CalcGrid* g = d.gridCalculator(0);

    // Pick the second measurement: the summary follows, the calculator table is kept.
    g->selectionModel()->setCurrentIndex(g->model()->index(1, 3), QItemSelectionModel::ClearAndSelect);
    // The display answers a changed selection through the event loop, so nothing may be checked
    // before the pending events have run.
    QCoreApplication::processEvents();
    // Model rows leave out the heading: model row 1 is grid row 2, which holds the second
    // measurement.
    EXPECT_EQ(f.ws.CurrentRow, 2);
    EXPECT_EQ(g->CurrentGridRow(), 2);
    EXPECT_EQ(g->Rows(), 5);
    // The one-measurement calculator on the cumulative tab must have been refilled for the newly
    // selected measurement.
    EXPECT_EQ(d.gridCalculator(2)->Text(1, 0), "2");

    // Pick the totals row: the selection goes to the last measurement.
    g->selectionModel()->setCurrentIndex(g->model()->index(3, 3), QItemSelectionModel::ClearAndSelect);
    QCoreApplication::processEvents();
    // Model row 3 is grid row 4, the totals. No measurement belongs to it, so the workspace row
    // must stop at 3 and never become 4.
    EXPECT_EQ(f.ws.CurrentRow, 3);
    EXPECT_EQ(g->CurrentGridRow(), 3);
    EXPECT_EQ(d.gridCalculator(2)->Text(1, 0), "3");
    // The 7 is the UserRecord that Downloaded gives its measurements.
    EXPECT_TRUE(d.rtfSummary()->toPlainText().contains("Record: 7"));
}

TEST(MeasurementDisplay, UnitNameToolTipsOverTheAxisColumns)
{
    HandArmGroup f;
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    const CalcGrid* g = d.gridCalculator(0);
    EXPECT_EQ(d.ColumnToolTip(0, ColumnOf(g, "X")), "m/s²");
    EXPECT_EQ(d.ColumnToolTip(0, ColumnOf(g, "Z")), "m/s²");
    EXPECT_EQ(d.ColumnToolTip(0, ColumnOf(g, "Vector Sum")), "");
    EXPECT_EQ(d.ColumnToolTip(0, 0), "");
    EXPECT_EQ(d.ColumnToolTip(0, g->Cols()), "");
}

TEST(MeasurementDisplay, ResizedCalculatorColumnIsStoredForTheMode)
{
    HandArmGroup f;
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    CalcGrid* g = d.gridCalculator(0);
    const int xCol = ColumnOf(g, "X");
    // Changes the width from code; the mouse events that follow are what makes the display store
    // it.
    g->setColumnWidth(xCol, CalcGrid::TwipsToPixels(2000, g));
    // A left-button press and release on the header stores the widths at the next turn of the event loop.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // Qt delivers the mouse events of a header view to its viewport, so they are sent there and
    // not to the header itself.
    QCoreApplication::sendEvent(g->horizontalHeader()->viewport(), &press);
    QCoreApplication::sendEvent(g->horizontalHeader()->viewport(), &release);
    QCoreApplication::processEvents();
    // The first index is the mode, 1 for hand-arm; the second counts the fields from 0, so field 6
    // is at index 5.
    EXPECT_NEAR(f.ws.Prefs.FieldWidths[1][5], 2000, 15);  // field 6 "X"

    // Another fill of the same mode keeps the width.
    d.SetupMeasurementDisplay(0, false);
    // Setup lays the columns out anew, so the width can only come back from the stored
    // preferences.
    EXPECT_NEAR(d.gridCalculator(0)->ColumnWidthTwips(xCol), 2000, 15);
}

TEST(MeasurementDisplay, WholeBodyLogGroupShowsTheVdvCalculatorAndFiveRowCumulativeGrid)
{
    DisplayFixture f(2, true);
    for (int i = 1; i <= 2; ++i) {
        auto m = LogMeasurement(i, 2);
        m->EnableVDV = 1;
        m->AEq = {0.31, 0.42, 0.53};
        m->Peak = {1.5, 1.6, 1.7};
        m->VDV = {2.1, 2.2, i == 1 ? 4.0 : 2.0};
        m->VDVDominantAxis = i == 1 ? 4.0 : 2.0;
        m->DominantAxis = 0.53;
        m->ElapsedTime = 1800;
        m->ExposureTime = 28800;  // 16 times the measured time: shift VDV is twice the measured VDV
        f.group->Measurements.Add(m);
    }
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);

    EXPECT_EQ(VisibleTabs(d), (std::vector<bool>{true, true, true, false, false, false, false}));
    EXPECT_EQ(d.listViewTab()->tabText(1), "VDV Calculator");

    const CalcGrid* vdv = d.gridCalculator(1);
    ASSERT_EQ(vdv->Rows(), 4);
    const int shift = ColumnOf(vdv, "Shift VDV");
    ASSERT_GE(shift, 0);
    EXPECT_EQ(vdv->Text(1, shift), "8.00");
    EXPECT_EQ(vdv->Text(2, shift), "4.00");
    EXPECT_EQ(vdv->Text(3, shift), "8.12");  // fourth root of 8^4 + 4^4
    EXPECT_EQ(vdv->Text(1, ColumnOf(vdv, "X (vdv)")), "2.10");
    EXPECT_EQ(vdv->Text(1, ColumnOf(vdv, "Z (vdv)")), "4.00");

    const CalcGrid* cum = d.gridCumulative(2);
    ASSERT_EQ(cum->Rows(), 5);
    EXPECT_EQ(RowTexts(cum, 1), (QStringList{"Filter", "Wd", "Wd", "Wk"}));
    // A log group's values as the meter gave them, in m/s² and m/s^1.75.
    EXPECT_EQ(RowTexts(cum, 2), (QStringList{"AEq (m/s²)", "0.31", "0.42", "0.53"}));
    EXPECT_EQ(RowTexts(cum, 3), (QStringList{"Amax (m/s²)", "1.50", "1.60", "1.70"}));
    EXPECT_EQ(RowTexts(cum, 4), (QStringList{"Pmax (m/s^1.75)", "2.10", "2.20", "4.00"}));
}

TEST(MeasurementDisplay, LogAxisCodesChooseTheCumulativeColumns)
{
    DisplayFixture f(1, true);
    auto m = LogMeasurement(1, 1);
    m->Axis = {2, 0, 1};
    m->AEq = {0.1, 0.2, 0.3};
    m->BandPass = 1;
    f.group->Measurements.Add(m);
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    const CalcGrid* cum = d.gridCumulative(2);
    ASSERT_EQ(cum->Rows(), 4);
    EXPECT_EQ(RowTexts(cum, 1), (QStringList{"Filter", "Wh/b", "Wh/b", "Wh/b"}));
    EXPECT_EQ(RowTexts(cum, 2), (QStringList{"AEq (m/s²)", "0.20", "0.30", "0.10"}));
}

namespace {
// One alarm table to expect: the mode, metric and Amax value that go into the measurement, then
// the caption, size and cells that must come out.
struct AlarmCase {
    const char* mode;
    // Goes with the captions of the cases: 0 displacement, 1 velocity, 2 acceleration.
    int metric;
    double amax;
    const char* caption;
    int rows, cols;
    // Whether row 0 is a heading. Without one the table is a single line, and its alarm cell is in
    // row 0.
    bool fixedRow;
    // (row, column, expected label or empty, expected level or -1)
    std::vector<std::tuple<int, int, QString, int>> cells;
};
}  // namespace

TEST(MeasurementDisplay, SingleAxisMachinePumpAndBearingAlarms)
{
    const AlarmCase cases[] = {
        {"Machine", 1, 4.5, "Machine Alarm", 3, 3, true,
         {{0, 1, "Mounting = Rigid", -1}, {0, 2, "Mounting = Flexible", -1}, {1, 0, "Group 1", -1},
          {2, 0, "Group 2", -1}, {1, 1, "", 2}, {1, 2, "", 1}, {2, 1, "", 3}, {2, 2, "", 2}}},
        {"Pump", 0, 50.0, "Pump Displacement Alarm", 1, 2, false, {{0, 0, "Alarm Status", -1}, {0, 1, "", 1}}},
        {"Pump", 1, 5.0, "Pump Velocity Alarm", 3, 3, true,
         {{1, 0, "Category 1", -1}, {1, 1, "", 2}, {1, 2, "", 2}, {2, 1, "", 1}, {2, 2, "", 1}}},
        {"Bearing", 1, 1.5, "Bearings Velocity Alarm", 1, 2, false, {{0, 1, "", 2}}},
        {"Bearing", 2, 1.0, "Bearings Acceleration Alarm", 6, 2, true,
         {{0, 0, "rpm", -1}, {0, 1, "Alarm Status", -1}, {1, 0, "<500", -1}, {1, 1, "", 2}, {2, 1, "", 2},
          {3, 1, "", 1}, {4, 1, "", 0}, {5, 1, "", 0}}},
    };
    for (const AlarmCase& c : cases) {
        SCOPED_TRACE(c.caption);
        DisplayFixture f(3, false);
        auto m = Downloaded(1, 3, 0.5, 0.0, 0.0);
        m->Instrument = QStringLiteral("Kelpa KT520S");
        m->Mode = QString::fromLatin1(c.mode);
        m->Metric = static_cast<std::int16_t>(c.metric);
        m->Amax = {c.amax, 0.0, 0.0};
        m->AEQAverage = {0.25, 0.0, 0.0};
        m->Pmax = {9.0, 0.0, 0.0};
        m->CrestFactor = 3.2;
        m->Filter = {4, 0, 0};
        f.group->Measurements.Add(m);
        MeasurementDisplay d(f.ws);
        d.SetupMeasurementDisplay(0, false);

        EXPECT_EQ(VisibleTabs(d), (std::vector<bool>{true, false, true, false, false, false, true}));
        EXPECT_EQ(d.listViewTab()->tabText(6), "Alarms");
        EXPECT_EQ(d.lblAlarms()->text(), c.caption);
        const CalcGrid* a = d.gridAlarms();
        ASSERT_EQ(a->Rows(), c.rows);
        ASSERT_EQ(a->Cols(), c.cols);
        EXPECT_EQ(a->Cells().HasFixedRow(), c.fixedRow);
        for (const auto& [r, col, label, level] : c.cells) {
            SCOPED_TRACE(QStringLiteral("cell %1,%2").arg(r).arg(col).toStdString());
            EXPECT_EQ(a->Text(r, col), label);
            EXPECT_EQ(a->Cells().AlarmLevel(r, col), level);
            if (level >= 0)
                EXPECT_EQ(a->Background(r, col), BandColours::ForLevel(level));
            else
                EXPECT_FALSE(a->Background(r, col).isValid());
        }
        // The single-axis cumulative grid: header, Filter, the three parameters and the crest factor.
        const CalcGrid* cum = d.gridCumulative(6);
        ASSERT_EQ(cum->Rows(), 6);
        EXPECT_EQ(cum->Cols(), 2);
        EXPECT_EQ(RowTexts(cum, 1), (QStringList{"Filter", "Wh"}));
        // The peak row names its unit (mm, mm/s, ...) after its name.
        EXPECT_TRUE(cum->Text(4, 0).startsWith(QLatin1String(c.metric == 0 ? "Pk-Pk (" : "Peak (")))
            << cum->Text(4, 0).toStdString();
        EXPECT_EQ(cum->Text(5, 0), "Crest Factor");
    }
}

// The yellow band is "Alert" on screen as on the clipboard and on paper.
TEST(MeasurementDisplay, AlarmLegendShowsTheFourBandsWithTheirSymbols)
{
    DisplayFixture f(3, false);
    f.group->Measurements.Add(Downloaded(1, 3, 0.5, 0.0, 0.0));
    MeasurementDisplay d(f.ws);
    // Object names of the widgets, in the order of the alarm levels. findChild looks them up by
    // these names, so a renamed widget has to be renamed here too.
    const char* names[] = {"rtbGreen", "rtbYellow", "rtbOrange", "rtbRed"};
    const char* captions[] = {"lblGreen", "lblYellow", "lblOrange", "lblRed"};
    const char* texts[] = {"OK", "Alert", "Warning", "Danger"};
    const QString symbols[] = {QString(QChar(0x2611)), QString(QChar(0x2611)), QString(QChar(0x2717)),
                               QString(QChar(0x2612))};
    for (int i = 0; i < 4; ++i) {
        auto* box = d.findChild<QLabel*>(names[i]);
        auto* caption = d.findChild<QLabel*>(captions[i]);
        // findChild returns null for an unknown name, so the test stops here before either pointer
        // is used.
        ASSERT_TRUE(box && caption);
        EXPECT_EQ(box->text(), symbols[i]);
        EXPECT_EQ(box->palette().color(QPalette::Window), BandColours::ForLevel(i));
        EXPECT_EQ(caption->text(), texts[i]);
    }
}

namespace {
// A hand-arm measurement with a time history of `count` one-second records from 10:00:00.
struct HistoryGroup : DisplayFixture {
    // The current measurement has the history and the second has none, so the history tabs depend
    // on the first alone.
    HistoryGroup(int count) : DisplayFixture(1, false)
    {
        group->Measurements.Add(WithTimeHistory(count));
        group->Measurements.Add(Downloaded(2, 1, 1.0, 1.0, 1.0));
    }
};
}  // namespace

TEST(MeasurementDisplay, HistoryTablePagesThroughTheScrollBar)
{
    HistoryGroup f(1000);
    MeasurementDisplay d(f.ws);
    d.resize(900, 700);
    d.SetupMeasurementDisplay(3, false);
    EXPECT_EQ(VisibleTabs(d), (std::vector<bool>{true, false, true, true, true, true, false}));
    ASSERT_EQ(d.listViewTab()->currentIndex(), 3);

    const CalcGrid* h = d.gridTimeHistory();
    ASSERT_EQ(h->Rows(), 725);  // records 2 to 725 and the header
    EXPECT_EQ(RowTexts(h, 0), (QStringList{"Time", "X\n(m/s²)", "Y\n(m/s²)", "Z\n(m/s²)", "Vector Sum\n(m/s²)"}));
    EXPECT_EQ(RowTexts(h, 1), (QStringList{"10:00:01", "1.00", "0.30", "0.40", "1.12"}));
    EXPECT_EQ(h->Text(724, 0), "10:12:04");
    EXPECT_EQ(d.HistoryPageStart(), 0);
    EXPECT_TRUE(d.gridCalculator(3)->isVisibleTo(&d));
    EXPECT_TRUE(h->horizontalHeader()->isVisibleTo(&d));

    d.historyScroll()->setValue(700);
    EXPECT_EQ(d.HistoryPageStart(), 600);
    ASSERT_EQ(h->Rows(), 402);  // records 600 to 1000
    EXPECT_EQ(h->Text(1, 0), "10:09:59");
    EXPECT_EQ(h->Text(401, 0), "10:16:39");
    EXPECT_FALSE(d.gridCalculator(3)->isVisibleTo(&d));
    EXPECT_FALSE(d.comboChartData(0)->isVisibleTo(&d));
    EXPECT_FALSE(h->horizontalHeader()->isVisibleTo(&d));

    // Within the page no refill; back to the top shows the first page again.
    d.historyScroll()->setValue(650);
    EXPECT_EQ(d.HistoryPageStart(), 600);
    d.historyScroll()->setValue(0);
    EXPECT_EQ(d.HistoryPageStart(), 0);
    EXPECT_EQ(h->Rows(), 725);
}

TEST(MeasurementDisplay, OneRecordHistoryHasAnEmptyRowAndOnePoint)
{
    HistoryGroup f(1);
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(4, false);
    // The chart tab is the one set up here, so the table is filled by calling for its first page
    // directly.
    d.ShowHistoryTable(0);
    EXPECT_EQ(d.gridTimeHistory()->Rows(), 2);
    // The first page begins with record 2, which does not exist here; a single blank row takes its
    // place.
    EXPECT_EQ(RowTexts(d.gridTimeHistory(), 1), (QStringList{"", "", "", "", ""}));
    auto* axis = qobject_cast<QCategoryAxis*>(d.chartHistory()->chart()->axes(Qt::Horizontal).first());
    ASSERT_TRUE(axis);
    // The chart does use record 1, so its axis carries the start time as the only label.
    EXPECT_EQ(axis->categoriesLabels(), QStringList{"10:00:00"});
}

TEST(MeasurementDisplay, HistoryChartSeriesLabelsAndLineWidth)
{
    HistoryGroup f(1000);
    f.ws.Prefs.LineWidth = 3;
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(4, false);
    QChart* chart = d.chartHistory()->chart();
    const auto series = chart->series();
    // The three axes and the vector sum, then the action and limit values, each a line and its label.
    ASSERT_EQ(series.size(), 4 + 2 * 2);
    EXPECT_EQ(series[0]->name(), "x-axis");
    EXPECT_EQ(series[4]->name(), QString::fromUtf8("Action value 2.5 m/s²"));
    EXPECT_EQ(qobject_cast<QLineSeries*>(series[4])->at(0).y(), 2.5);
    EXPECT_EQ(series[6]->name(), QString::fromUtf8("Limit value 5 m/s²"));
    EXPECT_EQ(qobject_cast<QLineSeries*>(series[6])->at(1).y(), 5.0);
    EXPECT_EQ(series[3]->name(), "vector sum");
    auto* vector = qobject_cast<QLineSeries*>(series[3]);
    EXPECT_EQ(vector->pen().color(), QColor(234, 117, 0));
    EXPECT_EQ(vector->pen().width(), 3);
    // The axes keep the chart's own colours, each its own, with the same width.
    auto* x = qobject_cast<QLineSeries*>(series[0]);
    auto* y = qobject_cast<QLineSeries*>(series[1]);
    EXPECT_NE(x->pen().color(), y->pen().color());
    EXPECT_EQ(x->pen().width(), 3);
    EXPECT_EQ(qobject_cast<QLineSeries*>(series[0])->count(), 1000);
    EXPECT_EQ(qobject_cast<QLineSeries*>(series[0])->at(2).y(), 1.5);

    // 1000 records: a label every round(1000 / 50) = 20 records, starting at the first...
    const LineChartModel model = HistoryChart(f.ws, *f.group->Measurements.Item(1), 0);
    ASSERT_EQ(model.AxisLabels.size(), 50u);
    EXPECT_EQ(model.AxisLabels[0], std::make_pair(0, QStringLiteral("10:00:00")));
    EXPECT_EQ(model.AxisLabels[1], std::make_pair(20, QStringLiteral("10:00:20")));
    // ...of which the drawn axis shows as many as fit whole, from the first record to the last.
    auto* axis = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).first());
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->titleText(), "Time");
    const QStringList labels = axis->categoriesLabels();
    ASSERT_GE(labels.size(), 2);
    EXPECT_LE(labels.size(), 50);
    EXPECT_EQ(labels.first(), "10:00:00");
    EXPECT_EQ(axis->endValue(labels.first()), 0);
    EXPECT_EQ(labels.last(), "10:16:39");
    EXPECT_EQ(axis->endValue(labels.last()), 999);
    EXPECT_EQ(axis->gridLineColor(), QColor(190, 190, 190));
    auto* values = chart->axes(Qt::Vertical).first();
    EXPECT_EQ(values->titleText(), QString::fromUtf8("Acceleration r.m.s., AEq (m/s²)"));

    // Choosing the maxima in the chart's selector moves the table's selector with it.
    d.comboChartData(1)->setCurrentIndex(1);
    emit d.comboChartData(1)->activated(1);
    EXPECT_EQ(d.comboChartData(0)->currentIndex(), 1);
    EXPECT_EQ(d.comboChartData(0)->itemText(1), "Amax");
    chart = d.chartHistory()->chart();
    ASSERT_EQ(chart->series().size(), 3);  // no action or limit value for the maxima
    EXPECT_EQ(qobject_cast<QLineSeries*>(chart->series()[0])->at(0).y(), 9.0);
}

TEST(MeasurementDisplay, LongHistoriesAreThinnedForDrawingOnly)
{
    // One record a second for 8 hours.
    HistoryGroup f(28800);
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(4, false);
    auto* x = qobject_cast<QLineSeries*>(d.chartHistory()->chart()->series()[0]);
    EXPECT_LE(x->count(), MeasurementDisplay::MaxDrawnPoints);
    // Thinning by plain skipping could lose a peak, so the largest drawn value is compared with
    // the largest in the data.
    double top = 0;
    for (const QPointF& p : x->points())
        top = std::max(top, p.y());
    EXPECT_EQ(top, 3.0);  // the largest value (6 * 0.5) is still drawn
    // The table lists every record of its page.
    d.listViewTab()->setCurrentIndex(3);
    // Switching to the table tab fills it; the count is that of a full first page, as with 1000
    // records.
    EXPECT_EQ(d.gridTimeHistory()->Rows(), 725);
}

TEST(MeasurementDisplay, TrendChartOfTheIncludedMeasurements)
{
    DisplayFixture f(1, false);
    for (int i = 1; i <= 12; ++i) {
        auto m = Downloaded(i, 1, 3.0, 0.0, 4.0);
        m->StartTime = clsTime{8, static_cast<std::int16_t>(i), 5, 0};
        m->Include = i == 2 ? QStringLiteral("N") : QStringLiteral("Y");
        f.group->Measurements.Add(m);
    }
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(5, false);
    QChart* chart = d.chartLocation()->chart();
    // The measurements, then the action and limit values, each a line and its label.
    ASSERT_EQ(chart->series().size(), 1 + 2 * 2);
    auto* s = qobject_cast<QLineSeries*>(chart->series()[0]);
    EXPECT_EQ(s->count(), 11);
    EXPECT_FALSE(chart->title().isEmpty());
    EXPECT_EQ(chart->axes(Qt::Vertical).first()->titleText(), QString::fromUtf8("Vector sum r.m.s. value (m/s²)"));
    EXPECT_EQ(s->at(0).y(), 5.0);
    auto* axis = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).first());
    EXPECT_EQ(axis->titleText(), "Measurement (start date and time)");
    // 12 measurements: a label and a tick every round(12 / 10) = 1 row...
    const LineChartModel model = TrendChart(f.ws, *f.group, *f.group->Measurements.Item(1));
    ASSERT_EQ(model.AxisLabels.size(), 11u);
    EXPECT_EQ(model.AxisLabels[0].second, "12/11/22 08:01:05");
    EXPECT_EQ(model.AxisLabels[1].second, "12/11/22 08:03:05");
    // ...and the drawn axis as many as fit whole, the first and the last included measurement among them.
    const QStringList labels = axis->categoriesLabels();
    ASSERT_GE(labels.size(), 2);
    EXPECT_EQ(labels.first(), "12/11/22 08:01:05");
    EXPECT_EQ(labels.last(), "12/11/22 08:12:05");
}

TEST(MeasurementDisplay, ToolPictureUsesOnlyTheFileNameOfTheImage)
{
    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(pictures.filePath("breaker.png")));
    // A picture outside the picture folder that a folder part in the name would reach.
    QTemporaryDir outside;
    // The picture does exist at this path. That it is reported as not found later shows that the
    // folder part was dropped and only the name looked up in the picture folder.
    image.save(outside.filePath("secret.png"));

    HandArmGroup f;
    f.ws.Prefs.ImagePath = pictures.path();
    // Folder parts written with backslashes must be removed as well, on whatever platform the test
    // runs.
    f.group->Measurements.Item(1)->Image = QStringLiteral("..\\..\\tools\\breaker.png");
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    // The tool tip holds the full path of the picture shown, which tells the test where it was
    // found.
    EXPECT_EQ(d.toolPic()->toolTip(), QDir(pictures.path()).filePath("breaker.png"));
    EXPECT_TRUE(f.prompter.Log.empty());

    f.group->Measurements.Item(1)->Image = outside.filePath("secret.png");
    d.SetupMeasurementDisplay(0, false);
    const QString expectedPath = QDir(pictures.path()).filePath("secret.png");
    // Asserted first, because the entry is read by index below.
    ASSERT_EQ(f.prompter.Log.size(), 1u);
    EXPECT_EQ(f.prompter.Log[0].Text, "An Error Occurred Locating the Image: -\r\n\r\n" + expectedPath +
                                          "\r\n\r\nReplacing measurement with the default image.");
    EXPECT_EQ(f.prompter.Log[0].Title, "Image File not found");
    // The lost name is cleared in the measurement itself, not only in the display.
    EXPECT_EQ(f.group->Measurements.Item(1)->Image, "");
    EXPECT_EQ(d.toolPic()->toolTip(), "");
}

TEST(MeasurementDisplay, ToolPicturesThatComeWithTheProgramAreFoundOutsideThePictureFolder)
{
    // The second place to look: an Images folder beside the running program, here the test's own.
    const QString shippedFolder = QCoreApplication::applicationDirPath() + "/Images";
    ASSERT_TRUE(QDir().mkpath(shippedFolder));
    const QString shipped = QDir(shippedFolder).filePath("tool-picture-test.png");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(shipped));
    QTemporaryDir pictures;  // the user's picture folder, without that picture

    HandArmGroup f;
    f.ws.Prefs.ImagePath = pictures.path();
    f.group->Measurements.Item(1)->Image = QStringLiteral("tool-picture-test.png");
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    // Removed right after the setup, so that it does not stay beside the program; the checks below
    // need only the recorded path.
    QFile::remove(shipped);
    EXPECT_EQ(d.toolPic()->toolTip(), shipped);
    EXPECT_TRUE(f.prompter.Log.empty());
    // A picture found beside the program counts as found, so the name is kept and no message
    // appears.
    EXPECT_EQ(f.group->Measurements.Item(1)->Image, "tool-picture-test.png");
}

TEST(MeasurementDisplay, LegacyFoldersHideTheCumulativeTab)
{
    HandArmGroup f;
    // KT310 in the folder name is enough to hide the tab; the measurements are the usual ones.
    f.folder->Name = QStringLiteral("KT310 survey");
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(2, false);
    EXPECT_FALSE(d.listViewTab()->isTabVisible(2));
    // Tab 2 was asked for but is hidden, so the display has to fall back to the calculator.
    EXPECT_EQ(d.listViewTab()->currentIndex(), 0);

    HandArmGroup g;
    g.folder->File->File_Name = QStringLiteral("survey.CD3");  // letter case counts here
    MeasurementDisplay e(g.ws);
    e.SetupMeasurementDisplay(0, false);
    // The upper-case ending is not taken for a legacy file, so the tab stays.
    EXPECT_TRUE(e.listViewTab()->isTabVisible(2));
}

TEST(MeasurementDisplay, EmptyGroupLeavesTheDisplayAlone)
{
    DisplayFixture f(1, false);
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    EXPECT_EQ(f.ws.CurrentView, ViewKind::Home);
    EXPECT_EQ(d.gridCalculator(0)->Rows(), 0);
}

TEST(MeasurementDisplay, MouseOnTheCalculatorStartsAndEndsARowDrag)
{
    HandArmGroup f;
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    f.ws.CurrentView = ViewKind::Home;
    int started = 0;
    QObject::connect(&d, &MeasurementDisplay::RowDragStarted, [&started] { ++started; });
    QWidget* cells = d.gridCalculator(0)->viewport();
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, cells->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &press);
    EXPECT_EQ(f.ws.CurrentView, ViewKind::Measurement);
    EXPECT_TRUE(f.ws.DragActive);
    EXPECT_EQ(started, 1);
    QMouseEvent move(QEvent::MouseMove, at, cells->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &move);
    EXPECT_FALSE(f.ws.DragActive);

    QString kind;
    QObject::connect(&d, &MeasurementDisplay::ContextMenuRequested,
                     [&kind](const QString& k, const QPoint&) { kind = k; });
    QMouseEvent right(QEvent::MouseButtonRelease, at, cells->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(cells, &right);
    EXPECT_EQ(kind, "E");
}

// What the calculator's cells sort by: times, dates (day/month/year) and numbers by their value, marks around a
// value left aside, empty cells first, words after numbers.
TEST(CalcGridSort, CellsSortByTheirValues)
{
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"2.5", "10"},                // 2.5 < 10 (as texts "10" < "2.5")
        {"09:30", "12:11"},           // 9 h 30 min < 12 h 11 min
        {"12:11", ">24 hrs"},         // every time up to 24 h comes before "more than 24 hours"
        {"23:59", "24:00"},
        {"04:00:00", "04:00:30"},     // durations with seconds
        {"02/05/24", "01/06/24"},     // 2 May 2024 < 1 June 2024 (as texts "01/06/24" < "02/05/24")
        {"31/12/23", "01/01/24"},     // 2023 < 2024
        {"", "0"},                    // empty first
        {"0.35", "0.76\u2020"},       // an overdue calibration's mark after the value
        {"5", "No"},                  // numbers before words
        {"No", "Yes"},
        {"Breaker 2", "breaker 10"},  // words by their numbers, whatever the case
    };
    for (const Case& c : cases) {
        const auto a = CalcGridSort::KeyOf(QString::fromUtf8(c.before));
        const auto b = CalcGridSort::KeyOf(QString::fromUtf8(c.after));
        EXPECT_TRUE(CalcGridSort::Before(a, b)) << c.before << " before " << c.after;
        EXPECT_FALSE(CalcGridSort::Before(b, a)) << c.after << " not before " << c.before;
    }
    const auto same = CalcGridSort::KeyOf(QStringLiteral("06:00"));
    EXPECT_FALSE(CalcGridSort::Before(same, CalcGridSort::KeyOf(QStringLiteral("06:00"))));
}

// A long heading name takes two lines on screen (its unit stays on the line below); short ones, and blanks beside
// a sign of the next word, are left as they are.
TEST(CalcGridHeadings, LongNamesTakeTwoLines)
{
    const struct {
        const char* heading;
        const char* shown;
    } cases[] = {
        {"Max Dur(AV)(rms)\n(hh:mm)", "Max Dur(AV)\n(rms)\n(hh:mm)"},  // between the bracketed parts
        {"Exposure Points", "Exposure\nPoints"},                      // 15 characters: at the blank
        {"Points per 15 minutes", "Points per\n15 minutes"},          // at the blank nearest the middle
        {"Vector Sum\n(m/s²)", "Vector Sum\n(m/s²)"},                  // 10 characters: short enough
        {"Displacement / um", "Displacement / um"},                    // blanks only beside "/"
        {"Ai(8)\n(m/s²)", "Ai(8)\n(m/s²)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalcGridModel::ShownHeading(QString::fromUtf8(c.heading)).toStdString(), c.shown) << c.heading;
}
