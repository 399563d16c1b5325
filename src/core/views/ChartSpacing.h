#pragma once
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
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

// The labels a category (time) axis can show whole in a plot plotWidth pixels wide, and the axis range that
// leaves room for the outermost ones. Rows are counted from 0; a label stands centred on its row.
struct AxisLabelFit {
    std::vector<std::pair<int, QString>> Labels;  // row and text; blank texts are ticks without a label
    double Min = -1.0;                            // axis range in rows
    double Max = 1.0;
    bool operator==(const AxisLabelFit&) const = default;
};

// Chooses which of the wanted labels (row and text, in row order; blank texts mark ticks) a plot of plotWidth
// pixels shows, so that none is cut short or overlaps its neighbour: every n-th of the wanted labels with the
// smallest n that fits, always the first row and the last row together (rowLabels gives the last row's text)
// or, when not even those two fit, no label at all. Ticks are kept while they leave the labels room. The range
// runs half a row or more beyond the first and last rows, enough for half of the widest label. textWidth
// measures a label in the axis's font; gap is the room a label keeps free on either side.
AxisLabelFit FitAxisLabels(const std::vector<std::pair<int, QString>>& wanted, const QStringList& rowLabels,
                           double plotWidth, const std::function<double(const QString&)>& textWidth, double gap);
