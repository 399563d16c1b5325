/*
 * Turns a chart's series into text rows, one column per series, with an empty text where a series
 * has fewer texts than the chart has rows.
 */
#include "core/views/LineChartModel.h"

ChartData LineChartModel::Data() const
{
    ChartData data;
    for (const LineSeriesModel& s : Series)
        data.SeriesNames << s.Name;
    data.RowLabels = RowLabels;
    for (int r = 0; r < RowCount(); ++r) {
        QStringList row;
        for (const LineSeriesModel& s : Series)
            row << (r < s.Texts.size() ? s.Texts.at(r) : QString());
        data.Values.push_back(row);
    }
    return data;
}
