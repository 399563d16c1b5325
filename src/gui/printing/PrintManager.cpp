#include "gui/printing/PrintManager.h"
#include "core/app/ViewKinds.h"

#include "gui/app/EditionResources.h"
#include "core/app/NameTables.h"
#include "core/app/Workspace.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/FieldText.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementBase.h"
#include "gui/printing/ReportPage.h"
#include "gui/printing/ReportTable.h"
#include "gui/views/BandColours.h"
#include "gui/printing/LegacyChartDrawing.h"
#include "gui/printing/LineChartDrawing.h"
#include "core/views/AssessmentCriteria.h"
#include "core/views/CalibrationCheck.h"
#include "core/views/MeasurementView.h"
#include "core/views/ReportDetails.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QFontMetricsF>
#include <QPainter>
#include <QCoreApplication>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace {

const QString ReportFont = QStringLiteral("Arial");

QString TypeText(int type)
{
    switch (type) {
    case 1: return QStringLiteral("Hand-arm vibration");
    case 2: return QStringLiteral("Whole-body vibration");
    case 3: return QStringLiteral("Single");
    case 4: return QStringLiteral("Custom");
    default: return {};
    }
}

}  // namespace

PrintManager::PrintManager(Workspace& workspace, ReportPage& reportPage, const ReportViews& reportViews)
    : ws(workspace), page(reportPage), views(reportViews)
{
}

bool PrintManager::Printable(ViewKind::Kind view)
{
    return view == ViewKind::Measurement || view == ViewKind::LocationTable || view == ViewKind::Comparison ||
           view == ViewKind::Snapshot || view == ViewKind::LocationChart;
}

QPageLayout::Orientation PrintManager::LaidOutOrientation(ViewKind::Kind view)
{
    return view == ViewKind::LocationChart || view == ViewKind::Snapshot || view == ViewKind::Comparison
               ? QPageLayout::Portrait
               : QPageLayout::Landscape;
}

bool PrintManager::PrintView()
{
    switch (ws.CurrentView) {
    case ViewKind::Measurement: return PrintMeasurementReport();
    case ViewKind::LocationTable: return PrintLocationTable();
    case ViewKind::Comparison: return PrintOctaveComparison();
    case ViewKind::Snapshot: return PrintOctaveSnapshot();
    case ViewKind::LocationChart: return PrintLocationReport();
    default: return false;
    }
}

PrintManager::ColumnFormat PrintManager::PrintColumnFormat(const QString& fieldName)
{
    struct Entry {
        const char* name;
        const char* heading;
        double width;
    };
    static const Entry table[] = {
        {"No", "No", 1.0},
        {"Date", "Date", 1.5},
        {"Time", "Time", 1.3},
        {"Note", "Note", 6.0},
        {"X", "X", 1.1},
        {"X (vdv)", "X", 1.1},
        {"Y", "Y", 1.1},
        {"Y (vdv)", "Y", 1.1},
        {"Z", "Z", 1.1},
        {"Z (vdv)", "Z", 1.1},
        {"Vector Sum", "VS", 1.1},
        {"Dominant", "DA", 1.1},
        {"OL", "OL", 1.1},
        {"Max Dur(AV)(rms)", "MaxD(A)", 1.6},
        {"Max Dur(LV)(rms)", "MaxL(A)", 1.6},
        {"Max Dur(AV)(vdv)", "MaxD(A)", 1.6},
        {"Max Dur(LV)(vdv)", "MaxD(L)", 1.6},
        {"Exp (h:m)", "Exp", 1.6},
        {"Ai(8)", "Ai(8)", 1.6},
        {"Duration", "Duration", 1.6},
        {"Shift VDV", "S vdv", 1.6},
        {"Inc", "Inc", 1.0},
        {"Exposure Points", "Exp Pts", 1.6},
        {"Points [15m]", "Pts 15m", 1.6},
        {"Points [1h]", "Pts 1h", 1.6},
        {"Serial No.", "Serial #", 1.6},
        {"Instrument", "Instrument", 2.8},
        {"Version", "Version #", 2.1},
        {"Fac Cal Due", "Calibration Due", 2.8},
        {"Units", "Units", 1.6},
        {"Mode", "Mode", 3.5},
        {"Integration", "Integration", 2.8},
        {"Range", "Range", 3.1},
        {"Sensitivity", "Sensitivity", 2.8},
        {"Employee", "Employee", 3.1},
        {"Location", "Location", 3.1},
        {"Tool", "Tool", 3.1},
    };
    for (const Entry& e : table)
        if (fieldName == QLatin1String(e.name))
            return {e.width, QLatin1String(e.heading)};
    return {1.9, fieldName};
}

QString PrintManager::FooterText(const Application& app)
{
    QString web = LookupText(app, 5002);
    if (web.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        web = web.mid(7);
    const QString contact = QStringLiteral("Tel: ") + LookupText(app, 5006) + QStringLiteral(", ") +
                            LookupText(app, 5008) + QStringLiteral(", ") + web;
    return QStringLiteral("Produced using ") + app.BrandName + QLatin1Char(' ') + app.AppTitle +
           QStringLiteral(" Vibration Analysis software. For more information: ") + contact;
}

QStringList PrintManager::WrapNote(const QString& note)
{
    // Positions count from 1 as the layout describes them: s starts a segment, b is the last blank seen.
    QStringList lines;
    const int length = static_cast<int>(note.size());
    if (length < 1)
        return lines;
    if (length == 1)
        return {note};
    int s = 1;
    int b = 0;
    for (int i = 2; i <= length; ++i) {
        if (note.at(i - 1) == QLatin1Char(' '))
            b = i;
        if (i == length) {
            lines << note.mid(s - 1);
            break;
        }
        if (i - s > 25) {
            if (b >= s) {
                lines << note.mid(s - 1, b - s);
                s = b + 1;
            } else {
                // No blank since the segment began: the word is cut at the width.
                lines << note.mid(s - 1, i - s);
                s = i;
            }
        }
    }
    return lines;
}

QString PrintManager::TabCaption(int tab) { return MeasurementTabCaption(tab); }

double PrintManager::PrintLogo()
{
    const double x = 1.5, y = 1.5;
    if (!ws.Prefs.Logo.isEmpty()) {
        const QImage logo(ws.Prefs.Logo);
        if (!logo.isNull()) {
            page.PaintPicture(logo, x, y, 6.0, 2.0);
            return 6.0;
        }
        // A logo that cannot be read leaves the edition's picture in its place.
        QSvgRenderer fallback(EditionLogoFile(ws.App.Edition));
        fallback.setAspectRatioMode(Qt::KeepAspectRatio);
        page.PaintPicture(fallback, x, y, 6.0, 2.0);
        return 6.0;
    }
    QSvgRenderer picture(EditionLogoFile(ws.App.Edition));
    const QSizeF size = picture.defaultSize();
    const double width = size.height() > 0 ? 2.0 * size.width() / size.height() : 6.0;
    page.PaintPicture(picture, x, y, width, 2.0);
    return width;
}

QString PrintManager::FitText(const QString& text, double room, double points, double minPoints)
{
    page.SetFontSize(FittingPointSize(page, text, room, points, minPoints));
    if (page.TextWidth(text) <= room)
        return text;
    const QString cut = ShortenedToWidth(page, text, room);
    return cut.isEmpty() ? QString(QChar(0x2026)) : cut;
}

void PrintManager::PrintCentred(const QString& text, double y)
{
    // A long name is set smaller, so it stays between the margins.
    const double points = page.Font().pointSizeF();
    const QString shown = FitText(text, page.ScaleWidth() - 3.0, points, std::min(points, 10.0));
    page.CurrentX = (page.ScaleWidth() - page.TextWidth(shown)) / 2.0;
    page.CurrentY = y;
    page.Print(shown);
    page.SetFontSize(points);
}

QString PrintManager::PageNumberText(int pnum) const
{
    if (page.PageTotal() > 0)
        return QStringLiteral("Page %1 of %2").arg(page.PageNumber()).arg(page.PageTotal());
    return QStringLiteral("Page ") + QString::number(pnum);
}

void PrintManager::PrintSetPage(const QString& Title, int pnum)
{
    page.NoteTitle(Title);
    const double W = page.ScaleWidth();
    const double H = page.ScaleHeight();
    page.SetFontItalic(false);
    const double logoRight = 1.5 + PrintLogo();

    // The company name and the title end at the right margin and, set smaller where they would, never reach
    // into the logo.
    page.SetFontName(ReportFont);
    page.SetFontBold(true);
    const double room = std::max(2.0, W - 1.5 - logoRight - 0.5);
    if (!ws.Prefs.Company.isEmpty()) {
        const QString company = FitText(ws.Prefs.Company, room, 18, 10);
        page.CurrentX = W - 1.5 - page.TextWidth(company);
        page.CurrentY = 2.5 - page.TextHeight(company);
        page.Print(company);
    }
    const QString title = FitText(Title, room, 18, 10);
    page.CurrentX = W - 1.5 - page.TextWidth(title);
    page.CurrentY = 3.5 - page.TextHeight(title);
    page.Print(title);

    page.Line(1.5, 4.0, W - 1.5, 4.0, 2);
    page.Line(1.5, H - 1.5, W - 1.5, H - 1.5, 2);

    page.SetFontSize(9);
    page.SetFontBold(false);
    const QString number = pnum != 0 ? PageNumberText(pnum) : QString();
    const double numberWidth = number.isEmpty() ? 0.0 : page.TextWidth(number) + 0.5;
    page.CurrentX = 1.5;
    page.CurrentY = H - 1.2;
    page.Print(QString(20, QLatin1Char(' ')));
    page.CurrentX = 1.5;
    page.Print(FitText(FooterText(ws.App), W - 3.0 - numberWidth, 6, 4));

    page.SetFontSize(9);
    if (!number.isEmpty()) {
        page.CurrentX = W - 1.5 - page.TextWidth(number);
        page.CurrentY = H - 1.2;
        page.Print(number);
    }
}

void PrintManager::PrintHeaderAndFooter(const QString& strSMText, int iPageNum)
{
    PrintSetPage(strSMText, iPageNum);
    page.SetFontSize(16);
    page.SetFontBold(false);
    PrintCentred(ws.CurrentGroup ? ws.CurrentGroup->Name : QString(), 5.5);
    page.SetFontSize(10);
    page.SetFontBold(true);
}

double PrintManager::PrintSummary()
{
    const MeasurementView* view = views.Measurement;
    const double W = page.ScaleWidth();
    const double H = page.ScaleHeight();
    if (!view || !view->Valid)
        return H - 1.5;
    page.SetFontBold(false);

    // The lines of the summary text from its second character, each cut at its tabs; parts of two
    // characters or fewer are not printed. Text after the last line end is not printed.
    const QString text = view->Summary.Text;
    std::vector<QStringList> lines;
    for (int pos = 1; pos < text.size();) {
        const int end = static_cast<int>(text.indexOf(QStringLiteral("\r\n"), pos));
        if (end < 0)
            break;
        QStringList parts;
        for (const QString& part : text.mid(pos, end - pos).split(QLatin1Char('\t')))
            if (part.size() > 2)
                parts << part;
        lines.push_back(parts);
        pos = end + 2;
    }

    // The tool picture sits at x 20 where the page is wide enough, and the text's columns to its left.
    const double pictureX = 20.0;
    const bool pictureShown = !view->ToolPicture.isEmpty() && W - 1.5 - pictureX > 0.5;
    const double right = pictureShown ? pictureX - 0.3 : W - 1.5;

    // The columns start 6.5 apart, or further where a part needs it, in a font small enough for the last
    // part of every line to end before the right edge.
    double points = 10.0;
    std::vector<double> starts;
    for (;; points -= 0.5) {
        page.SetFontSize(points);
        const double gap = page.TextWidth(QStringLiteral("   "));
        std::vector<double> widths;
        for (size_t l = 1; l < lines.size(); ++l)
            for (int k = 0; k + 1 < lines[l].size(); ++k) {
                if (widths.size() <= static_cast<size_t>(k))
                    widths.resize(static_cast<size_t>(k) + 1, 0.0);
                widths[static_cast<size_t>(k)] = std::max(widths[static_cast<size_t>(k)], page.TextWidth(lines[l][k]));
            }
        starts.assign(1, 2.0);
        for (double w : widths)
            starts.push_back(starts.back() + std::max(6.5, w + gap));
        bool fits = true;
        for (size_t l = 1; l < lines.size() && fits; ++l)
            if (!lines[l].isEmpty()) {
                const auto k = static_cast<size_t>(lines[l].size() - 1);
                fits = starts[k] + page.TextWidth(lines[l].last()) <= right;
            }
        if (fits || points <= 7.0)
            break;
    }

    // The block ends above the footer rule.
    page.SetFontSize(12);
    const double headingLine = page.TextHeight(QStringLiteral("Xy"));
    page.SetFontSize(points);
    const double line = page.TextHeight(QStringLiteral("Xy"));
    const double blockHeight = lines.empty() ? 0.0 : headingLine + (static_cast<double>(lines.size()) - 1) * line;
    const double top = std::min(H - 6.0, H - 1.5 - 0.2 - blockHeight);

    if (pictureShown) {
        const QImage picture(view->ToolPicture);
        // Scaled, keeping its shape, into the room left to the right edge and above the footer rule.
        const double x = pictureX, y = top + 1.0;
        const double roomW = W - 1.5 - x;
        const double roomH = H - 1.5 - 0.1 - y;
        if (!picture.isNull() && roomW > 0 && roomH > 0) {
            const double scale = std::min(roomW / picture.width(), roomH / picture.height());
            page.PaintPicture(picture, x, y, picture.width() * scale, picture.height() * scale);
        }
    }

    page.CurrentY = top;
    for (size_t l = 0; l < lines.size(); ++l) {
        const bool first = l == 0;
        page.SetFontBold(first);
        page.SetFontSize(first ? 12 : points);
        for (int k = 0; k < lines[l].size(); ++k) {
            const double x = first ? 1.5 + 6.5 * k : starts[static_cast<size_t>(k)];
            // A part that is still too long at the smallest size is shortened rather than run past the edge.
            const double room = (first || k + 1 == lines[l].size()) ? right - x : starts[static_cast<size_t>(k) + 1] - x;
            const QString part = ShortenedToWidth(page, lines[l][k], room, false, true);
            page.CurrentX = x;
            page.Print(part, false);
        }
        page.Print(QString());
    }
    page.SetFontBold(false);
    page.SetFontSize(10);
    return top;
}

void PrintManager::PaintChart(QChartView& view, bool blankTitle, double x, double y, double w, double h)
{
    QChart* chart = view.chart();
    if (!chart || !view.scene() || w <= 0 || h <= 0)
        return;
    // Laid out in the shape of its place on the page at the view's own resolution, so its texts come out at
    // their point sizes, and drawn with the page's painter: lines and texts stay lines and texts. The chart on
    // screen is put back as it was.
    const double perCm = view.logicalDpiX() / 2.54;
    const QSizeF size(w * perCm, h * perCm);
    const QString title = chart->title();
    const QRectF geometry = chart->geometry();
    const QMargins margins = chart->margins();
    if (blankTitle)
        chart->setTitle(QString());
    // A category label centred on the last point reaches past the plot by half its width: the chart keeps that
    // much room on its right, so the label is printed whole within the chart's box.
    qreal half = 0.0;
    for (QAbstractAxis* axis : chart->axes(Qt::Horizontal))
        if (auto* categories = qobject_cast<QCategoryAxis*>(axis)) {
            const QFontMetricsF metrics(categories->labelsFont());
            for (const QString& label : categories->categoriesLabels())
                half = std::max(half, metrics.horizontalAdvance(label) / 2.0);
        }
    chart->setMargins(margins + QMargins(0, 0, static_cast<int>(std::ceil(half)), 0));
    chart->setGeometry(QRectF(geometry.topLeft(), size));
    QCoreApplication::sendPostedEvents();
    if (chart->layout())
        chart->layout()->activate();
    page.PaintScene(*view.scene(), QRectF(geometry.topLeft(), size), x, y, w, h);
    if (blankTitle)
        chart->setTitle(title);
    chart->setMargins(margins);
    chart->setGeometry(geometry);
    QCoreApplication::sendPostedEvents();
}

double PrintManager::FittedChartHeight(double top, double wanted, double reserve) const
{
    const double room = page.ScaleHeight() - 1.5 - 0.2 - reserve - top;
    return std::max(1.0, std::min(wanted, room));
}

void PrintManager::PaintLineChart(const LineChartModel& model, double x, double y, double w, double h)
{
    QChartView view;
    // The view does not delete the chart it started with when given another.
    QChart* initial = view.chart();
    view.setChart(BuildLineChart(model, ws.Prefs.LineWidth, std::numeric_limits<int>::max()));
    delete initial;
    view.resize(1000, 560);
    PaintChart(view, false, x, y, w, h);
}

bool PrintManager::HasLegacyChart() const { return views.LegacyChartData || views.LegacyChart; }

void PrintManager::PaintLegacyChart(double x, double y, double w, double h)
{
    if (views.LegacyChartData) {
        // A chart of the print's own, built from the data as the location views build theirs: the chart on
        // screen is never touched, so a print cannot disturb it, and a print without a window draws the same.
        QChartView view;
        QChart* initial = view.chart();
        QChart* chart = BuildLegacyChart(*views.LegacyChartData, ws.Prefs.LineWidth);
        chart->setTitle(QString());
        view.setChart(chart);
        delete initial;
        view.resize(1000, 560);
        PaintChart(view, false, x, y, w, h);
        return;
    }
    if (!views.LegacyChart || !views.LegacyChart->chart() || !views.LegacyChart->scene())
        return;
    // Someone else's chart: drawn from its scene as it is laid out, so that nothing of it changes.
    const QChart& chart = *views.LegacyChart->chart();
    page.PaintScene(*views.LegacyChart->scene(), chart.geometry(), x, y, w, h);
}

namespace {

ReportTable::Align AlignOfCell(QChar code)
{
    if (code == QLatin1Char('>'))
        return ReportTable::Align::Right;
    if (code == QLatin1Char('^'))
        return ReportTable::Align::Centre;
    return ReportTable::Align::Left;
}

// A grid of a view as a printed table: its first row as the headings, a band cell as its symbol and name.
ReportTable TableOfGrid(const GridModel& grid)
{
    ReportTable table;
    table.FirstColumnBold = grid.FixedColumn;
    for (int c = 0; c < grid.Cols(); ++c) {
        table.Captions << grid.Text(0, c);
        // The first column (labels, times) to the left; the values as the grid aligns them.
        const QChar align = grid.Rows() > 1 ? grid.At(1, c).Align : grid.At(0, c).Align;
        table.Alignments.push_back(c == 0 ? ReportTable::Align::Left : AlignOfCell(align));
    }
    bool bands = false;
    for (int r = 1; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c) {
            const BandLevel level = grid.Level(r, c);
            bands = bands || level != BandLevel::None;
            row << (level != BandLevel::None ? BandColours::PrintedBand(level) : grid.Text(r, c));
        }
        table.Rows.push_back(row);
    }
    if (bands) {
        // On paper no colour tells the bands apart: each cell carries its band's symbol and name.
        table.SymbolFamily = BandColours::SymbolFontFamily();
        table.SymbolCell = [grid](int r, int c) { return grid.Level(r + 1, c) != BandLevel::None; };
    }
    return table;
}

}  // namespace

QString PrintManager::HistoryTableTitle(const clsMeasurementBase& m, int item) const
{
    const MeasurementView* view = views.Measurement;
    const QString quantity = view ? view->ChartItems.value(item) : QString();
    // The crest factor is a ratio; the other parameters are in the measurement's unit.
    const QString unit = item == 2 ? QString() : NameTables::UnitNames(m.Metric, m.Units);
    QString title = QStringLiteral("Time history");
    if (!quantity.isEmpty())
        title += QStringLiteral(" of ") + quantity;
    if (!unit.isEmpty())
        title += QStringLiteral(" in ") + unit;
    return title;
}

// The flow of a measurement report over its pages: the area the content may fill, the height reached so far,
// and the lines, notes and tables added below it, each on a new page (with the frame) where this one is full.
struct PrintManager::ReportFlow {
    ReportFlow(PrintManager& printer, ReportPage& page, const QString& title)
        : Printer(printer), Page(page), Title(title)
    {
    }

    PrintManager& Printer;
    ReportPage& Page;
    QString Title;
    double W = 0.0;
    double Top = 6.5;      // the content runs from below the group's name
    double Bottom = 0.0;   // to 2 cm above the page's foot
    TableArea Area;
    double Y = 6.5;
    double Line = 0.0;      // a line of the report font (10 points)
    double NoteLine = 0.0;  // a line of the notes' font (9 points)
    int PageNumber = 1;

    TableArea NextPage()
    {
        Page.NewPage();
        ++PageNumber;
        Printer.PrintHeaderAndFooter(Title, PageNumber);
        Area = TableArea{1.5, W - 1.5, Top, Bottom};
        return Area;
    }
    // Room for height below the content so far, on the next page when this one is full.
    void MakeRoom(double height)
    {
        if (Y + height > Area.Bottom) {
            NextPage();
            Y = Area.Top;
        }
    }
    // A line of text below the content so far.
    void PrintLine(const QString& text, double points, bool bold, double height)
    {
        MakeRoom(height);
        Page.SetFontSize(points);
        Page.SetFontBold(bold);
        Page.CurrentX = 1.5;
        Page.CurrentY = Y;
        Page.Print(text);
        Y += height;
    }
    void TextLine(const QString& text, bool bold) { PrintLine(text, 10, bold, Line); }
    // A note in the smaller font, cut into lines at the margins.
    void NoteLines(const QString& text)
    {
        Page.SetFontSize(9);
        Page.SetFontBold(false);
        for (const QString& part : WrapToWidth(Page, text, W - 3.0))
            PrintLine(part, 9, false, NoteLine);
        Page.SetFontSize(10);
    }
    // A table that fits on a page is never split: where the rest of this page cannot hold it (and the lines
    // that belong to it, `after` high), it starts on the next page. The blank of `gap` above it is given up
    // where that keeps it on this page, rather than leave a page for a table of a few lines.
    void PrintTable(const ReportTable& table, double after, double gap)
    {
        const double height = ReportTableHeight(Page, table, W - 3.0) + after;
        if (Y + gap + height <= Area.Bottom + 1e-9 || height > Bottom - Top) {
            Y += gap;
        } else if (Y + height > Area.Bottom + 1e-9) {
            NextPage();
            Y = Area.Top;
        }
        TableArea from = Area;
        from.Top = Y;
        Y = PrintReportTable(Page, table, from, [this] { return NextPage(); });
        Page.SetFontSize(10);
        Page.SetFontBold(false);
    }
};

// What the report of one measurement-display tab reads: the view, its group, the measurement in front, its
// row and the group's count, and the criteria in force.
struct PrintManager::ReportSubject {
    const MeasurementView& View;
    const clsGroup& Group;
    const clsMeasurementBase& Current;
    MeasurementTab Tab;
    int Row = 1;
    int Count = 1;
    QString Criteria;
};

// The explanations of the calculator table: its totals, its abbreviated headings; the criteria and the
// instruments follow them.
struct PrintManager::TableNotes {
    QStringList Legend;
    QStringList Key;
    bool AllRows = false;
    bool Muted = false;  // some measurements are printed grey: left out of the totals
};

namespace {

// The calculator table of a tab as printed: each field's heading with its unit on a second line (so the units
// widen no column beyond its figures), the measurement rows, the notes wrapped in their column; key gets each
// abbreviated heading's words.
ReportTable CalculatorReportTable(const CalculatorTable& calculator, QStringList& key)
{
    ReportTable table;
    for (size_t c = 0; c < calculator.Fields.size(); ++c) {
        const QString name = FieldName(calculator.Mode, calculator.Fields[c]);
        const QString heading = PrintManager::PrintColumnFormat(name).Heading;
        const QString unit = calculator.ColumnUnits.value(static_cast<int>(c));
        table.Captions << heading + (unit.isEmpty() ? QString() : QStringLiteral("\n(") + unit + QLatin1Char(')'));
        table.Alignments.push_back(AlignOfCell(calculator.Grid.At(0, static_cast<int>(c)).Align));
        if (name == QLatin1String("Note") && table.WrapColumn < 0)
            table.WrapColumn = static_cast<int>(c);
        if (const QString words = FieldHeadingWords(name); !words.isEmpty())
            key << heading + QStringLiteral(": ") + words;
    }
    // Notes take as many lines as they need in their column.
    table.Wrap = [](const QString& note) { return PrintManager::WrapNote(note); };
    for (int r = 1; r <= calculator.MeasurementRows; ++r) {
        QStringList cells;
        for (int c = 0; c < calculator.Grid.Cols(); ++c) {
            QString text = calculator.Grid.Text(r, c);
            // A note of one character is not printed.
            if (c == table.WrapColumn && text.size() <= 1)
                text.clear();
            // A measurement out of calibration is marked, as on screen; the instrument table says why.
            if (c == 0 && !calculator.Grid.RowRemark(r).isEmpty())
                text += QChar(CalibrationMark);
            cells << text;
        }
        table.Rows.push_back(cells);
    }
    return table;
}

// What the totals line of the calculator and VDV tabs stand for.
QStringList TotalsLegend(const Preferences& prefs, const ExposureAccumulator& totals, MeasurementTab tab, int type)
{
    QStringList legend;
    if (tab == MeasurementTab::Calculator) {
        if (totals.SumHarmSquared > 0) {
            legend << QStringLiteral("Total A(8) is the daily exposure of the included measurements, "
                                     "\u221A(\u03A3 Ai(8)\u00B2)");
        }
        if (totals.TotalPoints > 0) {
            QString points = QStringLiteral("Tot Exposure Points is the sum of their exposure points");
            if (const std::optional<CriterionPair> rms = RmsCriteria(prefs, type); rms && rms->Action > 0) {
                // 100 points at the action value; the limit value's points are 100 (limit / action)².
                const double limitPoints = 100.0 * (rms->Limit / rms->Action) * (rms->Limit / rms->Action);
                points += QStringLiteral(" (100 at the action value, %1 at the limit value)")
                              .arg(std::ceil(limitPoints - 1e-9), 0, 'f', 0);
            }
            legend << points;
        }
    } else if (tab == MeasurementTab::Vdv && totals.SumShiftVdv4 > 0) {
        legend << QStringLiteral("Total VDV is the daily VDV of the included measurements, "
                                 "(\u03A3 shift VDV\u2074)^\u00BC");
    }
    return legend;
}

}  // namespace

bool PrintManager::PrintMeasurementReport()
{
    const MeasurementView* view = views.Measurement;
    const std::shared_ptr<clsGroup> group = ws.CurrentGroup;
    if (!view || !view->Valid || !group || group->Measurements.IsEmpty())
        return false;
    const int count = group->Measurements.Count();
    const int row = std::clamp(view->Row, 1, count);
    const clsMeasurementBase& current = *group->Measurements.Item(row);
    const auto tab = static_cast<MeasurementTab>(view->OpenTab);
    const ReportSubject subject{*view, *group, current, tab, row, count,
                                CriteriaInForceText(ws.Prefs, current, group->IsTrevan, ws.App.Locale)};

    page.SetFontName(ReportFont);
    page.SetFontSize(10);
    page.SetFontBold(false);
    ReportFlow flow(*this, page, TypeText(current.iMeasurementType) + QStringLiteral(" - ") + TabCaption(view->OpenTab));
    flow.W = page.ScaleWidth();
    flow.Bottom = page.ScaleHeight() - 2.0;
    // On the first page of the tabs with a summary, the content ends above the summary; each continuation page
    // carries the frame again.
    PrintHeaderAndFooter(flow.Title, 1);
    flow.Area = TableArea{1.5, flow.W - 1.5, flow.Top, flow.Bottom};
    if (tab == MeasurementTab::Cumulative || tab == MeasurementTab::HistoryGraph)
        flow.Area.Bottom = std::min(flow.Bottom, PrintSummary() - 0.3);
    page.SetFontSize(10);
    page.SetFontBold(false);
    flow.Line = page.TextHeight(QStringLiteral("Xy"));
    page.SetFontSize(9);
    flow.NoteLine = page.TextHeight(QStringLiteral("Xy"));
    page.SetFontSize(10);

    std::optional<TableNotes> notes;
    if (tab != MeasurementTab::Trend)
        notes = PrintCalculatorPart(flow, subject);
    // The notes follow the table; on the cumulative and alarm tabs they follow the grids, which stay beside
    // the table of the measurement they describe.
    if (notes && tab != MeasurementTab::Cumulative && tab != MeasurementTab::Alarms) {
        PrintTableNotes(flow, subject, *notes);
        notes.reset();
    }
    switch (tab) {
    case MeasurementTab::HistoryTable: PrintHistoryTablePart(flow, subject); break;
    case MeasurementTab::Cumulative:
    case MeasurementTab::Alarms: PrintGridsPart(flow, subject); break;
    case MeasurementTab::HistoryGraph: PrintHistoryGraphPart(flow, subject); break;
    case MeasurementTab::Trend: PrintTrendPart(flow, subject); break;
    default: break;
    }
    if (notes) {
        flow.Y += flow.Line / 2.0;
        PrintTableNotes(flow, subject, *notes);
    }
    return true;
}

PrintManager::TableNotes PrintManager::PrintCalculatorPart(ReportFlow& flow, const ReportSubject& s)
{
    // The Print field list of the measurement's own mode (of the VDV table on its tab).
    const int type = s.Current.iMeasurementType;
    const CalculatorTable calculator = BuildCalculatorTable(ws, s.Group, s.Tab, FieldTarget::Print, s.Row, type);
    TableNotes notes;
    notes.AllRows = s.Tab == MeasurementTab::Calculator || s.Tab == MeasurementTab::Vdv;
    ReportTable table = CalculatorReportTable(calculator, notes.Key);
    // Measurements left out of the totals are printed grey, as the screen shows them, and the key says so.
    for (int r : calculator.Grid.MutedRows)
        if (r >= 1 && r <= calculator.MeasurementRows)
            table.MutedRows.push_back(r - 1);
    table.MutedColour = BandColours::MutedText();
    notes.Muted = !table.MutedRows.empty();
    table.Title = notes.AllRows ? QStringLiteral("%1 measurement%2").arg(s.Count).arg(s.Count == 1 ? "" : "s")
                                : QStringLiteral("Measurement %1 of %2").arg(s.Row).arg(s.Count);
    // The model's totals lines (one per date for a group over several) and its notes under them.
    QStringList totalLines;
    if (notes.AllRows)
        totalLines = TotalsTextLines(calculator.TotalsLines, s.Tab == MeasurementTab::Vdv, calculator.Units.Units,
                                     calculator.LogGroup);
    notes.Legend = TotalsLegend(ws.Prefs, calculator.Exposure, s.Tab, type);
    // The totals and their notes stay on the page of the table they add up.
    const QStringList modelNotes = notes.AllRows ? calculator.Notes : QStringList();
    flow.PrintTable(table, static_cast<double>(totalLines.size() + modelNotes.size()) * flow.Line, 0.0);
    for (const QString& t : totalLines)
        flow.TextLine(t, true);
    for (const QString& note : modelNotes)
        flow.TextLine(note, false);
    page.SetFontBold(false);
    return notes;
}

void PrintManager::PrintTableNotes(ReportFlow& flow, const ReportSubject& s, const TableNotes& notes)
{
    flow.Y += flow.Line / 4.0;
    if (!notes.Legend.isEmpty())
        flow.NoteLines(notes.Legend.join(QStringLiteral("; ")) + QLatin1Char('.'));
    if (!notes.Key.isEmpty())
        flow.NoteLines(QStringLiteral("Columns: ") + notes.Key.join(QStringLiteral("; ")) + QLatin1Char('.'));
    if (notes.Muted)
        flow.NoteLines(QStringLiteral("Measurements printed in grey are excluded: they are left out of the totals."));
    flow.NoteLines(s.Criteria + QLatin1Char('.'));
    if (notes.AllRows)
        PrintInstruments(flow, s, 1, s.Count);
    else
        PrintInstruments(flow, s, s.Row, s.Row);
}

void PrintManager::PrintInstruments(ReportFlow& flow, const ReportSubject& s, int first, int last)
{
    // The instruments that took measurements first to last, their calibration, measured duration and exposure
    // time, with a note for each one out of calibration.
    ReportTable instruments = TableOfGrid(InstrumentTable(s.Group, first, last, ws.App.Locale));
    instruments.Title = QStringLiteral("Instruments and calibration");
    QStringList overdue;
    for (int i = first; i <= last; ++i) {
        const clsMeasurementBase& m = *s.Group.Measurements.Item(i);
        if (const QString text = CalibrationOverdueText(m, ws.App.Locale); !text.isEmpty())
            overdue << QString(QChar(CalibrationMark)) + QLatin1Char(' ') + text +
                           QStringLiteral(": measurement %1 was taken on %2, after the meter's calibration was due.")
                               .arg(i)
                               .arg(m.StartDate.FormDate());
    }
    flow.PrintTable(instruments, static_cast<double>(overdue.size()) * flow.NoteLine, flow.Line / 2.0);
    for (const QString& l : overdue)
        flow.NoteLines(l);
}

void PrintManager::PrintHistoryTablePart(ReportFlow& flow, const ReportSubject& s)
{
    ReportTable history = TableOfGrid(HistoryTablePage(ws, s.Current, s.View.ChartItem, s.View.HistoryPageStart));
    history.Title = HistoryTableTitle(s.Current, s.View.ChartItem);
    flow.PrintTable(history, 0.0, flow.Line);
}

void PrintManager::PrintGridsPart(ReportFlow& flow, const ReportSubject& s)
{
    flow.PrintTable(TableOfGrid(s.View.Cumulative), 0.0, flow.Line);
    if (s.Tab != MeasurementTab::Alarms)
        return;
    ReportTable alarms = TableOfGrid(s.View.Alarms);
    alarms.Title = s.View.AlarmCaption;
    // The legend's four lines stay with the grid.
    flow.PrintTable(alarms, 5.0 * flow.Line, flow.Line);
    flow.Y += flow.Line;
    QFont reportFont = page.Font();
    reportFont.setBold(false);
    QFont symbolFont = reportFont;
    symbolFont.setFamilies({BandColours::SymbolFontFamily()});
    const QStringList captions = s.View.LegendCaptions;
    for (int l = 0; l <= 3 && l < captions.size(); ++l) {
        flow.MakeRoom(flow.Line);
        page.SetFont(symbolFont);
        const QString symbol = BandColours::SymbolForLevel(AlarmBand(l));
        page.CurrentX = 1.5;
        page.CurrentY = flow.Y;
        page.Print(symbol, false);
        page.SetFont(reportFont);
        page.CurrentX = 3.5;
        page.Print(captions[l]);
        flow.Y += flow.Line;
    }
}

void PrintManager::PrintHistoryGraphPart(ReportFlow& flow, const ReportSubject& s)
{
    flow.NextPage();
    const double h = FittedChartHeight(6.0, (flow.W - 5.0) / 2.0, 0.0);
    PaintLineChart(HistoryChart(ws, s.Current, s.View.ChartItem), 1.5, 6.0, flow.W - 3.0, h);
}

void PrintManager::PrintTrendPart(ReportFlow& flow, const ReportSubject& s)
{
    // The criteria the chart's lines stand for, between the group's name and the chart.
    flow.Y = 6.1;
    flow.NoteLines(s.Criteria + QLatin1Char('.'));
    const double h = FittedChartHeight(7.0, (flow.W - 5.0) / 1.8, 0.0);
    PaintLineChart(TrendChart(ws, s.Group, s.Current), 1.5, 7.0, flow.W - 3.0, h);
    flow.Y = 7.0 + h + 0.3;
    PrintInstruments(flow, s, 1, s.Count);
}
