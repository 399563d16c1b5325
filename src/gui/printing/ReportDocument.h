#pragma once
#include "gui/printing/PdfDocumentInfo.h"

#include <QPageLayout>
#include <QString>
#include <functional>

class QPrinter;
class ReportPage;
struct Workspace;

// Sets a printer up for a PDF report as Export as PDF and tremora-cli report write it: the locale's paper
// (A4, or Letter in the United States) in the given orientation, with 5 mm margins.
void SetupPdfPrinter(QPrinter& printer, const QString& path,
                     QPageLayout::Orientation orientation = QPageLayout::Landscape);

// How the pages of a PDF are numbered: each report counts its own ("Page 2"), or a batch of reports numbers
// its pages through the document ("Page 3 of 12").
enum class PageNumbering { EachReport, Through };

// Writes a PDF report: draw is called with the first page begun and returns false on failure. The PDF is
// written to a temporary file beside path and renamed over path only when it is complete, so a failed export
// never leaves a partial file or damages one that was there. On failure error says why. Numbered through,
// the pages are drawn twice: once to count them, then with the count. The PDF is a PDF/A-1b with info's
// subject, author and creator; its title is info's, or when that is empty the title the first page was
// framed with.
bool WritePdfReport(const QString& path, const std::function<bool(ReportPage&)>& draw, QString& error,
                    QPageLayout::Orientation orientation = QPageLayout::Landscape,
                    PageNumbering numbering = PageNumbering::EachReport, const PdfDocumentInfo& info = {});

// The document information of a report the user writes: the subject given, the company in the settings as its
// author and the program with its version as its creator; the title comes from the drawing.
PdfDocumentInfo ReportDocumentInfo(const Workspace& ws, const QString& subject);
