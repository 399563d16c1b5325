#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>
#include <vector>

struct clsLocation;
struct clsLocationData;
struct clsOctave;

// What the location and octave views show, worked out without a window: the rows of the location table, and
// for the three charts their data grid, titles and footnote. The windows draw these; the copies and the
// tests read them.

// The data grid of a chart and its texts. Values[r][c] is the value of row (category) r in column (series) c.
struct LegacyChart {
    bool Bar = false;  // bar chart; otherwise a line chart
    QString Title;
    QStringList RowLabels;
    QStringList ColumnLabels;
    std::vector<std::vector<double>> Values;
    QString ValueAxisTitle;
    QString CategoryAxisTitle;
    QString Footnote;  // lines joined with CR LF
    bool LegendShown = false;
    int LabelSpacing = 1;  // a category label every LabelSpacing rows
};

// The location table: column headings and alignment ("<" left, ">" right, "^" centred) and widths in twips.
inline constexpr const char* LocationTableFormat = "<No|<Date|<Time|>Value|^Detector|^Filter|^Type|^Include";
inline constexpr int LocationTableWidths[8] = {500, 1000, 1000, 1500, 1500, 1500, 1500, 1000};

// One tab-separated row per record not marked deleted, in order: number, date, time, value "##0.00" with
// the unit of its own quantity, detector, filter, type, and "Yes" or "No" for the include flag.
QStringList LocationTableRows(const clsLocation& location, const QLocale& locale);


// The location chart: one line of the included records (also those marked deleted), named after the location
// (the node's text when it has no name), titled with the node's text, the legend at the bottom, a label every
// (records / 10) categories (every category below 10 records).
LegacyChart LocationChart(const clsLocation& location, const QString& nodeText);

// The value-axis title of a snapshot of this type; previousTitle for a type other than "ACC" and "VEL".
QString SnapshotValueAxisTitle(const QString& xType, const QString& previousTitle);

// The footnote of one snapshot: type, filter and range lines, two lines of band cells and the recording
// time with the note.
QString SnapshotFootnote(const clsOctave& snapshot, const QLocale& locale);

// The bar chart of one snapshot's ten bands, its one series named after the snapshot (the node's text when it
// has no name); no legend.
LegacyChart SnapshotChart(const clsOctave& snapshot, const QString& nodeText, const QLocale& locale,
                        const QString& previousAxisTitle);

// The comparison of snapshot c (the one selected last) with the first snapshot f: two columns of bands named
// after the snapshots (the node's text for one without a name; the same names followed by the time each was
// recorded), with a legend.
LegacyChart ComparisonChart(const clsOctave& c, const QString& cNodeText, const clsOctave& f,
                          const QString& fNodeText, const QString& previousAxisTitle);

// The chart's data grid as tab-separated lines joined by CR LF: a heading line of the column labels after an
// empty cell, then each row's label and values.
QString LegacyChartDataText(const LegacyChart& chart, const QLocale& locale);

// What a chart copy puts on the clipboard as text: the data text, two line breaks and the footnote.
QString LegacyChartCopyText(const LegacyChart& chart, const QLocale& locale);

// The quantity a reading or snapshot of this type measures: "Velocity" ("VEL"), "Acceleration" ("ACC"),
// "Displacement" ("DIS"); empty for any other type.
QString OctaveQuantity(const QString& xType);
// The unit printed after a band value: "mms⁻¹", "ms⁻²", "um"; empty for any other type.
QString OctaveUnitText(const QString& xType);
// The unit of a location reading's value: "mms-1", "ms-2", "um"; empty for another type.
QString LocationValueUnit(const QString& xType);
// A reading's value as the table, its copy, the command line and the printed table show it: two decimals and
// the unit of the reading's own quantity ("16.11ms-2" for an acceleration).
QString LocationValueText(const clsLocationData& reading, const QLocale& locale);
// The value-axis title of a location chart whose first reading is of this type: "Acceleration / ms-2",
// "Displacement / um", otherwise "Velocity / mms-1".
QString LocationValueAxisTitle(const QString& xType);
