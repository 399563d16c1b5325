#pragma once
#include <QString>
#include <QStringList>
#include <vector>

struct Workspace;
struct clsFolder;
struct clsLocation;

// The texts the Copy command puts on the clipboard and tremora-cli prints: columns separated by a tab, lines
// ended by CR LF, ready to paste into a spreadsheet; no line ends with a tab. A cell a spreadsheet would take
// for a formula gets a leading apostrophe (SpreadsheetCell), numbers stay numbers.

// One cell of a grid as it is copied: its text, or the name of its severity band when the cell is painted
// in one of the four band colours.
struct ClipboardCell {
    enum Band { NoBand = -1, Green = 0, Yellow = 1, Orange = 2, Red = 3 };
    QString Text;
    int Painted = NoBand;
};

// The name a painted cell is copied as: "OK" (green), "Alert" (yellow), "Warning" (orange), "Danger" (red).
QString BandName(int band);

// Every cell row by row, joined by tabs, each row followed by CR LF; a painted cell gives its band's name.
QString GridClipboardText(const std::vector<std::vector<ClipboardCell>>& rows);

// The data behind a line chart: one label per row (point), one name per series, one value text per row and
// series.
struct ChartData {
    QStringList SeriesNames;
    QStringList RowLabels;
    std::vector<QStringList> Values;  // per row, one text per series
};

// A chart's data as a grid: an empty corner cell and the series names, then each row's label and values;
// cells joined by tabs, lines ended by CR LF.
QString ChartDataText(const ChartData& data);

// The table of a legacy location: its name; the column names "No", "Date", "Time", "Unit", "Detector",
// "Filter", "Type", "Inc"; an empty line; one line per reading that is not deleted (number, date, time of day
// without seconds, the value with two decimals followed by its quantity's unit, detector, filter, type, "No" when the
// reading is excluded and "Yes" otherwise). Every line ends with CR LF. Values in the workspace's locale.
QString LocationTableText(const Workspace& ws, const clsLocation& location);
// The tables of every location of the folder that is not deleted, one after another with an empty line
// between them.
QString LocationTablesText(const Workspace& ws, const clsFolder& folder);
