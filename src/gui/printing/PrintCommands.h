#pragma once

class QPrinter;
class QString;
class Shell;
struct ReportViews;
struct Workspace;

// The print commands of the main window. Each prints the view in front, chosen by CurrentView:
//   20 the measurement display's open tab, 10 the location data table, 1 the location chart,
//   2 the octave snapshot, 3 the octave comparison. Other views have nothing to print.

// File, Print; the toolbar's Print; the Print Current View items: the printer dialog (landscape preselected),
// then the report on the chosen printer. Cancel ends the command quietly; when no printer was there to choose,
// or the printer does not take the report, a message says so.
void PrintData(Workspace& ws, Shell& window);
// File, Print Preview: the same pages in a preview window, from which they can be printed.
void PrintPreview(Workspace& ws, Shell& window);
// File, Export as PDF: a save dialog, then the same pages written to a PDF file. A file that cannot be
// written is reported in a message.
void ExportPdf(Workspace& ws, Shell& window);

// What the window's views give the reports.
ReportViews WindowReportViews(Shell& window);
// Draws the report of the view in front on a printer that is set up; false when nothing was printed, with the
// reason in error when given.
bool PrintToPrinter(Workspace& ws, const ReportViews& views, QPrinter& printer, QString* error = nullptr);
