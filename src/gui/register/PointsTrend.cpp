#include "gui/register/PointsTrend.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

PointsTrend::PointsTrend(std::vector<std::int64_t> values, double limit, QWidget* parent)
    : QWidget(parent), points(std::move(values)), limitPoints(limit)
{
    setToolTip(points.size() == 1 ? QStringLiteral("Daily points of the last day")
                                  : QStringLiteral("Daily points of the last %1 days").arg(points.size()));
}

double PointsTrend::LimitPoints(double action, double limit)
{
    // Rounded to a millionth, so that 100 · (1.15 / 0.5)² is the 529 it is and not 528.99999999999989 (a day of
    // 529 points, exactly at the limit, would read as above it).
    return action > 0 ? std::round(1e8 * (limit / action) * (limit / action)) / 1e6 : 400;
}

QColor PointsTrend::BarColour(std::int64_t points, double limitPoints)
{
    // Points are rounded up from 100 · (A(8) / EAV)²: a day at the action value has exactly 100, and a day at the
    // limit value the limit's points (when they are whole, as for the standard criteria), neither above.
    const auto p = static_cast<double>(points);
    return p > limitPoints ? QColor(220, 0, 0) : p > 100 ? QColor(255, 128, 0) : QColor(60, 160, 60);
}

void PointsTrend::paintEvent(QPaintEvent*)
{
    if (points.empty())
        return;
    QPainter p(this);
    const QRect area = rect().adjusted(3, 3, -3, -3);
    const double top = std::max(limitPoints, static_cast<double>(*std::max_element(points.begin(), points.end())));
    const double width = static_cast<double>(area.width()) / static_cast<double>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double h = area.height() * static_cast<double>(points[i]) / top;
        p.fillRect(QRectF(area.left() + i * width + 1, area.bottom() - h, std::max(width - 2, 1.0), h),
                   BarColour(points[i], limitPoints));
    }
    p.setPen(QColor(160, 160, 160));
    const double actionY = area.bottom() - area.height() * 100 / top;
    p.drawLine(QPointF(area.left(), actionY), QPointF(area.right(), actionY));
}
