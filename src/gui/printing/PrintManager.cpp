#include "printing/PrintManager.h"
#include "app/ViewKinds.h"

#include "app/EditionResources.h"
#include "app/Workspace.h"
#include "assessment/FieldCatalogue.h"
#include "assessment/FieldText.h"
#include "model/clsGroup.h"
#include "model/clsMeasurementBase.h"
#include "printing/ReportPage.h"
#include "views/BandColours.h"
#include "views/LineChartDrawing.h"
#include "views/MeasurementView.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QCoreApplication>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString ReportFont = QStringLiteral("Arial");

QString TypeText(int type)
{
    switch (type) {
    case 1: return QStringLiteral("HARM Data");
    case 2: return QStringLiteral("WBV Data");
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

bool PrintManager::Printable(int view)
{
    return view == ViewKind::Measurement || view == ViewKind::LocationTable || view == ViewKind::Comparison ||
           view == ViewKind::Snapshot || view == ViewKind::LocationChart;
}

QPageLayout::Orientation PrintManager::LaidOutOrientation(int view)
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

void PrintManager::PrintLogo()
{
    const double x = 1.5, y = 1.5;
    if (!ws.Prefs.Logo.isEmpty()) {
        const QImage logo(ws.Prefs.Logo);
        if (!logo.isNull()) {
            page.PaintPicture(logo, x, y, 6.0, 2.0);
            return;
        }
        // A logo that cannot be read leaves the edition's picture in its place.
        QSvgRenderer fallback(EditionLogoFile(ws.App.Edition));
        fallback.setAspectRatioMode(Qt::KeepAspectRatio);
        page.PaintPicture(fallback, x, y, 6.0, 2.0);
        return;
    }
    QSvgRenderer picture(EditionLogoFile(ws.App.Edition));
    const QSizeF size = picture.defaultSize();
    const double width = size.height() > 0 ? 2.0 * size.width() / size.height() : 6.0;
    page.PaintPicture(picture, x, y, width, 2.0);
}

void PrintManager::PrintCentred(const QString& text, double y)
{
    page.CurrentX = (page.ScaleWidth() - page.TextWidth(text)) / 2.0;
    page.CurrentY = y;
    page.Print(text);
}

void PrintManager::PrintSetPage(const QString& Title, int pnum)
{
    const double W = page.ScaleWidth();
    const double H = page.ScaleHeight();
    page.SetFontItalic(false);
    PrintLogo();

    page.SetFontName(ReportFont);
    page.SetFontSize(18);
    page.SetFontBold(true);
    if (!ws.Prefs.Company.isEmpty()) {
        page.CurrentX = W - 1.5 - page.TextWidth(ws.Prefs.Company);
        page.CurrentY = 2.5 - page.TextHeight(ws.Prefs.Company);
        page.Print(ws.Prefs.Company);
    }
    page.CurrentX = W - 1.5 - page.TextWidth(Title);
    page.CurrentY = 3.5 - page.TextHeight(Title);
    page.Print(Title);

    page.Line(1.5, 4.0, W - 1.5, 4.0, 2);
    page.Line(1.5, H - 1.5, W - 1.5, H - 1.5, 2);

    page.SetFontSize(9);
    page.SetFontBold(false);
    page.CurrentX = 1.5;
    page.CurrentY = H - 1.2;
    page.Print(QString(20, QLatin1Char(' ')));
    page.CurrentX = 1.5;
    page.SetFontSize(6);
    page.Print(FooterText(ws.App));

    page.SetFontSize(9);
    if (pnum != 0) {
        const QString number = QStringLiteral("Page ") + QString::number(pnum);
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

void PrintManager::PrintSummary()
{
    const MeasurementView* view = views.Measurement;
    if (!view || !view->Valid)
        return;
    const double W = page.ScaleWidth();
    const double H = page.ScaleHeight();
    page.SetFontBold(false);
    page.CurrentY = H - 6.0;

    if (!view->ToolPicture.isEmpty()) {
        const QImage picture(view->ToolPicture);
        // Placed where the layout puts it and scaled, keeping its shape, into the room left to the right edge
        // and above the footer rule.
        const double x = 20.0, y = page.CurrentY + 1.0;
        const double roomW = W - 1.5 - x;
        const double roomH = H - 1.5 - 0.1 - y;
        if (!picture.isNull() && roomW > 0 && roomH > 0) {
            const double scale = std::min(roomW / picture.width(), roomH / picture.height());
            page.PaintPicture(picture, x, y, picture.width() * scale, picture.height() * scale);
        }
    }

    const QString text = view->Summary.Text;
    int pos = 1;  // from the second character
    bool first = true;
    while (pos < text.size()) {
        const int end = static_cast<int>(text.indexOf(QStringLiteral("\r\n"), pos));
        if (end < 0)
            break;  // text after the last line end is not printed
        const QString line = text.mid(pos, end - pos);
        pos = end + 2;
        double x = first ? 1.5 : 2.0;
        page.SetFontBold(first);
        page.SetFontSize(first ? 12 : 10);
        first = false;
        for (const QString& part : line.split(QLatin1Char('\t'))) {
            if (part.size() > 2) {
                page.CurrentX = x;
                page.Print(part, false);
                x += 6.5;
            }
        }
        page.Print(QString());
    }
    page.SetFontBold(false);
    page.SetFontSize(10);
}

QImage PrintManager::ChartPicture(QChartView& view, bool blankTitle, double widthCm, double heightCm) const
{
    QChart* chart = view.chart();
    if (!chart || !view.scene() || widthCm <= 0 || heightCm <= 0)
        return {};
    // Drawn off screen at about a screen's resolution in the shape of its place on the page; the chart on
    // screen is put back as it was.
    constexpr double PixelsPerCm = 40.0;
    const QSizeF size(std::round(widthCm * PixelsPerCm), std::round(heightCm * PixelsPerCm));
    const QString title = chart->title();
    const QRectF geometry = chart->geometry();
    if (blankTitle)
        chart->setTitle(QString());
    chart->setGeometry(QRectF(geometry.topLeft(), size));
    QCoreApplication::sendPostedEvents();
    if (chart->layout())
        chart->layout()->activate();

    QImage picture(size.toSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        view.scene()->render(&painter, QRectF(QPointF(0, 0), size), QRectF(geometry.topLeft(), size));
    }
    if (blankTitle)
        chart->setTitle(title);
    chart->setGeometry(geometry);
    QCoreApplication::sendPostedEvents();
    return picture;
}

double PrintManager::FittedChartHeight(double top, double wanted, double reserve) const
{
    const double room = page.ScaleHeight() - 1.5 - 0.2 - reserve - top;
    return std::max(1.0, std::min(wanted, room));
}

QImage PrintManager::LineChartPicture(const LineChartModel& model, double widthCm, double heightCm) const
{
    QChartView view;
    // The view does not delete the chart it started with when given another.
    QChart* initial = view.chart();
    view.setChart(BuildLineChart(model, ws.Prefs.LineWidth, std::numeric_limits<int>::max()));
    delete initial;
    view.resize(1000, 560);
    return ChartPicture(view, false, widthCm, heightCm);
}

bool PrintManager::PrintMeasurementReport()
{
    const MeasurementView* view = views.Measurement;
    const std::shared_ptr<clsGroup> group = ws.CurrentGroup;
    if (!view || !view->Valid || !group || group->Measurements.IsEmpty())
        return false;
    const int count = group->Measurements.Count();
    const int row = std::clamp(view->Row, 1, count);
    const clsMeasurementBase& current = *group->Measurements.Item(row);
    const double W = page.ScaleWidth();
    const double H = page.ScaleHeight();

    page.SetFontName(ReportFont);
    page.SetFontSize(10);
    page.SetFontBold(false);
    const int n = std::max(1, static_cast<int>((H - 9.0) / page.TextHeight(QStringLiteral("Xy"))));

    const auto tab = static_cast<MeasurementTab>(view->OpenTab);
    const int type = current.iMeasurementType;
    const QString title = TypeText(type) + QStringLiteral(" - ") + TabCaption(view->OpenTab);

    int p = 1;
    PrintHeaderAndFooter(title, 1);
    if (tab == MeasurementTab::Cumulative || tab == MeasurementTab::HistoryGraph)
        PrintSummary();

    // Rows are counted against the lines a page holds; the break comes before the row that no longer fits,
    // so a report that fills its last page exactly ends without an empty page.
    int k = 1;
    auto beforeRow = [&] {
        if (k > n) {
            page.NewPage();
            ++p;
            PrintHeaderAndFooter(title, p);
            k = 0;
        }
    };

    if (tab != MeasurementTab::Trend) {
        // The Print field list of the measurement's own mode (of the VDV table on its tab).
        const CalculatorTable table = BuildCalculatorTable(ws, *group, tab, FieldTarget::Print, row, type);
        std::vector<double> columnX;
        int noteColumn = -1;
        page.SetFontBold(true);
        page.CurrentY = 6.5;
        double x = 1.5;
        for (size_t c = 0; c < table.Fields.size(); ++c) {
            const QString name = FieldName(table.Mode, table.Fields[c]);
            const ColumnFormat format = PrintColumnFormat(name);
            page.CurrentX = x;
            page.Print(format.Heading, false);
            columnX.push_back(x);
            x += format.Width;
            if (name == QLatin1String("Note"))
                noteColumn = static_cast<int>(c);
        }
        page.Print(QString());

        for (int r = 1; r <= table.MeasurementRows; ++r) {
            beforeRow();
            page.SetFontBold(false);
            for (size_t c = 0; c < table.Fields.size(); ++c) {
                if (static_cast<int>(c) == noteColumn)
                    continue;
                page.CurrentX = columnX[c];
                page.Print(table.Grid.Text(r, static_cast<int>(c)), false);
            }
            int lines = 1;
            const QString note = noteColumn >= 0 ? table.Grid.Text(r, noteColumn) : QString();
            if (note.size() > 1) {
                // The note's lines count as rows, so a page of long notes does not run into the footer.
                const QStringList wrapped = WrapNote(note);
                for (const QString& segment : wrapped) {
                    page.CurrentX = columnX[static_cast<size_t>(noteColumn)];
                    page.Print(segment);
                }
                lines = std::max(1, static_cast<int>(wrapped.size()));
            } else {
                page.Print(QString());
            }
            k += lines;
        }

        const ExposureAccumulator& totals = table.Exposure;
        auto totalLine = [&](const QString& text) {
            beforeRow();
            page.SetFontBold(true);
            page.CurrentX = 1.5;
            page.Print(text);
            ++k;
        };
        if (tab == MeasurementTab::Calculator) {
            if (totals.SumHarmSquared > 0)
                totalLine(QStringLiteral("Total A(8): ") + table.TotalsText.DailyA8);
            if (totals.TotalPoints > 0)
                totalLine(QStringLiteral("Tot Exposure Points: ") + table.TotalsText.TotalPoints);
        } else if (tab == MeasurementTab::Vdv) {
            if (totals.SumShiftVdv4 > 0)
                totalLine(QStringLiteral("Total VDV: ") + table.TotalsText.TotalVdv);
        }
        page.SetFontBold(false);
    }

    // A grid of the view, the first row bold, cell c at xs[c].
    auto printGrid = [&](const GridModel& grid, const std::vector<double>& xs) {
        for (int r = 0; r < grid.Rows(); ++r) {
            beforeRow();
            page.SetFontBold(r == 0);
            for (int c = 0; c < grid.Cols() && c < static_cast<int>(xs.size()); ++c) {
                page.CurrentX = xs[static_cast<size_t>(c)];
                page.Print(grid.Text(r, c), false);
            }
            page.Print(QString());
            ++k;
        }
        page.SetFontBold(false);
    };

    QFont reportFont = page.Font();
    reportFont.setBold(false);
    QFont symbolFont = reportFont;
    symbolFont.setFamilies({BandColours::SymbolFontFamily()});

    switch (tab) {
    case MeasurementTab::HistoryTable:
        page.Print(QString());
        printGrid(HistoryTablePage(ws, current, view->ChartItem, view->HistoryPageStart), {1.5, 3.5, 5.0, 6.5, 8.0});
        break;
    case MeasurementTab::Cumulative:
    case MeasurementTab::Alarms:
        page.Print(QString());
        printGrid(view->Cumulative, {1.5, 3.5, 5.0, 6.5});
        if (tab == MeasurementTab::Alarms) {
            page.Print(QString());
            beforeRow();
            page.SetFontBold(true);
            page.CurrentX = 1.5;
            page.Print(view->AlarmCaption);
            ++k;
            page.SetFontBold(false);
            page.Print(QString());
            const GridModel& alarms = view->Alarms;
            for (int r = 0; r < alarms.Rows(); ++r) {
                beforeRow();
                for (int c = 0; c < alarms.Cols(); ++c) {
                    page.CurrentX = 1.5 + 3.5 * c;
                    const BandLevel level = alarms.Level(r, c);
                    if (level != BandLevel::None) {
                        // On paper no colour tells the bands apart: each cell carries its band's symbol and name.
                        page.SetFont(symbolFont);
                        page.Print(BandColours::PrintedBand(level), false);
                    } else {
                        reportFont.setBold(r == 0);
                        page.SetFont(reportFont);
                        page.Print(alarms.Text(r, c), false);
                    }
                }
                reportFont.setBold(false);
                page.SetFont(reportFont);
                page.Print(QString());
                ++k;
            }
            page.Print(QString());
            const QStringList captions = view->LegendCaptions;
            for (int l = 0; l <= 3 && l < captions.size(); ++l) {
                beforeRow();
                page.SetFont(symbolFont);
                page.CurrentX = 1.5;
                page.Print(BandColours::SymbolForLevel(AlarmBand(l)), false);
                page.SetFont(reportFont);
                page.CurrentX = 3.5;
                page.Print(captions[l]);
                ++k;
            }
        }
        break;
    case MeasurementTab::HistoryGraph: {
        page.NewPage();
        ++p;
        PrintHeaderAndFooter(title, p);
        const double h = FittedChartHeight(6.0, (W - 5.0) / 2.0, 0.0);
        page.PaintPicture(LineChartPicture(HistoryChart(ws, current, view->ChartItem), W - 3.0, h), 1.5, 6.0, W - 3.0, h);
        break;
    }
    case MeasurementTab::Trend: {
        const double h = FittedChartHeight(7.0, (W - 5.0) / 1.8, 0.0);
        page.PaintPicture(LineChartPicture(TrendChart(ws, *group, current), W - 3.0, h), 1.5, 7.0, W - 3.0, h);
        break;
    }
    default:
        break;
    }
    return true;
}
