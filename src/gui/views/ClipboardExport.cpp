#include "views/ClipboardExport.h"

#include "app/Workspace.h"
#include "assessment/ClipboardText.h"
#include "assessment/MeasurementExport.h"
#include "assessment/TimeHistoryValues.h"
#include "model/clsFolder.h"
#include "views/BandColours.h"
#include "views/CalcGrid.h"
#include "views/MeasurementDisplay.h"

#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTabWidget>
#include <exception>

namespace {

// The band a cell is painted in, by its colour.
int PaintedBand(const QColor& colour)
{
    if (!colour.isValid())
        return ClipboardCell::NoBand;
    for (int level = 0; level <= 3; ++level)
        if (colour == BandColours::ForLevel(level))
            return level;
    return ClipboardCell::NoBand;
}

// Every cell of a grid, header row included; with byColour a cell painted in a band colour is copied as the
// band's name.
std::vector<std::vector<ClipboardCell>> GridCells(const CalcGrid& grid, bool byColour)
{
    std::vector<std::vector<ClipboardCell>> rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        std::vector<ClipboardCell> row;
        for (int c = 0; c < grid.Cols(); ++c)
            row.push_back({grid.Text(r, c), byColour ? PaintedBand(grid.Background(r, c)) : ClipboardCell::NoBand});
        rows.push_back(std::move(row));
    }
    return rows;
}

const clsMeasurementBase* CurrentMeasurement(const Workspace& ws)
{
    if (!ws.CurrentGroup || ws.CurrentRow < 1 || ws.CurrentRow > ws.CurrentGroup->Measurements.Count())
        return nullptr;
    return ws.CurrentGroup->Measurements.Item(ws.CurrentRow).get();
}

void PutText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void CopyMeasurementView(Workspace& ws, MeasurementDisplay& display)
{
    const std::shared_ptr<clsGroup> group = ws.CurrentGroup;
    if (!group)
        return;
    switch (display.listViewTab()->currentIndex()) {
    case MeasurementDisplay::TabCalculator:
    case MeasurementDisplay::TabVdv: {
        ExportOptions options;
        options.VdvTable = display.listViewTab()->currentIndex() == MeasurementDisplay::TabVdv;
        PutText(ExportMeasurementTable(ws, *group, options));
        break;
    }
    case MeasurementDisplay::TabCumulative:
        PutText(GridClipboardText(GridCells(*display.gridCumulative(MeasurementDisplay::TabCumulative), false)));
        break;
    case MeasurementDisplay::TabAlarms:
        PutText(GridClipboardText(GridCells(*display.gridAlarms(), true)));
        break;
    case MeasurementDisplay::TabHistoryTable: {
        QString text;
        DisplayTimeHistoryClipboard(ws, display, text);
        PutText(text);
        break;
    }
    case MeasurementDisplay::TabHistoryGraph:
        if (const clsMeasurementBase* m = CurrentMeasurement(ws))
            CopyChartToClipboard(*display.chartHistory(), ChartDataText(HistoryChartData(ws, *m, display.ChartItem())));
        break;
    case MeasurementDisplay::TabTrend:
        CopyChartToClipboard(*display.chartLocation(), ChartDataText(TrendChartData(ws, *group)));
        break;
    default:
        break;
    }
}

void CopyLocationTable(Workspace& ws)
{
    const std::shared_ptr<clsFolder> folder = ws.CurrentFolder;
    if (!folder)
        return;
    const auto& locations = *folder->Locations;
    if (ws.CurrentItemIndex < 1 || ws.CurrentItemIndex > locations.Count())
        return;
    PutText(LocationTableText(ws, *locations.Item(ws.CurrentItemIndex)));
}

}  // namespace

void CopyViewToClipboard(Workspace& ws, MeasurementDisplay& display, const QString& modeText)
{
    try {
        QGuiApplication::clipboard()->clear();
        if (modeText == MeasurementViewMode)
            CopyMeasurementView(ws, display);
        else
            CopyLocationTable(ws);
    } catch (const std::exception& e) {
        ws.Prompt().ShowMessage(QString::fromLocal8Bit(e.what()) + QStringLiteral(": 0"), ws.App.AppTitle,
                                Prompter::Icon::Critical);
    }
}

void DisplayTimeHistoryClipboard(Workspace& ws, const MeasurementDisplay& display, QString& text)
{
    const clsMeasurementBase* m = CurrentMeasurement(ws);
    text = m ? TimeHistoryClipboardText(ws, *m, display.ChartItem()) : QString();
}

void CopyChartToClipboard(QChartView& chart, const QString& text)
{
    auto* data = new QMimeData;
    data->setImageData(chart.grab().toImage());
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}
