#pragma once
#include "core/model/clsDate.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct Preferences;
struct clsFolder;
struct clsGroup;
struct clsMeasurementBase;

// The changes the group, measurement and folder commands make to a folder. Each marks the folder's file
// unsaved when it changes something; the windows ask, call one of these and redraw.

// A copy of the measurement of the same family (all its fields, interval records included).
// Sets the measurement's grouping value under groupBy to value (dates are not set here).
void SetGroupingValue(clsMeasurementBase& m, const QString& groupBy, const QString& value);

std::shared_ptr<clsMeasurementBase> CopyMeasurement(const clsMeasurementBase& source);

// The highest Number among the folder's groups (0 for none), and among a group's measurements.
int HighestGroupNumber(const clsFolder& folder);
int HighestMeasurementNumber(const clsGroup& group);

// The answer of the new-date prompt as "dd/mm/yy", or none when it is not a calendar date. Day first;
// "/", "-" or "." between the parts; a two- or four-digit year.
std::optional<QString> ParseDateAnswer(const QString& answer);

// Adds a group named `name` of measurement type m: integration 2 for hand-arm or whole-body selections
// (selectedTypeCode 1 or 2) and `preferredIntegration` otherwise, Number one above the highest, the
// folder's log flag and the units of the folder's first group of type m. Sorts the groups; returns the new
// group's position.
int AddNewGroup(clsFolder& folder, const QString& name, int m, int selectedTypeCode, int preferredIntegration);

// Renames group g and sets the grouping value of each of its measurements (not for "Date" folders, whose
// values are the measurements' dates). False when there is no group g or the name is empty.
bool RenameGroup(clsFolder& folder, int g, const QString& name);

// Removes group g. Returns the position of the group to show next (g, or g - 1 when g was the last; 0 when
// none is left), or -1 when there is no group g.
int DeleteGroup(clsFolder& folder, int g);

// Removes rows first..last (from 1) of group g. When they are all the group's measurements the group goes
// (result: the group's removal as DeleteGroup reports it, groupDeleted true); otherwise the measurements
// from `first` on are numbered from the first removed one's Number. False when the range is not in the group.
struct DeleteRowsResult {
    bool Done = false;
    bool GroupDeleted = false;
    int NextGroup = 0;
};
DeleteRowsResult DeleteMeasurements(clsFolder& folder, int g, int first, int last);
// The same for any set of rows (from 1, in any order, repeats ignored): the measurements from the first
// removed position on are numbered from the first removed one's Number. False when a row is not in the group.
DeleteRowsResult DeleteMeasurementRows(clsFolder& folder, int g, std::vector<int> rows);

// True when another group of type m than `except` (0 for none) already has this name.
bool GroupNameTaken(const clsFolder& folder, const QString& name, int m, int except);

// Include "Y" becomes "N", anything else "Y".
void ToggleInclude(clsFolder& folder, clsMeasurementBase& m);

// Hours and minutes of a measurement's exposure time: a log's seconds (minutes rounded half to even), or the
// other family's ExpTime.
std::pair<int, int> ExposureHoursMinutes(const clsMeasurementBase& m);
void SetExposureTime(clsFolder& folder, clsMeasurementBase& m, int hours, int minutes);
// The exposure field's "HH:MM" text read as hours and minutes; minutes of 60 or more carry into the hours.
// None when either part is not a whole number.
std::optional<std::pair<int, int>> ParseExposureText(const QString& text);

// The text of the log-information date box read as a date: day, month and two-digit year from "dd/mm/yy"
// (other separators and a four-digit year accepted). None when it is not a calendar date.
std::optional<clsDate> ParseLogDate(const QString& text);

// What the log-information dialog edits.
struct LogDetails {
    QString Record;
    QString Employee;
    QString Tool;
    QString Location;
    clsDate Date;
};
LogDetails LogDetailsOf(const clsMeasurementBase& m);

// Stores the details into measurement `row` of group g. When the field the folder groups by changed, the
// measurement moves to the group its new value belongs to (made when there is none; the old group goes when
// it is left empty), the groups are sorted and every group's measurements renumbered from 1. Returns the
// measurement's group position and row afterwards; none when there is no such group or row.
std::optional<std::pair<int, int>> EditLogInformation(clsFolder& folder, int g, int row, const LogDetails& details);

// The note prompt's answer: a text (empty clears the note). A cancelled prompt changes nothing.
void SetMeasurementNote(clsFolder& folder, clsMeasurementBase& m, const QString& note);

// Stores the picture file's name (without its folder) as the measurement's picture; clearing removes it.
void SetPicture(clsFolder& folder, clsMeasurementBase& m, const QString& pictureFile);
void ClearPicture(clsFolder& folder, clsMeasurementBase& m);

// A non-empty name becomes the folder's name; false for an empty one.
bool RenameFolder(clsFolder& folder, const QString& name);

// The folder of the tool pictures: the "ImagePath" preference when it is an absolute path, otherwise that
// path inside the "DataPath" folder. Always ends in "/".
QString PictureFolder(const Preferences& prefs);
