/*
 * Measures tables, fits them to a width and prints them across pages, with the text fitting
 * helpers this needs. LayOutReportTable picks the font size and column widths, PrepareTable turns
 * that into finished cell lines and row heights, and both ReportTableHeight and PrintReportTable
 * work from its result, so a height asked for beforehand matches what is printed. Measuring goes
 * through the page's current font, which makes that font shared state: it has to be set before
 * each measurement and put back where the caller expects it unchanged.
 */
#include "gui/printing/ReportTable.h"

#include "gui/printing/ReportPage.h"

#include <algorithm>
#include <cmath>

namespace {

// Extra room a column takes at most when a short table is spread over the page (centimetres).
constexpr double MostSpreadPerColumn = 4.0;

// A row may hold fewer cells than there are captions; the others read as empty, so loops can run
// over all columns.
QString Cell(const ReportTable& table, int r, int c)
{
    const QStringList& row = table.Rows[static_cast<size_t>(r)];
    return c < row.size() ? row.at(c) : QString();
}

ReportTable::Align AlignOf(const ReportTable& table, int c)
{
    return c < static_cast<int>(table.Alignments.size()) ? table.Alignments[static_cast<size_t>(c)]
                                                          : ReportTable::Align::Left;
}

// Keeps the page's font as it was when the table started, whatever the table sets.
class FontKeeper {
public:
    explicit FontKeeper(ReportPage& page) : page_(page), font_(page.Font()) {}
    ~FontKeeper() { page_.SetFont(font_); }
    FontKeeper(const FontKeeper&) = delete;
    FontKeeper& operator=(const FontKeeper&) = delete;

private:
    ReportPage& page_;
    QFont font_;
};

// The fonts of a table at one size: headings, labels and cells.
struct TableFonts {
    QFont Plain, Bold, Symbol;
};

// Bold and italic are cleared first, so the table does not inherit the style of the page's font.
// Without a symbol family, symbol cells get the plain font.
TableFonts FontsAt(const QFont& base, const ReportTable& table, double points)
{
    TableFonts f;
    f.Plain = base;
    f.Plain.setPointSizeF(points);
    f.Plain.setBold(false);
    f.Plain.setItalic(false);
    f.Bold = f.Plain;
    f.Bold.setBold(true);
    f.Symbol = f.Plain;
    if (!table.SymbolFamily.isEmpty())
        f.Symbol.setFamilies({table.SymbolFamily});
    return f;
}

const QFont& CellFont(const ReportTable& table, const TableFonts& fonts, int r, int c)
{
    // The symbol test comes first, so a symbol in a bold first column still gets its own font.
    if (table.SymbolCell && table.SymbolCell(r, c))
        return fonts.Symbol;
    return table.FirstColumnBold && c == 0 ? fonts.Bold : fonts.Plain;
}

// The lines of a wrap-column cell before any narrowing: as Wrap cuts them, or the whole text.
QStringList NaturalLines(const ReportTable& table, const QString& text)
{
    if (text.isEmpty())
        return {};
    return table.Wrap ? table.Wrap(text) : QStringList{text};
}

// Leaves the page set to font, so callers hold a FontKeeper.
double WidthIn(ReportPage& page, const QFont& font, const QString& text)
{
    page.SetFont(font);
    return page.TextWidth(text);
}

}  // namespace

int FittingLength(const ReportPage& page, const QString& text, double width, const QString& suffix)
{
    const auto fits = [&](int n) { return page.TextWidth(text.left(n) + suffix) <= width + 1e-9; };
    const int size = static_cast<int>(text.size());
    if (size == 0 || !fits(1))
        return 0;
    // Doubling finds a length that no longer fits (or the whole text), halving the last that does.
    int good = 1;
    // From here good is a length that fits and bad the next one to try. If 6 of 10 characters fit,
    // 2 and 4 fit and 8 does not; halving between 4 and 8 then tries 6, which fits, and 7, which
    // does not, and returns 6.
    int bad = 2;
    while (bad <= size && fits(bad)) {
        good = bad;
        bad *= 2;
    }
    if (bad > size) {
        if (fits(size))
            return size;
        // Doubling ran past the end: the whole text is known not to fit, so it becomes the upper
        // bound.
        bad = size;
    }
    while (bad - good > 1) {
        const int middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return good;
}

QString ShortenedToWidth(const ReportPage& page, const QString& text, double width, bool ellipsis, bool keepOne)
{
    if (page.TextWidth(text) <= width + 1e-9)
        return text;
    const QString mark = ellipsis ? QString(QChar(0x2026)) : QString();
    int n = FittingLength(page, text, width, mark);
    // The one character kept here may be wider than width, mark included; without keepOne the
    // result is empty instead.
    if (n == 0 && keepOne)
        n = 1;
    if (n == 0)
        return QString();
    return text.left(n) + mark;
}

QStringList WrapToWidth(const ReportPage& page, const QString& text, double width)
{
    QStringList lines;
    QString line;
    auto fits = [&](const QString& t) { return page.TextWidth(t) <= width + 1e-9; };
    // Runs of blanks collapse to one, because empty parts are skipped and words are joined again
    // with a single blank.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        // A word wider than the column alone is cut where it reaches the edge, measuring about a line at a time.
        QString rest = word;
        for (;;) {
            // At least one character is taken each time, or a width too small for any character
            // would loop for ever. A word of 25 characters where 10 fit gives two full lines, and
            // its last 5 stay in line for the next word to join.
            const int n = std::max(1, FittingLength(page, rest, width));
            if (n >= rest.size())
                break;
            lines << rest.left(n);
            rest = rest.mid(n);
        }
        line = rest;
    }
    // An empty text still gives one empty line.
    if (!line.isEmpty() || lines.isEmpty())
        lines << line;
    return lines;
}

double FittingPointSize(ReportPage& page, const QString& text, double width, double points, double minPoints)
{
    FontKeeper keep(page);
    // With points 10 and minPoints 7.2 the sizes tried end at 7.5; after that minPoints is
    // returned without being measured.
    for (double size = points; size >= minPoints - 1e-9; size -= 0.5) {
        page.SetFontSize(size);
        if (page.TextWidth(text) <= width)
            return size;
    }
    return minPoints;
}

TableLayout LayOutReportTable(ReportPage& page, const ReportTable& table, double width, double points,
                              double minPoints)
{
    FontKeeper keep(page);
    // Taken before any measuring changes the page's font, so each size tried starts from the
    // caller's family.
    const QFont base = page.Font();
    const int cols = static_cast<int>(table.Captions.size());
    const int rows = static_cast<int>(table.Rows.size());
    TableLayout layout;
    double total = 0.0;
    std::vector<double> widths(static_cast<size_t>(cols), 0.0);
    // The step is clamped, so the last size tried is exactly minPoints and the loop ends there
    // even when the table is still too wide.
    for (double size = points;; size = std::max(minPoints, size - 0.5)) {
        const TableFonts fonts = FontsAt(base, table, size);
        layout.Points = size;
        layout.Gap = WidthIn(page, fonts.Plain, QStringLiteral("   "));
        for (int c = 0; c < cols; ++c) {
            double w = 0.0;
            for (const QString& part : table.Captions.at(c).split(QLatin1Char('\n')))
                w = std::max(w, WidthIn(page, fonts.Bold, part));
            for (int r = 0; r < rows; ++r) {
                const QFont& font = CellFont(table, fonts, r, c);
                if (c == table.WrapColumn) {
                    for (const QString& line : NaturalLines(table, Cell(table, r, c)))
                        w = std::max(w, WidthIn(page, font, line));
                } else {
                    w = std::max(w, WidthIn(page, font, Cell(table, r, c)));
                }
            }
            widths[static_cast<size_t>(c)] = w;
        }
        total = 0.0;
        for (double w : widths)
            total += w;
        total += layout.Gap * std::max(0, cols - 1);
        if (total <= width || size <= minPoints)
            break;
    }

    if (total > width && cols > 0) {
        // Even the smallest font is too wide: the note (or else the widest) column gives up what is missing.
        int k = table.WrapColumn;
        if (k < 0 || k >= cols)
            k = static_cast<int>(std::max_element(widths.begin(), widths.end()) - widths.begin());
        // The gaps count among the others. With a total of 20, a width of 17 and a column of 6,
        // the others take 14 and the column is left 3.
        const double others = total - widths[static_cast<size_t>(k)];
        layout.Cut = true;
        if (width - others >= 0.5) {
            widths[static_cast<size_t>(k)] = width - others;
            layout.NarrowedColumn = k;
        } else {
            // Not even that leaves the column room: every column gives up its share.
            const double gaps = layout.Gap * (cols - 1);
            // Gaps keep their size and only the columns shrink: a total of 19 with gaps of 1 in a
            // width of 10 gives a scale of 9 / 18, so each column is halved. NarrowedColumn stays
            // -1 in this case.
            const double scale = std::max(0.0, width - gaps) / std::max(total - gaps, 1e-9);
            for (double& w : widths)
                w *= scale;
        }
        total = width;
    }

    // What is left of the width is shared out, so a short table does not sit in a corner of the page.
    const double spare = std::max(0.0, width - total);
    // Three columns with 12 cm to spare get 4 cm more each; with 18 cm to spare they still get 4,
    // and the rest stays blank at the right.
    const double extra = cols > 0 ? std::min(spare / cols, MostSpreadPerColumn) : 0.0;
    double x = 0.0;
    for (int c = 0; c < cols; ++c) {
        layout.X.push_back(x);
        layout.Width.push_back(widths[static_cast<size_t>(c)] + extra);
        x += widths[static_cast<size_t>(c)] + extra + layout.Gap;
    }
    return layout;
}

namespace {

// A table laid out for printing: its layout, fonts, line height and every cell's lines.
struct PreparedTable {
    TableLayout Layout;
    TableFonts Fonts;
    double Line = 0.0;
    double HeadingHeight = 0.0;
    qsizetype CaptionLines = 1;  // a heading with its unit on a second line takes two
    std::vector<std::vector<QStringList>> Cells;  // row by row, column by column
    std::vector<double> RowHeights;
};

// Leaves the page in the table's plain font. The layout restores the font it found, so FontsAt
// here starts from the same base the columns were measured with.
PreparedTable PrepareTable(ReportPage& page, const ReportTable& table, double width, double points, double minPoints)
{
    PreparedTable t;
    const int cols = static_cast<int>(table.Captions.size());
    const int rows = static_cast<int>(table.Rows.size());
    t.Layout = LayOutReportTable(page, table, width, points, minPoints);
    t.Fonts = FontsAt(page.Font(), table, t.Layout.Points);
    page.SetFont(t.Fonts.Plain);
    t.Line = page.TextHeight(QStringLiteral("Xy"));
    for (const QString& caption : table.Captions)
        t.CaptionLines = std::max(t.CaptionLines, caption.count(QLatin1Char('\n')) + 1);
    // Has to agree with what the headings step in PrintReportTable uses up, including the 0.15
    // around the rule, or page breaks and ReportTableHeight go wrong.
    t.HeadingHeight = (table.Title.isEmpty() ? 0.0 : t.Line) + static_cast<double>(t.CaptionLines) * t.Line + 0.15;

    // Every cell's lines as printed: a wrap column's texts cut to fit, any other narrowed text shortened.
    auto cellLines = [&](int r, int c) -> QStringList {
        const QString text = Cell(table, r, c);
        const double w = t.Layout.Width[static_cast<size_t>(c)];
        page.SetFont(CellFont(table, t.Fonts, r, c));
        if (c == table.WrapColumn) {
            QStringList lines;
            // Only the lines that are too wide are wrapped again, so the cuts made by Wrap are
            // kept where they fit.
            for (const QString& part : NaturalLines(table, text))
                lines += page.TextWidth(part) <= w + 1e-9 ? QStringList{part} : WrapToWidth(page, part, w);
            return lines;
        }
        if (page.TextWidth(text) <= w + 1e-9)
            return {text};
        // Shortened, with an ellipsis, to what the column holds.
        return {ShortenedToWidth(page, text, w)};
    };
    for (int r = 0; r < rows; ++r) {
        std::vector<QStringList> cells;
        // Starts at 1 because an empty wrap cell has no lines, and a row of such cells still needs
        // its height.
        qsizetype n = 1;
        for (int c = 0; c < cols; ++c) {
            cells.push_back(cellLines(r, c));
            n = std::max(n, cells.back().size());
        }
        t.Cells.push_back(std::move(cells));
        t.RowHeights.push_back(static_cast<double>(n) * t.Line);
    }
    page.SetFont(t.Fonts.Plain);
    return t;
}

}  // namespace

double ReportTableHeight(ReportPage& page, const ReportTable& table, double width, double points, double minPoints)
{
    FontKeeper keep(page);
    const PreparedTable t = PrepareTable(page, table, width, points, minPoints);
    double height = t.HeadingHeight;
    for (double h : t.RowHeights)
        height += h;
    return height;
}

double PrintReportTable(ReportPage& page, const ReportTable& table, const TableArea& firstArea,
                        const std::function<TableArea()>& nextPage, double points, double minPoints)
{
    const int cols = static_cast<int>(table.Captions.size());
    const int rows = static_cast<int>(table.Rows.size());
    // The layout is made once, from the width of the first area. Areas returned by nextPage may
    // start elsewhere, but have to be as wide for the columns to fit.
    const PreparedTable prepared = PrepareTable(page, table, firstArea.Right - firstArea.Left, points, minPoints);
    const TableLayout& layout = prepared.Layout;
    const TableFonts& fonts = prepared.Fonts;
    const double line = prepared.Line;

    // Measures in the page's current font, so the text's own font has to be set before the call.
    // With Left 1.5, a column at 4 and 3 wide, a text of 1.2 starts at 7.3 when right-aligned and
    // at 6.4 when centred.
    auto place = [&](const TableArea& a, int c, const QString& text) {
        const double x = a.Left + layout.X[static_cast<size_t>(c)];
        const double w = layout.Width[static_cast<size_t>(c)];
        const double tw = page.TextWidth(text);
        switch (AlignOf(table, c)) {
        case ReportTable::Align::Right: return x + w - tw;
        case ReportTable::Align::Centre: return x + (w - tw) / 2.0;
        case ReportTable::Align::Left: break;
        }
        return x;
    };

    const qsizetype captionLines = prepared.CaptionLines;
    const double headingHeight = prepared.HeadingHeight;
    auto headings = [&](const TableArea& a, bool continued) {
        double y = a.Top;
        if (!table.Title.isEmpty()) {
            page.SetFont(fonts.Bold);
            QString title = continued ? table.Title + QStringLiteral(" (continued)") : table.Title;
            const double room = a.Right - a.Left;
            // Only the first wrapped line is kept, since the heading height allows the title one
            // line.
            if (page.TextWidth(title) > room)
                title = WrapToWidth(page, title, room).value(0);
            page.CurrentX = a.Left;
            page.CurrentY = y;
            page.Print(title, false);
            y += line;
        }
        page.SetFont(fonts.Bold);
        for (int c = 0; c < cols; ++c) {
            const QStringList parts = table.Captions.at(c).split(QLatin1Char('\n'));
            for (qsizetype l = 0; l < parts.size(); ++l) {
                // A heading wider than a column that had to give up room is shortened, never drawn over the next.
                const QString caption =
                    ShortenedToWidth(page, parts.at(l), layout.Width[static_cast<size_t>(c)], false, true);
                page.CurrentX = place(a, c, caption);
                page.CurrentY = y + static_cast<double>(l) * line;
                page.Print(caption, false);
            }
        }
        y += static_cast<double>(captionLines) * line;
        page.Line(a.Left, y + 0.05, a.Right, y + 0.05, 1);
        return y + 0.15;
    };

    TableArea area = firstArea;
    // Moves on before drawing anything when the first row does not fit below the headings, so they
    // are not left alone at the foot of a page. The title was not printed yet, so it is not marked
    // as continued.
    if (rows > 0 && nextPage && area.Top + headingHeight + prepared.RowHeights[0] > area.Bottom)
        area = nextPage();
    double y = headings(area, false);
    bool rowOnPage = false;
    for (int r = 0; r < rows; ++r) {
        const std::vector<QStringList>& cells = prepared.Cells[static_cast<size_t>(r)];
        const double h = prepared.RowHeights[static_cast<size_t>(r)];
        // A break needs a row already on the page: one taller than a whole page is printed where
        // it stands instead of leaving a page with headings only. With rows from 3.15, each 0.5
        // high, and Bottom at 18, 29 rows fit; the 30th would end at 18.15 and goes to the next
        // page.
        if (rowOnPage && nextPage && y + h > area.Bottom + 1e-9) {
            area = nextPage();
            y = headings(area, true);
            rowOnPage = false;
        }
        // Looked up after the page break, so a new page's frame and headings are not drawn in the
        // muted colour.
        const bool muted = std::find(table.MutedRows.begin(), table.MutedRows.end(), r) != table.MutedRows.end();
        if (muted)
            page.SetTextColour(table.MutedColour);
        for (int c = 0; c < cols; ++c) {
            page.SetFont(CellFont(table, fonts, r, c));
            const QStringList& lines = cells[static_cast<size_t>(c)];
            for (int l = 0; l < lines.size(); ++l) {
                page.CurrentX = place(area, c, lines.at(l));
                page.CurrentY = y + l * line;
                page.Print(lines.at(l), false);
            }
        }
        // Goes back to black, not to a colour the caller may have set before the table.
        if (muted)
            page.SetTextColour(Qt::black);
        y += h;
        rowOnPage = true;
    }
    page.SetFont(fonts.Plain);
    page.CurrentX = area.Left;
    page.CurrentY = y;
    return y;
}
