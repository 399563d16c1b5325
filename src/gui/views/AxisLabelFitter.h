#pragma once
#include "core/views/ChartSpacing.h"

#include <QObject>
#include <QStringList>
#include <utility>
#include <vector>

class QCategoryAxis;
class QChart;

// Keeps the labels of a chart's category (time) axis whole. Qt cuts a category label down to the plot's width
// divided by the number of categories ("01/07/98 09:...") and lets the outermost labels hang over the plot's
// edges, where they are clipped or hidden. Whenever the plot area changes size, this shows only as many of
// the wanted labels as fit whole (FitAxisLabels), the first and last rows labelled together or not at all,
// and widens the axis range so that they stay inside. Owned by the chart.
class AxisLabelFitter : public QObject {
    Q_OBJECT
public:
    AxisLabelFitter(QChart* chart, QCategoryAxis* axis, std::vector<std::pair<int, QString>> wanted,
                    QStringList rowLabels);

    // Chooses the labels for the plot area's present width (also called on every change of the plot area).
    void Fit();
    const AxisLabelFit& Shown() const { return shown; }

private:
    void Apply(AxisLabelFit fit);

    QChart* chart;
    QCategoryAxis* axis;
    std::vector<std::pair<int, QString>> wanted;
    QStringList rowLabels;
    AxisLabelFit shown;
    bool fitting = false;
    bool applied = false;  // labels chosen for a laid-out plot area
};

// Puts the wanted labels on the axis of the chart and keeps them whole as the chart is resized.
AxisLabelFitter* FitCategoryLabels(QChart* chart, QCategoryAxis* axis, std::vector<std::pair<int, QString>> wanted,
                                   const QStringList& rowLabels);
