#pragma once
#include "views/MeasurementView.h"
#include "views/ViewTab.h"

// The "Calculator" and "VDV Calculator" tabs: every measurement of the group with its totals row.
class CalculatorTab : public ViewTab {
    Q_OBJECT
public:
    CalculatorTab(MeasurementTab tab, QWidget* parent = nullptr);
    void ShowModel(const MeasurementView& view) override;
    void Clear() override;
    CalcGrid* Grid() const { return grid; }

private:
    MeasurementTab tab;
    CalcGrid* grid;
};
