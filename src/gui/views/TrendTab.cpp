#include "gui/views/TrendTab.h"

#include "gui/printing/LineChartDrawing.h"

#include <QChart>
#include <QChartView>
#include <QVBoxLayout>
#include <limits>

TrendTab::TrendTab(QWidget* parent) : ViewTab(parent), chart(new QChartView)
{
    chart->setObjectName(QStringLiteral("chartLocation"));
    chart->setAccessibleName(QStringLiteral("Trend analysis chart"));
    // The drawing inside takes no focus of its own: a screen reader finds one named chart, not an unnamed part.
    chart->viewport()->setFocusPolicy(Qt::NoFocus);
    chart->setAccessibleDescription(QStringLiteral("The group's measurements in order, with the action and limit lines"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chart);
}

void TrendTab::Clear() { ShowChart(LineChartModel{}, 1); }

void TrendTab::ShowChart(const LineChartModel& model, int lineWidth)
{
    QChart* old = chart->chart();
    chart->setChart(BuildLineChart(model, lineWidth, std::numeric_limits<int>::max()));
    // The view gives up the replaced chart on setChart, so it is deleted here.
    delete old;
}
