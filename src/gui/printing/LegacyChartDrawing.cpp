/*
 * Turns a data grid into a chart in which each row is a category and each column a series. Both
 * kinds of chart share a value axis whose range is worked out from the whole grid before any
 * series exists. The bar branch then makes one bar set per column, and the line branch one line
 * per column against the row numbers. Series and axes join the chart before they are attached to
 * each other, as Qt Charts requires.
 */
#include "gui/printing/LegacyChartDrawing.h"

#include "gui/views/AxisLabelFitter.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

QChart* BuildLegacyChart(const LegacyChart& data, int lineWidth)
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitle(data.Title);
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);

    // The row labels set the number of rows, so Values must hold at least that many.
    const int rows = static_cast<int>(data.RowLabels.size());
    // Starting both ends at zero keeps zero on the axis: values 3 to 8 give 0 to 8, and -5 to -2
    // give -5 to 0.
    double lo = 0.0, hi = 0.0;
    for (const auto& row : data.Values)
        for (double v : row)
            lo = std::min(lo, v), hi = std::max(hi, v);
    // An empty or all-zero grid would leave an axis without height, so it gets 0 to 1.
    if (hi <= lo)
        hi = lo + 1.0;

    auto* yAxis = new QValueAxis;
    yAxis->setTitleText(data.ValueAxisTitle);
    yAxis->setRange(lo, hi);
    yAxis->applyNiceNumbers();
    chart->addAxis(yAxis, Qt::AlignLeft);

    if (data.Bar) {
        auto* series = new QBarSeries;
        for (int c = 0; c < data.ColumnLabels.size(); ++c) {
            auto* set = new QBarSet(data.ColumnLabels.at(c));
            for (int r = 0; r < rows; ++r) {
                // A row too short for this column adds a zero, which keeps the later bars under
                // their own categories.
                const auto& row = data.Values[static_cast<std::size_t>(r)];
                *set << (static_cast<std::size_t>(c) < row.size() ? row[static_cast<std::size_t>(c)] : 0.0);
            }
            series->append(set);
        }
        auto* xAxis = new QBarCategoryAxis;
        xAxis->append(data.RowLabels);
        xAxis->setTitleText(data.CategoryAxisTitle);
        chart->addSeries(series);
        chart->addAxis(xAxis, Qt::AlignBottom);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    } else {
        auto* xAxis = new QCategoryAxis;
        xAxis->setTitleText(data.CategoryAxisTitle);
        xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        xAxis->setGridLineVisible(true);
        chart->addAxis(xAxis, Qt::AlignBottom);
        for (int c = 0; c < data.ColumnLabels.size(); ++c) {
            auto* series = new QLineSeries;
            series->setName(data.ColumnLabels.at(c));
            QList<QPointF> points;
            for (int r = 0; r < rows; ++r) {
                const auto& row = data.Values[static_cast<std::size_t>(r)];
                // Here a missing value adds no point, and the line joins its neighbours directly.
                if (static_cast<std::size_t>(c) < row.size())
                    points.append(QPointF(r, row[static_cast<std::size_t>(c)]));
            }
            series->replace(points);
            chart->addSeries(series);
            QPen pen = series->pen();  // the theme's colour, the preferred width
            pen.setWidth(std::max(1, lineWidth));
            series->setPen(pen);
            series->attachAxis(xAxis);
            series->attachAxis(yAxis);
        }
        // A label every LabelSpacing rows, of which as many as fit whole; the first and last rows together.
        const int spacing = std::max(1, data.LabelSpacing);
        // With 10 rows and a spacing of 4, rows 0, 4 and 8 are proposed. The minimum spacing of 1
        // keeps the loop moving.
        std::vector<std::pair<int, QString>> wanted;
        for (int r = 0; r < rows; r += spacing)
            wanted.emplace_back(r, data.RowLabels.at(r));
        FitCategoryLabels(chart, xAxis, std::move(wanted), data.RowLabels);
    }
    chart->legend()->setVisible(data.LegendShown);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}
