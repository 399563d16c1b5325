#pragma once
#include "gui/views/ViewTab.h"

// The "Cumulative Data" tab: the current measurement's row above its parameter grid.
class CumulativeTab : public ViewTab {
    Q_OBJECT
public:
    explicit CumulativeTab(QWidget* parent = nullptr);
    void ShowModel(const MeasurementView& view) override;
    void Clear() override;
    CalcGrid* Calculator() const { return calculator; }
    CalcGrid* Cumulative() const { return cumulative; }

private:
    CalcGrid* calculator;
    CalcGrid* cumulative;
};
