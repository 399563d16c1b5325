/*
 * Turns grids, chart data and location tables into tab-separated text. The row builders assemble
 * the lines, end them with CR LF and pass the finished text through SpreadsheetText once, just
 * before returning it; the folder text only joins tables that have been through that step. The
 * model is read and never changed, and setting the clipboard is left to the caller.
 */
#include "core/assessment/ClipboardText.h"

#include "core/app/Workspace.h"
#include "core/assessment/LocationCharts.h"
#include "core/assessment/SafeText.h"
#include "core/model/clsFolder.h"
#include "core/model/clsLocation.h"
#include "core/assessment/BandLevel.h"

namespace {
const QString Tab = QStringLiteral("\t");
const QString CrLf = QStringLiteral("\r\n");
}  // namespace

QString BandName(int band) { return BandCaption(AlarmBand(band)); }

QString GridClipboardText(const std::vector<std::vector<ClipboardCell>>& rows)
{
    QString text;
    for (const auto& row : rows) {
        QStringList cells;
        // Green is 0, so "not painted" is tested against NoBand (-1). A painted cell's own Text is
        // not copied.
        for (const ClipboardCell& cell : row)
            cells << SpreadsheetCell(cell.Painted == ClipboardCell::NoBand ? cell.Text : BandName(cell.Painted),
                                     CellContent::TextOrNumber);
        text += cells.join(Tab) + CrLf;
    }
    return SpreadsheetText(text);
}

QString ChartDataText(const ChartData& data)
{
    QString text;
    // A tab before each name leaves the corner cell above the row labels empty.
    for (const QString& name : data.SeriesNames)
        text += Tab + name;
    text += CrLf;
    for (size_t r = 0; r < data.Values.size(); ++r) {
        // Values decides the number of rows: with 3 value rows and 2 labels the third line starts
        // with an empty label.
        text += r < static_cast<size_t>(data.RowLabels.size()) ? data.RowLabels[static_cast<qsizetype>(r)] : QString();
        for (const QString& value : data.Values[r])
            text += Tab + value;
        text += CrLf;
    }
    return SpreadsheetText(text);
}

QString LocationTableText(const Workspace& ws, const clsLocation& location)
{
    // Built whole and handed over once: the clipboard is set a single time, whatever the number of readings.
    QString text = location.Name + CrLf;
    text += QStringLiteral("No\tDate\tTime\tUnit\tDetector\tFilter\tType\tInc") + CrLf + CrLf;
    for (const auto& reading : location.LocationDatas) {
        // Deleted readings stay in the list marked "D", so they are skipped here.
        if (reading->Delete == QLatin1String("D"))
            continue;
        const QStringList cells{
            QString::number(reading->Number),
            reading->SampleDate.FormDate(),
            reading->SampleTime.FormTime(false),
            LocationValueText(*reading, ws.App.Locale),
            reading->Detector,
            reading->Filter,
            reading->xType,
            reading->Include == QLatin1String("N") ? QStringLiteral("No") : QStringLiteral("Yes"),
        };
        text += cells.join(Tab) + CrLf;
    }
    return SpreadsheetText(text);
}

QString LocationTablesText(const Workspace& ws, const clsFolder& folder)
{
    QStringList tables;
    for (const auto& location : *folder.Locations)
        if (location->Delete != QLatin1String("D"))
            tables << LocationTableText(ws, *location);
    // Each table already ends with CR LF, so the one between two tables makes the empty line.
    return tables.join(CrLf);
}
