#pragma once
#include <QWidget>
#include <cstdint>
#include <vector>

// A small bar chart of an employee's last days' exposure points for a table cell: bars above 100 points (the
// action value) orange, above 400 (the limit value) red.
class PointsTrend : public QWidget {
public:
    explicit PointsTrend(std::vector<std::int64_t> points, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {90, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::int64_t> points;
};
