/*
 * Lays out an exposure register report page by page, for a PDF file or a print preview. Both
 * routes go through PrintRegisterReport, which draws the heading, the notes, an optional chart and
 * then the table. The steps share the page's font and its CurrentY, so each must leave both as the
 * next one expects. Column widths are measured once and hold for every page, while each row is
 * wrapped and its height known before its place is decided.
 */
#include "register/RegisterPrinting.h"

#include "app/Workspace.h"
#include "printing/PrintManager.h"
#include "printing/ReportDocument.h"
#include "printing/ReportPage.h"
#include "register/DailyExposureChart.h"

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
constexpr double ContentBottomGap = 1.8;
constexpr double ColumnGap = 0.5;
// Includes ColumnGap, as the measured widths do, so 2.0 of it is left for the text.
constexpr double NarrowestTextColumn = 2.5;

// The text cut into lines no wider than width: at blanks, a word wider than the width at the width.
QStringList Wrapped(const ReportPage& page, const QString& text, double width)
{
    if (text.isEmpty() || page.TextWidth(text) <= width)
        return {text};
    QStringList lines;
    QString line;
    // Two blanks in a row give an empty word, which keeps the second blank within a line.
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (page.TextWidth(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line = word;
        // A word too wide even for a line of its own is cut: ten letters of which four fit give
        // two full lines, and the last two stay in `line` for the next word to join. Starting at
        // one character, and stopping when one is left, ends the loop even when a single character
        // is wider than the column.
        while (page.TextWidth(line) > width && line.size() > 1) {
            qsizetype fits = 1;
            while (fits < line.size() && page.TextWidth(line.left(fits + 1)) <= width)
                ++fits;
            lines << line.left(fits);
            line = line.mid(fits);
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// The chart of the window's Days tab, drawn as vectors into a picture the page paints.
void PaintDailyChart(ReportPage& page, const RegisterReport::Chart& c, double x, double y, double w, double h)
{
    // Sets the chart's drawing size before it is scaled to the page: 25 by 9 cm becomes 1000 by
    // 360. A larger value gives the chart more room and makes its lettering smaller on paper.
    constexpr double PixelsPerCm = 40.0;
    const QSize size(static_cast<int>(std::round(w * PixelsPerCm)), static_cast<int>(std::round(h * PixelsPerCm)));
    QChartView view;
    QChart* initial = view.chart();
    QChart* chart = MakeDailyExposureChart(c.Days, c.Action, c.Limit);
    view.setChart(chart);
    // The view owns the chart it is given, but setChart hands the previous one back to the caller,
    // who has to delete it.
    delete initial;
    view.resize(size);
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    // The view is never shown, so the pending layout events are delivered by hand and the layout
    // activated; otherwise the picture could be taken before the axes and the plot area have their
    // places.
    QCoreApplication::sendPostedEvents();
    if (chart->layout())
        chart->layout()->activate();

    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painting before the buffer is read, because only then is the
        // SVG document complete. The painter is declared last so that it goes before the generator
        // it paints on.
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

// Draws on a page already begun and returns false only when it is not active. Exceptions pass
// through to the caller, and finishing the page is left to the caller too.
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

    // Leaves the font plain at size 9, so whatever follows must set its own size. The notes appear
    // on the first page only.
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
        if (!continued)
            for (const QString& note : report.Notes) {
                page.CurrentX = Margin;
                page.Print(note);
            }
        page.CurrentY += 0.3;
    };
    frame.PrintSetPage(title, pageNumber);
    heading(false);

    if (report.DailyChart && !report.DailyChart->Days.empty()) {
        // The chart takes 55% of the height left, within limits: 14 left gives 7.7, 20 left gives
        // 9 instead of 11, and 5 left gives 4 instead of 2.75.
        const double h = std::clamp((bottom - page.CurrentY) * 0.55, 4.0, 9.0);
        PaintDailyChart(page, *report.DailyChart, Margin, page.CurrentY, W - 2 * Margin, h);
        page.CurrentY += h + 0.4;
    }

    // Column widths from the widest heading or cell; the text columns give way when the page is too narrow.
    page.SetFontSize(10);
    const std::size_t columns = table.Columns.size();
    std::vector<double> widths(columns, 0.0);
    // Measured in the font used for printing: bold for the headings, plain for the cells, both at
    // size 10. A column without a heading counts as an empty text.
    page.SetFontBold(true);
    for (std::size_t c = 0; c < columns; ++c)
        widths[c] = page.TextWidth(table.Headings.value(static_cast<int>(c)));
    page.SetFontBold(false);
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        for (std::size_t c = 0; c < columns; ++c)
            widths[c] = std::max(widths[c], page.TextWidth(table.CellText(r, c)));
    for (double& w : widths)
        w += ColumnGap;
    const double room = W - 2 * Margin;
    double total = 0, textTotal = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        total += widths[c];
        if (table.Columns[c] == RegisterTable::Column::Text)
            textTotal += widths[c];
    }
    if (total > room && textTotal > 0) {
        // The excess is taken from the text columns in proportion. With a room of 25, a total of
        // 30 and text columns of 6 and 4, the share is (10 - 5) / 10 = 0.5: they become 3 and 2,
        // and the second is raised to 2.5.
        const double share = std::max(0.0, textTotal - (total - room)) / textTotal;
        for (std::size_t c = 0; c < columns; ++c)
            if (table.Columns[c] == RegisterTable::Column::Text)
                widths[c] = std::max(NarrowestTextColumn, widths[c] * share);
    }
    std::vector<double> xs(columns, Margin);
    for (std::size_t c = 1; c < columns; ++c)
        xs[c] = xs[c - 1] + widths[c - 1];
    // The rule under the headings ends with the last column's text, without the gap behind it.
    const double tableRight = columns ? xs.back() + widths.back() - ColumnGap : Margin;
    const double lineHeight = page.TextHeight(QStringLiteral("Xy"));

    // One line of cells; numbers and dates right-aligned in their column, texts from its left.
    auto cellLine = [&](const std::vector<QString>& cells, double y) {
        for (std::size_t c = 0; c < columns && c < cells.size(); ++c) {
            const bool left = table.Columns[c] == RegisterTable::Column::Text;
            page.CurrentY = y;
            // A number 1.2 wide in a column at 10 with width 3.5 starts at 11.8 and ends at 13,
            // just before the gap.
            page.CurrentX = left ? xs[c] : xs[c] + widths[c] - ColumnGap - page.TextWidth(cells[c]);
            page.Print(cells[c], false);
        }
    };
    // Starts at the current height and leaves CurrentY below the rule, with the plain font at size
    // 10 that the rows are printed in.
    auto columnHeadings = [&] {
        page.SetFontSize(10);
        page.SetFontBold(true);
        std::vector<QString> cells;
        for (std::size_t c = 0; c < columns; ++c)
            cells.push_back(table.Headings.value(static_cast<int>(c)));
        const double y = page.CurrentY;
        cellLine(cells, y);
        page.CurrentY = y + lineHeight + 0.05;
        page.Line(Margin, page.CurrentY, tableRight, page.CurrentY, 1);
        page.CurrentY += 0.1;
        page.SetFontBold(false);
    };

    // An empty table still counts as printed, so the heading and any chart above it are kept.
    if (table.Rows.empty()) {
        page.SetFontSize(10);
        page.CurrentX = Margin;
        page.Print(QStringLiteral("The register holds nothing for this table."));
        return true;
    }
    // Keeps the column headings from standing at the foot of the page without room for a line
    // below them.
    if (page.CurrentY + 2 * lineHeight > bottom) {
        page.NewPage();
        frame.PrintSetPage(title, ++pageNumber);
        heading(true);
    }
    columnHeadings();
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        std::vector<QStringList> cells(columns);
        std::size_t lines = 1;
        for (std::size_t c = 0; c < columns; ++c) {
            const QString text = table.CellText(r, c);
            cells[c] = table.Columns[c] == RegisterTable::Column::Text ? Wrapped(page, text, widths[c] - ColumnGap)
                                                                       : QStringList{text};
            lines = std::max(lines, static_cast<std::size_t>(cells[c].size()));
        }
        // The whole row moves when its last line would not fit: at 18.4 with three lines of 0.4 it
        // would reach 19.6, past a bottom of 19.2.
        if (page.CurrentY + lineHeight * static_cast<double>(lines) > bottom) {
            page.NewPage();
            frame.PrintSetPage(title, ++pageNumber);
            heading(true);
            // Must follow heading(), which leaves size 9: this brings back the size the widths
            // were measured in.
            columnHeadings();
        }
        const double top = page.CurrentY;
        for (std::size_t l = 0; l < lines; ++l) {
            std::vector<QString> line;
            // A cell with fewer lines than the row's tallest yields empty texts for the rest.
            for (std::size_t c = 0; c < columns; ++c)
                line.push_back(cells[c].value(static_cast<int>(l)));
            cellLine(line, top + lineHeight * static_cast<double>(l));
        }
        page.CurrentY = top + lineHeight * static_cast<double>(lines);
    }
    return true;
}

bool WriteRegisterReportPdf(Workspace& ws, const QString& path, const RegisterReport& report, QString& error)
{
    return WritePdfReport(
        path,
        [&](ReportPage& page) {
            // An exception becomes the same false as an inactive page, so WritePdfReport meets one
            // kind of failure.
            try {
                return PrintRegisterReport(ws, page, report);
            } catch (const std::exception&) {
                return false;
            }
        },
        error, QPageLayout::Landscape);
}

void PreviewRegisterReport(Workspace& ws, QWidget* parent, const RegisterReport& report)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(ws.App.AppTitle + QStringLiteral(" - Print Preview"));
    // Runs whenever the dialog asks for pages, laying the report out afresh for the printer's
    // current paper and orientation. The captured references stay valid because exec() returns
    // only when the dialog is closed.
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
    const auto path = ws.Prompt().SaveFileName(QStringLiteral("Save as PDF"), ws.Prefs.DataPath,
                                               QStringLiteral("PDF documents (*.pdf)"), name + QStringLiteral(".pdf"));
    // A cancelled dialog ends the command without a message.
    if (!path || path->isEmpty())
        return;
    QString file = *path;
    // "May" becomes "May.pdf", while "May.PDF" is left as it is.
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    QString error;
    if (!WriteRegisterReportPdf(ws, file, report, error))
        ws.Prompt().ShowMessage(QStringLiteral("The report was not saved. ") + error, ws.App.AppTitle,
                                Prompter::Icon::Critical);
}
