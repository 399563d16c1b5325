#pragma once
#include <QString>
#include <memory>
#include <vector>

struct Workspace;
struct clsFolder;
struct clsGroup;
struct clsMeasurementBase;

// Copying measurements between groups, by Copy and Paste and by dragging rows onto a group node. The rows
// copied are the workspace's copy range (CopyFirstRow to CopyLastRow of the group CopySourceGroupIndex of
// the open folder CopySourceFolderIndex). Refusals are shown through the workspace's prompter.

// Sets the copy range from the table's anchor and end rows (either order), lowered to the current group's
// measurement count.
void MarkCopyRange(Workspace& ws, int anchorRow, int endRow);

// Shows "Select row(s) and use Copy Measurement ..." and returns false when no rows are marked.
bool CheckCopyRange(Workspace& ws);

// The source folder and group of the copy range; nulls when they are no longer open.
std::shared_ptr<clsFolder> CopySourceFolder(const Workspace& ws);
std::shared_ptr<clsGroup> CopySourceGroup(const Workspace& ws);

// An empty side (its folder's only group, without measurements) first takes the other side's log flag,
// measurement type, units and integration; then the two groups must agree in all four. Shows the first
// disagreement and returns false.
bool CheckPasteCompatibility(Workspace& ws, clsFolder& sourceFolder, clsGroup& source, clsFolder& targetFolder,
                             clsGroup& target);

// Legacy ("cd3" files and "KT310" folders) targets and sources are refused with a message; true when refused.
bool PasteRefusedForLegacy(Workspace& ws, const clsFolder& sourceFolder, const clsFolder& targetFolder);

// Appends copies of the copy range's rows of `source` to `target` (grouping value from the target's name,
// Number one above the highest), sorts the target and clears the copy range. False (with a message) when
// nothing is marked.
bool PasteSelectedMeasurements(Workspace& ws, const clsGroup& source, clsFolder& targetFolder, clsGroup& target);
// The same for a chosen set of the source's rows (from 1, in table order) instead of the whole copy range.
bool PasteSelectedMeasurements(Workspace& ws, const clsGroup& source, clsFolder& targetFolder, clsGroup& target,
                               const std::vector<int>& rows);

// The rows of the copy range, CopyFirstRow to CopyLastRow.
std::vector<int> CopyRangeRows(const Workspace& ws);

// Paste Measurement of the group menu onto CurrentGroup of CurrentFolder: the checks above, then the copy.
bool PasteMeasurements(Workspace& ws);
// The checks of Paste Measurement (copy range, compatibility with its adoption by an empty side, legacy
// folders), with their messages; true when the paste may go ahead.
bool CheckPasteMeasurements(Workspace& ws);

// What CheckDropTarget finds when a source measurement is compared with a candidate group (and, unless the
// group is empty, one of its measurements).
struct DropCheck {
    bool UnitsDiffer = false;
    bool NameMatch = false;
    bool TypeDiffers = false;
    bool IntegrationDiffers = false;
    bool KindDiffers = false;  // one side holds logs of the second meter family, the other not
    bool AnyDiffers() const { return UnitsDiffer || TypeDiffers || IntegrationDiffers || KindDiffers; }
};
DropCheck CheckDropTarget(const clsFolder& folder, const clsGroup& candidate, const clsMeasurementBase* candidateRow,
                          const clsGroup& source, const clsMeasurementBase& sourceRow);

// Copies the copy range's rows of `source` (in sourceFolder) into group g of folder (the dropped-on group),
// choosing for each row the dropped-on group when it fits, another fitting group of the folder, or a new
// group made like the source (appended). Sorts the measurements of the groups it added to, clears the copy range and the folder's view-all-modes
// flag. Returns the position of the group that received the last row; 0 when nothing was copied.
int PasteByDrag(Workspace& ws, const clsFolder& sourceFolder, const clsGroup& source, clsFolder& folder, int g);
// The same for a chosen set of the source's rows (from 1) instead of the whole copy range.
int PasteByDrag(Workspace& ws, const clsFolder& sourceFolder, const clsGroup& source, clsFolder& folder, int g,
                const std::vector<int>& rows);
