#pragma once
#include "core/assessment/ClipboardText.h"

#include <QLocale>
#include <QString>

struct Workspace;
struct clsGroup;
struct clsMeasurementBase;

// The values of a measurement's interval records as the time-history table, its chart, the trend chart and
// their clipboard copies show them. `item` is the parameter chosen in the "Display" selectors: 0 the average
// (AEq, Veq, Deq), 1 the maximum (Amax, Peak, ...), 2 the crest factor (log measurements only); a negative
// item (none chosen) counts as 0. Records are numbered from 1.

// The value of record `record` on axis 0, 1 or 2 for the chosen parameter.
double HistoryValue(const clsMeasurementBase& m, int record, int axis, int item);
// The vector sum of a record: the meter's own (log) or the root of the summed squares of the averages.
double HistoryVectorSum(const clsMeasurementBase& m, int record);
// A value as the views show it: two decimals in the measurement's units (FormatMeasurementValue).
QString HistoryValueText(const Workspace& ws, const clsMeasurementBase& m, double value);
// The same in unit code `units` (a group's one unit) instead of the measurement's.
QString HistoryValueText(const Workspace& ws, const clsMeasurementBase& m, double value, int units);
// The unit the values of the chosen parameter are shown in ("m/s²"); empty for the crest factor.
QString HistoryValueUnit(const Workspace& ws, const clsMeasurementBase& m, int item);
// The time of day of a record: the start time plus (record - 1) intervals, in the locale's time format
// (a record after midnight shows its time on the next day).
QString HistoryRecordTimeText(const clsMeasurementBase& m, int record, const QLocale& locale);
// The vector sum column is shown: a hand-arm measurement with the average chosen.
bool HistoryShowsVectorSum(const clsMeasurementBase& m, int item);

// The time history copied from the "History (Table)" tab: the header line ("Time", "X" and, except for
// single-axis measurements, "Y", "Z", then "Vector Sum" when shown, each value column with its unit
// in brackets), then every record from the second on
// (the first starts the history and has no interval behind it): its time and its values, each followed by
// a tab, the line ended by CR LF. All records, not one page of the table.
QString TimeHistoryClipboardText(const Workspace& ws, const clsMeasurementBase& m, int item);

// The data of the "History (Graph)" chart: series "x-axis" (and "y-axis", "z-axis", "vector sum" as drawn),
// one row per record labelled with its time.
ChartData HistoryChartData(const Workspace& ws, const clsMeasurementBase& m, int item);

// The trend chart's value of a measurement: the average of axis 0 for single-axis measurements, the vector
// sum otherwise (the meter's own for log measurements).
double TrendValue(const clsMeasurementBase& m);
// The trend chart's label of a measurement: its start as dd/mm/yy hh:mm:ss, each part at least two digits.
QString TrendLabel(const clsMeasurementBase& m);
// The data of the "Trend Analysis" chart: the group's included measurements in order, one series, every value
// in the group's unit (GroupUnits).
ChartData TrendChartData(const Workspace& ws, const clsGroup& group);
