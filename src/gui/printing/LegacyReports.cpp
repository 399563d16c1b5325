// The reports of a legacy folder's locations and snapshots: the location data table, the location report and
// the octave snapshot and comparison reports.
#include "app/Workspace.h"
#include "assessment/LocationCharts.h"
#include "assessment/ValueFormat.h"
#include "model/LocationEditing.h"
#include "model/clsFolder.h"
#include "model/clsLocation.h"
#include "model/clsLocationData.h"
#include "model/clsOctave.h"
#include "printing/PrintManager.h"
#include "printing/ReportPage.h"

#include <QChartView>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QString ReportFont = QStringLiteral("Arial");
const QLatin1String Deleted("D");


// The snapshot chosen first for a comparison.
const clsOctave* FirstSnapshot(const Workspace& ws)
{
    const int folderIndex = ws.CompareFirstFolderIndex;
    if (folderIndex < 1 || folderIndex > ws.OpenFolders.Count())
        return nullptr;
    const auto& folder = ws.OpenFolders.Item(folderIndex);
    if (!folder->Octaves)
        return nullptr;
    const int k = ws.CompareFirstSnapshotIndex;
    return k >= 1 && k <= folder->Octaves->Count() ? folder->Octaves->Item(k).get() : nullptr;
}

QString RangeWord(const QString& range)
{
    if (range == QLatin1String("HI"))
        return QStringLiteral("High");
    if (range == QLatin1String("LO"))
        return QStringLiteral("Low");
    return {};
}

std::array<double, 10> Bands(const clsOctave& s)
{
    return {s.Oct16, s.Oct31, s.Oct63, s.Oct125, s.Oct250, s.Oct500, s.Oct1k, s.Oct2k, s.Oct4k, s.Oct8k};
}

const char* const BandLabels[10] = {"16Hz:",  "31Hz:", "63Hz:", "125Hz:", "250Hz:",
                                    "500Hz:", "1kHz:", "2kHz:", "4kHz:",  "8kHz:"};

// The text block under a snapshot chart takes about this many lines of 12-point text.
constexpr double SnapshotBlockLines = 13.0;

}  // namespace

bool PrintManager::PrintLocationTable()
{
    const clsLocation* location = CurrentLocation(ws);
    if (!location)
        return false;
    page.SetFontName(ReportFont);
    page.SetFontSize(10);
    page.SetFontBold(false);
    // The rows a page holds come from its height in either orientation.
    const int n = std::max(2, static_cast<int>((page.ScaleHeight() - 9.0) / page.TextHeight(QStringLiteral("Xy"))));

    const auto& records = location->LocationDatas;
    const int count = records.Count();
    auto remaining = [&](int from) {
        for (int i = from; i <= count; ++i)
            if (records.Item(i)->Delete != Deleted)
                return true;
        return false;
    };
    int next = 1;
    for (int p = 1;; ++p) {
        page.Print(QString());
        PrintSetPage(QStringLiteral("Location Data Table"), p);
        page.SetFontSize(16);
        page.SetFontBold(false);
        PrintCentred(location->Name, 5.5);
        page.SetFontSize(10);
        page.SetFontBold(true);
        page.CurrentY = 6.5;
        const std::pair<double, const char*> headings[] = {
            {1.5, "Date"}, {3.5, "Time"}, {7.5, "Value"}, {10.0, "Detector"}, {13.0, "Filter"}, {16.0, "Type"}};
        for (const auto& [x, text] : headings) {
            page.CurrentX = x;
            page.Print(QLatin1String(text), false);
        }
        const double valueWidth = std::round(page.TextWidth(QStringLiteral("Value")));
        page.Print(QString());
        page.SetFontBold(false);

        int k = 1;
        while (next <= count && k < n) {
            const clsLocationData& r = *records.Item(next++);
            if (r.Delete == Deleted)
                continue;
            // The value as the table on screen and its copy show it: each reading in its own quantity's unit.
            const QString value = LocationValueText(r, ws.App.Locale);
            page.CurrentX = 1.5;
            page.Print(r.SampleDate.FormDate(), false);
            page.CurrentX = 3.5;
            page.Print(r.SampleTime.FormTime(true), false);
            page.CurrentX = 7.5 + valueWidth - page.TextWidth(value);
            page.Print(value, false);
            page.CurrentX = 10.0;
            page.Print(r.Detector, false);
            page.CurrentX = 13.0;
            page.Print(r.Filter, false);
            page.CurrentX = 16.0;
            page.Print(r.xType);
            ++k;
        }
        if (!remaining(next))
            break;
        page.NewPage();
    }
    return true;
}

bool PrintManager::PrintLocationReport()
{
    const clsLocation* location = CurrentLocation(ws);
    if (!location || !views.LegacyChart)
        return false;
    const double W = page.ScaleWidth();
    page.SetFontName(ReportFont);
    page.Print(QString());
    PrintSetPage(QStringLiteral("Location Report"), 0);
    page.SetFontSize(16);
    page.SetFontBold(false);
    PrintCentred(location->Name, 5.5);

    page.SetFontSize(12);
    const double line = page.TextHeight(QStringLiteral("Xy"));
    const double h = FittedChartHeight(7.0, (W - 5.0) / 1.5, 1.0 + 7.0 * line);
    page.PaintPicture(ChartPicture(*views.LegacyChart, true, W - 3.0, h), 1.5, 7.0, W - 3.0, h);

    const clsLocationData* first = location->LocationDatas.IsEmpty() ? nullptr : location->LocationDatas.Item(1).get();
    page.CurrentY = 7.0 + h + 1.0;
    const QString texts[] = {
        QStringLiteral("Type:\t\t") + (first ? OctaveQuantity(first->xType) : QString()),
        QStringLiteral("Filter:\t\t") + (first ? first->Filter : QString()),
        QStringLiteral("Detector:\t") + (first ? first->Detector : QString()),
    };
    for (const QString& text : texts) {
        page.CurrentX = 1.5;
        page.Print(text);
        page.CurrentY += line / 2.0;
    }
    page.CurrentY += line;
    page.CurrentX = 1.5;
    page.SetFontItalic(true);
    page.Print(location->Note);
    page.SetFontItalic(false);
    return true;
}

bool PrintManager::PrintOctaveSnapshot()
{
    if (!ws.CurrentOctave || !views.LegacyChart)
        return false;
    const clsOctave& s = *ws.CurrentOctave;
    const double W = page.ScaleWidth();
    page.SetFontName(ReportFont);
    page.Print(QString());
    PrintSetPage(QStringLiteral("Octave Snapshot"), 0);
    page.SetFontSize(16);
    page.SetFontBold(false);
    PrintCentred(s.Name, 5.5);

    page.SetFontSize(12);
    const double line = page.TextHeight(QStringLiteral("Xy"));
    const double h = FittedChartHeight(7.0, (W - 5.0) / 1.5, 1.0 + SnapshotBlockLines * line);
    page.PaintPicture(ChartPicture(*views.LegacyChart, true, W - 3.0, h), 1.5, 7.0, W - 3.0, h);

    const double top = 7.0 + h + 1.0;
    const QString unit = OctaveUnitText(s.xType);
    page.CurrentY = top;
    page.CurrentX = 1.5;
    page.Print(QStringLiteral("Type: \t") + OctaveQuantity(s.xType));
    page.CurrentY += line / 2.0;
    page.CurrentX = 1.5;
    page.Print(QStringLiteral("Filter: \t") + s.Filter);
    page.CurrentX = 1.5;
    page.Print(QStringLiteral("Range:\t") + RangeWord(s.Range));
    page.CurrentY += line;
    page.CurrentX = 1.5;
    page.Print(QStringLiteral("Recorded on ") + s.xDate.FormDate() + QStringLiteral(" at ") + s.Time.FormTime(false));
    const double leftEnd = page.CurrentY;

    page.CurrentY = top;
    const auto bands = Bands(s);
    for (int b = 0; b < 10; ++b) {
        page.CurrentX = W / 2.0;
        page.Print(QLatin1String(BandLabels[b]) + QLatin1Char('\t') +
                   FormatFixed(bands[static_cast<size_t>(b)], 1, ws.App.Locale, false) + unit);
    }

    page.CurrentY = std::max(leftEnd, page.CurrentY) + line;
    page.CurrentX = 1.5;
    page.SetFontItalic(true);
    page.Print(s.Note);
    page.SetFontItalic(false);
    return true;
}

bool PrintManager::PrintOctaveComparison()
{
    const clsOctave* f = FirstSnapshot(ws);
    if (!ws.CurrentOctave || !f || !views.LegacyChart)
        return false;
    const clsOctave& c = *ws.CurrentOctave;
    const double W = page.ScaleWidth();
    page.SetFontName(ReportFont);
    page.Print(QString());
    PrintSetPage(QStringLiteral("Octave Comparison"), 0);
    page.SetFontSize(16);
    page.SetFontBold(false);
    PrintCentred(c.Name + QStringLiteral(" / (") + f->Name + QLatin1Char(')'), 5.5);

    page.SetFontSize(12);
    const double line = page.TextHeight(QStringLiteral("Xy"));
    const double h = FittedChartHeight(7.0, (W - 5.0) / 1.5, 1.0 + SnapshotBlockLines * line);
    page.PaintPicture(ChartPicture(*views.LegacyChart, true, W - 3.0, h), 1.5, 7.0, W - 3.0, h);

    const double top = 7.0 + h + 1.0;
    const QString unit = OctaveUnitText(c.xType);
    QString filter = QStringLiteral("Filter: \t") + c.Filter;
    if (f->Filter != c.Filter)
        filter += QStringLiteral(" (") + f->Filter + QLatin1Char(')');
    QString range = QStringLiteral("Range:\t") + RangeWord(c.Range);
    if (f->Range != c.Range) {
        if (f->Range == QLatin1String("HI"))
            range += QStringLiteral(" (High)");
        else if (f->Range == QLatin1String("LO"))
            range += QStringLiteral(" (Low)");
    }
    page.CurrentY = top;
    page.CurrentX = 1.5;
    page.Print(QStringLiteral("Type: \t") + OctaveQuantity(c.xType));
    page.CurrentY += line / 2.0;
    page.CurrentX = 1.5;
    page.Print(filter);
    page.CurrentX = 1.5;
    page.Print(range);
    page.CurrentY += line;
    page.CurrentX = 1.5;
    page.Print(QStringLiteral("Recorded on ") + c.xDate.FormDate() + QStringLiteral(" at ") + c.Time.FormTime(false));
    const double leftEnd = page.CurrentY;

    page.CurrentY = top;
    const auto current = Bands(c);
    const auto first = Bands(*f);
    for (int b = 0; b < 10; ++b) {
        page.CurrentX = W / 2.0;
        page.Print(QLatin1String(BandLabels[b]) + QLatin1Char('\t') +
                   FormatFixed(current[static_cast<size_t>(b)], 1, ws.App.Locale, false) + unit + QLatin1Char('\t') +
                   QLatin1Char('(') + FormatFixed(first[static_cast<size_t>(b)], 1, ws.App.Locale, false) + unit +
                   QLatin1Char(')'));
    }

    page.CurrentY = std::max(leftEnd, page.CurrentY) + line;
    page.CurrentX = 1.5;
    page.SetFontItalic(true);
    QString note = c.Note;
    if (!f->Note.isEmpty())
        note += (note.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('(') + f->Note + QLatin1Char(')');
    page.Print(note);
    page.SetFontItalic(false);
    return true;
}
