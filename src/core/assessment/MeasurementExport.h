#pragma once
#include "assessment/ExposureCalculations.h"

#include <QString>
#include <QStringList>
#include <vector>

struct Workspace;
struct clsFolder;
struct clsGroup;

// The measurement tables as tab-separated text with CR LF line ends, as the clipboard copy of the
// calculator builds them: the group's name; the field names, each followed by a tab; an empty line; one
// line per measurement (field texts joined by tabs); and, when any total is above 0, a totals line
// (daily A(8) under "Ai(8)", total VDV under "Shift VDV", total points under "Exposure Points", each value
// followed by a tab, no line end). Values are in the workspace's locale.
struct ExportOptions {
    bool AllFields = false;  // every field of the mode's catalogue in catalogue order, not the Clipboard list
    bool VdvTable = false;   // the VDV calculator table (catalogue mode 5) instead of the group's own mode
};

// The texts of one measurement table, filled row by row as the calculator grids, the clipboard copy and the
// printed report fill theirs.
struct MeasurementTable {
    int Mode = 0;                  // the catalogue used
    std::vector<int> Fields;       // field numbers, in column order
    QStringList Headers;           // field names, in column order
    std::vector<QStringList> Rows; // one per measurement, in collection order
    ExposureAccumulator Exposure;  // the totals after the last row
    bool HasTotals = false;        // a totals row is shown (any total above 0)
    QStringList Totals;            // the totals row, one text per column (empty where nothing is totalled)
};

// Fills the table of a group for the listed fields of a catalogue mode and a target (0 Screen, 1 Clipboard,
// 2 Print). The totals are formatted in `totalsUnits`.
MeasurementTable BuildMeasurementTable(Workspace& ws, const clsGroup& group, int mode, int target,
                                       const std::vector<int>& fields, int totalsUnits);

// The table of one group; empty for a group without measurements. The catalogue mode is the first
// measurement's type (5 for the VDV table); the totals are in the first measurement's units.
QString ExportMeasurementTable(Workspace& ws, const clsGroup& group, const ExportOptions& options);
// The tables of every group of the folder that is not deleted and has measurements, joined by CR LF CR LF.
QString ExportMeasurementTables(Workspace& ws, const clsFolder& folder, const ExportOptions& options);
