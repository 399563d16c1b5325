#pragma once
#include "core/assessment/ExposureCalculations.h"
#include "core/assessment/GroupUnits.h"
#include "core/assessment/TotalsLines.h"

#include <QString>
#include <QStringList>
#include <vector>

struct Workspace;
struct clsFolder;
struct clsGroup;

// The measurement tables as tab-separated text with CR LF line ends, as the clipboard copy of the
// calculator builds them: the group's name; the column headings (field names with their units) joined by
// tabs; an empty line; one line per measurement (field texts joined by tabs); and, when any total is above
// 0, the totals lines (daily A(8) under "Ai(8)", total VDV under "Shift VDV", total points under "Exposure
// Points", the cells joined by tabs; a line per date, its date under "Date", for a group over several
// dates), the last without a line end; then the table's notes, each after a CR LF. Values are in the
// workspace's locale, all in the group's one unit (GroupUnits). Cells a spreadsheet would take for a formula
// get a leading apostrophe (SpreadsheetText).
struct ExportOptions {
    bool AllFields = false;  // every field of the mode's catalogue in catalogue order, not the Clipboard list
    bool VdvTable = false;   // the VDV calculator table (catalogue mode 5) instead of the group's own mode
};

// The texts of one measurement table, filled row by row as the calculator grids, the clipboard copy and the
// printed report fill theirs.
struct MeasurementTable {
    int Mode = 0;                  // the catalogue used
    std::vector<int> Fields;       // field numbers, in column order
    QStringList Names;             // field names, in column order
    QStringList Headers;           // column headings: the field names with their units
    GroupUnits Units;              // the unit of every value and total
    std::vector<QStringList> Rows; // one per measurement, in collection order
    ExposureAccumulator Exposure;  // the totals after the last row, over every date
    bool HasTotals = false;        // a totals row is shown (any total above 0)
    std::vector<TotalsLine> TotalsLines;  // one, or one per date
    std::vector<QStringList> Totals;      // the totals rows, one text per column (empty where nothing is totalled)
    QStringList Notes;             // under the table: values converted, totals per date
};

// Fills the table of a group for the listed fields of a catalogue mode and a target (0 Screen, 1 Clipboard,
// 2 Print), every value and total in the group's unit.
MeasurementTable BuildMeasurementTable(Workspace& ws, const clsGroup& group, int mode, int target,
                                       const std::vector<int>& fields);

// The notes under a table: the conversion note of its units and the note of its totals per date.
QStringList TableNotes(const GroupUnits& units, bool bLogGroup, const std::vector<TotalsLine>& totals);

// The table of one group; empty for a group without measurements. The catalogue mode is the first
// measurement's type (5 for the VDV table).
QString ExportMeasurementTable(Workspace& ws, const clsGroup& group, const ExportOptions& options);
// The tables of every group of the folder that is not deleted and has measurements, joined by CR LF CR LF.
QString ExportMeasurementTables(Workspace& ws, const clsFolder& folder, const ExportOptions& options);
