/*
 * Turns a drawing callback into a finished PDF file with its document information. WritePdfReport
 * lets the callback draw through a QPrinter into a temporary file, appends the information to that
 * file and only then commits it to the target path. When pages are numbered through, the callback
 * runs twice, first into memory to count the pages, so it must draw the same pages each time.
 */
#include "gui/printing/ReportDocument.h"

#include "core/app/BuildInfo.h"
#include "core/app/Workspace.h"
#include "core/datafiles/OutputFile.h"
#include "gui/printing/ReportPage.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

void SetupPdfPrinter(QPrinter& printer, const QString& path, QPageLayout::Orientation orientation)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // The default locale decides the paper: Letter for the United States, A4 for every other
    // territory.
    const bool letter = QLocale().territory() == QLocale::UnitedStates;
    printer.setPageSize(QPageSize(letter ? QPageSize::Letter : QPageSize::A4));
    printer.setPageOrientation(orientation);
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    printer.setCreator(QStringLiteral("Tremora"));
    // The form archives ask for: fonts embedded, colours defined, the metadata as XMP.
    printer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
}

namespace {

// The pages a drawing takes on the printer's paper, drawn into memory at the printer's resolution; 0 when the
// drawing fails.
int CountPages(const QPrinter& printer, const std::function<bool(ReportPage&)>& draw)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Resolution and page layout are taken from the printer so that texts measure alike and pages
    // break at the same places; otherwise the total could differ from the pages really printed.
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    ReportPage page(writer);
    if (!page.Active() || !draw(page))
        return 0;
    const int pages = page.PageNumber();
    return page.End() ? pages : 0;
}

}  // namespace

bool WritePdfReport(const QString& path, const std::function<bool(ReportPage&)>& draw, QString& error,
                    QPageLayout::Orientation orientation, PageNumbering numbering, const PdfDocumentInfo& info)
{
    PdfDocumentInfo documentInfo = info;
    // Only blank fields are filled in, so a caller's date and creator are kept; the producer is
    // set in every case.
    if (documentInfo.Created.isNull())
        documentInfo.Created = QDateTime::currentDateTime();
    if (documentInfo.Creator.isEmpty())
        documentInfo.Creator = QStringLiteral("Tremora");
    documentInfo.Producer = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    // Written as every document is: into a temporary file beside the target, renamed over it when complete.
    OutputFile output;
    if (!output.Open(path, error))
        return false;
    // Only the path is needed from here on, as the printer opens and writes the file itself.
    output.CloseDevice();
    const QString temporaryPath = output.TemporaryPath();

    bool drawn = false;
    {
        // Page and printer live only in this block, so both are done with the temporary file
        // before it is read back below.
        QPrinter printer(QPrinter::HighResolution);
        SetupPdfPrinter(printer, temporaryPath, orientation);
        printer.setCreator(documentInfo.Creator);
        printer.setDocName(documentInfo.Title);
        const int total = numbering == PageNumbering::Through ? CountPages(printer, draw) : 0;
        ReportPage page(printer);
        if (!page.Active()) {
            error = QStringLiteral("%1 cannot be written.").arg(QDir::toNativeSeparators(path));
            return false;
        }
        page.SetPageTotal(total);
        drawn = draw(page);
        // The page's title is read after drawing, since the callback is what sets it.
        if (documentInfo.Title.isEmpty())
            documentInfo.Title = page.Title();
        // The page is ended even after a failed drawing, but an error from End is reported only if
        // the drawing itself succeeded.
        if (!page.End() && drawn) {
            error = QStringLiteral("%1 cannot be written.").arg(QDir::toNativeSeparators(path));
            drawn = false;
        }
    }
    if (!drawn) {
        if (error.isEmpty())
            error = QStringLiteral("The view has nothing to print.");
        return false;
    }
    // The document information and metadata, added now that the title is known.
    QFile written(temporaryPath);
    QByteArray pdf;
    if (written.open(QIODevice::ReadOnly))
        pdf = written.readAll();
    written.close();
    QByteArray described = pdf;
    // Only the bytes added behind the original PDF are written: if 50,000 bytes grow to 53,000,
    // the last 3,000 are appended. This relies on AppendPdfDocumentInfo leaving the existing bytes
    // unchanged.
    if (pdf.isEmpty() || !AppendPdfDocumentInfo(described, documentInfo) || !written.open(QIODevice::Append) ||
        written.write(described.mid(pdf.size())) != described.size() - pdf.size() || !written.flush()) {
        error = QStringLiteral("%1 cannot be written.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    written.close();
    return output.Commit(error);
}

// Title and creation time stay blank here; WritePdfReport takes them from the drawn page and the
// clock.
PdfDocumentInfo ReportDocumentInfo(const Workspace& ws, const QString& subject)
{
    PdfDocumentInfo info;
    info.Subject = subject;
    info.Author = ws.Prefs.Company.trimmed();
    info.Creator = ws.App.AppTitle + QLatin1Char(' ') + BuildInfo::VersionDisplayText();
    return info;
}
