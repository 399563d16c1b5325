/*
 * Builds one chart from a list of days: a line through the daily values, coloured markers on top
 * of it, and two dashed horizontal lines for the action and limit values. One pass over the days
 * fills the series and finds the time span and highest value, which then set the axes. The days
 * must come in date order, since the first and last entries are taken as the ends of the time
 * axis.
 */
#include "gui/register/DailyExposureChart.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>

QChart* MakeDailyExposureChart(const std::vector<RegisterDay>& days, double action, double limit)
{
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* a8 = new QLineSeries;
    a8->setName(QStringLiteral("Daily A(8) (m/s²)"));
    // Each day's marker in the colour of what it is above, as the register judged it (the kind's own criteria, and
    // a day at the action value is not above it).
    const auto markers = [](const QColor& colour, const QString& name) {
        auto* s = new QScatterSeries;
        s->setMarkerSize(7);
        s->setColor(colour);
        s->setBorderColor(colour);
        s->setName(name);
        return s;
    };
    QScatterSeries* points = markers(QColor(30, 90, 170), QString());
    QScatterSeries* overAction = markers(QColor(255, 128, 0), QStringLiteral("Above the action value"));
    QScatterSeries* overLimit = markers(QColor(220, 0, 0), QStringLiteral("Above the limit value"));
    // Starting from the limit keeps the limit line inside the chart when no day reaches it.
    double highest = limit;
    qint64 first = 0, last = 0;
    for (const RegisterDay& d : days) {
        const qint64 x = d.Day.startOfDay().toMSecsSinceEpoch();
        a8->append(static_cast<double>(x), d.A8);
        (d.AboveLimit ? overLimit : d.AboveAction ? overAction : points)->append(static_cast<double>(x), d.A8);
        highest = std::max(highest, d.A8);
        if (first == 0)
            first = x;
        last = x;
    }
    // With no days both ends are still 0, so this widening also gives an empty chart a time range
    // that is not empty.
    if (first == last) {  // one day: a day either side, so the lines have a length
        first -= 86400000;
        last += 86400000;
    }
    const auto level = [&](const QString& name, double value, const QColor& colour) {
        auto* line = new QLineSeries;
        line->setName(name);
        line->append(static_cast<double>(first), value);
        line->append(static_cast<double>(last), value);
        QPen pen(colour);
        pen.setWidth(2);
        pen.setStyle(Qt::DashLine);
        line->setPen(pen);
        return line;
    };
    QLineSeries* actionLine = level(QStringLiteral("Action value"), action, QColor(255, 128, 0));
    QLineSeries* limitLine = level(QStringLiteral("Limit value"), limit, QColor(220, 0, 0));
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("yyyy-MM-dd"));
    x->setRange(QDateTime::fromMSecsSinceEpoch(first), QDateTime::fromMSecsSinceEpoch(last));
    // One tick a day within 2 to 8: a single day gives 2, five days give 5, thirty days give 8.
    x->setTickCount(std::clamp(static_cast<int>(days.size()), 2, 8));
    auto* y = new QValueAxis;
    // Leaves 15 % above the highest value: a highest of 5.0 gives a range up to 5.75, which the
    // next call may round.
    y->setRange(0, highest * 1.15);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.2f"));
    y->setTitleText(QStringLiteral("A(8) (m/s²)"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // A series has to be in the chart before an axis can be attached to it, and the axes were
    // added above for the same reason. The coloured markers come last, so they are drawn over the
    // lines.
    for (QXYSeries* s : std::initializer_list<QXYSeries*>{a8, points, actionLine, limitLine, overAction, overLimit}) {
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    // Legend entries exist once the series are in the chart, so hiding them has to follow the loop
    // above.
    chart->legend()->markers(points).value(0)->setVisible(false);
    for (QScatterSeries* s : {overAction, overLimit})
        if (s->count() == 0)
            chart->legend()->markers(s).value(0)->setVisible(false);
    return chart;
}
