#pragma once
#include "gui/views/ViewTab.h"

class QChartView;
class QComboBox;
struct LineChartModel;

// The "History (Graph)" tab: the current measurement's row, the "Display" selector and the time-history
// chart.
class HistoryGraphTab : public ViewTab {
    Q_OBJECT
public:
    explicit HistoryGraphTab(QWidget* parent = nullptr);
    void ShowModel(const MeasurementView& view) override;
    void Clear() override;
    // Draws the chart with the series' line width; returns the most points a series draws.
    int ShowChart(const LineChartModel& chart, int lineWidth, int maxPoints);

    CalcGrid* Calculator() const { return calculator; }
    QComboBox* Selector() const { return selector; }
    QChartView* Chart() const { return chart; }

private:
    CalcGrid* calculator;
    QComboBox* selector;
    QChartView* chart;
};
