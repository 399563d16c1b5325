/*
 * Reads values from a measurement's interval records and turns them into texts for the clipboard,
 * the history chart and the trend chart. Log measurements keep their records in a different class,
 * so the reading functions test IsLog() before they cast, and the table and chart builders need
 * not know which kind they hold. Measurement type 3 has a single axis; the builders must add names
 * and values under the same conditions so that columns line up.
 */
#include "core/assessment/TimeHistoryValues.h"

#include "core/app/Workspace.h"
#include "core/assessment/ExposureCalculations.h"
#include "core/assessment/GroupUnits.h"
#include "core/assessment/ValueFormat.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementData.h"

#include <QTime>
#include <cmath>

namespace {
const QString Tab = QStringLiteral("\t");
const QString CrLf = QStringLiteral("\r\n");
}  // namespace

double HistoryValue(const clsMeasurementBase& m, int record, int axis, int item)
{
    // The caller keeps axis within 0 to 2 and record within 1 to TimeHistoryCount(); neither is
    // checked here.
    const auto a = static_cast<size_t>(axis);
    if (m.IsLog()) {
        const clsA8TimeHistory& r = *static_cast<const clsA8MeasurementData&>(m).TimeHistory.Item(record);
        if (item == 1)
            return r.Peak[a];
        if (item == 2)
            return r.CrestFactor[a];
        // Item 0, a negative item and any number other than 1 or 2 end here as the average.
        return r.AEq[a];
    }
    const clsTimeHistory& r = *static_cast<const clsMeasurementData&>(m).TimeHistory.Item(record);
    if (item == 1)
        return axis == 0 ? r.AmaxX : axis == 1 ? r.AmaxY : r.AmaxZ;
    return axis == 0 ? r.AEqAverageX : axis == 1 ? r.AEqAverageY : r.AEqAverageZ;
}

double HistoryVectorSum(const clsMeasurementBase& m, int record)
{
    if (m.IsLog())
        return static_cast<const clsA8MeasurementData&>(m).TimeHistory.Item(record)->VectorSum;
    const clsTimeHistory& r = *static_cast<const clsMeasurementData&>(m).TimeHistory.Item(record);
    const double x = r.AEqAverageX, y = r.AEqAverageY, z = r.AEqAverageZ;
    // Averages of 2, 3 and 6 give the root of 4 + 9 + 36 = 49, which is 7.
    return std::sqrt(x * x + y * y + z * z);
}

QString HistoryValueText(const Workspace& ws, const clsMeasurementBase& m, double value)
{
    return HistoryValueText(ws, m, value, m.Units);
}

QString HistoryValueText(const Workspace& ws, const clsMeasurementBase& m, double value, int units)
{
    // The 2 is only a request: outside log groups, FormatMeasurementValue writes three decimals
    // for metrics 0 and 1 in unit code 0.
    return FormatMeasurementValue(ws, value, 2, m.Metric, units, m.Instrument);
}

QString HistoryValueUnit(const Workspace& ws, const clsMeasurementBase& m, int item)
{
    if (item == 2)
        return {};
    // The log flag comes from the workspace's current group, not from m, just as
    // FormatMeasurementValue takes it, so value and unit agree.
    return ShownUnitText(m.Metric, m.Units, ws.CurrentGroup && ws.CurrentGroup->IsTrevan);
}

QString HistoryRecordTimeText(const clsMeasurementBase& m, int record, const QLocale& locale)
{
    // In seconds, since it is added to a time in seconds below; the two classes name the field
    // differently.
    const int interval = m.IsLog() ? static_cast<const clsA8MeasurementData&>(m).Interval
                                   : static_cast<const clsMeasurementData&>(m).HistoryInterval;
    const qint64 start = m.StartTime.ToDateTime();
    // Widened before multiplying, so a long history cannot overflow int. From a start of 86340
    // (23:59:00) with a 60 s interval, record 3 is at 86460, and the remainder 60 shows as
    // 00:01:00. The second remainder brings a negative count into 0 to 86399 as well.
    const qint64 seconds = start + static_cast<qint64>(record - 1) * interval;
    // A record after midnight shows its time of day on the next day.
    const QTime time = QTime(0, 0).addSecs(static_cast<int>(((seconds % 86400) + 86400) % 86400));
    // A long time format may include the zone, written "t", which a bare QTime cannot supply;
    // trimming removes the blank left beside it.
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return locale.toString(time, format.trimmed());
}

bool HistoryShowsVectorSum(const clsMeasurementBase& m, int item) { return m.iMeasurementType == 1 && item <= 0; }

QString TimeHistoryClipboardText(const Workspace& ws, const clsMeasurementBase& m, int item)
{
    const int mode = m.iMeasurementType;
    const bool vectorSum = HistoryShowsVectorSum(m, item);
    QStringList names{QStringLiteral("X")};
    if (mode != 3)
        names << QStringLiteral("Y") << QStringLiteral("Z");
    if (mode != 3 && vectorSum)
        names << QStringLiteral("Vector Sum");
    QString text = QStringLiteral("Time");
    const QString unit = HistoryValueUnit(ws, m, item);
    for (const QString& name : names)
        text += Tab + WithUnit(name, unit);
    text += CrLf;

    const int count = m.TimeHistoryCount();
    for (int i = 2; i <= count; ++i) {
        // The cells follow the order of the names in the header line: X, then Y and Z, then the
        // vector sum.
        QStringList cells{HistoryRecordTimeText(m, i, ws.App.Locale),
                          HistoryValueText(ws, m, HistoryValue(m, i, 0, item))};
        if (mode != 3) {
            cells << HistoryValueText(ws, m, HistoryValue(m, i, 1, item));
            cells << HistoryValueText(ws, m, HistoryValue(m, i, 2, item));
        }
        if (vectorSum)
            cells << HistoryValueText(ws, m, HistoryVectorSum(m, i));
        text += cells.join(Tab) + CrLf;
    }
    return text;
}

ChartData HistoryChartData(const Workspace& ws, const clsMeasurementBase& m, int item)
{
    ChartData data;
    const int mode = m.iMeasurementType;
    const bool vectorSum = HistoryShowsVectorSum(m, item);
    data.SeriesNames << QStringLiteral("x-axis");
    if (mode != 3)
        data.SeriesNames << QStringLiteral("y-axis") << QStringLiteral("z-axis");
    if (vectorSum)
        data.SeriesNames << QStringLiteral("vector sum");
    const int count = m.TimeHistoryCount();
    data.Values.reserve(static_cast<size_t>(count));
    // The chart starts at record 1, unlike the clipboard text. A label and a row are added in each
    // pass, so the two lists pair up by index.
    for (int i = 1; i <= count; ++i) {
        data.RowLabels << HistoryRecordTimeText(m, i, ws.App.Locale);
        QStringList row;
        // The axis count and the vector sum test repeat the conditions used for SeriesNames;
        // change them together or values move under the wrong series.
        for (int axis = 0; axis < (mode == 3 ? 1 : 3); ++axis)
            row << HistoryValueText(ws, m, HistoryValue(m, i, axis, item));
        if (vectorSum)
            row << HistoryValueText(ws, m, HistoryVectorSum(m, i));
        data.Values.push_back(row);
    }
    return data;
}

double TrendValue(const clsMeasurementBase& m)
{
    if (m.iMeasurementType == 3)
        return m.IsLog() ? static_cast<const clsA8MeasurementData&>(m).AEq[0]
                         : static_cast<const clsMeasurementData&>(m).AEQAverage[0];
    return m.IsLog() ? static_cast<const clsA8MeasurementData&>(m).VectorSum : RmsVectorSum(m);
}

QString TrendLabel(const clsMeasurementBase& m)
{
    // Pads to two digits without cutting: 5 becomes "05", while a four-digit year would be written
    // in full.
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(m.StartDate.Day) + QLatin1Char('/') + two(m.StartDate.Month) + QLatin1Char('/') +
           two(m.StartDate.Year) + QLatin1Char(' ') + two(m.StartTime.Hour) + QLatin1Char(':') +
           two(m.StartTime.Minute) + QLatin1Char(':') + two(m.StartTime.Second);
}

ChartData TrendChartData(const Workspace& ws, const clsGroup& group)
{
    ChartData data;
    // The first measurement names the series for the whole chart, whereas TrendValue chooses axis
    // or vector sum for each measurement by its own type.
    const bool singleAxis = !group.Measurements.IsEmpty() && group.Measurements.Item(1)->iMeasurementType == 3;
    data.SeriesNames << (singleAxis ? QStringLiteral("X") : QStringLiteral("Vector Sum"));
    // Found once for the group, so that all points share one scale even where measurements were
    // stored in different units.
    const int units = UnitsOfGroup(ws.Prefs, group).Units;
    for (const auto& ptr : group.Measurements) {
        const clsMeasurementBase& m = *ptr;
        // Skipped before either list grows, so labels and values stay paired.
        if (m.Include != QLatin1String("Y"))
            continue;
        data.RowLabels << TrendLabel(m);
        data.Values.push_back(QStringList{HistoryValueText(ws, m, TrendValue(m), units)});
    }
    return data;
}
