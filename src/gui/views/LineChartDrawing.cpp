/*
 * Turns a LineChartModel into a new QChart. It adds the axes, then one thinned line per series
 * while tracking the lowest and highest drawn value, and last sets the value range and the labels
 * from what it collected.
 */
#include "views/LineChartDrawing.h"

#include "views/AxisLabelFitter.h"
#include "views/ChartSpacing.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

namespace {
const QColor GridLineColour(190, 190, 190);
const QColor VectorSumColour(234, 117, 0);
}  // namespace

QChart* BuildLineChart(const LineChartModel& model, int lineWidth, int maxPoints, int* drawnPoints)
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* xAxis = new QCategoryAxis;
    xAxis->setTitleText(model.CategoryTitle);
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    xAxis->setGridLineColor(GridLineColour);
    xAxis->setGridLineVisible(true);
    auto* yAxis = new QValueAxis;
    yAxis->setTitleText(model.ValueTitle);
    yAxis->setGridLineColor(GridLineColour);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    double lo = 0.0, hi = 0.0;
    bool any = false;
    int drawn = 0;
    for (const LineSeriesModel& s : model.Series) {
        auto* series = new QLineSeries;
        series->setName(s.Name);
        const std::vector<QPointF> points = ThinForDrawing(s.Values, maxPoints);
        drawn = std::max(drawn, static_cast<int>(points.size()));
        series->replace(QList<QPointF>(points.begin(), points.end()));
        for (const QPointF& p : points) {
            lo = any ? std::min(lo, p.y()) : p.y();
            hi = any ? std::max(hi, p.y()) : p.y();
            any = true;
        }
        // The series has to be in the chart before the chart's axes can be attached to it.
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        // The pen is set once the chart has given the series its theme colour.
        QPen pen = series->pen();
        pen.setWidth(std::max(1, lineWidth));
        if (s.Highlight)
            pen.setColor(VectorSumColour);
        series->setPen(pen);
    }
    // With no points the range is 0 to 1. A flat line gets 1 on each side: all values 5 give 4 to
    // 6, which the minimum with 0 below widens to 0 to 6. Zero is forced in at the low end only,
    // so values from -8 to -3 give -8 to -3 before the rounding to nice numbers.
    if (!any || hi <= lo) {
        lo = any ? lo - 1 : 0;
        hi = any ? hi + 1 : 1;
    }
    yAxis->setRange(std::min(0.0, lo), hi);
    yAxis->applyNiceNumbers();
    // As many of the labels as fit whole, the first and last rows labelled together or not at all.
    FitCategoryLabels(chart, xAxis, model.AxisLabels, model.RowLabels);
    chart->legend()->setVisible(model.LegendShown);
    chart->legend()->setAlignment(Qt::AlignRight);
    if (drawnPoints)
        *drawnPoints = drawn;
    return chart;
}
