/*
 * Draws one bar per value across the widget, coloured by the level it exceeds, and a grey line at
 * the action value. The values are fixed at construction, so painting depends on them and the
 * widget's size alone.
 */
#include "register/PointsTrend.h"

#include <QPainter>
#include <algorithm>

PointsTrend::PointsTrend(std::vector<std::int64_t> values, QWidget* parent) : QWidget(parent), points(std::move(values))
{
    // Counts the member, since the parameter has been moved from by now.
    setToolTip(QStringLiteral("Daily points of the last %1 days").arg(points.size()));
}

void PointsTrend::paintEvent(QPaintEvent*)
{
    if (points.empty())
        return;
    QPainter p(this);
    const QRect area = rect().adjusted(3, 3, -3, -3);
    // The scale reaches at least 400, so rows stay comparable until a value exceeds that. In an
    // area 16 pixels high, 200 points give a bar of 8.
    const double top = std::max<double>(400, static_cast<double>(*std::max_element(points.begin(), points.end())));
    const double width = static_cast<double>(area.width()) / static_cast<double>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double h = area.height() * static_cast<double>(points[i]) / top;
        const QColor colour = points[i] > 400 ? QColor(220, 0, 0) : points[i] > 100 ? QColor(255, 128, 0) : QColor(60, 160, 60);
        p.fillRect(QRectF(area.left() + i * width + 1, area.bottom() - h, std::max(width - 2, 1.0), h), colour);
    }
    p.setPen(QColor(160, 160, 160));
    const double actionY = area.bottom() - area.height() * 100 / top;
    p.drawLine(QPointF(area.left(), actionY), QPointF(area.right(), actionY));
}
