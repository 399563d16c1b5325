/*
 * Edits the groups and measurements of a folder, and turns typed dates, exposure times and picture
 * paths into the form that is stored. Group positions and rows count from 1, and the edits that
 * take them check the range first and leave the folder alone when it is wrong. Edits that are
 * given the folder clear its DataSaved flag through MarkUnsaved. AddNewGroup and
 * EditLogInformation can reorder the groups, so callers must go on with the positions they return.
 */
#include "core/folders/GroupEditing.h"

#include "core/app/Preferences.h"
#include "core/folders/Grouping.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementData.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {
// A folder without a File has no flag to clear.
void MarkUnsaved(clsFolder& folder)
{
    if (folder.File)
        folder.File->DataSaved = false;
}

bool HasGroup(const clsFolder& folder, int g) { return g >= 1 && g <= folder.Groups.Count(); }

QString TwoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Day, month and year of a day-first date text; the year as written (two or four digits).
std::optional<QDate> DayFirstDate(const QString& text, int* writtenYear)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})[/.\\-](\\d{1,2})[/.\\-](\\d{2}|\\d{4})\\s*$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int day = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    int year = match.captured(3).toInt();
    if (writtenYear)
        *writtenYear = year;
    // Years written with two digits split at 30: 29 becomes 2029 and 30 becomes 1930. Four-digit
    // years stay as written.
    if (match.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    const QDate date(year, month, day);
    // The pattern lets through dates such as 31/02/24, which are rejected here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

}  // namespace

// Sets the measurement's grouping value under groupBy to value (dates are not set here).
void SetGroupingValue(clsMeasurementBase& m, const QString& groupBy, const QString& value)
{
    // Any other key, "Date" included, leaves the measurement unchanged. RenameGroup relies on this
    // to keep the dates when a date group is renamed.
    if (groupBy == QLatin1String("Employee"))
        m.Employee = value;
    else if (groupBy == QLatin1String("Location"))
        m.Location = value;
    else if (groupBy == QLatin1String("Tool"))
        m.Tool = value;
    else if (groupBy == QLatin1String("Record"))
        m.UserRecord = value;
}

std::shared_ptr<clsMeasurementBase> CopyMeasurement(const clsMeasurementBase& source)
{
    // The object's real type decides which class is created, so the fields of the derived class
    // are copied too. A source of neither type gives a default clsMeasurementData.
    if (const auto* log = dynamic_cast<const clsA8MeasurementData*>(&source)) {
        auto copy = std::make_shared<clsA8MeasurementData>();
        copy->Copy(*log);
        return copy;
    }
    auto copy = std::make_shared<clsMeasurementData>();
    if (const auto* data = dynamic_cast<const clsMeasurementData*>(&source))
        copy->Copy(*data);
    return copy;
}

int HighestGroupNumber(const clsFolder& folder)
{
    // A folder without groups gives 0, so the first group added gets number 1.
    int highest = 0;
    for (const auto& g : folder.Groups)
        highest = std::max(highest, static_cast<int>(g->Number));
    return highest;
}

int HighestMeasurementNumber(const clsGroup& group)
{
    int highest = 0;
    for (const auto& m : group.Measurements)
        highest = std::max(highest, static_cast<int>(m->Number));
    return highest;
}

std::optional<QString> ParseDateAnswer(const QString& answer)
{
    const auto date = DayFirstDate(answer, nullptr);
    if (!date)
        return std::nullopt;
    // Day and month are padded and the year is cut to two digits: "5-3-1998" becomes "05/03/98".
    return TwoDigits(date->day()) + QLatin1Char('/') + TwoDigits(date->month()) + QLatin1Char('/') +
           TwoDigits(date->year() % 100);
}

int AddNewGroup(clsFolder& folder, const QString& name, int m, int selectedTypeCode, int preferredIntegration)
{
    auto group = std::make_shared<clsGroup>();
    group->Name = name;
    // Type codes 1 and 2 force an integration of 2, whatever the preference says.
    group->iIntegration =
        static_cast<std::int16_t>(selectedTypeCode == 1 || selectedTypeCode == 2 ? 2 : preferredIntegration);
    group->Number = HighestGroupNumber(folder) + 1;
    group->IsTrevan = folder.IsTrevan;
    group->iMeasurementType = static_cast<std::int16_t>(m);
    // Units come from the first group of the same measurement type; without one the new group
    // keeps its defaults.
    for (const auto& g : folder.Groups)
        if (g->iMeasurementType == m) {
            group->Units = g->Units;
            break;
        }
    folder.Groups.Add(group);
    SortGroups(folder);
    MarkUnsaved(folder);
    // Sorting may have moved the group away from the end, so its position is found by identity.
    return folder.Groups.IndexOf(group.get());
}

bool RenameGroup(clsFolder& folder, int g, const QString& name)
{
    if (!HasGroup(folder, g) || name.isEmpty())
        return false;
    clsGroup& group = *folder.Groups.Item(g);
    group.Name = name;
    for (const auto& m : group.Measurements)
        SetGroupingValue(*m, folder.GroupBy, name);
    MarkUnsaved(folder);
    return true;
}

int DeleteGroup(clsFolder& folder, int g)
{
    if (!HasGroup(folder, g))
        return -1;
    // Gives the group to show next. Of three groups, deleting the 2nd gives 2, the former 3rd, and
    // deleting the 3rd gives 2. Deleting the only group gives 0, while -1 means g was out of
    // range.
    const int next = g == folder.Groups.Count() ? g - 1 : g;
    folder.Groups.Remove(g);
    MarkUnsaved(folder);
    return next;
}

DeleteRowsResult DeleteMeasurements(clsFolder& folder, int g, int first, int last)
{
    if (first < 1 || last < first)
        return {};
    std::vector<int> rows;
    for (int r = first; r <= last; ++r)
        rows.push_back(r);
    return DeleteMeasurementRows(folder, g, std::move(rows));
}

DeleteRowsResult DeleteMeasurementRows(clsFolder& folder, int g, std::vector<int> rows)
{
    DeleteRowsResult result;
    if (!HasGroup(folder, g) || rows.empty())
        return result;
    clsGroup& group = *folder.Groups.Item(g);
    const int n = group.Measurements.Count();
    // The pass below walks rows in step with r and needs them ascending. Duplicates must go as
    // well, or the comparison of the count with n would be wrong: {3, 1, 3} becomes {1, 3}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // With the rows sorted, checking both ends is enough. One row out of range refuses the whole
    // request before anything has changed.
    if (rows.front() < 1 || rows.back() > n)
        return result;
    result.Done = true;
    // Deleting all the rows removes the group itself, so no empty group is left behind.
    if (static_cast<int>(rows.size()) == n) {
        result.GroupDeleted = true;
        result.NextGroup = DeleteGroup(folder, g);
        return result;
    }
    const int first = rows.front();
    // Numbering continues from the first deleted row's number. With rows 2 and 4 deleted from five
    // rows numbered 1 to 5, the old 3 and 5 become 2 and 3, and row 1 is untouched.
    std::int32_t number = group.Measurements.Item(first)->Number;
    // One pass keeps the rows that stay, so removing many rows of a large group costs no more than one.
    Collection<clsMeasurementBase> kept;
    kept.Reserve(static_cast<std::size_t>(n) - rows.size());
    std::size_t next = 0;
    for (int r = 1; r <= n; ++r) {
        if (next < rows.size() && rows[next] == r) {
            ++next;
            continue;
        }
        kept.Add(group.Measurements.Item(r));
    }
    group.Measurements = std::move(kept);
    for (int r = first; r <= group.Measurements.Count(); ++r)
        group.Measurements.Item(r)->Number = number++;
    MarkUnsaved(folder);
    return result;
}

bool GroupNameTaken(const clsFolder& folder, const QString& name, int m, int except)
{
    for (int g = 1; g <= folder.Groups.Count(); ++g) {
        const clsGroup& group = *folder.Groups.Item(g);
        // Names clash only within one measurement type. Passing 0 as `except` leaves no group out,
        // because positions start at 1.
        if (g != except && group.iMeasurementType == m && group.Name == name)
            return true;
    }
    return false;
}

void ToggleInclude(clsFolder& folder, clsMeasurementBase& m)
{
    m.Include = m.Include == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y");
    MarkUnsaved(folder);
}

std::pair<int, int> ExposureHoursMinutes(const clsMeasurementBase& m)
{
    if (const auto* log = dynamic_cast<const clsA8MeasurementData*>(&m)) {
        const int hours = log->ExposureTime / 3600;
        // ExposureTime is in seconds here: 5430 gives 1 hour and 30.5 minutes, returned as {1,
        // 30}, and 5490 gives 31.5, returned as {1, 32}.
        const double minutes = (log->ExposureTime - hours * 3600) / 60.0;
        return {hours, static_cast<int>(std::nearbyint(minutes))};  // the default rounding: halves to even
    }
    if (const auto* data = dynamic_cast<const clsMeasurementData*>(&m))
        return {data->ExpTime.Hour, data->ExpTime.Minute};
    return {0, 0};
}

void SetExposureTime(clsFolder& folder, clsMeasurementBase& m, int hours, int minutes)
{
    // The two measurement types store the time differently: 1 hour 30 minutes is 5400 seconds in
    // one, and separate Hour and Minute fields in the other.
    if (auto* log = dynamic_cast<clsA8MeasurementData*>(&m)) {
        log->ExposureTime = hours * 3600 + minutes * 60;
    } else if (auto* data = dynamic_cast<clsMeasurementData*>(&m)) {
        data->ExpTime.Hour = hours;
        data->ExpTime.Minute = static_cast<std::int16_t>(minutes);
    }
    MarkUnsaved(folder);
}

std::optional<std::pair<int, int>> ParseExposureText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})\\s*:\\s*(\\d{1,2})\\s*$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int hours = match.captured(1).toInt();
    int minutes = match.captured(2).toInt();
    // Minutes of 60 or more carry over into the hours, so "1:75" gives 2 hours 15 minutes.
    hours += minutes / 60;
    minutes %= 60;
    return std::make_pair(hours, minutes);
}

std::optional<clsDate> ParseLogDate(const QString& text)
{
    const auto date = DayFirstDate(text, nullptr);
    if (!date)
        return std::nullopt;
    clsDate d;
    d.Day = static_cast<std::int16_t>(date->day());
    d.Month = static_cast<std::int16_t>(date->month());
    // clsDate gets the year without its century, so 2024 is stored as 24.
    d.Year = static_cast<std::int16_t>(date->year() % 100);
    return d;
}

LogDetails LogDetailsOf(const clsMeasurementBase& m)
{
    LogDetails d;
    d.Record = m.UserRecord;
    d.Employee = m.Employee;
    d.Tool = m.Tool;
    d.Location = m.Location;
    d.Date = m.StartDate;
    return d;
}

// Stores the details and, if the folder's grouping value changed, moves the measurement to the
// group that fits, creating it when there is none. Returns the group and row where the measurement
// ends up, or nothing when g or row is out of range.
std::optional<std::pair<int, int>> EditLogInformation(clsFolder& folder, int g, int row, const LogDetails& details)
{
    if (!HasGroup(folder, g))
        return std::nullopt;
    const std::shared_ptr<clsGroup> current = folder.Groups.Item(g);
    if (row < 1 || row > current->Measurements.Count())
        return std::nullopt;
    const std::shared_ptr<clsMeasurementBase> m = current->Measurements.Item(row);
    const QString& by = folder.GroupBy;
    // Must be decided before the fields are overwritten below, because it compares the new details
    // with the old ones.
    bool moves = false;
    if (by == QLatin1String("Employee"))
        moves = details.Employee != m->Employee;
    else if (by == QLatin1String("Location"))
        moves = details.Location != m->Location;
    else if (by == QLatin1String("Record"))
        moves = details.Record != m->UserRecord;
    else if (by == QLatin1String("Tool"))
        moves = details.Tool != m->Tool;
    else if (by == QLatin1String("Date"))
        moves = details.Date.ToDate() != m->StartDate.ToDate();

    m->UserRecord = details.Record;
    m->Employee = details.Employee;
    m->Tool = details.Tool;
    m->Location = details.Location;
    m->StartDate = details.Date;
    MarkUnsaved(folder);
    if (!moves)
        return std::make_pair(g, row);

    std::shared_ptr<clsGroup> target;
    // The search sees the measurement with its new values. A positive result is the position of a
    // fitting group, and a negative one means a group has to be made.
    const int found = FindGroupForMeasurement(folder, *m);
    if (found > 0 && folder.Groups.Item(found) != current) {
        target = folder.Groups.Item(found);
    } else if (found < 0) {
        // The new group takes its type, units and integration from the group the measurement
        // leaves, and its name from the new grouping value.
        target = std::make_shared<clsGroup>();
        target->Number = HighestGroupNumber(folder) + 1;
        target->IsTrevan = current->IsTrevan;
        target->iIntegration = current->iIntegration;
        target->Units = current->Units;
        target->iMeasurementType = current->iMeasurementType;
        target->Name = GroupingValue(*m, by);
        folder.Groups.Add(target);
    } else {
        return std::make_pair(g, row);  // the new value is the group's own name after all
    }
    target->Measurements.Add(m);
    // The target is a different group, so adding to it has not shifted `row`. An emptied source
    // group is then removed.
    current->Measurements.Remove(row);
    if (current->Measurements.IsEmpty())
        folder.Groups.Remove(folder.Groups.IndexOf(current.get()));
    SortGroups(folder);
    // Rows are renumbered from 1 in their present order, which gives the moved measurement the
    // last number in its new group before that group is sorted.
    for (const auto& group : folder.Groups) {
        std::int32_t n = 0;
        for (const auto& each : group->Measurements)
            each->Number = ++n;
    }
    SortMeasurements(target->Measurements);
    // Positions from the objects themselves, so equal numbers in other groups cannot mislead.
    return std::make_pair(folder.Groups.IndexOf(target.get()), target->Measurements.IndexOf(m.get()));
}

void SetMeasurementNote(clsFolder& folder, clsMeasurementBase& m, const QString& note)
{
    m.Note = note;
    MarkUnsaved(folder);
}

void SetPicture(clsFolder& folder, clsMeasurementBase& m, const QString& pictureFile)
{
    QString name = pictureFile;
    // QFileInfo takes a backslash as a separator only on Windows. After the replacement
    // "C:\pics\a.jpg" gives "a.jpg" on other platforms too.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    m.Image = QFileInfo(name).fileName();
    MarkUnsaved(folder);
}

void ClearPicture(clsFolder& folder, clsMeasurementBase& m)
{
    m.Image.clear();
    MarkUnsaved(folder);
}

bool RenameFolder(clsFolder& folder, const QString& name)
{
    if (name.isEmpty())
        return false;
    folder.Name = name;
    MarkUnsaved(folder);
    return true;
}

QString PictureFolder(const Preferences& prefs)
{
    QString image = prefs.ImagePath;
    image.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString folder;
    // The original text is tested for a leading backslash, because after the replacement it would
    // look like an absolute path. Such a path counts as relative to the data folder: "\Pics" with
    // data path "C:\Data" gives "C:/Data/Pics/".
    if (QDir::isAbsolutePath(image) && !prefs.ImagePath.startsWith(QLatin1Char('\\'))) {
        folder = image;
    } else {
        QString data = prefs.DataPath;
        data.replace(QLatin1Char('\\'), QLatin1Char('/'));
        while (image.startsWith(QLatin1Char('/')))
            image.remove(0, 1);
        // An empty data path gets no separator, so "Pics" stays relative and does not become
        // "/Pics".
        folder = data.endsWith(QLatin1Char('/')) || data.isEmpty() ? data + image : data + QLatin1Char('/') + image;
    }
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
