#include "DisplayFixture.h"
#include "views/CalcGrid.h"
#include "views/MeasurementDisplay.h"

#include <QHeaderView>
#include <gtest/gtest.h>

namespace {

// Every text of the grid, heading included, fits its column as the item delegate and the header lay it out
// in the font in use, so none is cut; and no column is narrower than its laid-out width in twips. A free-text
// column (the notes) keeps its laid-out width instead: its long texts are cut short, whole in their tool tips.
void ExpectNothingCut(const CalcGrid* grid, const std::vector<int>& laidOutTwips = {})
{
    ASSERT_GT(grid->Cols(), 0);
    for (int c = 0; c < grid->Cols(); ++c) {
        SCOPED_TRACE(QStringLiteral("column %1 (%2)").arg(c).arg(grid->Text(0, c)).toStdString());
        // What the view asks of its delegate for the column's cells (public through the item view).
        if (!grid->Cells().IsFreeTextColumn(c)) {
            EXPECT_GE(grid->columnWidth(c), static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(c));
        }
        if (grid->Cells().HasFixedRow()) {
            EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c));
        }
        if (c < static_cast<int>(laidOutTwips.size())) {
            EXPECT_GE(grid->columnWidth(c), CalcGrid::TwipsToPixels(laidOutTwips[static_cast<size_t>(c)], grid));
        }
    }
}

std::shared_ptr<clsMeasurementData> LongValued(int number, int mode)
{
    auto m = Downloaded(number, mode, 98765.4321, 87654.321, 76543.21);
    m->ExpTime = clsTime{23, 59, 0, 0};
    m->MeasurePeriod = clsTime{99, 59, 59, 0};
    m->StartDate = clsDate{28, 12, 24};
    m->StartTime = clsTime{23, 58, 0, 0};
    m->Note = QStringLiteral("Grinding the east wall of bay 14 with the 230 mm grinder, second shift");
    m->Amax = {98765.4, 87654.3, 76543.2};
    m->AEQAverage = {98765.4, 87654.3, 76543.2};
    m->Pmax = {98765.4, 87654.3, 76543.2};
    return m;
}

TEST(ColumnWidths, CalculatorCumulativeAndHistoryGridsFitLongValues)
{
    DisplayFixture f(1, false);
    auto m = LongValued(1, 1);
    m->StartTime = clsTime{23, 58, 0, 0};
    m->HistoryInterval = 1;
    m->HistoryLength = 3;
    for (int i = 1; i <= 3; ++i) {
        auto r = std::make_shared<clsTimeHistory>();
        r->AEqAverageX = r->AEqAverageY = r->AEqAverageZ = 98765.4f;
        r->AmaxX = r->AmaxY = r->AmaxZ = 98765.4f;
        m->TimeHistory.Add(r);
    }
    f.group->Measurements.Add(m);
    f.group->Measurements.Add(LongValued(2, 1));
    MeasurementDisplay d(f.ws);
    d.resize(1000, 700);

    d.SetupMeasurementDisplay(0, false);
    const CalcGrid* calc = d.gridCalculator(0);
    ASSERT_EQ(calc->Text(1, 1), "23:58");
    ExpectNothingCut(calc);
    ExpectNothingCut(d.gridCumulative(2), {2500, 1500, 1500, 1500});

    d.SetupMeasurementDisplay(3, false);
    const CalcGrid* history = d.gridTimeHistory();
    ASSERT_GE(history->Rows(), 2);
    ExpectNothingCut(history);
}

TEST(ColumnWidths, AlarmGridFitsItsLabels)
{
    DisplayFixture f(3, false);
    auto m = LongValued(1, 3);
    m->Instrument = QStringLiteral("Kelpa KT520S");
    m->Mode = QStringLiteral("Machine");
    m->Metric = 1;
    m->Amax = {4.5, 0.0, 0.0};
    m->Filter = {4, 0, 0};
    f.group->Measurements.Add(m);
    MeasurementDisplay d(f.ws);
    d.SetupMeasurementDisplay(0, false);
    ASSERT_EQ(d.gridAlarms()->Text(0, 2), "Mounting = Flexible");
    ExpectNothingCut(d.gridAlarms(), {2500, 2500, 2500});
}

TEST(ColumnWidths, AColumnTheUserNarrowedIsRememberedAndAWideTextStillWidensIt)
{
    CalcGrid grid;
    grid.Reset(3, 2, true);
    grid.Cells().SetText(0, 0, QStringLiteral("Time"));
    grid.Cells().SetText(0, 1, QStringLiteral("Tool"));
    grid.Cells().SetText(1, 0, QStringLiteral("09:30"));
    grid.Cells().SetText(1, 1, QStringLiteral("Die grinder with a long extension"));
    grid.SetColumnWidthTwips(0, 3000);
    grid.SetColumnWidthTwips(1, 200);
    grid.Done();
    // The generous width stays; the narrow one grows to its text.
    EXPECT_EQ(grid.columnWidth(0), CalcGrid::TwipsToPixels(3000, &grid));
    EXPECT_GT(grid.columnWidth(1), CalcGrid::TwipsToPixels(200, &grid));
    ExpectNothingCut(&grid);
    // The user may still drag a column narrower; the width is what the memory of widths stores.
    grid.horizontalHeader()->resizeSection(1, 40);
    EXPECT_EQ(grid.columnWidth(1), 40);
    EXPECT_EQ(grid.ColumnWidthTwips(1), CalcGrid::PixelsToTwips(40, &grid));
}

}  // namespace
