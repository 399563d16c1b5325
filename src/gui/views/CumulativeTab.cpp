/*
 * Lays out two grids, one under the other, and fills both from the same MeasurementView: the
 * measurement's row above, its cumulative grid below, which takes the spare height. Clear gives
 * both an empty model, so no earlier measurement stays visible.
 */
#include "gui/views/CumulativeTab.h"

#include "gui/views/CalcGrid.h"
#include "core/views/MeasurementView.h"

#include <QVBoxLayout>

CumulativeTab::CumulativeTab(QWidget* parent)
    : ViewTab(parent), calculator(OneMeasurementGrid(static_cast<int>(MeasurementTab::Cumulative))), cumulative(new CalcGrid)
{
    cumulative->setObjectName(QStringLiteral("gridCumulative2"));
    cumulative->setAccessibleName(QStringLiteral("Cumulative data table"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calculator);
    layout->addWidget(cumulative, 1);
}

void CumulativeTab::ShowModel(const MeasurementView& view)
{
    calculator->ShowModel(view.Table(MeasurementTab::Cumulative).Grid);
    cumulative->ShowModel(view.Cumulative);
}

void CumulativeTab::Clear()
{
    calculator->ShowModel(GridModel{});
    cumulative->ShowModel(GridModel{});
}
