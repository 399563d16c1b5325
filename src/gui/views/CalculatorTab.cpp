/*
 * Shows the table of one measurement tab in a single grid that fills the tab.
 */
#include "views/CalculatorTab.h"

#include "views/CalcGrid.h"

#include <QVBoxLayout>

CalculatorTab::CalculatorTab(MeasurementTab shownTab, QWidget* parent) : ViewTab(parent), tab(shownTab), grid(new CalcGrid)
{
    grid->setObjectName(QStringLiteral("gridCalculator%1").arg(static_cast<int>(tab)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The grid is made without a parent; the layout makes this tab its owner.
    layout->addWidget(grid);
}

void CalculatorTab::ShowModel(const MeasurementView& view)
{
    grid->ShowModel(view.Table(tab).Grid);
}

void CalculatorTab::Clear() { grid->ShowModel(GridModel{}); }
