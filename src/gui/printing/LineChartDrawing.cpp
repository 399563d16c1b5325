#include "gui/printing/LineChartDrawing.h"

#include "gui/views/AxisLabelFitter.h"
#include "core/views/ChartSpacing.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

namespace {
const QColor GridLineColour(190, 190, 190);
const QColor VectorSumColour(234, 117, 0);
// The action value in a dark amber, the limit value in a dark red: both read on white paper and in grey.
const QColor ActionLineColour(176, 96, 0);
const QColor LimitLineColour(192, 0, 0);

// A series that takes no place in the legend.
void HideFromLegend(QChart* chart, QAbstractSeries* series)
{
    for (QLegendMarker* marker : chart->legend()->markers(series))
        marker->setVisible(false);
}

// The action or limit value as a dashed line across the chart with its label above the line's middle.
void AddReferenceLine(QChart* chart, QAbstractAxis* xAxis, QAbstractAxis* yAxis, const ReferenceLine& ref,
                      double lastRow, int lineWidth)
{
    const QColor colour = ref.Limit ? LimitLineColour : ActionLineColour;
    auto* line = new QLineSeries;
    line->setName(ref.Label);
    line->append(0.0, ref.Value);
    line->append(lastRow, ref.Value);
    chart->addSeries(line);
    line->attachAxis(xAxis);
    line->attachAxis(yAxis);
    QPen pen(colour);
    pen.setWidth(std::max(1, lineWidth));
    pen.setStyle(Qt::DashLine);
    line->setPen(pen);
    HideFromLegend(chart, line);

    // The label is a point label of a one-point series without a line or marker.
    auto* label = new QLineSeries;
    label->setName(ref.Label);
    label->append(lastRow / 2.0, ref.Value);
    chart->addSeries(label);
    label->attachAxis(xAxis);
    label->attachAxis(yAxis);
    label->setPen(QPen(Qt::transparent));
    label->setPointsVisible(false);
    label->setPointLabelsFormat(ref.Label);
    label->setPointLabelsColor(colour);
    label->setPointLabelsClipping(false);
    label->setPointLabelsVisible(true);
    HideFromLegend(chart, label);
}
}  // namespace

QChart* BuildLineChart(const LineChartModel& model, int lineWidth, int maxPoints, int* drawnPoints)
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    if (!model.Title.isEmpty()) {
        chart->setTitle(model.Title);
        QFont title = chart->titleFont();
        title.setBold(true);
        chart->setTitleFont(title);
    }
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
    const double lastRow = std::max(0, model.RowCount() - 1);
    for (const ReferenceLine& ref : model.ReferenceLines) {
        AddReferenceLine(chart, xAxis, yAxis, ref, lastRow, lineWidth);
        // The lines are always in sight, so a reader sees how far below or above them the values lie.
        lo = any ? std::min(lo, ref.Value) : ref.Value;
        hi = any ? std::max(hi, ref.Value * 1.08) : ref.Value * 1.08;
        any = true;
    }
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
