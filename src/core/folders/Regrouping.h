#pragma once
#include <QString>
#include <memory>

struct clsFolder;
struct Workspace;

// A new folder holding the old folder's measurements grouped by groupBy ("Date", "Location", "Tool", "Record"
// or "Employee"). It takes over the old folder's tree id, file record, locations, snapshots, name,
// instrument fields, view-all-modes flag, log flag, delete mark, time and date; the measurement objects move
// into the new groups (they are not copied). Groups and measurements come out sorted and renumbered.
std::shared_ptr<clsFolder> RegroupFolder(const clsFolder& oldFolder, const QString& groupBy);

// Regroups the open folder at position (from 1) and puts the new folder in its place, marks its file unsaved,
// keeps the current selection pointing at the new folder and asks for the folder's nodes to be rebuilt.
// Returns false (and changes nothing) for a position that is not open or a grouping already in use.
bool RegroupOpenFolder(Workspace& ws, int position, const QString& groupBy);
