#include "DisplayFixture.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/MeasurementDisplay.h"
#include "gui/views/TextWidths.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <functional>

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
            // A sortable grid draws the sort arrow only in its sorted column; the others need no room for it.
            QHeaderView* header = grid->horizontalHeader();
            const bool arrows = header->isSortIndicatorShown();
            header->setSortIndicatorShown(arrows && header->sortIndicatorSection() == c);
            EXPECT_GE(grid->columnWidth(c), header->sectionSizeHint(c));
            header->setSortIndicatorShown(arrows);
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

// A table of measurement rows as the Calculator shows them: the row number, a date, a time, a value with its
// sign and a tool, with the row given as `widestRow` far wider values than the others.
GridModel Rows(int rows, int firstNumber, int widestRow, quint32 seed)
{
    QRandomGenerator random(seed);
    GridModel model;
    model.Reset(rows + 1, 5, true);
    const QStringList headings{QStringLiteral("No."), QStringLiteral("Date"), QStringLiteral("Time"),
                               QStringLiteral("A(8)"), QStringLiteral("Tool")};
    for (int c = 0; c < 5; ++c)
        model.SetText(0, c, headings[c]);
    model.WidthsTwips = {300, 600, 400, 500, 900};  // narrower than the texts: the texts give the widths
    for (int r = 1; r <= rows; ++r) {
        const double value = (r == widestRow ? 1e6 : 10.0) * random.generateDouble() * (random.bounded(2) ? 1 : -1);
        model.SetText(r, 0, QString::number(firstNumber + r - 1));
        model.SetText(r, 1, QStringLiteral("%1/%2/2026").arg(random.bounded(1, 29), 2, 10, QLatin1Char('0')).arg(random.bounded(1, 13), 2, 10, QLatin1Char('0')));
        model.SetText(r, 2, QStringLiteral("%1:%2").arg(random.bounded(24), 2, 10, QLatin1Char('0')).arg(random.bounded(60), 2, 10, QLatin1Char('0')));
        model.SetText(r, 3, QString::number(value, 'f', 2));
        model.SetText(r, 4, random.bounded(3) == 0 ? QStringLiteral("Breaker with the long chisel") : QStringLiteral("Grinder"));
    }
    return model;
}

std::vector<int> ColumnWidths(const CalcGrid& grid)
{
    std::vector<int> widths;
    for (int c = 0; c < grid.Cols(); ++c)
        widths.push_back(grid.columnWidth(c));
    return widths;
}

// A grid filled again (after an edit, which keeps the widths of the texts it showed) has the columns of a grid
// that shows the same table for the first time, whatever moved, changed or went.
TEST(ColumnWidths, AGridFilledAgainIsAsWideAsAGridFilledOnce)
{
    const GridModel before = Rows(300, 1, 150, 7);
    struct Case {
        const char* name;
        std::function<GridModel()> after;
    };
    const std::vector<Case> cases = {
        {"the same table", [&] { return before; }},
        {"one value made wider", [&] { GridModel m = before; m.SetText(40, 3, QStringLiteral("-123456789.00")); return m; }},
        {"the widest row deleted, the rows after it renumbered", [&] {
             GridModel m = before;
             m.Cells.erase(m.Cells.begin() + 150);
             for (int r = 150; r < m.Rows(); ++r)
                 m.SetText(r, 0, QString::number(r));
             return m;
         }},
        {"ten rows deleted at the top", [&] {
             GridModel m = before;
             m.Cells.erase(m.Cells.begin() + 1, m.Cells.begin() + 11);
             return m;
         }},
        {"forty rows added at the top", [&] {
             GridModel m = Rows(40, 1, 0, 9);
             m.Cells.insert(m.Cells.end(), before.Cells.begin() + 1, before.Cells.end());
             return m;
         }},
        {"another table", [&] { return Rows(280, 1, 0, 11); }},
        {"a column fewer", [&] {
             GridModel m = before;
             for (auto& row : m.Cells)
                 row.pop_back();
             m.WidthsTwips.pop_back();
             return m;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridModel after = c.after();
        CalcGrid again;
        again.ShowModel(before);
        again.ShowModel(after);
        CalcGrid once;
        once.ShowModel(after);
        EXPECT_EQ(ColumnWidths(again), ColumnWidths(once));
        ExpectNothingCut(&again);
    }
    // A font changed between the fills has every text measured again.
    CalcGrid again;
    again.ShowModel(before);
    QFont larger = again.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    again.setFont(larger);
    again.ShowModel(before);
    CalcGrid once;
    once.setFont(larger);
    once.ShowModel(before);
    EXPECT_EQ(ColumnWidths(again), ColumnWidths(once));
    CalcGrid small;
    small.ShowModel(before);
    EXPECT_GT(ColumnWidths(again)[3], ColumnWidths(small)[3]);
}

// Texts of digits and signs are measured by their shape; every width is still the font's own measure of the
// text, in the fonts the program is shown in (the first texts measured give the shapes the later ones reuse).
TEST(TextWidths, EveryTextIsAsWideAsTheFontMeasuresIt)
{
    const QStringList texts{
        QStringLiteral("0.00"),       QStringLiteral("11.11"),       QStringLiteral("98.76"),   QStringLiteral("-0.01"),
        QStringLiteral("1,234.50"),   QStringLiteral("7,111.11"),    QStringLiteral("1\u00A0234,5"),
        QStringLiteral("12/03/2026"), QStringLiteral("23:59:59"),    QStringLiteral("(1.5)"),   QStringLiteral("+12%"),
        QStringLiteral("\u22121.25"), QStringLiteral("1'234.5"),    QStringLiteral("12 mm"),   QStringLiteral("A(8) 2.5"),
        QStringLiteral("Grinder"),    QStringLiteral("12345678901234567"), QStringLiteral("7777777777777777"),
        QStringLiteral("1111111111111111"), QStringLiteral("")};
    const std::vector<QFont> fonts{QFont(), QFont(QStringLiteral("DejaVu Sans"), 8), QFont(QStringLiteral("Liberation Serif"), 11),
                                   QFont(QStringLiteral("DejaVu Sans Mono"), 9), QFont(QStringLiteral("Liberation Sans"), 10, QFont::Bold)};
    for (const QFont& font : fonts) {
        SCOPED_TRACE(font.toString().toStdString());
        TextWidths widths(font);
        const QFontMetrics metrics(font);
        for (int pass = 0; pass < 2; ++pass)
            for (const QString& text : texts)
                EXPECT_EQ(widths.Width(text), metrics.horizontalAdvance(text)) << text.toStdString();
    }
    // The program's table font measures by shape (else a large table is measured text by text, slowly).
    EXPECT_TRUE(TextWidths(QFont(QStringLiteral("DejaVu Sans"), 8)).MeasuresByShape());
}

TEST(TextWidths, ShapesTellDigitsApartFromSignsAndLengths)
{
    struct Case {
        QString a, b;
        bool same;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("12.34"), QStringLiteral("98.76"), true},
        {QStringLiteral("12/03/2026"), QStringLiteral("31/12/1999"), true},
        {QStringLiteral("12.34"), QStringLiteral("12,34"), false},
        {QStringLiteral("12.34"), QStringLiteral("1.234"), false},
        {QStringLiteral("12.34"), QStringLiteral("12.345"), false},
        {QStringLiteral("-1"), QStringLiteral("+1"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.a + QStringLiteral(" / ") + c.b).toStdString());
        ASSERT_TRUE(TextWidths::ShapeOf(c.a) && TextWidths::ShapeOf(c.b));
        EXPECT_EQ(*TextWidths::ShapeOf(c.a) == *TextWidths::ShapeOf(c.b), c.same);
    }
    // Letters, other characters and texts longer than a shape holds are measured as they are.
    for (const QString& text : {QStringLiteral("12 mm"), QStringLiteral("A8"), QStringLiteral("1\u00B0"),
                                QStringLiteral("12345678901234567"), QString()})
        EXPECT_FALSE(TextWidths::ShapeOf(text)) << text.toStdString();
}

}  // namespace
