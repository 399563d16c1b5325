#pragma once
#include "core/model/Collection.h"
#include "core/model/clsDate.h"
#include "core/model/clsTime.h"

#include <QLocale>
#include <QString>
#include <memory>
#include <vector>

struct clsFolder;
struct clsMeasurementBase;
struct Workspace;

// The measurement's grouping value under a grouping key ("Employee", "Location", "Tool", "Record", "Date");
// empty for any other key.
QString GroupingValue(const clsMeasurementBase& measurement, const QString& groupBy);

// Position (from 1) of the folder's first group of the measurement's type whose name equals the
// measurement's grouping value, or -1.
int FindGroupForMeasurement(const clsFolder& folder, const clsMeasurementBase& measurement);

// Orders the folder's groups by name (dates as yymmdd), then larger type, integration and units first.
void SortGroups(clsFolder& folder);

// Orders measurements by start instant, keeping the order of equal starts, renumbering what moves.
void SortMeasurements(Collection<clsMeasurementBase>& measurements);

// Order keys of start instants: a later instant has a larger key, and an instant without a calendar date
// the least. Measurements mostly come in runs of equal dates, so the start of a date is worked out once
// per run.
class StartKeys {
public:
    qint64 Key(const clsDate& date, const clsTime& time);

private:
    clsDate date_;
    bool known_ = false;
    bool valid_ = false;
    qint64 dateStart_ = 0;
};
// SortMeasurements with the measurements' keys (from StartKeys) given in their present order.
void SortMeasurements(Collection<clsMeasurementBase>& measurements, const std::vector<qint64>& starts);

// The date a group name stands for in the user's locale; fields not found stay -1.
clsDate DateFromGroupName(const QString& name, const QLocale& locale = QLocale());

// Sets the measurement's grouping value to the name of the group at TargetGroupIndex of CurrentFolder.
void RenameGroupValue(Workspace& ws, int measurementIndex);

// Sets the name of the group at TargetGroupIndex of CurrentFolder to the measurement's grouping value.
void TakeGroupName(Workspace& ws, int measurementIndex);
