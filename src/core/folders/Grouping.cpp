/*
 * Ties a measurement's fields to the groups of a folder, in both directions, and keeps groups and
 * measurements in order. GroupingValue turns the folder's GroupBy key into the text that group
 * names are compared with, and FindGroupForMeasurement and TakeGroupName build on it. Measurements
 * are sorted through integer keys from StartKeys, so dates are converted once and then compared
 * cheaply. Positions count from 1 in the collections and from 0 in the vectors beside them.
 * RenameGroupValue and TakeGroupName find their group through the workspace's current folder and
 * TargetGroupIndex.
 */
#include "core/folders/Grouping.h"

#include "core/app/Workspace.h"
#include "core/model/Timestamp.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementBase.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <vector>

QString GroupingValue(const clsMeasurementBase& m, const QString& groupBy)
{
    if (groupBy == QLatin1String("Employee"))
        return m.Employee;
    if (groupBy == QLatin1String("Location"))
        return m.Location;
    if (groupBy == QLatin1String("Tool"))
        return m.Tool;
    if (groupBy == QLatin1String("Record"))
        return m.UserRecord;
    if (groupBy == QLatin1String("Date"))
        return m.StartDate.FormDate();
    return {};
}

// The type is compared as well as the name, since groups of different measurement types may carry
// the same name. The name must match exactly, including case.
int FindGroupForMeasurement(const clsFolder& folder, const clsMeasurementBase& measurement)
{
    const QString value = GroupingValue(measurement, folder.GroupBy);
    for (int i = 1; i <= folder.Groups.Count(); ++i) {
        const auto& group = folder.Groups.Item(i);
        if (group->iMeasurementType == measurement.iMeasurementType && group->Name == value)
            return i;
    }
    return -1;
}

namespace {

// For example "05/03/24" becomes "240305" and "28/02/24" becomes "240228", so 5 March sorts after
// 28 February although its name is the smaller text.
QString SortKey(const QString& name, bool byDate)
{
    if (!byDate)
        return name;
    // dd/mm/yy becomes yymmdd.
    return name.right(2) + name.mid(3, 2) + name.left(2);
}

// True when b must come before a.
bool OutOfOrder(const clsGroup& a, const clsGroup& b, bool byDate)
{
    const int byName = QString::compare(SortKey(a.Name, byDate), SortKey(b.Name, byDate), Qt::CaseSensitive);
    if (byName != 0)
        return byName > 0;
    if (a.Name != b.Name)
        return false;  // equal keys of different names keep their order
    if (a.iMeasurementType != b.iMeasurementType)
        return b.iMeasurementType > a.iMeasurementType;
    if (a.iIntegration != b.iIntegration)
        return b.iIntegration > a.iIntegration;
    return b.Units > a.Units;
}

}  // namespace

void SortGroups(clsFolder& folder)
{
    const bool byDate = folder.GroupBy == QLatin1String("Date");
    bool exchanged = true;
    // Passes of neighbour exchanges repeat until one pass changes nothing. OutOfOrder is false for
    // equal groups, so these are not exchanged back and forth, which would keep the loop from
    // ending.
    while (exchanged) {
        exchanged = false;
        for (int i = 1; i < folder.Groups.Count(); ++i) {
            if (OutOfOrder(*folder.Groups.Item(i), *folder.Groups.Item(i + 1), byDate)) {
                folder.Groups.Swap(i, i + 1);
                exchanged = true;
            }
        }
    }
}

qint64 StartKeys::Key(const clsDate& date, const clsTime& time)
{
    // known_ covers the first call, when the default date_ could happen to equal the date asked
    // for. Later calls with the same date reuse its validity and start, and only the time differs.
    if (!known_ || !(date == date_)) {
        const QDateTime start = StartInstant(date, clsTime{});
        date_ = date;
        known_ = true;
        valid_ = start.isValid();
        dateStart_ = valid_ ? start.toMSecsSinceEpoch() : 0;
    }
    // An invalid instant orders before every valid one, as the date-time comparison does. A valid one is
    // its date's start plus the time's seconds (no sum comes near the range's ends).
    return valid_ ? dateStart_ + time.ToDateTime() * 1000 : std::numeric_limits<qint64>::min();
}

// Builds one key per measurement in present order, as the other overload requires, with a single
// StartKeys so that runs of equal dates share their conversion.
void SortMeasurements(Collection<clsMeasurementBase>& measurements)
{
    if (measurements.Count() < 2)
        return;
    std::vector<qint64> starts;
    starts.reserve(static_cast<size_t>(measurements.Count()));
    StartKeys keys;
    for (const auto& m : measurements)
        starts.push_back(keys.Key(m->StartDate, m->StartTime));
    SortMeasurements(measurements, starts);
}

// starts must hold exactly one key per measurement, in the collection's present order, because
// both are addressed by the same index.
void SortMeasurements(Collection<clsMeasurementBase>& measurements, const std::vector<qint64>& starts)
{
    // The result is that of exchanging out-of-order neighbours until none are left (equal starts keep their
    // order, and every measurement that took part in an exchange is renumbered to its new position), reached
    // with a stable sort so a large group in reverse order does not take quadratic time.
    const int n = measurements.Count();
    if (n < 2)
        return;
    // Already in order: nothing would be exchanged.
    if (std::is_sorted(starts.begin(), starts.end()))
        return;
    // A measurement takes part in an exchange exactly when an earlier one starts later or a later one earlier.
    std::vector<bool> exchanged(static_cast<size_t>(n), false);
    // Keys 10, 30, 20, 40 show the two scans. The forward one marks 20, because 30 stands before
    // it; the backward one marks 30, because 20 follows it. These two get Numbers 2 and 3, while
    // the first and last keep whatever Number they had.
    qint64 latestBefore = std::numeric_limits<qint64>::min();
    for (size_t i = 0; i < starts.size(); ++i) {
        if (i > 0 && latestBefore > starts[i])
            exchanged[i] = true;
        latestBefore = std::max(latestBefore, starts[i]);
    }
    qint64 earliestAfter = std::numeric_limits<qint64>::max();
    for (size_t i = starts.size(); i-- > 0;) {
        if (i + 1 < starts.size() && earliestAfter < starts[i])
            exchanged[i] = true;
        earliestAfter = std::min(earliestAfter, starts[i]);
    }
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = i;
    // Sorts indexes rather than measurements, so that each index still leads to the matching entry
    // in exchanged and before. Stability keeps equal starts in their present order.
    std::stable_sort(order.begin(), order.end(),
                     [&starts](int a, int b) { return starts[static_cast<size_t>(a)] < starts[static_cast<size_t>(b)]; });
    // Replace overwrites positions that are still to be read, so the old sequence is kept here.
    // The shared pointers also keep alive a measurement that is for a moment in no position.
    std::vector<std::shared_ptr<clsMeasurementBase>> before(measurements.begin(), measurements.end());
    for (int position = 1; position <= n; ++position) {
        const int from = order[static_cast<size_t>(position - 1)];
        const auto& m = before[static_cast<size_t>(from)];
        if (exchanged[static_cast<size_t>(from)])
            m->Number = position;
        measurements.Replace(position, m);
    }
}

// Numeric names are read in the order of the locale's short date format, with a second try at day
// and month; other names must fit its long format.
clsDate DateFromGroupName(const QString& name, const QLocale& locale)
{
    clsDate result;
    // -1 marks a field as not found, so a caller can recognise failure by a negative field.
    result.Day = result.Month = result.Year = -1;

    QDate date;
    static const QRegularExpression numeric(QStringLiteral("^\\s*(\\d{1,4})[/.\\-](\\d{1,2})[/.\\-](\\d{1,4})\\s*$"));
    const auto match = numeric.match(name);
    if (match.hasMatch()) {
        // Only the order in which d, M and y first appear matters, not the separators. With a
        // year-first format "24/03/05" is 5 March 2024; day, month, year is the order when neither
        // test below applies.
        const QString format = locale.dateFormat(QLocale::ShortFormat);
        const qsizetype dayAt = format.indexOf(QLatin1Char('d'));
        const qsizetype monthAt = format.indexOf(QLatin1Char('M'));
        const qsizetype yearAt = format.indexOf(QLatin1Char('y'));
        int a = match.captured(1).toInt(), b = match.captured(2).toInt(), c = match.captured(3).toInt();
        int day = a, month = b, year = c;
        if (yearAt >= 0 && yearAt < dayAt && yearAt < monthAt) {  // year first
            year = a;
            month = b;
            day = c;
        } else if (monthAt >= 0 && monthAt < dayAt) {  // month first
            month = a;
            day = b;
        }
        // The number of digits written decides this, not the value. Two-digit years below 30
        // belong to the 2000s, so 24 becomes 2024 and 99 becomes 1999.
        const bool twoDigitYear = (year == c ? match.captured(3) : match.captured(1)).size() <= 2;
        if (twoDigitYear)
            year += year < 30 ? 2000 : 1900;
        date = QDate(year, month, day);
        // In a day-first locale "03/25/24" has no month 25, so it is read again as 25 March. A
        // name that is valid in the locale's order keeps that reading.
        if (!date.isValid())
            date = QDate(year, day, month);  // day and month the other way round
    } else {
        date = locale.toDate(name.trimmed(), QLocale::LongFormat);
    }
    if (!date.isValid())
        return result;
    // The year goes back to its short form, counted from 1900 or 2000: 1999 is stored as 99 and
    // 2024 as 24.
    result.Year = static_cast<std::int16_t>(date.year() < 2000 ? date.year() - 1900 : date.year() - 2000);
    result.Month = static_cast<std::int16_t>(date.month());
    result.Day = static_cast<std::int16_t>(date.day());
    return result;
}

namespace {
// The group at TargetGroupIndex of CurrentFolder and its measurement at position index, or nulls.
std::pair<std::shared_ptr<clsGroup>, std::shared_ptr<clsMeasurementBase>> Target(Workspace& ws, int index)
{
    if (!ws.CurrentFolder || ws.TargetGroupIndex < 1 || ws.TargetGroupIndex > ws.CurrentFolder->Groups.Count())
        return {};
    auto group = ws.CurrentFolder->Groups.Item(ws.TargetGroupIndex);
    // The group is still returned when only the measurement is out of range, so callers must test
    // both pointers.
    if (index < 1 || index > group->Measurements.Count())
        return {group, nullptr};
    return {group, group->Measurements.Item(index)};
}
}  // namespace

// Copies the group's name into the field that the folder groups by, the reverse of TakeGroupName.
// Date folders are left alone, because there the value is the measurement's own start date.
void RenameGroupValue(Workspace& ws, int measurementIndex)
{
    auto [group, m] = Target(ws, measurementIndex);
    if (!group || !m)
        return;
    const QString& by = ws.CurrentFolder->GroupBy;
    if (by == QLatin1String("Date"))
        return;
    if (by == QLatin1String("Location"))
        m->Location = group->Name;
    else if (by == QLatin1String("Tool"))
        m->Tool = group->Name;
    else if (by == QLatin1String("Record"))
        m->UserRecord = group->Name;
    else if (by == QLatin1String("Employee"))
        m->Employee = group->Name;
    else
        ws.Prompt().ShowMessage(QStringLiteral("Invalid GroupBy value found in RenameGroupValue routine"),
                                ws.App.AppTitle, Prompter::Icon::None);
}

void TakeGroupName(Workspace& ws, int measurementIndex)
{
    auto [group, m] = Target(ws, measurementIndex);
    if (!group || !m)
        return;
    const QString& by = ws.CurrentFolder->GroupBy;
    static const QStringList keys{QStringLiteral("Date"), QStringLiteral("Location"), QStringLiteral("Tool"),
                                  QStringLiteral("Record"), QStringLiteral("Employee")};
    // The key is checked first because GroupingValue returns an empty text for an unknown one,
    // which would wipe the group's name.
    if (!keys.contains(by)) {
        ws.Prompt().ShowMessage(QStringLiteral("Invalid folder group in RenameGroup - Continuing"), ws.App.AppTitle,
                                Prompter::Icon::None);
        return;
    }
    group->Name = GroupingValue(*m, by);
}
