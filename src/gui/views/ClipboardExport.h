#pragma once
#include <QString>

class MeasurementDisplay;
class QChartView;
struct Workspace;

// The Copy command's work on the measurement display and the location table. The texts themselves are built
// by the core (MeasurementExport, ClipboardText, TimeHistoryValues), the same code tremora-cli export runs;
// this puts them on the system clipboard.

// The mode text that copies the measurement display; any other text copies the current location's table.
inline const QString MeasurementViewMode = QStringLiteral("SetupMeasurementDisplay");

// Clears the clipboard and puts the view on it: with MeasurementViewMode the tab the display shows (the
// calculator tables through the Clipboard field lists with their totals line, the cumulative and alarm
// grids as shown, the whole time history, or a chart's picture with its data); otherwise the table of the
// workspace's current location. Any failure is reported with an error icon; what was put on the clipboard so
// far stays there.
void CopyViewToClipboard(Workspace& ws, MeasurementDisplay& display, const QString& modeText);

// The time-history text of the current measurement for the parameter chosen on the "History (Table)" tab;
// empty when no measurement is current.
void DisplayTimeHistoryClipboard(Workspace& ws, const MeasurementDisplay& display, QString& text);

// Puts a chart's picture and a text form of its data (with, where given, its HTML table of typed cells) on the
// clipboard as one entry, so a spreadsheet pastes the numbers and a word processor the picture.
void CopyChartToClipboard(QChartView& chart, const QString& text, const QString& html = {});
