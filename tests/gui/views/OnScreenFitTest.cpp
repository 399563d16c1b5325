// What the screen shows stays whole: the one-measurement grids are as high as their rows, a long note stays in
// its column, and the charts' time axes carry only labels that fit whole, inside the chart.
#include "DisplayFixture.h"
#include "gui/printing/LegacyChartDrawing.h"
#include "gui/views/CalcGrid.h"
#include "core/views/ChartSpacing.h"
#include "gui/printing/LineChartDrawing.h"
#include "gui/views/MeasurementDisplay.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHeaderView>
#include <QLegend>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTime>
#include <gtest/gtest.h>

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Every row of the grid lies whole in its viewport, with no room left for part of another one, and every
// heading is as wide as its text.
void ExpectRowsWhole(const CalcGrid* grid)
{
    const int rows = grid->Cells().rowCount();
    ASSERT_GT(rows, 0);
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    const int bottom = grid->rowViewportPosition(rows - 1) + grid->rowHeight(rows - 1);
    EXPECT_LE(bottom, grid->viewport()->height());
    EXPECT_LT(grid->viewport()->height() - bottom, grid->RowHeight() / 2) << "part of an empty row shows";
    EXPECT_EQ(grid->rowViewportPosition(0), 0);
    for (int c = 0; c < grid->Cols(); ++c)
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << grid->Text(0, c).toStdString();
}

std::shared_ptr<clsA8MeasurementData> WholeBodyLog(int number)
{
    auto m = LogMeasurement(number, 2);
    m->EnableVDV = 1;
    m->AEq = {0.31, 0.42, 0.53};
    m->VDV = {2.1, 2.2, 4.0};
    m->VDVDominantAxis = 4.0;
    m->DominantAxis = 0.53;
    m->ElapsedTime = 1800;
    m->ExposureTime = 28800;
    return m;
}

}  // namespace

TEST(OnScreenFit, OneMeasurementGridsAreAsHighAsTheirRowsWithoutScrollBars)
{
    const struct {
        const char* what;
        int mode;
        bool log;
        int tab;
        int rows;  // the measurement, and the totals row on the cumulative tab of a group with totals
    } cases[] = {{"hand-arm cumulative", 1, false, 2, 2},
                 {"hand-arm history table", 1, false, 3, 1},
                 {"hand-arm history chart", 1, false, 4, 1},
                 {"whole-body cumulative", 2, true, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DisplayFixture f(c.mode, c.log);
        if (c.log) {
            f.group->Measurements.Add(WholeBodyLog(1));
            f.group->Measurements.Add(WholeBodyLog(2));
        } else {
            f.group->Measurements.Add(WithTimeHistory(20));
            f.group->Measurements.Add(Downloaded(2, 1, 1.0, 1.0, 1.0));
        }
        MeasurementDisplay d(f.ws);
        d.resize(1900, 900);
        d.show();
        d.SetupMeasurementDisplay(c.tab, false);
        d.listViewTab()->setCurrentIndex(c.tab);
        Settle();
        CalcGrid* grid = d.gridCalculator(c.tab);
        ASSERT_TRUE(grid->isVisible());
        EXPECT_EQ(grid->Cells().rowCount(), c.rows);
        ExpectRowsWhole(grid);
        // Wide enough for its columns: no scroll bar, and the last heading ("Exposure Points") whole.
        EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
        EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());

        // Narrower than its columns: a scroll bar below the rows, which stay whole above it.
        d.resize(450, 900);
        Settle();
        EXPECT_TRUE(grid->horizontalScrollBar()->isVisible());
        ExpectRowsWhole(grid);
    }
}

TEST(OnScreenFit, ALongNoteStaysInItsColumnAndTheLastColumnStaysInSight)
{
    DisplayFixture f(1, false);
    const QString note = QStringLiteral("Grinding the east wall of bay 14 with the 230 mm angle grinder fitted with "
                                        "the new guard, second shift, operator changed discs twice during the run");
    auto m = Downloaded(1, 1, 2.0, 1.0, 1.0);
    m->Note = note;
    f.group->Measurements.Add(m);
    f.group->Measurements.Add(Downloaded(2, 1, 1.0, 1.0, 1.0));
    MeasurementDisplay d(f.ws);
    d.resize(1500, 800);
    d.show();
    d.SetupMeasurementDisplay(0, false);
    Settle();
    const CalcGrid* grid = d.gridCalculator(0);
    int noteColumn = -1, pointsColumn = -1;
    for (int c = 0; c < grid->Cols(); ++c) {
        if (grid->Text(0, c) == "Note")
            noteColumn = c;
        if (grid->Text(0, c) == "Exposure Points")
            pointsColumn = c;
    }
    ASSERT_GE(noteColumn, 0);
    ASSERT_EQ(pointsColumn, grid->Cols() - 1);
    // The note keeps its laid-out width (the cell is cut short on screen, whole in its tool tip)...
    EXPECT_LE(grid->columnWidth(noteColumn),
              std::max(CalcGrid::TwipsToPixels(2400, grid), grid->horizontalHeader()->sectionSizeHint(noteColumn)));
    EXPECT_LT(grid->columnWidth(noteColumn), grid->fontMetrics().horizontalAdvance(note));
    EXPECT_EQ(grid->model()->index(0, noteColumn).data(Qt::ToolTipRole).toString(), note);
    EXPECT_FALSE(grid->model()->index(0, 0).data(Qt::ToolTipRole).isValid());
    // ...so "Exposure Points" stays in sight at the right.
    EXPECT_LE(grid->columnViewportPosition(pointsColumn) + grid->columnWidth(pointsColumn), grid->viewport()->width());
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
}

namespace {

struct AxisLabel {
    QString text;
    QRectF rect;  // in the view's coordinates
};

// The category labels the chart shows, as drawn: text items below the plot area, other than the axis title and
// the legend.
std::vector<AxisLabel> ShownCategoryLabels(QChartView& view)
{
    std::vector<AxisLabel> labels;
    QChart* chart = view.chart();
    const auto* axis = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    for (QGraphicsItem* item : view.scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty() || chart->legend()->isAncestorOf(text))
            continue;
        const QRectF rect = view.mapFromScene(text->sceneBoundingRect()).boundingRect();
        if (rect.top() < chart->plotArea().bottom() || text->toPlainText() == axis->titleText())
            continue;
        if (text->toPlainText().remove(QChar(0x200B)).trimmed().isEmpty())
            continue;
        labels.push_back({text->toPlainText().remove(QChar(0x200B)), rect});
    }
    std::sort(labels.begin(), labels.end(), [](const AxisLabel& a, const AxisLabel& b) { return a.rect.left() < b.rect.left(); });
    return labels;
}

// Whole labels inside the view that do not overlap, and the first and last rows labelled together or not at
// all.
void ExpectLabelsWhole(QChartView& view, const QStringList& rowLabels)
{
    const std::vector<AxisLabel> labels = ShownCategoryLabels(view);
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(labels[i].text.toStdString());
        EXPECT_THAT(labels[i].text, ::testing::Not(ContainsText(QStringLiteral("...")))) << "cut short";
        EXPECT_THAT(rowLabels, ContainsText(labels[i].text));
        EXPECT_GE(labels[i].rect.left(), 0.0);
        EXPECT_LE(labels[i].rect.right(), view.viewport()->width());
        if (i > 0) {
            EXPECT_GE(labels[i].rect.left(), labels[i - 1].rect.right() - 1.0) << "overlaps " << labels[i - 1].text.toStdString();
        }
    }
    const bool first = !labels.empty() && labels.front().text == rowLabels.first();
    const bool last = !labels.empty() && labels.back().text == rowLabels.last();
    EXPECT_EQ(first, last);
}

}  // namespace

TEST(OnScreenFit, LineChartAxisLabelsAreWholeWithTheFirstAndLastRows)
{
    // The trend chart of 40 measurements (date and time labels) and a 1000-record history, each at two sizes.
    LineChartModel trend;
    trend.CategoryTitle = QStringLiteral("Time and Date");
    LineSeriesModel series;
    series.Name = QStringLiteral("Vector Sum");
    for (int i = 0; i < 40; ++i) {
        trend.RowLabels << QStringLiteral("14/03/24 %1:%2:00").arg(8 + i / 6, 2, 10, QLatin1Char('0')).arg(i % 6 * 10, 2, 10, QLatin1Char('0'));
        series.Values.push_back(1.0 + i % 5);
        series.Texts << QString::number(1.0 + i % 5);
    }
    trend.Series.push_back(series);
    const LabelSpacing trendSpacing = TrendLabelSpacing(40);
    int blanks = 0;
    for (int r = 0; r < 40; ++r) {
        if (r % trendSpacing.Label == 0)
            trend.AxisLabels.emplace_back(r, trend.RowLabels[r]);
        else if (r % trendSpacing.Tick == 0)
            trend.AxisLabels.emplace_back(r, QString(++blanks, QLatin1Char(' ')));
    }
    LineChartModel history;
    history.CategoryTitle = QStringLiteral("Time");
    series.Values.clear();
    for (int i = 0; i < 1000; ++i) {
        history.RowLabels << QTime(10, 0).addSecs(i).toString(QStringLiteral("HH:mm:ss"));
        series.Values.push_back(i % 7 * 0.5);
    }
    history.Series.push_back(series);
    for (int r = 0; r < 1000; r += HistoryLabelSpacing(1000).Label)
        history.AxisLabels.emplace_back(r, history.RowLabels[r]);

    for (const LineChartModel* model : {&trend, &history})
        for (const QSize size : {QSize(1000, 420), QSize(520, 360)}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 px").arg(model->CategoryTitle).arg(size.width()).toStdString());
            QChartView view(BuildLineChart(*model, 1, 4000));  // the view owns the chart
            view.resize(size);
            view.show();
            Settle();
            ExpectLabelsWhole(view, model->RowLabels);
            EXPECT_GE(ShownCategoryLabels(view).size(), 2u);
        }
}

TEST(OnScreenFit, LocationChartAxisLabelsAreWhole)
{
    LegacyChart data;
    data.Title = QStringLiteral("Pump 1 drive end");
    data.ColumnLabels << QStringLiteral("Pump 1 drive end");
    data.LegendShown = true;
    for (int i = 0; i < 30; ++i) {
        data.RowLabels << QStringLiteral("%1/07/98 09:%2:00").arg(i % 28 + 1, 2, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
        data.Values.push_back({1.0 + i % 4});
    }
    data.LabelSpacing = 3;
    for (const int width : {1100, 600}) {
        SCOPED_TRACE(width);
        QChartView view(BuildLegacyChart(data, 1));
        view.resize(width, 450);
        view.show();
        Settle();
        ExpectLabelsWhole(view, data.RowLabels);
        EXPECT_GE(ShownCategoryLabels(view).size(), 2u);
    }
}
