// Printing a location, snapshot or comparison report builds a chart of its own from the chart data: the chart
// on screen keeps its title, margins and geometry and is not laid out again while the page is drawn, and the
// page carries the chart.
#include "../navigation/NavigationFixture.h"
#include "PdfTools.h"
#include "core/app/NodeKeys.h"
#include "core/model/clsLocation.h"
#include "core/model/clsLocationData.h"
#include "core/model/clsOctave.h"
#include "gui/navigation/LocationViews.h"
#include "gui/printing/PrintCommands.h"
#include "gui/printing/PrintManager.h"
#include "gui/window/frmMain.h"

#include <QChart>
#include <QChartView>
#include <QColor>
#include <QImage>
#include <QPrinter>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// What of the on-screen chart a print used to change and put back.
struct ChartOnScreen {
    const QChart* Chart = nullptr;
    QString Title;
    QMargins Margins;
    QRectF Geometry;
    QRectF PlotArea;
    QSize ViewSize;
};

ChartOnScreen StateOf(const QChartView& view)
{
    const QChart* chart = view.chart();
    return {chart, chart->title(), chart->margins(), chart->geometry(), chart->plotArea(), view.size()};
}

struct LegacyChartPrintTest : NavigationFixture, ::testing::Test {
    QTemporaryDir config;
    QTemporaryDir out;
    std::unique_ptr<frmMain> window;
    std::shared_ptr<clsFolder> folder;

    LegacyChartPrintTest()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        window = std::make_unique<frmMain>(ws);
        folder = ReadFolder();
        auto location = std::make_shared<clsLocation>();
        location->Name = QStringLiteral("Gearbox");
        for (int i = 0; i < 4; ++i) {
            auto reading = std::make_shared<clsLocationData>();
            reading->SampleDate = clsDate{static_cast<std::int16_t>(9 + i), 9, 99};
            reading->SampleTime = clsTime{7, 30, 0, 0};
            reading->Value = 3.25f + static_cast<float>(i);
            reading->xType = QStringLiteral("ACC");
            reading->Include = QStringLiteral("Y");
            location->LocationDatas.Add(reading);
        }
        folder->Locations->Add(location);
        auto snapshot = std::make_shared<clsOctave>();
        snapshot->Name = QStringLiteral("Baseline");
        snapshot->xType = QStringLiteral("ACC");
        snapshot->Oct16 = 1.5f;
        snapshot->Oct1k = 2.5f;
        snapshot->Oct8k = 4.0f;
        folder->Octaves->Add(snapshot);
        ws.OpenFolders.Add(folder);
        ws.RequestTree(folder, false);
        window->UpdateMenus();
        window->resize(1000, 700);
        window->show();
    }

    QString PrintToPdf(const QString& name)
    {
        const QString pdf = out.filePath(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(PrintManager::LaidOutOrientation(ws.CurrentView));
        EXPECT_TRUE(PrintToPrinter(ws, WindowReportViews(*window), printer));
        return pdf;
    }
};

// A page as pdftoppm renders it at 60 dots an inch.
QImage RenderedPage(const QString& pdf, const QString& prefix)
{
    RunPdfTool("pdftoppm", {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                            QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                            QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// The pixels of a part of the page (centimetres from its top left corner) that are dark, and those in a colour
// (the chart's series: the frame and the texts are black and grey).
struct Ink {
    int Dark = 0;
    int Coloured = 0;
};

Ink InkIn(const QImage& page, double left, double top, double right, double bottom)
{
    const double perCm = 60.0 / 2.54;
    Ink ink;
    for (int y = static_cast<int>(top * perCm); y < static_cast<int>(bottom * perCm) && y < page.height(); ++y)
        for (int x = static_cast<int>(left * perCm); x < static_cast<int>(right * perCm) && x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (qGray(c.rgb()) < 160)
                ++ink.Dark;
            if (c.hsvSaturation() > 100 && c.value() > 60)
                ++ink.Coloured;
        }
    return ink;
}

struct ChartCase {
    const char* Name;
    std::function<void(LegacyChartPrintTest&)> Show;
    int View;
    const char* ReportTitle;
    const char* ShownName;
    const char* ChartText;  // a text only the chart prints
};

}  // namespace

TEST_F(LegacyChartPrintTest, PrintingAChartReportLeavesTheChartOnScreenAsItWasAndPrintsTheChart)
{
    const ChartCase cases[] = {
        {"location chart",
         [](LegacyChartPrintTest& t) {
             ClickTreeNode(*t.window, NodeKeys::LocationKey(t.folder->iTreeID, 1));
             t.window->Locations().ShowLocationChart();
         },
         1, "Location Report", "Gearbox", "Acceleration / ms-2"},
        {"snapshot",
         [](LegacyChartPrintTest& t) { ClickTreeNode(*t.window, NodeKeys::SnapshotKey(t.folder->iTreeID, 1)); }, 2,
         "Octave Snapshot", "Baseline", "Acceleration (ms-2)"},
    };
    for (const ChartCase& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Show(*this);
        ASSERT_EQ(ws.CurrentView, c.View);
        QChartView* onScreen = window->Locations().Chart1();
        ASSERT_NE(onScreen, nullptr);
        ASSERT_TRUE(onScreen->isVisible());
        QCoreApplication::processEvents();
        const ChartOnScreen before = StateOf(*onScreen);
        ASSERT_EQ(before.Title, QLatin1String(c.ShownName));
        // Any relayout of the chart on screen while printing shows: it would redraw, and flicker, in the window.
        int relayouts = 0;
        QObject::connect(onScreen->chart(), &QGraphicsWidget::geometryChanged, [&] { ++relayouts; });
        QObject::connect(onScreen->chart(), &QChart::plotAreaChanged, [&] { ++relayouts; });

        const QString pdf = PrintToPdf(QLatin1String(c.Name) + QStringLiteral(".pdf"));
        QCoreApplication::processEvents();

        const ChartOnScreen after = StateOf(*onScreen);
        EXPECT_EQ(after.Chart, before.Chart);
        EXPECT_EQ(after.Title, before.Title);
        EXPECT_EQ(after.Margins, before.Margins);
        EXPECT_EQ(after.Geometry, before.Geometry);
        EXPECT_EQ(after.PlotArea, before.PlotArea);
        EXPECT_EQ(after.ViewSize, before.ViewSize);
        EXPECT_EQ(relayouts, 0);

        const QStringList pages = PdfPages(pdf);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_THAT(pages[0], ContainsText(QLatin1String(c.ReportTitle)));
        EXPECT_THAT(pages[0], ContainsText(QLatin1String(c.ShownName)));
        EXPECT_THAT(pages[0], ContainsText(QLatin1String(c.ChartText)));

        // The chart's place on the page (7 cm down, 1.5 cm in from either side, about 10 cm high) is drawn on,
        // with the series in colour; an empty page frame would leave it white.
        const QImage page = RenderedPage(pdf, out.filePath(QLatin1String(c.Name)));
        ASSERT_FALSE(page.isNull());
        const Ink chart = InkIn(page, 2.0, 7.5, 19.0, 16.0);
        EXPECT_GT(chart.Dark, 300) << "dark pixels in the chart's place";
        EXPECT_GT(chart.Coloured, 50) << "coloured pixels in the chart's place";
    }
}
