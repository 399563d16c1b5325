#pragma once
#include <QPointF>
#include <vector>

// How often the category (time) axis of a chart carries a label and a tick.
struct LabelSpacing {
    int Label = 1;  // a label every Label rows
    int Tick = 1;   // a tick every Tick rows
};

// x rounded to the nearest whole number, halves to the even neighbour.
long long RoundHalfEven(double x);

// Time-history chart of n interval records: a label (and a tick) every round(n/10) rows for 11 to 200 rows,
// round(n/20) for 201 to 500, round(n/50) above; every row for 10 rows or fewer.
LabelSpacing HistoryLabelSpacing(int n);

// Trend chart of a group of n measurements: labels and ticks every round(n/10) and round(n/20) rows up to
// 200, round(n/20) and round(n/40) up to 500, round(n/50) and round(n/100) above; 1 and 1 for 10 or fewer.
LabelSpacing TrendLabelSpacing(int n);

// The points a chart draws for the values y (x = index): all of them when there are at most maxPoints,
// otherwise the first and last value of every bucket of consecutive values together with its smallest and
// largest, in order, so the drawn line keeps every peak. Only for drawing: tables, copies and reports use
// every value.
std::vector<QPointF> ThinForDrawing(const std::vector<double>& y, int maxPoints);
