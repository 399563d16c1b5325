#pragma once
#include "core/views/MeasurementView.h"
#include "gui/views/ViewTab.h"

class QLabel;

// The "Calculator" and "VDV Calculator" tabs: every measurement of the group with its totals rows, and the
// table's notes below it (values converted to the group's unit, totals per date).
class CalculatorTab : public ViewTab {
    Q_OBJECT
public:
    CalculatorTab(MeasurementTab tab, QWidget* parent = nullptr);
    void ShowModel(const MeasurementView& view) override;
    void Clear() override;
    CalcGrid* Grid() const { return grid; }
    QLabel* Notes() const { return notes; }

private:
    MeasurementTab tab;
    CalcGrid* grid;
    QLabel* notes;
};
