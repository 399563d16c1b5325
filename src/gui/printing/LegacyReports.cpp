// The reports of a legacy folder's locations and snapshots: the location data table, the location report and
// the octave snapshot and comparison reports.
#include "core/app/Workspace.h"
#include "core/assessment/LocationCharts.h"
#include "core/assessment/ValueFormat.h"
#include "core/folders/LocationEditing.h"
#include "core/model/clsFolder.h"
#include "core/model/clsLocation.h"
#include "core/model/clsLocationData.h"
#include "core/model/clsOctave.h"
#include "gui/printing/PrintManager.h"
#include "gui/printing/ReportPage.h"
#include "gui/printing/ReportTable.h"
#include "core/views/LocationView.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QString ReportFont = QStringLiteral("Arial");
const QLatin1String Deleted("D");


// The snapshot chosen first for a comparison.
const clsOctave* FirstSnapshot(const Workspace& ws)
{
    // Folder and snapshot indexes count from 1. Any index out of range, or a folder without
    // snapshots, gives null, and PrintOctaveComparison then returns false before it prints
    // anything.
    const int folderIndex = ws.CompareFirstFolderIndex;
    if (folderIndex < 1 || folderIndex > ws.OpenFolders.Count())
        return nullptr;
    const auto& folder = ws.OpenFolders.Item(folderIndex);
    if (!folder->Octaves)
        return nullptr;
    // The pointer is only borrowed: the folder's collection keeps the snapshot.
    const int k = ws.CompareFirstSnapshotIndex;
    return k >= 1 && k <= folder->Octaves->Count() ? folder->Octaves->Item(k).get() : nullptr;
}

// Any code other than HI or LO gives an empty text, so the report then shows the Range label
// alone.
QString RangeWord(const QString& range)
{
    if (range == QLatin1String("HI"))
        return QStringLiteral("High");
    if (range == QLatin1String("LO"))
        return QStringLiteral("Low");
    return {};
}

// The order must match BandLabels, because the reports pair the two by index: index 2 is Oct63 and
// "63Hz:".
std::array<double, 10> Bands(const clsOctave& s)
{
    return {s.Oct16, s.Oct31, s.Oct63, s.Oct125, s.Oct250, s.Oct500, s.Oct1k, s.Oct2k, s.Oct4k, s.Oct8k};
}

const char* const BandLabels[10] = {"16Hz:",  "31Hz:", "63Hz:", "125Hz:", "250Hz:",
                                    "500Hz:", "1kHz:", "2kHz:", "4kHz:",  "8kHz:"};

// The text block under a snapshot chart takes about this many lines of 12-point text.
constexpr double SnapshotBlockLines = 13.0;

// A note below a chart report's texts, italic, in as many lines as the width between the margins needs.
QStringList NoteLines(ReportPage& page, const QString& note)
{
    // Italic is switched on before wrapping because the width is measured in the current font. The
    // caller must already have set the size the note is printed in. The 3.0 is the two side
    // margins of 1.5, and an empty note gives no lines and so takes no height from the chart.
    page.SetFontItalic(true);
    const QStringList lines = note.isEmpty() ? QStringList{} : WrapToWidth(page, note, page.ScaleWidth() - 3.0);
    page.SetFontItalic(false);
    return lines;
}

// Printing starts at the CurrentY the caller left. The lines come from NoteLines, so their number
// is the one the chart height was worked out with.
void PrintNoteLines(ReportPage& page, const QStringList& lines)
{
    page.SetFontItalic(true);
    for (const QString& line : lines) {
        page.CurrentX = 1.5;
        page.Print(line);
    }
    page.SetFontItalic(false);
}

}  // namespace

bool PrintManager::PrintLocationTable()
{
    const clsLocation* location = CurrentLocation(ws);
    if (!location)
        return false;
    const double W = page.ScaleWidth();
    const double H = page.ScaleHeight();
    page.SetFontName(ReportFont);
    page.SetFontSize(10);
    page.SetFontBold(false);

    // The readings as the table on screen lists them (deleted ones left out), each value in its own
    // quantity's unit.
    const GridModel grid = LocationTableGrid(*location, ws.App.Locale);
    ReportTable table;
    using namespace LocationColumn;
    // These columns set the order of the captions, the alignments and the cells alike. Row 0 of
    // the grid holds the captions, so the readings start at row 1.
    const int columns[] = {Date, Time, Value, Detector, Filter, Type};
    for (int c : columns) {
        table.Captions << grid.Text(0, c);
        table.Alignments.push_back(c == Value ? ReportTable::Align::Right : ReportTable::Align::Left);
    }
    // Collects each different type once, for the choice of title below.
    QStringList types;
    for (int r = 1; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells << grid.Text(r, c);
        table.Rows.push_back(cells);
        if (!types.contains(grid.Text(r, Type)))
            types << grid.Text(r, Type);
    }
    // The title line names the quantity when every reading has the same one.
    const QString quantity = types.size() == 1 ? OctaveQuantity(types.first()) : QString();
    // With no readings, or with two or more types, the quantity is empty and the title is just
    // "Readings". The call to types.first() is therefore reached only when there is exactly one
    // type.
    table.Title = quantity.isEmpty() ? QStringLiteral("Readings")
                                     : quantity + QStringLiteral(" readings in ") + LocationValueUnit(types.first());

    // The frame is drawn on the first page and again after each page break. It reads p by
    // reference, so it uses the number of the page being started. The size goes back to 10 after
    // the heading so that the table is not set in the heading's 16 points.
    int p = 1;
    auto frame = [&] {
        page.Print(QString());
        PrintSetPage(QStringLiteral("Location Data Table"), p);
        page.SetFontSize(16);
        page.SetFontBold(false);
        PrintCentred(location->Name, 5.5);
        page.SetFontSize(10);
        return TableArea{1.5, W - 1.5, 6.5, H - 2.0};
    };
    const TableArea first = frame();
    // The page number is raised before the frame is drawn, so the second page is headed with 2.
    // The returned area tells the table where to go on.
    PrintReportTable(page, table, first, [&] {
        page.NewPage();
        ++p;
        return frame();
    });
    return true;
}

bool PrintManager::PrintLocationReport()
{
    const clsLocation* location = CurrentLocation(ws);
    if (!location || !HasLegacyChart())
        return false;
    const double W = page.ScaleWidth();
    page.SetFontName(ReportFont);
    page.Print(QString());
    PrintSetPage(QStringLiteral("Location Report"), 1);
    page.SetFontSize(16);
    page.SetFontBold(false);
    PrintCentred(location->Name, 5.5);

    page.SetFontSize(12);
    // Measured only after the size is set to 12, since the chart height and the gaps between the
    // texts are counted in this line height.
    const double line = page.TextHeight(QStringLiteral("Xy"));
    const QStringList note = NoteLines(page, location->Note);
    // The last argument is the room kept below the chart: a gap of 1.0, six text lines and the
    // note. The three texts with their half-line gaps and the line before the note come to 3 x 1.5
    // + 1 = 5.5 lines, which fits in the six.
    const double h = FittedChartHeight(7.0, (W - 5.0) / 1.5, 1.0 + (6.0 + note.size()) * line);
    PaintLegacyChart(1.5, 7.0, W - 3.0, h);

    // The first reading speaks for the whole location. Without readings the three labels are
    // printed with nothing after them.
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
    PrintNoteLines(page, note);
    return true;
}

bool PrintManager::PrintOctaveSnapshot()
{
    if (!ws.CurrentOctave || !HasLegacyChart())
        return false;
    const clsOctave& s = *ws.CurrentOctave;
    const double W = page.ScaleWidth();
    page.SetFontName(ReportFont);
    page.Print(QString());
    PrintSetPage(QStringLiteral("Octave Snapshot"), 1);
    page.SetFontSize(16);
    page.SetFontBold(false);
    PrintCentred(s.Name, 5.5);

    page.SetFontSize(12);
    const double line = page.TextHeight(QStringLiteral("Xy"));
    const QStringList note = NoteLines(page, s.Note);
    // The ten band lines and the gap before the note make 11 lines, within the 13 allowed for the
    // block.
    const double h = FittedChartHeight(7.0, (W - 5.0) / 1.5, 1.0 + (SnapshotBlockLines + note.size()) * line);
    PaintLegacyChart(1.5, 7.0, W - 3.0, h);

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
    // Remembers where the left column ends, because CurrentY goes back to the top for the bands on
    // the right.
    const double leftEnd = page.CurrentY;

    page.CurrentY = top;
    const auto bands = Bands(s);
    for (int b = 0; b < 10; ++b) {
        page.CurrentX = W / 2.0;
        page.Print(QLatin1String(BandLabels[b]) + QLatin1Char('\t') +
                   FormatFixed(bands[static_cast<size_t>(b)], 1, ws.App.Locale, false) + unit);
    }

    // The note starts below the longer of the two columns, so it overlaps neither.
    page.CurrentY = std::max(leftEnd, page.CurrentY) + line;
    PrintNoteLines(page, note);
    return true;
}

bool PrintManager::PrintOctaveComparison()
{
    // Here f is the snapshot chosen first and c the current one. Throughout the report the values
    // of f stand in brackets after those of c.
    const clsOctave* f = FirstSnapshot(ws);
    if (!ws.CurrentOctave || !f || !HasLegacyChart())
        return false;
    const clsOctave& c = *ws.CurrentOctave;
    const double W = page.ScaleWidth();
    page.SetFontName(ReportFont);
    page.Print(QString());
    PrintSetPage(QStringLiteral("Octave Comparison"), 1);
    page.SetFontSize(16);
    page.SetFontBold(false);
    PrintCentred(c.Name + QStringLiteral(" / (") + f->Name + QLatin1Char(')'), 5.5);

    page.SetFontSize(12);
    const double line = page.TextHeight(QStringLiteral("Xy"));
    // Joins both notes into one text: "x" and "y" give "x (y)", an empty current note gives "(y)",
    // and an empty first note leaves "x".
    QString noteText = c.Note;
    if (!f->Note.isEmpty())
        noteText += (noteText.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('(') + f->Note + QLatin1Char(')');
    const QStringList note = NoteLines(page, noteText);
    const double h = FittedChartHeight(7.0, (W - 5.0) / 1.5, 1.0 + (SnapshotBlockLines + note.size()) * line);
    PaintLegacyChart(1.5, 7.0, W - 3.0, h);

    const double top = 7.0 + h + 1.0;
    const QString unit = OctaveUnitText(c.xType);
    QString filter = QStringLiteral("Filter: \t") + c.Filter;
    // The first snapshot's filter is added only when it differs, so equal filters are named once.
    if (f->Filter != c.Filter)
        filter += QStringLiteral(" (") + f->Filter + QLatin1Char(')');
    QString range = QStringLiteral("Range:\t") + RangeWord(c.Range);
    // A current HI with a first LO reads "High (Low)". A first range that is neither HI nor LO
    // adds nothing, which avoids an empty pair of brackets.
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
    // Each line holds the band label, the current value and the first snapshot's value in
    // brackets, all taken with the same index b.
    for (int b = 0; b < 10; ++b) {
        page.CurrentX = W / 2.0;
        page.Print(QLatin1String(BandLabels[b]) + QLatin1Char('\t') +
                   FormatFixed(current[static_cast<size_t>(b)], 1, ws.App.Locale, false) + unit + QLatin1Char('\t') +
                   QLatin1Char('(') + FormatFixed(first[static_cast<size_t>(b)], 1, ws.App.Locale, false) + unit +
                   QLatin1Char(')'));
    }

    page.CurrentY = std::max(leftEnd, page.CurrentY) + line;
    PrintNoteLines(page, note);
    return true;
}
