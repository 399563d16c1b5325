#pragma once
#include <QWidget>
#include <cstdint>
#include <vector>

// A small bar chart of an employee's last days' exposure points for a table cell: bars above 100 points (the
// action value) orange, above the limit value's points red. The limit's points depend on the kind's criteria: 100
// · (ELV / EAV)², 400 for hand-arm 2.5 / 5.0 m/s², 529 for whole-body 0.5 / 1.15 m/s².
class PointsTrend : public QWidget {
public:
    PointsTrend(std::vector<std::int64_t> points, double limitPoints, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {90, 22}; }

    // The colour of a day's bar.
    static QColor BarColour(std::int64_t points, double limitPoints);
    // 100 · (limit / action)²: the points of a day exactly at the limit value.
    static double LimitPoints(double action, double limit);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::int64_t> points;
    double limitPoints;
};
