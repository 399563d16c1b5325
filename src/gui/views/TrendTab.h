#pragma once
#include "gui/views/ViewTab.h"

class QChartView;
struct LineChartModel;

// The "Trend Analysis" tab: the chart of the group's included measurements over time.
class TrendTab : public ViewTab {
    Q_OBJECT
public:
    explicit TrendTab(QWidget* parent = nullptr);
    // The trend chart is drawn when its tab is opened (ShowChart); the view itself holds no part of it.
    void ShowModel(const MeasurementView&) override {}
    void Clear() override;
    void ShowChart(const LineChartModel& chart, int lineWidth);
    QChartView* Chart() const { return chart; }

private:
    QChartView* chart;
};
