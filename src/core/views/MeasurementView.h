#pragma once
#include "core/assessment/ExposureCalculations.h"
#include "core/assessment/GroupUnits.h"
#include "core/assessment/TotalsLines.h"
#include "core/views/GridModel.h"
#include "core/views/LineChartModel.h"
#include "core/views/SummaryText.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct Workspace;
struct clsGroup;
struct clsMeasurementBase;

// The tabs of a measurement group's display, in their order.
enum class MeasurementTab { Calculator = 0, Vdv, Cumulative, HistoryTable, HistoryGraph, Trend, Alarms };
inline constexpr int MeasurementTabCount = 7;

// The caption of a tab: "Calculator", "VDV Calculator", "Cumulative Data", "History (Table)",
// "History (Graph)", "Trend Analysis", "Alarms"; empty for any other number.
QString MeasurementTabCaption(int tab);

// One calculator table: the columns of a field list, its rows (every measurement on the Calculator and VDV
// Calculator tabs, the current one on the others) and the totals rows.
struct CalculatorTable {
    bool Filled = false;
    int Mode = 0;               // the catalogue used (5 for the VDV table)
    std::vector<int> Fields;    // field numbers in column order
    QStringList ColumnUnits;    // each column's unit as its heading names it; empty for none
    GroupUnits Units;           // the unit of every value and total (a one-measurement table: that one's)
    bool LogGroup = false;
    GridModel Grid;             // heading row (each name, and its unit in brackets on a second line), the
                                // measurements, then the totals rows
    int MeasurementRows = 0;    // rows 1 to MeasurementRows stand for measurements
    int PointsColumn = -1;      // the "Exposure Points" column, -1 when not listed
    bool HasTotals = false;
    ExposureAccumulator Exposure;  // the totals after the last row, over every date
    ExposureTotalsText TotalsText;  // the same as texts (a group of one date shows them as its totals line)
    std::vector<TotalsLine> TotalsLines;  // the totals rows: one, or one per date
    QStringList Notes;          // under the table: values converted, totals per date
};

// Everything the display of a measurement group shows for its current measurement, built from the records
// and the preferences without a window. Outputs that show the group (the screen, the clipboard, the printed
// report, tremora-cli) read it.
struct MeasurementView {
    bool Valid = false;     // a group with measurements is current
    int Row = 0;            // the current measurement (1-based), kept inside the group
    int GroupMode = 0;      // the mode of the group's node (points bands, catalogue of the tables)
    std::array<bool, MeasurementTabCount> TabShown{};
    std::array<CalculatorTable, MeasurementTabCount> Tables;  // none for the Trend tab
    GridModel Cumulative;   // the Cumulative Data and Alarms tabs' parameter grid
    QString AlarmCaption;
    GridModel Alarms;
    QStringList LegendCaptions;  // from OK to Danger
    QStringList ChartItems;      // the "Display" selectors' parameters
    bool SummaryKept = false;    // the folder keeps whatever summary was shown before
    SummaryText Summary;         // empty text when no measurement is current
    QString ToolPicture;         // the file of the measurement's picture; empty for the default picture
    QString MissingPicture;      // the file named by the measurement that could not be found

    // What a window shows of it: the open tab, the parameter chosen in the "Display" selectors and the
    // first record of the history table's page.
    int OpenTab = 0;
    int ChartItem = 0;
    int HistoryPageStart = 0;

    bool Shown(MeasurementTab tab) const { return TabShown[static_cast<size_t>(tab)]; }
    const CalculatorTable& Table(MeasurementTab tab) const { return Tables[static_cast<size_t>(tab)]; }
};

// The view of the workspace's current group and measurement (the measurement's summary may compute and keep
// a log measurement's range text; no field of the workspace is written). With keepLists the tables of the
// Calculator and Alarms tabs, which list what a row pick does not change, are left unbuilt.
MeasurementView BuildMeasurementView(Workspace& ws, bool keepLists = false);

// A calculator table of the workspace's current group for a tab (Calculator, VDV Calculator, or a
// one-measurement tab) and an output target (0 Screen, 1 Clipboard, 2 Print), with the current measurement at
// row. The Calculator and VDV tables show every value in the group's one unit, the others the measurement's
// own; a group over several dates has a totals row per date; the points cells carry their bands for groupMode.
CalculatorTable BuildCalculatorTable(Workspace& ws, const clsGroup& group, MeasurementTab tab, int target, int row,
                                     int groupMode);

// One page of the "History (Table)" tab: records 2 to the last, from pageStart (0 or a multiple of 600) for
// at most 726 records, for the chosen parameter item.
GridModel HistoryTablePage(const Workspace& ws, const clsMeasurementBase& m, int item, int pageStart);
inline constexpr int HistoryPageSize = 600;
inline constexpr int HistoryPageSpan = 725;

// The "History (Graph)" chart of a measurement for the chosen parameter item.
LineChartModel HistoryChart(const Workspace& ws, const clsMeasurementBase& m, int item);
// The "Trend Analysis" chart of a group, every value in the group's unit, the value axis titled in words with it.
LineChartModel TrendChart(const Workspace& ws, const clsGroup& group, const clsMeasurementBase& current);

// What the Copy command puts on the clipboard for a tab of the view: the calculator tables through the
// Clipboard field lists with their totals line, the cumulative and alarm grids (alarm cells as their band's
// name), the whole time history for the parameter item; a chart's data for the two chart tabs. Empty for a tab
// that is not shown.
QString MeasurementClipboardText(Workspace& ws, const MeasurementView& view, MeasurementTab tab, int item);
