#pragma once
#include "gui/views/ViewTab.h"

// The "Alarms" tab: the current measurement's row, its parameter grid, the alarm caption, the alarm grid and
// the legend of the four bands.
class AlarmsTab : public ViewTab {
    Q_OBJECT
public:
    explicit AlarmsTab(QWidget* parent = nullptr);
    void ShowModel(const MeasurementView& view) override;
    // The same, keeping the calculator row as it is (a row was picked in a calculator table).
    void ShowKeepingRow(const MeasurementView& view);
    void Clear() override;
    CalcGrid* Calculator() const { return calculator; }
    CalcGrid* Cumulative() const { return cumulative; }
    CalcGrid* Alarms() const { return alarms; }
    QLabel* Caption() const { return caption; }

private:
    QWidget* BuildLegend();

    CalcGrid* calculator;
    CalcGrid* cumulative;
    QLabel* caption;
    CalcGrid* alarms;
};
