/*
 * Lays out a register report in centimetres on a ReportPage and puts it out as a preview or a PDF
 * file. Both ways run through PrintRegisterReport, so they share one layout: the preview gives it
 * a page over the preview's printer, the PDF path hands it to WritePdfReport as a callback. Frame,
 * heading, chart and table are drawn in that order, each starting where the page's CurrentY was
 * left by the one before. On a new page the frame has to come before the heading, which then sets
 * its own font and position.
 */
#include "gui/printing/RegisterPrinting.h"
#include "core/app/SuggestedNames.h"

#include "core/app/Workspace.h"
#include "gui/printing/PrintManager.h"
#include "gui/printing/ReportDocument.h"
#include "gui/printing/ReportPage.h"
#include "gui/printing/ReportTable.h"
#include "gui/register/DailyExposureChart.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const QString ReportFont = QStringLiteral("Arial");
// The page frame's rules: the heading begins below the upper one, the table ends above the lower one.
constexpr double Margin = 1.5;
constexpr double ContentTop = 4.4;
// Measured up from the lower page edge: on a page 21 cm high the table ends at 19.2 cm.
constexpr double ContentBottomGap = 1.8;

// The chart of the window's Days tab, drawn as vectors into a picture the page paints.
void PaintDailyChart(ReportPage& page, const RegisterReport::Chart& c, double x, double y, double w, double h)
{
    // Sets how large the chart's texts come out, since the finished picture is scaled to w by h. A
    // place of 26.7 by 9 cm is laid out as 1068 by 360 pixels; more pixels per centimetre would
    // make the texts smaller on paper.
    constexpr double PixelsPerCm = 40.0;
    const QSize size(static_cast<int>(std::round(w * PixelsPerCm)), static_cast<int>(std::round(h * PixelsPerCm)));
    QChartView view;
    // setChart releases the chart the view was created with instead of deleting it, so it is kept
    // here and deleted once replaced. The view owns the new chart and deletes it on return.
    QChart* initial = view.chart();
    QChart* chart = MakeDailyExposureChart(c.Days, c.Action, c.Limit);
    view.setChart(chart);
    delete initial;
    view.resize(size);
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    // The view is never shown and no event loop runs before the rendering, so pending layout
    // requests are delivered here and the layout is activated by hand. Otherwise the chart could
    // be drawn with its parts not yet placed.
    QCoreApplication::sendPostedEvents();
    if (chart->layout())
        chart->layout()->activate();

    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter, then the generator, before the buffer is read; the SVG
        // is complete only after that.
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        QPainter painter(&generator);
        painter.setRenderHint(QPainter::Antialiasing);
        view.scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QSvgRenderer picture(svg.data());
    page.PaintPicture(picture, x, y, w, h);
}

}  // namespace

QString RegisterReportTitle()
{
    return QStringLiteral("Exposure Register");
}

// Returns false only for a page that is not active; a report without rows still counts as printed.
// Exceptions are left to the callers, which catch them.
bool PrintRegisterReport(Workspace& ws, ReportPage& page, const RegisterReport& report)
{
    if (!page.Active())
        return false;
    const RegisterTable& table = report.Table;
    const double W = page.ScaleWidth();
    const double H = page.ScaleHeight();
    const double bottom = H - ContentBottomGap;
    const QString title = RegisterReportTitle();
    PrintManager frame(ws, page, ReportViews{});
    int pageNumber = 1;

    // Leaves the font regular at size 9 and CurrentY 0.3 cm below the last line, which is where
    // the chart or table begins. Continued pages carry the heading without the notes, so more of
    // the page is left for rows.
    auto heading = [&](bool continued) {
        page.SetFontName(ReportFont);
        page.SetFontItalic(false);
        page.SetFontBold(true);
        page.SetFontSize(14);
        page.CurrentX = Margin;
        page.CurrentY = ContentTop;
        page.Print(continued ? report.Heading + QStringLiteral(" (continued)") : report.Heading);
        page.SetFontBold(false);
        page.SetFontSize(9);
        // A note wider than the page (the criteria of both kinds with the border rule) goes on as many lines as
        // it needs, broken between words.
        if (!continued)
            for (const QString& note : report.Notes) {
                QString line;
                for (const QString& word : note.split(QLatin1Char(' '))) {
                    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
                    // The first word of a line is taken whatever its width, so a single word wider
                    // than the page is printed whole and no empty line comes before it. On a page
                    // 29.7 cm wide a line has 26.7 cm.
                    if (!line.isEmpty() && page.TextWidth(longer) > W - 2 * Margin) {
                        page.CurrentX = Margin;
                        page.Print(line);
                        line = word;
                    } else {
                        line = longer;
                    }
                }
                // The loop prints a line only when the next word no longer fits, so the last one
                // is still waiting here.
                page.CurrentX = Margin;
                page.Print(line);
            }
        page.CurrentY += 0.3;
    };
    frame.PrintSetPage(title, pageNumber);
    heading(false);

    if (report.DailyChart && !report.DailyChart->Days.empty()) {
        // The chart takes 55 % of the height left, held between 4 and 9 cm. With bottom at 19.2
        // and CurrentY at 6.2 that is 13 * 0.55 = 7.15 cm, which leaves 5.45 cm for the table
        // after the gap.
        const double h = std::clamp((bottom - page.CurrentY) * 0.55, 4.0, 9.0);
        PaintDailyChart(page, *report.DailyChart, Margin, page.CurrentY, W - 2 * Margin, h);
        page.CurrentY += h + 0.4;
    }

    if (table.Rows.empty()) {
        page.SetFontSize(10);
        page.CurrentX = Margin;
        page.Print(QStringLiteral("The register holds nothing for this table."));
        return true;
    }
    // The table as every report prints its tables: numbers and dates right-aligned, texts from the left, the
    // headings again on every page.
    ReportTable printed;
    // Captions, alignments and cells are all filled in the order of table.Columns, so one index
    // means the same column in each. A column without a heading gets an empty caption.
    for (std::size_t c = 0; c < table.Columns.size(); ++c) {
        printed.Captions << table.Headings.value(static_cast<int>(c));
        printed.Alignments.push_back(table.Columns[c] == RegisterTable::Column::Text ? ReportTable::Align::Left
                                                                                     : ReportTable::Align::Right);
    }
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        QStringList cells;
        for (std::size_t c = 0; c < table.Columns.size(); ++c)
            cells << table.CellText(r, c);
        printed.Rows.push_back(cells);
    }
    page.SetFontSize(10);
    // Starts the table on a new page unless two lines of text still fit, so that the column
    // headings do not stand alone at the foot of the page.
    if (page.CurrentY + 2 * page.TextHeight(QStringLiteral("Xy")) > bottom) {
        page.NewPage();
        frame.PrintSetPage(title, ++pageNumber);
        heading(true);
    }
    // The callback supplies the next page whenever the table needs one and returns the area to go
    // on in. Its top is read after the heading is drawn, because the heading moves CurrentY.
    PrintReportTable(page, printed, TableArea{Margin, W - Margin, page.CurrentY, bottom}, [&] {
        page.NewPage();
        frame.PrintSetPage(title, ++pageNumber);
        heading(true);
        return TableArea{Margin, W - Margin, page.CurrentY, bottom};
    });
    return true;
}

bool WriteRegisterReportPdf(Workspace& ws, const QString& path, const RegisterReport& report, QString& error)
{
    return WritePdfReport(
        path,
        [&](ReportPage& page) {
            // An exception from the drawing becomes a plain false, which WritePdfReport handles as
            // a failed drawing, without committing the file.
            try {
                return PrintRegisterReport(ws, page, report);
            } catch (const std::exception&) {
                return false;
            }
        },
        error, QPageLayout::Landscape, PageNumbering::EachReport,
        ReportDocumentInfo(ws, QStringLiteral("Vibration exposure register")));
}

void PreviewRegisterReport(Workspace& ws, QWidget* parent, const RegisterReport& report)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(ws.App.AppTitle + QStringLiteral(" - Print Preview"));
    // The dialog asks for painting again when the page setup changes, so each request builds a new
    // ReportPage and lays the report out for the printer as it then is. Capturing by reference
    // holds because exec returns only after the dialog is closed.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&ws, &report](QPrinter* p) {
        try {
            ReportPage page(*p);
            if (PrintRegisterReport(ws, page, report))
                page.End();
        } catch (const std::exception&) {
            // A failure while printing ends the command; what was sent stays sent.
        }
    });
    preview.exec();
}

void SaveRegisterReportPdf(Workspace& ws, const RegisterReport& report)
{
    const QString name = report.Table.Title.isEmpty() ? QStringLiteral("Register") : report.Table.Title;
    const auto path =
        ws.Prompt().SaveFileName(QStringLiteral("Save as PDF"), ws.Prefs.DataPath, QStringLiteral("PDF documents (*.pdf)"),
                                 SuggestedNames::FileName(name, ws.Now().Now().date(), QStringLiteral("pdf")));
    // A cancelled dialog ends the command without a message.
    if (!path || path->isEmpty())
        return;
    QString file = *path;
    // The check ignores case: "Days.PDF" stays as it is, "Days" becomes "Days.pdf".
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    QString error;
    if (!WriteRegisterReportPdf(ws, file, report, error))
        ws.Prompt().ShowMessage(QStringLiteral("The report was not saved. ") + error, ws.App.AppTitle,
                                Prompter::Icon::Critical);
}
