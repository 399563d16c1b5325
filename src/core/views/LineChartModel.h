#pragma once
#include "core/assessment/ClipboardText.h"
#include "core/views/AssessmentCriteria.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// A line chart as the views draw it: series of values over rows (points), with the category axis's labels.
struct LineSeriesModel {
    QString Name;
    QStringList Texts;           // the values as the tables show them
    std::vector<double> Values;  // the same numbers, for drawing
    bool Highlight = false;      // drawn in the vector-sum colour
};

struct LineChartModel {
    QString Title;                                  // above the chart; empty for none
    QString CategoryTitle;
    QString ValueTitle;
    QStringList RowLabels;                          // one per row
    std::vector<std::pair<int, QString>> AxisLabels;  // the row of each category label and its text
    std::vector<LineSeriesModel> Series;
    bool LegendShown = false;
    // The action and limit values of the quantity shown, in the chart's unit: labelled horizontal lines.
    std::vector<ReferenceLine> ReferenceLines;

    int RowCount() const { return static_cast<int>(RowLabels.size()); }
    // The chart's data as the clipboard takes it with the picture.
    ChartData Data() const;
};
