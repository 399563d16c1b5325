#pragma once
#include "core/assessment/LocationCharts.h"

class QChart;

// The chart of a location, a snapshot or a comparison, as the location views draw it: a line or bar chart of
// the data grid with its titles; lineWidth is the preferred width of the lines. The caller owns the chart.
QChart* BuildLegacyChart(const LegacyChart& data, int lineWidth);
