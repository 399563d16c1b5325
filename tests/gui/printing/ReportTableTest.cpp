#include "PdfTools.h"
#include "gui/printing/ReportDocument.h"
#include "gui/printing/ReportPage.h"
#include "gui/printing/ReportTable.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A landscape A4 page at the PDF reports' resolution, drawn into memory.
struct MemoryPage {
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<ReportPage> page;

    MemoryPage()
    {
        buffer.open(QIODevice::WriteOnly);
        writer = std::make_unique<QPdfWriter>(&buffer);
        writer->setResolution(1200);
        writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5),
                                          QPageLayout::Millimeter));
        page = std::make_unique<ReportPage>(*writer);
        page->SetFontSize(10);
    }
};

double WidthAt(ReportPage& page, const QString& text, double points, bool bold)
{
    const QFont kept = page.Font();
    page.SetFontSize(points);
    page.SetFontBold(bold);
    const double w = page.TextWidth(text);
    page.SetFont(kept);
    return w;
}

ReportTable MeasurementLikeTable(int columns, int rows)
{
    ReportTable table;
    table.Title = QStringLiteral("Readings of the grinding shop");
    for (int c = 0; c < columns; ++c)
        table.Captions << QStringLiteral("Column %1").arg(c + 1);
    table.Captions[0] = QStringLiteral("No");
    table.WrapColumn = 1;
    table.Captions[1] = QStringLiteral("Note");
    for (int r = 0; r < rows; ++r) {
        QStringList cells{QString::number(r + 1), QStringLiteral("Trigger held for most of the cut, then released")};
        for (int c = 2; c < columns; ++c)
            cells << QStringLiteral("%1.%2").arg(100 + r).arg(c);
        table.Rows.push_back(cells);
    }
    return table;
}

// Every column holds its texts: it is at least as wide as its widest caption (bold) and cell, the columns
// come one after another with a blank between them and the last ends within the width.
void ExpectColumnsHoldTheirTexts(ReportPage& page, const ReportTable& table, const TableLayout& layout, double width)
{
    ASSERT_EQ(layout.X.size(), static_cast<size_t>(table.Captions.size()));
    for (int c = 0; c < table.Captions.size(); ++c) {
        SCOPED_TRACE(c);
        const auto i = static_cast<size_t>(c);
        if (c != table.WrapColumn && c != layout.NarrowedColumn) {
            EXPECT_GE(layout.Width[i] + 1e-6, WidthAt(page, table.Captions[c], layout.Points, true));
            for (const QStringList& row : table.Rows)
                EXPECT_GE(layout.Width[i] + 1e-6, WidthAt(page, row.value(c), layout.Points, false));
        }
        if (c > 0) {
            EXPECT_GE(layout.X[i] - (layout.X[i - 1] + layout.Width[i - 1]), layout.Gap - 1e-6);
        }
    }
    EXPECT_GT(layout.Gap, WidthAt(page, QStringLiteral(" "), layout.Points, false));
    EXPECT_LE(layout.X.back() + layout.Width.back(), width + 1e-6);
}

}  // namespace

TEST(ReportTableLayout, ColumnsTakeTheRoomTheirTextsNeedAndAShortTableSpreads)
{
    MemoryPage m;
    ReportPage& page = *m.page;
    ReportTable table;
    table.Captions = {QStringLiteral("Time"), QStringLiteral("X"), QStringLiteral("Vector Sum")};
    table.Rows = {{QStringLiteral("08:16:00"), QStringLiteral("3.34"), QStringLiteral("6.71")},
                  {QStringLiteral("08:17:00"), QStringLiteral("13.34"), QStringLiteral("16.71")}};
    const TableLayout wide = LayOutReportTable(page, table, 25.0);
    EXPECT_EQ(wide.Points, 10.0);
    EXPECT_FALSE(wide.Cut);
    ExpectColumnsHoldTheirTexts(page, table, wide, 25.0);
    // Spread over the width, each column taking at most 4 cm more than it needs.
    EXPECT_GT(wide.X.back() + wide.Width.back(), 12.0);
    EXPECT_LE(wide.Width[1], WidthAt(page, QStringLiteral("13.34"), 10, false) + 4.0 + 1e-6);

    // The same table on a narrow strip needs no more than its texts.
    const TableLayout narrow = LayOutReportTable(page, table, 5.0);
    EXPECT_EQ(narrow.Points, 10.0);
    ExpectColumnsHoldTheirTexts(page, table, narrow, 5.0);
}

TEST(ReportTableLayout, ATableTooWideIsSetSmallerAndPastThatItsNoteColumnIsNarrowed)
{
    MemoryPage m;
    ReportPage& page = *m.page;
    const ReportTable table = MeasurementLikeTable(14, 3);
    const TableLayout natural = LayOutReportTable(page, table, 100.0);
    EXPECT_EQ(natural.Points, 10.0);
    const double needed = natural.X.back() + natural.Width.back() - 14 * 4.0;
    ASSERT_GT(needed, 20.0);

    // A little narrower than the table needs: a smaller font, every text whole.
    const double width = needed * 0.85;
    const TableLayout smaller = LayOutReportTable(page, table, width);
    EXPECT_LT(smaller.Points, 10.0);
    EXPECT_GE(smaller.Points, 7.0);
    EXPECT_FALSE(smaller.Cut);
    ExpectColumnsHoldTheirTexts(page, table, smaller, width);

    // Far too narrow even at 7 points: the note column gives up the room and its texts take more lines.
    const TableLayout cut = LayOutReportTable(page, table, needed * 0.6);
    EXPECT_EQ(cut.Points, 7.0);
    EXPECT_TRUE(cut.Cut);
    EXPECT_EQ(cut.NarrowedColumn, 1);
    ExpectColumnsHoldTheirTexts(page, table, cut, needed * 0.6);
}

TEST(ReportTableLayout, WrapToWidthBreaksAtBlanksAndCutsLongWords)
{
    MemoryPage m;
    ReportPage& page = *m.page;
    const struct {
        const char* text;
        double width;
        int lines;
    } cases[] = {
        {"short", 5.0, 1},
        {"Trigger held for most of the cut, then released near the end", 4.0, 3},
        {"Pneumaticdrillbitchangedhalfwaythroughtheshift", 2.0, 4},
        {"", 3.0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QStringList lines = WrapToWidth(page, QLatin1String(c.text), c.width);
        EXPECT_GE(lines.size(), c.lines);
        for (const QString& line : lines)
            EXPECT_LE(page.TextWidth(line), c.width + 1e-6) << line.toStdString();
        // Nothing is lost: the lines give the words back.
        EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QString::fromLatin1(c.text).remove(QLatin1Char(' ')));
    }
}

// A name of 30,000 characters (a pasted paragraph, a damaged file) costs a table's cells, headings and title
// a few measurements each, not one per character: printed in well under a second, each text still the longest
// start that fits, with nothing lost from a wrapped one.
TEST(ReportTableLayout, LongTextsAreShortenedAndWrappedInLinearTime)
{
    MemoryPage m;
    ReportPage& page = *m.page;
    QString name;
    for (int i = 0; name.size() < 30000; ++i)
        name += QStringLiteral("Renée Løvstad %1 ").arg(i);
    name = name.left(30000);
    const QString word = QString(30000, QLatin1Char('W'));
    const QChar ellipsis(0x2026);
    QElapsedTimer timer;
    timer.start();
    for (const QString& text : {name, word}) {
        SCOPED_TRACE(text.left(5).toStdString());
        const QString cut = ShortenedToWidth(page, text, 4.0);
        ASSERT_TRUE(cut.endsWith(ellipsis));
        const QString kept = cut.chopped(1);
        EXPECT_TRUE(text.startsWith(kept));
        EXPECT_LE(page.TextWidth(cut), 4.0 + 1e-6);
        // One more character would not have fitted.
        EXPECT_GT(page.TextWidth(text.left(kept.size() + 1) + ellipsis), 4.0);
        const QStringList lines = WrapToWidth(page, text, 20.0);
        EXPECT_GT(lines.size(), 50);
        EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    }
    ReportTable table;
    table.Title = name;
    table.Captions = {word, QStringLiteral("Points")};
    table.Rows = {{name, QStringLiteral("120")}, {word, QStringLiteral("80")}};
    const TableArea area{1.5, 20.0, 2.0, 15.0};
    PrintReportTable(page, table, area, [&] {
        page.NewPage();
        return area;
    });
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST(ReportTablePrinting, ALongTableRepeatsItsTitleAndHeadingsOnEveryPageAndKeepsRowsWhole)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("table.pdf"));
    ReportTable table = MeasurementLikeTable(6, 70);
    // Every fifth note takes three lines in its column.
    table.Wrap = [](const QString& note) { return note.split(QStringLiteral(", ")); };
    for (size_t r = 0; r < table.Rows.size(); ++r)
        if (r % 5 != 0)
            table.Rows[r][1] = QStringLiteral("ok");
        else
            table.Rows[r][1] = QStringLiteral("first line %1, second line, third line").arg(r + 1);
    const TableArea area{1.5, 20.0, 2.0, 15.0};
    QString error;
    ASSERT_TRUE(WritePdfReport(
        pdf,
        [&](ReportPage& page) {
            page.SetFontName(QStringLiteral("Arial"));
            PrintReportTable(page, table, area, [&] {
                page.NewPage();
                return area;
            });
            return true;
        },
        error))
        << error.toStdString();

    const QStringList pages = PdfPages(pdf);
    ASSERT_GE(pages.size(), 3);
    const std::vector<PdfPageWords> words = PdfWords(pdf);
    ASSERT_EQ(words.size(), static_cast<size_t>(pages.size()));
    constexpr double PointsPerCm = 72.0 / 2.54;
    QStringList numbers;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList lines = PageLines(pages[p]);
        const QString title = p == 0 ? table.Title : table.Title + QStringLiteral(" (continued)");
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], title);
        EXPECT_EQ(lines[1].simplified(), table.Captions.join(QLatin1Char(' ')));
        for (const QString& line : lines.mid(2)) {
            const QString first = line.section(QLatin1Char(' '), 0, 0);
            if (first.toInt() > 0)
                numbers << first;
        }
        // A note's lines stay with their row: each page that has a row with a long note has all three lines.
        EXPECT_EQ(pages[p].count(QStringLiteral("first line")), pages[p].count(QStringLiteral("third line")));
        // Nothing below the area's bottom or past its right edge (the area starts 5 mm in from the paper).
        for (const PdfWord& w : words[static_cast<size_t>(p)].Words) {
            EXPECT_LE(w.YMax, (0.5 + area.Bottom) * PointsPerCm + 0.5) << w.Text.toStdString();
            EXPECT_LE(w.XMax, (0.5 + area.Right) * PointsPerCm + 0.5) << w.Text.toStdString();
        }
    }
    QStringList expected;
    for (int r = 1; r <= 70; ++r)
        expected << QString::number(r);
    EXPECT_EQ(numbers, expected);
}
