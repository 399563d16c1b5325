/*
 * Puts what the display shows on the system clipboard in several formats at once, so that the
 * pasting program can take the one it handles best. CopyViewToClipboard chooses by mode between
 * the shown measurement tab and the table of the current location. The two chart tabs go through
 * CopyChartToClipboard, which adds a picture, and the rest through PutText.
 * DisplayTimeHistoryClipboard only builds text and leaves the clipboard alone.
 */
#include "gui/views/ClipboardExport.h"

#include "core/app/Workspace.h"
#include "core/assessment/ClipboardHtml.h"
#include "core/assessment/ClipboardText.h"
#include "core/assessment/TimeHistoryValues.h"
#include "core/model/clsFolder.h"
#include "gui/views/MeasurementDisplay.h"
#include "core/views/MeasurementView.h"

#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTabWidget>
#include <exception>

namespace {

const clsMeasurementBase* CurrentMeasurement(const Workspace& ws)
{
    // Rows count from 1: with 5 measurements, 1 to 5 pass, while 0 or 6 gives null.
    if (!ws.CurrentGroup || ws.CurrentRow < 1 || ws.CurrentRow > ws.CurrentGroup->Measurements.Count())
        return nullptr;
    return ws.CurrentGroup->Measurements.Item(ws.CurrentRow).get();
}

// The text and, beside it, the same table in HTML with typed cells, so a spreadsheet pastes numbers and dates
// as such whatever its locale.
void PutText(const Workspace& ws, const QString& text, const QString& html = {})
{
    auto* data = new QMimeData;
    data->setText(text);
    data->setHtml(html.isEmpty() ? ClipboardHtml(text, ws.App.Locale) : html);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// The tab the display shows, as its view reads it; the charts go with their picture.
void CopyMeasurementView(Workspace& ws, MeasurementDisplay& display)
{
    const MeasurementView& view = display.View();
    if (!ws.CurrentGroup || !view.Valid)
        return;
    // The tab's position is read as the enum value, so the order of the tabs must match
    // MeasurementTab.
    const auto tab = static_cast<MeasurementTab>(display.listViewTab()->currentIndex());
    const QString text = MeasurementClipboardText(ws, view, tab, display.ChartItem());
    switch (tab) {
    case MeasurementTab::HistoryGraph:
        CopyChartToClipboard(*display.chartHistory(), text, ClipboardHtml(text, ws.App.Locale));
        break;
    case MeasurementTab::Trend:
        CopyChartToClipboard(*display.chartLocation(), text, ClipboardHtml(text, ws.App.Locale));
        break;
    default:
        PutText(ws, text);
        break;
    }
}

void CopyLocationTable(Workspace& ws)
{
    // This copy of the shared pointer keeps the folder alive while its location is read.
    const std::shared_ptr<clsFolder> folder = ws.CurrentFolder;
    if (!folder)
        return;
    const auto& locations = *folder->Locations;
    if (ws.CurrentItemIndex < 1 || ws.CurrentItemIndex > locations.Count())
        return;
    const clsLocation& location = *locations.Item(ws.CurrentItemIndex);
    PutText(ws, LocationTableText(ws, location), LocationTableHtml(ws, location));
}

}  // namespace

void CopyViewToClipboard(Workspace& ws, MeasurementDisplay& display, const QString& modeText)
{
    try {
        // Cleared first, so a copy that returns early or throws while building its text leaves an
        // empty clipboard, not the earlier contents.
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

void CopyChartToClipboard(QChartView& chart, const QString& text, const QString& html)
{
    auto* data = new QMimeData;
    // The picture is the chart widget rendered at its present size.
    data->setImageData(chart.grab().toImage());
    data->setText(text);
    if (!html.isEmpty())
        data->setHtml(html);
    QGuiApplication::clipboard()->setMimeData(data);
}
