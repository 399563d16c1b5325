#pragma once
#include "core/register/RegisterReport.h"

#include <QString>

class QWidget;
class ReportPage;
struct Workspace;

// The page title of the register reports.
QString RegisterReportTitle();

// Draws the report from the current page on: the page frame (logo, company, title, page number) on every page,
// the heading and its lines, the chart, then the table with its column headings again on every page. A column
// is as wide as its widest cell; when the table is wider than the page, its text columns narrow and their cells
// wrap. False when the page could not be drawn.
bool PrintRegisterReport(Workspace& ws, ReportPage& page, const RegisterReport& report);

// Writes the report as a PDF file (landscape, as the other reports); false with the reason in error.
bool WriteRegisterReportPdf(Workspace& ws, const QString& path, const RegisterReport& report, QString& error);

// The Register page's commands: Print Preview (from which the report prints) and Save as PDF (a save dialog,
// then the file; a failure is reported in a message).
void PreviewRegisterReport(Workspace& ws, QWidget* parent, const RegisterReport& report);
void SaveRegisterReportPdf(Workspace& ws, const RegisterReport& report);
