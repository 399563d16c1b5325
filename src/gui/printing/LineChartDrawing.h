#pragma once
#include "core/views/LineChartModel.h"

class QChart;

// Draws a line chart worked out in core (the history and trend charts): category labels at their rows, grey
// grid lines, the series in the given line width, the vector sum in its own colour. Long series are thinned
// for drawing only (at most maxPoints points each); drawnPoints, when given, receives the most points a
// series draws. The caller owns the chart.
QChart* BuildLineChart(const LineChartModel& model, int lineWidth, int maxPoints, int* drawnPoints = nullptr);
