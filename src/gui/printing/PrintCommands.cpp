#include "printing/PrintCommands.h"

#include "app/Shell.h"
#include "app/Workspace.h"
#include "printing/PrintManager.h"
#include "printing/ReportDocument.h"
#include "printing/ReportPage.h"

#include <QAbstractPrintDialog>
#include <QDir>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <exception>

ReportViews WindowReportViews(Shell& window)
{
    ReportViews views;
    views.Measurement = window.CurrentMeasurementView();
    views.LegacyChart = window.LocationChart();
    return views;
}

bool PrintToPrinter(Workspace& ws, const ReportViews& views, QPrinter& printer)
{
    try {
        ReportPage page(printer);
        if (!page.Active())
            return false;
        PrintManager manager(ws, page, views);
        const bool printed = manager.PrintView();
        return page.End() && printed;
    } catch (const std::exception&) {
        // A failure while printing ends the command; what was sent stays sent.
        return false;
    }
}

void PrintData(Workspace& ws, Shell& window)
{
    if (!PrintManager::Printable(ws.CurrentView))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, &window.Window());
    // Page numbers may be entered but the whole view is printed; no selection, no printing to a file (Export
    // as PDF does that).
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    PrintToPrinter(ws, WindowReportViews(window), printer);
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
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &window.Window(),
                     [&ws, views](QPrinter* p) { PrintToPrinter(ws, views, *p); });
    preview.exec();
}

void ExportPdf(Workspace& ws, Shell& window)
{
    if (!PrintManager::Printable(ws.CurrentView))
        return;
    const auto path = ws.Prompt().SaveFileName(QStringLiteral("Export as PDF"), ws.Prefs.DataPath,
                                               QStringLiteral("PDF documents (*.pdf)"), QString());
    if (!path || path->isEmpty())
        return;
    QString file = *path;
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    const ReportViews views = WindowReportViews(window);
    QString error;
    const bool written = WritePdfReport(
        file,
        [&](ReportPage& page) {
            try {
                PrintManager manager(ws, page, views);
                return manager.PrintView();
            } catch (const std::exception&) {
                return false;
            }
        },
        error, PrintManager::LaidOutOrientation(ws.CurrentView));
    if (!written)
        ws.Prompt().ShowMessage(QStringLiteral("The report was not saved. ") + error, ws.App.AppTitle,
                                Prompter::Icon::Critical);
}
