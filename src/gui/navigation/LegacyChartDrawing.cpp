/*
 * Turns a LegacyChart into a QChart: rows become categories along the bottom, columns become bar
 * sets or lines. The value axis comes first, from the range of all values, and serves both kinds
 * of chart; each branch then adds its own category axis and attaches its series to both. The chart
 * is returned without a parent, so the caller takes it over.
 */
#include "navigation/LegacyChartDrawing.h"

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

    // The row count comes from the labels, so Values must hold at least as many rows; single rows
    // may be short.
    const int rows = static_cast<int>(data.RowLabels.size());
    // Starting at 0 keeps zero in range: values from 40 to 80 give 0 to 80, and -5 to -2 give -5
    // to 0.
    double lo = 0.0, hi = 0.0;
    for (const auto& row : data.Values)
        for (double v : row)
            lo = std::min(lo, v), hi = std::max(hi, v);
    // With no values or only zeros the range would be 0 to 0, so it becomes 0 to 1.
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
            // A bar's position in its set picks its category, so a missing value must be filled
            // with 0; the line branch can leave the point out.
            for (int r = 0; r < rows; ++r) {
                const auto& row = data.Values[static_cast<std::size_t>(r)];
                *set << (static_cast<std::size_t>(c) < row.size() ? row[static_cast<std::size_t>(c)] : 0.0);
            }
            series->append(set);
        }
        auto* xAxis = new QBarCategoryAxis;
        xAxis->append(data.RowLabels);
        xAxis->setTitleText(data.CategoryAxisTitle);
        // Series and axes must belong to the chart before attachAxis can join them.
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
                if (static_cast<std::size_t>(c) < row.size())
                    points.append(QPointF(r, row[static_cast<std::size_t>(c)]));
            }
            series->replace(points);
            chart->addSeries(series);
            // Read after addSeries, which is when the theme colours the series.
            QPen pen = series->pen();  // the theme's colour, the preferred width
            pen.setWidth(std::max(1, lineWidth));
            series->setPen(pen);
            series->attachAxis(xAxis);
            series->attachAxis(yAxis);
        }
        // At least 1, or the loop would not advance; spacing 3 with 8 rows labels rows 0, 3 and 6.
        const int spacing = std::max(1, data.LabelSpacing);
        QStringList used;
        for (int r = 0; r < rows; r += spacing) {
            // The axis wants distinct category names: a repeated label gets invisible marks to tell it apart.
            QString label = data.RowLabels.at(r);
            while (used.contains(label))
                label += QChar(0x200B);
            used << label;
            xAxis->append(label, r);
        }
        // Half a category of room at either end keeps the first and last labels on the axis.
        xAxis->setRange(-0.5, std::max(rows, 1) - 0.5);
    }
    chart->legend()->setVisible(data.LegendShown);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}
