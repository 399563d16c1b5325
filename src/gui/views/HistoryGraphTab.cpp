#include "gui/views/HistoryGraphTab.h"

#include "gui/views/CalcGrid.h"
#include "gui/printing/LineChartDrawing.h"
#include "core/views/MeasurementView.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Puts a new chart in the view and deletes the one it showed (the view keeps ownership of neither).
void ReplaceChart(QChartView* view, QChart* chart)
{
    // The old chart is fetched first, because chart() returns the new one after setChart. The view
    // then lets go of the old one, so it has to be deleted here.
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}
}  // namespace

HistoryGraphTab::HistoryGraphTab(QWidget* parent)
    : ViewTab(parent), calculator(OneMeasurementGrid(static_cast<int>(MeasurementTab::HistoryGraph))),
      selector(new QComboBox), chart(new QChartView)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calculator);
    auto* selectorRow = new QHBoxLayout;
    selector->setObjectName(QStringLiteral("comboChartData1"));
    selector->setAccessibleName(QStringLiteral("Display"));
    selector->setAccessibleDescription(QStringLiteral("The values the time history chart shows"));
    // The label names the box to a screen reader, which names a box by the item it shows otherwise.
    QLabel* selectorLabel = LiteralLabel(QStringLiteral("Display"));
    selectorLabel->setBuddy(selector);
    selectorRow->addWidget(selectorLabel);
    selectorRow->addWidget(selector);
    selectorRow->addStretch(1);
    layout->addLayout(selectorRow);
    chart->setObjectName(QStringLiteral("chartHistory"));
    chart->setAccessibleName(QStringLiteral("Time history chart"));
    // The drawing inside takes no focus of its own: a screen reader finds one named chart, not an unnamed part.
    chart->viewport()->setFocusPolicy(Qt::NoFocus);
    chart->setAccessibleDescription(QStringLiteral("The chosen values of the current measurement over its time"));
    chart->setRenderHint(QPainter::Antialiasing, false);
    layout->addWidget(chart, 1);
}

void HistoryGraphTab::ShowModel(const MeasurementView& view)
{
    calculator->ShowModel(view.Table(MeasurementTab::HistoryGraph).Grid);
}

void HistoryGraphTab::Clear()
{
    calculator->ShowModel(GridModel{});
    ReplaceChart(chart, new QChart);
}

int HistoryGraphTab::ShowChart(const LineChartModel& model, int lineWidth, int maxPoints)
{
    int drawn = 0;
    ReplaceChart(chart, BuildLineChart(model, lineWidth, maxPoints, &drawn));
    return drawn;
}
