/*
 * Checks that the view in front can be printed, sets up a printer, a preview or a PDF file, and
 * has a PrintManager draw the report on a ReportPage. Printing and preview share PrintToPrinter,
 * while the PDF export hands WritePdfReport a callback that draws through the same
 * PrintManager::PrintView. Each command gathers the window's views into a ReportViews before
 * drawing. Printing and export show a failure in a message; the preview passes no error string, so
 * a reason is dropped there.
 */
#include "gui/printing/PrintCommands.h"
#include "core/app/SuggestedNames.h"

#include "gui/app/Shell.h"
#include "core/app/Workspace.h"
#include "gui/printing/PrintManager.h"
#include "gui/printing/ReportDocument.h"
#include "gui/printing/ReportPage.h"

#include <QAbstractPrintDialog>
#include <QDir>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <exception>

ReportViews WindowReportViews(Shell& window)
{
    // LegacyChart is not filled in here: PrintManager draws from LegacyChartData first, building a
    // chart of its own and leaving the one on screen alone.
    ReportViews views;
    views.Measurement = window.CurrentMeasurementView();
    views.LegacyChartData = window.LocationChartData();
    return views;
}

namespace {

// Starts a sentence; callers append text that begins with a blank.
QString PrinterName(const QPrinter& printer)
{
    return printer.printerName().isEmpty() ? QStringLiteral("The printer") : QStringLiteral("The printer ") + printer.printerName();
}

}  // namespace

bool PrintToPrinter(Workspace& ws, const ReportViews& views, QPrinter& printer, QString* error)
{
    // Returns false so that an exit can store its reason and leave in one statement; error may be
    // null.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    try {
        ReportPage page(printer);
        if (!page.Active())
            return fail(PrinterName(printer) + QStringLiteral(" cannot be used: it did not accept the report. Check "
                                                              "that it is switched on and ready, or save the report "
                                                              "with File, Export as PDF."));
        PrintManager manager(ws, page, views);
        const bool printed = manager.PrintView();
        // The page is ended before the drawing's result is looked at, so a printer error is
        // reported ahead of "nothing to print".
        if (!page.End())
            return fail(PrinterName(printer) + QStringLiteral(" reported an error while printing the report."));
        // fail runs only when nothing was printed, so error stays untouched on success; PrintData
        // relies on that.
        return printed || fail(QStringLiteral("The view has nothing to print."));
    } catch (const std::exception&) {
        // A failure while printing ends the command; what was sent stays sent.
        return fail(QStringLiteral("The report could not be printed."));
    }
}

void PrintData(Workspace& ws, Shell& window)
{
    // This tests only the kind of view. A measurement view without a group passes here and ends
    // later with "The view has nothing to print."
    if (!PrintManager::Printable(ws.CurrentView))
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog is built on this printer, so that it opens with landscape chosen.
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, &window.Window());
    // Page numbers may be entered but the whole view is printed; no selection, no printing to a file (Export
    // as PDF does that).
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Has to follow exec, which stores the user's range in the printer: entering pages 2 to 3
    // still prints them all.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    QString error;
    // With no printer set up, Qt's printer has neither a printer's name nor a file to write to.
    if (printer.printerName().isEmpty() && printer.outputFileName().isEmpty())
        error = QStringLiteral("No printer is set up on this computer. Add a printer in the desktop's printer "
                               "settings, or save the report with File, Export as PDF.");
    else
        PrintToPrinter(ws, WindowReportViews(window), printer, &error);
    // An empty error means the report was printed.
    if (!error.isEmpty())
        ws.Prompt().ShowMessage(error, ws.App.AppTitle, Prompter::Icon::Warning);
}

void PrintPreview(Workspace& ws, Shell& window)
{
    if (!PrintManager::Printable(ws.CurrentView))
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The preview starts in the orientation the report is laid out for; its toolbar turns the page.
    printer.setPageOrientation(PrintManager::LaidOutOrientation(ws.CurrentView));
    QPrintPreviewDialog preview(&printer, &window.Window());
    preview.setWindowTitle(ws.App.AppTitle + QStringLiteral(" - Print Preview"));
    const ReportViews views = WindowReportViews(window);
    // The preview asks for a repaint whenever its page setup changes, and the whole report is
    // drawn anew each time. The lambda holds its own copy of views but refers to ws, which
    // outlives the blocking exec below.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &window.Window(),
                     [&ws, views](QPrinter* p) { PrintToPrinter(ws, views, *p); });
    preview.exec();
}

void ExportPdf(Workspace& ws, Shell& window)
{
    if (!PrintManager::Printable(ws.CurrentView))
        return;
    // Named after what is shown (the group, else the folder) and today, beside the datafile.
    const QString subject = ws.CurrentGroup   ? ws.CurrentGroup->Name
                            : ws.CurrentFolder ? ws.CurrentFolder->Name
                                               : QStringLiteral("Report");
    const auto path = ws.Prompt().SaveFileName(
        QStringLiteral("Export as PDF"), SuggestedNames::DialogFolder(ws), QStringLiteral("PDF documents (*.pdf)"),
        SuggestedNames::FileName(subject, ws.Now().Now().date(), QStringLiteral("pdf")));
    if (!path || path->isEmpty())
        return;
    QString file = *path;
    // "report" becomes "report.pdf" and "report.v2" becomes "report.v2.pdf", while "report.PDF" is
    // kept.
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    const ReportViews views = WindowReportViews(window);
    QString error;
    const bool written = WritePdfReport(
        file,
        [&](ReportPage& page) {
            // Exceptions from drawing stop here, so WritePdfReport sees them as a plain false.
            try {
                PrintManager manager(ws, page, views);
                return manager.PrintView();
            } catch (const std::exception&) {
                return false;
            }
        },
        error, PrintManager::LaidOutOrientation(ws.CurrentView), PageNumbering::EachReport,
        ReportDocumentInfo(ws, QStringLiteral("Vibration measurement report")));
    if (!written)
        ws.Prompt().ShowMessage(QStringLiteral("The report was not saved. ") + error, ws.App.AppTitle,
                                Prompter::Icon::Critical);
}
