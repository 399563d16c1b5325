#include "../views/DisplayFixture.h"
#include "PdfTools.h"
#include "core/app/NameTables.h"
#include "core/app/Workspace.h"
#include "core/app/FieldCatalogue.h"
#include "core/assessment/FieldText.h"
#include "core/assessment/LocationCharts.h"
#include "core/datafiles/FileManager.h"
#include "core/model/clsLocation.h"
#include "core/model/clsLocationData.h"
#include "gui/printing/LegacyChartDrawing.h"
#include "gui/printing/PrintManager.h"
#include "gui/printing/ReportDocument.h"
#include "gui/printing/ReportPage.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/MeasurementDisplay.h"

#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// TREMORA_SOURCE_DIR has to expand to a string literal, because it is joined to the path by
// literal concatenation.
QString SamplePath(const char* name) { return QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name); }

// Draws the report of the workspace's CurrentView into a PDF; empty on failure.
QString PrintPdf(Workspace& ws, const ReportViews& views, const QString& path)
{
    QString error;
    // The orientation is needed before the page exists, so it is asked of a static function by
    // view number and not of the manager, which is built inside the callback.
    const QPageLayout::Orientation orientation = PrintManager::LaidOutOrientation(ws.CurrentView);
    const bool ok = WritePdfReport(
        path,
        [&](ReportPage& page) {
            // The manager refers to the page handed to the callback, so it lives no longer than
            // that call. Its result tells WritePdfReport whether the drawing succeeded.
            PrintManager manager(ws, page, views);
            return manager.PrintView();
        },
        error, orientation);
    // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns void.
    // The empty path then makes the caller's own checks fail as well.
    EXPECT_TRUE(ok) << error.toStdString();
    return ok ? path : QString();
}

// The rows a report page holds: the page height less 9 cm, in lines of the 10-point report font.
int LinesPerPage()
{
    QTemporaryDir dir;
    // Set up like a real report printer to measure with, but nothing is painted on it.
    QPrinter printer(QPrinter::HighResolution);
    SetupPdfPrinter(printer, dir.filePath(QStringLiteral("unused.pdf")));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    // Printer dots per centimetre: 1200 dpi, for example, gives about 472.
    const double perCm = printer.logicalDpiX() / 2.54;
    // The font is measured against the printer, since screen metrics would give a different line
    // height. Dividing by perCm turns dots into centimetres.
    const double line = QFontMetricsF(font, &printer).lineSpacing() / perCm;
    // With a printable height of 18.5 cm and lines of 0.4 cm, (18.5 - 9) / 0.4 is 23.75, and the
    // cast drops the part line to give 23.
    return static_cast<int>((printer.height() / perCm - 9.0) / line);
}

// The measurement rows of a page: lines that start with a number and a time.
QStringList RowLines(const QString& page)
{
    // Matches a line such as "2 08:15 ..." but not "Page 2". The further lines of a wrapped note
    // normally do not start this way, so a measurement counts once however many lines it takes.
    static const QRegularExpression row(QStringLiteral("^\\d+\\s+\\d\\d:\\d\\d"));
    QStringList rows;
    for (const QString& line : PageLines(page))
        if (row.match(line).hasMatch())
            rows << line;
    return rows;
}

// True when every text appears in the line, in this order.
bool InOrder(const QString& line, const QStringList& texts)
{
    // The search resumes behind the previous match, so two equal values need two occurrences:
    // {"2.0", "2.0"} is not found in "1 2.0 3.1".
    qsizetype from = 0;
    for (const QString& t : texts) {
        // An empty cell leaves no text on the page, so there is nothing to look for.
        if (t.trimmed().isEmpty())
            continue;
        const qsizetype at = line.indexOf(t.trimmed(), from);
        if (at < 0)
            return false;
        from = at + t.trimmed().size();
    }
    return true;
}

// The text after a label on the first line that holds it.
QString ValueAfter(const QString& text, const QString& label)
{
    // The label must start the line: "Total A(8): " on "Total A(8): 3.2" gives "3.2". A missing
    // label and a label without a value both give an empty string, so callers check for that
    // before comparing.
    for (const QString& line : PageLines(text))
        if (line.startsWith(label))
            return line.mid(label.size()).trimmed();
    return {};
}

// A display of the fixture's group, laid out at a screen's size off screen.
struct ReportFixture : DisplayFixture {
    // The display works on the workspace of the base fixture, which is built before it and
    // destroyed after it.
    QTemporaryDir dir;
    std::unique_ptr<MeasurementDisplay> display;

    explicit ReportFixture(int mode = 1, bool log = false) : DisplayFixture(mode, log) {}

    void Show(int tab)
    {
        // Each call builds a new display, so a test that goes through several tabs starts each one
        // afresh. The tests fill the group and set the current row before calling this.
        display = std::make_unique<MeasurementDisplay>(ws);
        display->resize(1200, 800);
        display->show();
        display->SetupMeasurementDisplay(tab, false);
        // A failed ASSERT here leaves this helper but not the test that called it.
        ASSERT_EQ(display->listViewTab()->currentIndex(), tab);
    }

    QString Print(const char* name)
    {
        ReportViews views;
        // Borrows the view of the display built by Show, which must therefore have run first.
        views.Measurement = &display->View();
        return PrintPdf(ws, views, dir.filePath(QLatin1String(name)));
    }

    // The screen's text of the calculator's totals row under a heading.
    QString ScreenTotal(const QString& heading, int tab = 0) const
    {
        const CalcGrid* g = display->gridCalculator(tab);
        for (int c = 0; c < g->Cols(); ++c)
            if (g->Text(0, c) == heading || g->Text(0, c).startsWith(heading + QStringLiteral("\n(")))
                return g->Text(g->Rows() - 1, c).trimmed();
        return QStringLiteral("no column ") + heading;
    }
};

}  // namespace

TEST(PrintedNote, WrapsAtBlanksAndCutsWordsLongerThanTheWidth)
{
    // The limit is 26 characters. "Trigger held for most of" is 24 long and " the" would make it
    // 28, so the line breaks there. The long word has no blank to break at and is cut after
    // exactly 26 characters, with the rest opening the next line.
    const struct {
        const char* note;
        QStringList lines;
    } cases[] = {
        {"ok", {"ok"}},
        {"Short note", {"Short note"}},
        {"Trigger held for most of the cut, then released near the end",
         {"Trigger held for most of", "the cut, then released", "near the end"}},
        {"Pneumaticdrillbitchangedhalfway through", {"Pneumaticdrillbitchangedha", "lfway through"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const QStringList lines = PrintManager::WrapNote(QLatin1String(c.note));
        EXPECT_EQ(lines, c.lines);
        for (const QString& line : lines)
            EXPECT_LE(line.size(), 26);
    }
}

TEST(PrintedReport, CalculatorReportOfThreeMeasurements)
{
    ReportFixture f;
    f.ws.Prefs.Company = QStringLiteral("Acme Quarrying Ltd");
    f.group->Measurements.Add(Downloaded(1, 1, 3.1, 2.2, 4.3));
    f.group->Measurements.Add(Downloaded(2, 1, 5.0, 1.0, 2.0));
    f.group->Measurements.Add(Downloaded(3, 1, 1.2, 0.8, 2.6));
    f.Show(MeasurementDisplay::TabCalculator);
    const QStringList pages = PdfPages(f.Print("calculator.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];

    EXPECT_THAT(page, ContainsText(QStringLiteral("Hand-arm vibration - Calculator")));
    EXPECT_THAT(page, ContainsText(QStringLiteral("Acme Quarrying Ltd")));
    EXPECT_THAT(page, ContainsText(QStringLiteral("J. Smith")));
    EXPECT_TRUE(page.contains(QStringLiteral("Produced using ") + f.ws.App.BrandName + QLatin1Char(' ') +
                              f.ws.App.AppTitle + QStringLiteral(" Vibration Analysis software.")));
    EXPECT_EQ(page.count(QStringLiteral("Page 1")), 1);

    // Headings in the order of the print list, then one row per measurement with its printed field texts.
    const std::vector<int> fields = SelectedFields(f.ws.Prefs.FieldLists[1][FieldTarget::Print]);
    QStringList headings;
    for (int field : fields)
        headings << PrintManager::PrintColumnFormat(FieldName(1, field)).Heading;
    const QStringList lines = PageLines(page);
    const auto headingLine = std::find_if(lines.begin(), lines.end(),
                                          [](const QString& l) { return l.startsWith(QStringLiteral("No ")); });
    ASSERT_NE(headingLine, lines.end());
    EXPECT_TRUE(InOrder(*headingLine, headings)) << headingLine->toStdString();

    const QStringList rows = RowLines(page);
    ASSERT_EQ(rows.size(), 3);
    TableFill fill;
    for (int i = 1; i <= 3; ++i) {
        QStringList expected;
        for (int field : fields)
            if (FieldName(1, field) != QLatin1String("Note"))
                expected << GetFieldText(f.ws, fill, *f.group, FieldTarget::Print, field - 1, i, 1);
        EXPECT_TRUE(InOrder(rows[i - 1], expected)) << rows[i - 1].toStdString();
    }

    // The totals are those the screen shows.
    const QString a8 = ValueAfter(page, QStringLiteral("Total A(8): "));
    const QString points = ValueAfter(page, QStringLiteral("Tot Exposure Points: "));
    EXPECT_FALSE(a8.isEmpty());
    EXPECT_EQ(a8, f.ScreenTotal(QStringLiteral("Ai(8)")) + QStringLiteral(" m/s²"));
    EXPECT_EQ(points, f.ScreenTotal(QStringLiteral("Exposure Points")));
}

TEST(PrintedReport, CompanyLineLeftOutWhenNoCompanyIsSet)
{
    ReportFixture f;
    f.group->Measurements.Add(Downloaded(1, 1, 3.1, 2.2, 4.3));
    f.Show(MeasurementDisplay::TabCalculator);
    const QStringList pages = PdfPages(f.Print("nocompany.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QStringList lines = PageLines(pages[0]);
    // Above the title there is nothing but the logo: the title is the first text of the page.
    const auto first = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return !l.isEmpty(); });
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(*first, "Hand-arm vibration - Calculator");
}

TEST(PrintedReport, LongGroupContinuesWithItsHeadingsOnEveryPage)
{
    ReportFixture f;
    const int n = LinesPerPage();
    ASSERT_GT(n, 5);
    const int count = n + 6;
    for (int i = 1; i <= count; ++i) {
        auto m = Downloaded(i, 1, 2.0 + 0.01 * i, 1.0, 1.5);
        m->StartTime = clsTime{8 + i / 60, static_cast<std::int16_t>(i % 60), 0, 0};
        f.group->Measurements.Add(m);
    }
    f.Show(MeasurementDisplay::TabCalculator);
    const QString pdf = f.Print("long.pdf");
    const QStringList all = PdfPages(pdf);
    // A page holds n lines of rows and headings (a table's title, two heading lines for the measurements, one
    // for the instruments). Page 1: n - 3 = 24 measurements. Page 2: the other 9, the two totals lines, the
    // notes (totals, column key over two lines, criteria), then the instrument table's first 7 rows. Page 3:
    // n - 2 = 25 more instrument rows, a full page. Page 4: the last of the n + 6 = 33 instrument rows.
    ASSERT_EQ(all.size(), 4);
    EXPECT_THAT(all[1], ContainsText(QStringLiteral("Instruments and calibration")));
    for (int p = 2; p < 4; ++p) {
        EXPECT_THAT(all[p], ContainsText(QStringLiteral("Page %1").arg(p + 1)));
        EXPECT_THAT(all[p], ContainsText(QStringLiteral("Instruments and calibration (continued)")));
    }
    // Every measurement's instrument row once, in order, across the two breaks.
    static const QRegularExpression instrumentRow(QStringLiteral("^(\\d+)\\s+\\d\\d/\\d\\d/\\d\\d\\s"));
    QStringList instrumentNumbers;
    for (const QString& line : PageLines(all.join(QLatin1Char('\n'))))
        if (const QRegularExpressionMatch match = instrumentRow.match(line); match.hasMatch())
            instrumentNumbers << match.captured(1);
    ASSERT_EQ(instrumentNumbers.size(), count);
    for (int i = 1; i <= count; ++i)
        EXPECT_EQ(instrumentNumbers.value(i - 1), QString::number(i));
    const QStringList pages = all.mid(0, 2);
    EXPECT_THAT(pages[0], ContainsText(QStringLiteral("Page 1")));
    EXPECT_THAT(pages[1], ContainsText(QStringLiteral("Page 2")));
    // Each page carries the title, the group, the table's title line and its column headings.
    for (const QString& page : pages) {
        EXPECT_THAT(page, ContainsText(QStringLiteral("Hand-arm vibration - Calculator")));
        EXPECT_THAT(page, ContainsText(QStringLiteral("J. Smith")));
        EXPECT_THAT(page, ContainsText(QStringLiteral("Exp Pts")));
        const QStringList lines = PageLines(page);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(QStringLiteral("No ")); }));
    }
    EXPECT_THAT(pages[0], ContainsText(QStringLiteral("%1 measurements").arg(count)));
    EXPECT_THAT(pages[1], ContainsText(QStringLiteral("%1 measurements (continued)").arg(count)));

    const QStringList first = RowLines(pages[0]);
    const QStringList second = RowLines(pages[1]);
    EXPECT_GE(first.size(), n - 3);  // the headings take two lines: names, then units
    EXPECT_EQ(first.size() + second.size(), count);
    // Every measurement once, in order, across the break.
    QStringList numbers;
    for (const QString& row : first + second)
        numbers << row.section(QLatin1Char(' '), 0, 0);
    for (int i = 1; i <= count; ++i)
        EXPECT_EQ(numbers.value(i - 1), QString::number(i));
    EXPECT_THAT(pages[1], ContainsText(QStringLiteral("Total A(8): ")));
    EXPECT_THAT(pages[1], ContainsText(QStringLiteral("Tot Exposure Points: ")));
    EXPECT_EQ(WordsPastTheirRules(pdf), QStringList());
}

TEST(PrintedReport, TheCalculatorOnAPortraitPageStaysWithinTheMargins)
{
    // The Print list with its note column, long notes, a portrait page: the table is set smaller and its note
    // takes more lines, and still every row is there in full.
    ReportFixture f;
    f.ws.Prefs.Company = QStringLiteral("Northern Quarries and Aggregates Holdings plc, Eastern Region");
    for (int i = 1; i <= 3; ++i) {
        auto m = Downloaded(i, 1, 3.1 * i, 2.2, 4.3);
        m->Note = QStringLiteral("Trigger held for most of the cut, then released near the end of the shift");
        f.group->Measurements.Add(m);
    }
    f.Show(MeasurementDisplay::TabCalculator);
    const QString pdf = f.dir.filePath(QStringLiteral("portrait.pdf"));
    ReportViews views;
    views.Measurement = &f.display->View();
    QString error;
    ASSERT_TRUE(WritePdfReport(
        pdf,
        [&](ReportPage& page) {
            PrintManager manager(f.ws, page, views);
            return manager.PrintView();
        },
        error, QPageLayout::Portrait))
        << error.toStdString();
    EXPECT_EQ(WordsPastTheirRules(pdf), QStringList());
    const QStringList pages = PdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(RowLines(pages.join(QLatin1Char('\n'))).size(), 3);
    EXPECT_THAT(pages[0], ContainsText(QStringLiteral("Exp Pts")));
    EXPECT_THAT(pages.last(), ContainsText(QStringLiteral("Tot Exposure Points: ")));
}

TEST(PrintedReport, NotesWrapInTheirColumnAndOnlyWhenTheListHasOne)
{
    const QString note = QStringLiteral("Trigger held for most of the cut, then released near the end");
    ASSERT_EQ(note.size(), 60);
    const int no = FieldNumberOf(1, QStringLiteral("No"));
    const int noteField = FieldNumberOf(1, QStringLiteral("Note"));
    const int x = FieldNumberOf(1, QStringLiteral("X"));
    ASSERT_TRUE(no > 0 && noteField > 0 && x > 0);

    for (const bool withNote : {true, false}) {
        SCOPED_TRACE(withNote ? "note column" : "no note column");
        ReportFixture f;
        f.ws.Prefs.FieldLists[1][FieldTarget::Print] =
            withNote ? std::vector<int>{noteField, no, x, 0} : std::vector<int>{no, x, 0};
        auto m = Downloaded(1, 1, 3.1, 2.2, 4.3);
        m->Note = note;
        f.group->Measurements.Add(m);
        f.group->Measurements.Add(Downloaded(2, 1, 1.0, 1.0, 1.0));
        f.Show(MeasurementDisplay::TabCalculator);
        const QStringList pages = PdfPages(f.Print("notes.pdf"));
        ASSERT_EQ(pages.size(), 1);
        const QString& page = pages[0];
        if (withNote) {
            const QStringList lines = PageLines(page);
            for (const QString& segment : PrintManager::WrapNote(note)) {
                const bool found = std::any_of(lines.begin(), lines.end(),
                                               [&](const QString& l) { return l.startsWith(segment); });
                EXPECT_TRUE(found) << segment.toStdString();
            }
            EXPECT_THAT(page, ::testing::Not(ContainsText(note)));
        } else {
            EXPECT_THAT(page, ::testing::Not(ContainsText(QStringLiteral("Trigger"))));
            EXPECT_THAT(page, ::testing::Not(ContainsText(QStringLiteral("Note"))));
        }
    }
}

TEST(PrintedReport, AlarmsTabPrintsTheGridsTheBandSymbolsAndTheLegend)
{
    ReportFixture f(3, false);
    auto m = Downloaded(1, 3, 0.5, 0.0, 0.0);
    m->Instrument = QStringLiteral("Kelpa KT520S");
    m->Mode = QStringLiteral("Machine");
    m->Metric = 1;
    m->Amax = {4.5, 0.0, 0.0};
    m->AEQAverage = {0.25, 0.0, 0.0};
    m->Pmax = {9.0, 0.0, 0.0};
    m->CrestFactor = 3.2;
    f.group->Measurements.Add(m);
    f.Show(MeasurementDisplay::TabAlarms);
    const QString pdf = f.Print("alarms.pdf");
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];
    EXPECT_THAT(page, ContainsText(QStringLiteral("Single - Alarms")));
    // Every label stands apart from its value: "Crest Factor" is two words of its own, and nothing is drawn
    // over anything else or past the margins.
    EXPECT_EQ(WordsPastTheirRules(pdf), QStringList());
    const std::vector<PdfPageWords> words = PdfWords(pdf);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_TRUE(std::any_of(words[0].Words.begin(), words[0].Words.end(),
                            [](const PdfWord& w) { return w.Text == QStringLiteral("Factor"); }));
    EXPECT_THAT(page, ContainsText(QStringLiteral("Machine Alarm")));
    EXPECT_THAT(page, ContainsText(QStringLiteral("Mounting = Rigid")));
    EXPECT_THAT(page, ContainsText(QStringLiteral("Group 2")));
    EXPECT_THAT(page, ContainsText(QStringLiteral("Crest Factor")));
    // The grid's four band cells (orange, yellow, red, orange) and the legend's four lines, each symbol in
    // its band's box.
    EXPECT_EQ(page.count(QChar(0x2611)), 1 + 2);
    EXPECT_EQ(page.count(QChar(0x2717)), 2 + 1);
    EXPECT_EQ(page.count(QChar(0x2612)), 1 + 1);
    const QStringList lines = PageLines(page);
    const QString legend[] = {QString(QChar(0x2611)) + QStringLiteral(" OK"), QString(QChar(0x2611)) + QStringLiteral(" Alert"),
                              QString(QChar(0x2717)) + QStringLiteral(" Warning"),
                              QString(QChar(0x2612)) + QStringLiteral(" Danger")};
    const auto start = std::find_if(lines.begin(), lines.end(), [&](const QString& l) {
        return l.simplified() == legend[0];
    });
    ASSERT_NE(start, lines.end());
    for (int i = 0; i < 4 && start + i != lines.end(); ++i)
        EXPECT_EQ((start + i)->simplified(), legend[i]);
    // Each band cell also names its band, so Alert and OK read apart without colour.
    QStringList gridRows;
    for (const QString& l : lines)
        if (l.trimmed().startsWith(QStringLiteral("Group ")))
            gridRows << l.simplified();
    const QString tick(QChar(0x2611)), cross(QChar(0x2717)), crossed(QChar(0x2612));
    EXPECT_EQ(gridRows, (QStringList{"Group 1 " + cross + " Warning " + tick + " Alert",
                                     "Group 2 " + crossed + " Danger " + cross + " Warning"}));
}

TEST(PrintedReport, CumulativeTabPrintsTheCurrentRowTheGridAndTheSummary)
{
    ReportFixture f;
    f.group->Measurements.Add(Downloaded(1, 1, 3.1, 2.2, 4.3));
    auto second = Downloaded(2, 1, 5.5, 1.0, 2.0);
    second->Tool = QStringLiteral("Chipping hammer");
    f.group->Measurements.Add(second);
    f.ws.CurrentRow = 2;
    f.Show(MeasurementDisplay::TabCumulative);
    const QStringList pages = PdfPages(f.Print("cumulative.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QString& page = pages[0];
    EXPECT_THAT(page, ContainsText(QStringLiteral("Hand-arm vibration - Cumulative Data")));
    const QStringList rows = RowLines(page);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("2 ")));
    const CalcGrid* grid = f.display->gridCumulative(MeasurementDisplay::TabCumulative);
    ASSERT_GT(grid->Rows(), 1);
    for (int r = 0; r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->Cols() && c < 4; ++c)
            cells << grid->Text(r, c);
        const QStringList lines = PageLines(page);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return InOrder(l, cells); }))
            << cells.join(QLatin1Char('|')).toStdString();
    }
    // The summary block: its heading and the current measurement's tool, and no totals on this tab.
    EXPECT_THAT(page, ContainsText(QStringLiteral("Log Information:")));
    EXPECT_THAT(page, ContainsText(QStringLiteral("Tool: Chipping hammer")));
    EXPECT_THAT(page, ::testing::Not(ContainsText(QStringLiteral("Total A(8)"))));
}

TEST(PrintedReport, LogGroupTabsFromTheSample)
{
    ReportFixture f;
    ASSERT_TRUE(OpenDatafile(f.ws, SamplePath("whole-body-logs.cd8")));
    const auto folder = f.ws.OpenFolders.Item(2);
    f.ws.CurrentFolderIndex = 2;
    f.ws.CurrentFolder = folder;
    f.ws.CurrentItemIndex = 1;
    f.ws.CurrentGroup = folder->Groups.Item(1);
    f.ws.CurrentMeasurementType = f.ws.CurrentGroup->iMeasurementType;
    f.ws.CurrentRow = 1;

    // VDV calculator: the totals line shows the screen's total VDV.
    f.Show(MeasurementDisplay::TabVdv);
    {
        const QStringList pages = PdfPages(f.Print("vdv.pdf"));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_THAT(pages[0], ContainsText(QStringLiteral("Whole-body vibration - VDV Calculator")));
        const QString vdv = ValueAfter(pages[0], QStringLiteral("Total VDV: "));
        EXPECT_FALSE(vdv.isEmpty());
        EXPECT_EQ(vdv, f.ScreenTotal(QStringLiteral("Shift VDV"), MeasurementDisplay::TabVdv) +
                           QStringLiteral(" m/s^1.75"));
        EXPECT_THAT(pages[0], ::testing::Not(ContainsText(QStringLiteral("Total A(8)"))));
    }
    // History table: the grid's first rows, the heading row first; every page names the parameter and its
    // unit and repeats the headings.
    f.Show(MeasurementDisplay::TabHistoryTable);
    {
        const QString pdf = f.Print("history.pdf");
        const QStringList pages = PdfPages(pdf);
        ASSERT_GE(pages.size(), 2);
        const QString unit = NameTables::UnitNames(f.ws.CurrentGroup->Measurements.Item(1)->Metric,
                                                   f.ws.CurrentGroup->Measurements.Item(1)->Units);
        const QString title = QStringLiteral("Time history of ") + f.display->View().ChartItems.value(0) +
                              QStringLiteral(" in ") + unit;
        for (int p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const QStringList lines = PageLines(pages[p]);
            EXPECT_THAT(lines, ContainsText(p == 0 ? title : title + QStringLiteral(" (continued)")));
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
                return l.simplified().startsWith(QStringLiteral("Time X Y Z"));
            }));
        }
        // The columns spread over the page: the last heading ends in the right half of the page.
        const std::vector<PdfPageWords> words = PdfWords(pdf);
        ASSERT_FALSE(words.empty());
        double rightmost = 0.0;
        for (const PdfWord& w : words[1].Words)
            if (w.YMin > words[1].Height * 0.3 && w.YMax < words[1].Height * 0.85)
                rightmost = std::max(rightmost, w.XMax);
        EXPECT_GT(rightmost, words[1].Width * 0.6);
        EXPECT_EQ(WordsPastTheirRules(pdf), QStringList());
        const CalcGrid* grid = f.display->gridTimeHistory();
        const QStringList lines = PageLines(pages[0]);
        for (int r = 0; r < 3; ++r) {
            QStringList cells;
            // A heading's first line (its unit is printed on the next).
            for (int c = 0; c < grid->Cols() && c < 5; ++c)
                cells << grid->Text(r, c).section(QLatin1Char('\n'), 0, 0);
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return InOrder(l, cells); }))
                << cells.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_THAT(pages[1], ContainsText(QStringLiteral("Page 2")));
    }
    // History chart: the summary on the first page, the chart on the second drawn as lines and text, so its
    // axis titles are text on the page and no picture is in the document.
    f.Show(MeasurementDisplay::TabHistoryGraph);
    {
        const QString pdf = f.Print("graph.pdf");
        const QStringList pages = PdfPages(pdf);
        ASSERT_EQ(pages.size(), 2);
        EXPECT_THAT(pages[0], ContainsText(QStringLiteral("Log Information:")));
        EXPECT_THAT(pages[1], ContainsText(QStringLiteral("Whole-body vibration - History (Graph)")));
        EXPECT_THAT(PageLines(pages[1]), ContainsText(QStringLiteral("Time")));
        EXPECT_EQ(PdfPictureCount(pdf), 0);
        EXPECT_EQ(WordsPastTheirRules(pdf), QStringList());
    }
}

TEST(PrintedReport, LogoFromThePreferencesOrTheEditionsPictureWhenItCannotBeRead)
{
    ReportFixture f;
    f.group->Measurements.Add(Downloaded(1, 1, 3.1, 2.2, 4.3));
    f.Show(MeasurementDisplay::TabCalculator);

    // The edition's picture is drawn as lines, so a report without a chart holds no picture.
    const QString plain = f.Print("plain.pdf");
    EXPECT_EQ(PdfPictureCount(plain), 0);

    QImage logo(120, 40, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    const QString logoPath = f.dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(logo.save(logoPath));
    f.ws.Prefs.Logo = logoPath;
    EXPECT_EQ(PdfPictureCount(f.Print("logo.pdf")), 1);

    f.ws.Prefs.Logo = f.dir.filePath(QStringLiteral("missing.png"));
    const QString fallback = f.Print("fallback.pdf");
    EXPECT_EQ(PdfPictureCount(fallback), 0);
    const QStringList pages = PdfPages(fallback);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_THAT(pages[0], ContainsText(QStringLiteral("Hand-arm vibration - Calculator")));
    EXPECT_THAT(pages[0], ContainsText(QStringLiteral("Total A(8): ")));
}

namespace {

// A legacy folder with one location and two snapshots, selected as the tree selects them.
struct LegacyFixture {
    // The order of these members matters: the workspace is built from the prompter and the clock,
    // and the chart view comes last so that it is destroyed first.
    ScriptedPrompter prompter;
    // A fixed date keeps the reports independent of the day on which the tests run.
    FixedClock clock{QDateTime(QDate(2024, 3, 1), QTime(12, 0))};
    Workspace ws{InitApplication(QStringLiteral("Tremora"), QLocale::c()), prompter, clock};
    std::shared_ptr<clsFolder> folder = std::make_shared<clsFolder>();
    QTemporaryDir dir;
    std::unique_ptr<QChartView> chart;

    LegacyFixture()
    {
        folder->Name = QStringLiteral("Pump house");
        ws.OpenFolders.Add(folder);
        // Folders count from 1, so this is the folder just added. It starts without locations or
        // snapshots; each test adds its own.
        ws.CurrentFolderIndex = 1;
        ws.CurrentFolder = folder;
    }

    std::shared_ptr<clsLocation> AddLocation(const QString& name, int records, const QString& type)
    {
        auto location = std::make_shared<clsLocation>();
        location->Name = name;
        location->Note = QStringLiteral("Checked after the bearing change");
        for (int i = 1; i <= records; ++i) {
            auto r = std::make_shared<clsLocationData>();
            r->Number = static_cast<std::int16_t>(i);
            // Keeps the day between 1 and 28: record 27 falls on the 28th and record 28 on the 1st
            // again. The table test relies on month and year being the same throughout.
            r->SampleDate = clsDate{static_cast<std::int16_t>(1 + i % 28), 9, 98};
            r->SampleTime = clsTime{9, static_cast<std::int16_t>(i % 60), 0, 0};
            // Rises by 0.1 per record, so the printed value shows which record a row came from:
            // 1.1 for the first, 2.0 for the tenth.
            r->Value = 1.0f + static_cast<float>(i) / 10.0f;
            r->Detector = QStringLiteral("RMS");
            r->Filter = QStringLiteral("10Hz-1kHz");
            r->xType = type;
            r->Include = QStringLiteral("Y");
            location->LocationDatas.Add(r);
        }
        folder->Locations->Add(location);
        // Indexes start at 1, so the new count is also the index of the location just added, which
        // becomes the current one.
        ws.CurrentItemIndex = folder->Locations->Count();
        return location;
    }

    // Unlike AddLocation this selects nothing; the test sets CurrentOctave itself. Three bands are
    // derived from base: 2.0 gives 2.0 at 16 Hz, 4.5 at 1 kHz and 6.0 at 8 kHz.
    std::shared_ptr<clsOctave> AddSnapshot(const QString& name, const QString& type, float base)
    {
        auto s = std::make_shared<clsOctave>();
        s->Name = name;
        s->xType = type;
        s->Filter = QStringLiteral("A");
        s->Range = QStringLiteral("HI");
        s->xDate = clsDate{21, 10, 98};
        s->Time = clsTime{10, 15, 30, 0};
        s->Oct16 = base;
        s->Oct1k = base + 2.5f;
        s->Oct8k = base + 4.0f;
        s->Note = name + QStringLiteral(" note");
        folder->Octaves->Add(s);
        return s;
    }

    // A null data means a report without a chart, such as the location table.
    QString Print(const char* name, const LegacyChart* data)
    {
        ReportViews views;
        if (data) {
            chart = std::make_unique<QChartView>();
            // setChart hands the previous chart back to the caller, so the view's initial chart is
            // fetched before the exchange and deleted after it.
            QChart* initial = chart->chart();
            chart->setChart(BuildLegacyChart(*data, 1));
            delete initial;
            // The view gets a size and is shown so that the chart is laid out before it is
            // printed. It is kept as a member because the report receives only a pointer to it.
            chart->resize(1000, 560);
            chart->show();
            views.LegacyChart = chart.get();
        }
        return PrintPdf(ws, views, dir.filePath(QLatin1String(name)));
    }
};

}  // namespace

TEST(PrintedLegacyReport, LocationTableSkipsDeletedRecordsAndRepeatsItsHeadingsOnEveryPage)
{
    LegacyFixture f;
    const int n = LinesPerPage();
    const int count = 2 * n + 3;
    auto location = f.AddLocation(QStringLiteral("Fan housing"), count, QStringLiteral("DIS"));
    location->LocationDatas.Item(2)->Delete = QStringLiteral("D");
    location->LocationDatas.Item(2)->Value = 77.7f;
    f.ws.CurrentView = ViewKind::LocationTable;
    const QString pdf = f.Print("table.pdf", nullptr);
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(WordsPastTheirRules(pdf), QStringList());

    static const QRegularExpression row(QStringLiteral("^\\d\\d/09/98\\s+09:\\d\\d:00\\s+(\\S+)\\s+RMS"));
    QStringList values;
    for (int p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_THAT(pages[p], ContainsText(QStringLiteral("Location Data Table")));
        EXPECT_THAT(pages[p], ContainsText(QStringLiteral("Fan housing")));
        EXPECT_THAT(pages[p], ContainsText(QStringLiteral("Page %1").arg(p + 1)));
        const QStringList lines = PageLines(pages[p]);
        EXPECT_TRUE(lines.contains(p == 0 ? QStringLiteral("Displacement readings in um")
                                          : QStringLiteral("Displacement readings in um (continued)")));
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l.simplified() == QStringLiteral("Date Time Value Detector Filter Type");
        }));
        int onPage = 0;
        for (const QString& line : PageLines(pages[p]))
            if (const auto m = row.match(line); m.hasMatch()) {
                values << m.captured(1);
                ++onPage;
            }
        EXPECT_LE(onPage, n - 1);
    }
    ASSERT_EQ(values.size(), count - 1);
    // The values read as on screen: two decimals and the reading's own unit.
    EXPECT_THAT(values, ::testing::Not(ContainsText(QStringLiteral("77.70um"))));
    EXPECT_EQ(values.first(), QStringLiteral("1.10um"));
    EXPECT_EQ(values.last(), QString::number(1.0 + count / 10.0, 'f', 2) + QStringLiteral("um"));
}

TEST(PrintedLegacyReport, ChartReportsHaveTheirChartTextsAndAPageNumber)
{
    LegacyFixture f;
    auto location = f.AddLocation(QStringLiteral("Gearbox output"), 6, QStringLiteral("VEL"));
    auto first = f.AddSnapshot(QStringLiteral("Before"), QStringLiteral("DIS"), 2.0f);
    auto second = f.AddSnapshot(QStringLiteral("After"), QStringLiteral("DIS"), 1.0f);
    second->Filter = QStringLiteral("LIN");
    second->Range = QStringLiteral("LO");

    f.ws.CurrentView = ViewKind::LocationChart;
    const LegacyChart locationChart = LocationChart(*location, location->Name);
    const QString locationPdf = f.Print("location.pdf", &locationChart);

    f.ws.CurrentView = ViewKind::Snapshot;
    f.ws.CurrentOctave = first;
    const LegacyChart snapshotChart = SnapshotChart(*first, first->Name, f.ws.App.Locale, QString());
    const QString snapshotPdf = f.Print("snapshot.pdf", &snapshotChart);

    f.ws.CurrentView = ViewKind::Comparison;
    f.ws.CurrentOctave = second;
    f.ws.CompareFirstFolderIndex = 1;
    f.ws.CompareFirstSnapshotIndex = 1;
    const LegacyChart comparisonChart = ComparisonChart(*second, second->Name, *first, first->Name, QString());
    const QString comparisonPdf = f.Print("comparison.pdf", &comparisonChart);

    // The charts are drawn as lines and text: no picture in the documents, the band labels on the page.
    for (const QString& pdf : {locationPdf, snapshotPdf, comparisonPdf}) {
        SCOPED_TRACE(pdf.toStdString());
        const QStringList pages = PdfPages(pdf);
        ASSERT_EQ(pages.size(), 1);
        // Every page is numbered, the one-page chart reports too.
        EXPECT_EQ(pages[0].count(QStringLiteral("Page 1")), 1);
        EXPECT_EQ(PdfPictureCount(pdf), 0);
        EXPECT_EQ(WordsPastTheirRules(pdf), QStringList());
    }
    // The chart's band label besides the one of the text block.
    EXPECT_GE(PdfPages(snapshotPdf).value(0).count(QStringLiteral("1kHz")), 2);

    const QString l = PdfPages(locationPdf).value(0);
    EXPECT_THAT(l, ContainsText(QStringLiteral("Location Report")));
    EXPECT_THAT(l, ContainsText(QStringLiteral("Gearbox output")));
    EXPECT_THAT(l, ContainsText(QStringLiteral("Velocity")));
    EXPECT_THAT(l, ContainsText(QStringLiteral("10Hz-1kHz")));
    EXPECT_THAT(l, ContainsText(QStringLiteral("Checked after the bearing change")));

    const QString s = PdfPages(snapshotPdf).value(0);
    EXPECT_THAT(s, ContainsText(QStringLiteral("Octave Snapshot")));
    EXPECT_THAT(s, ContainsText(QStringLiteral("Displacement")));
    EXPECT_THAT(s, ContainsText(QStringLiteral("High")));
    EXPECT_THAT(s, ContainsText(QStringLiteral("Recorded on 21/10/98 at 10:15")));
    const QStringList lines = PageLines(s);
    const QRegularExpression band16(QStringLiteral("16Hz:\\s+2\\.0um$"));
    const QRegularExpression band8k(QStringLiteral("8kHz:\\s+6\\.0um$"));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& x) { return band16.match(x).hasMatch(); }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& x) { return band8k.match(x).hasMatch(); }));
    EXPECT_THAT(s, ContainsText(QStringLiteral("Before note")));

    const QString c = PdfPages(comparisonPdf).value(0);
    EXPECT_THAT(c, ContainsText(QStringLiteral("Octave Comparison")));
    EXPECT_THAT(c, ContainsText(QStringLiteral("After / (Before)")));
    EXPECT_THAT(c, ContainsText(QStringLiteral("LIN (A)")));
    EXPECT_THAT(c, ContainsText(QStringLiteral("Low (High)")));
    const QStringList clines = PageLines(c);
    const QRegularExpression pair1k(QStringLiteral("1kHz:\\s+3\\.5um\\s+\\(4\\.5um\\)$"));
    EXPECT_TRUE(std::any_of(clines.begin(), clines.end(), [&](const QString& x) { return pair1k.match(x).hasMatch(); }));
    EXPECT_THAT(c, ContainsText(QStringLiteral("After note (Before note)")));
}

TEST(PrintedReport, PdfThatCannotBeWrittenLeavesNoFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/report.pdf"));
    QString error;
    EXPECT_FALSE(WritePdfReport(missingFolder, [](ReportPage&) { return true; }, error));
    EXPECT_THAT(error, ContainsText(QStringLiteral("does not exist"))) << error.toStdString();

    // A drawing that fails leaves the file that was there untouched and no temporary file beside it.
    const QString existing = dir.filePath(QStringLiteral("old.pdf"));
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old report");
    old.close();
    error.clear();
    EXPECT_FALSE(WritePdfReport(existing, [](ReportPage&) { return false; }, error));
    EXPECT_FALSE(error.isEmpty());
    QFile again(existing);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "old report");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

namespace {

// The text of page n (1-based) of a PDF alone, as pdftotext -f n -l n gives it.
QString PdfPageText(const QString& pdf, int n)
{
    return RunPdfTool("pdftotext", {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(n),
                                    QStringLiteral("-l"), QString::number(n), pdf, QStringLiteral("-")});
}

int PdfPageCount(const QString& pdf)
{
    const QString info = RunPdfTool("pdfinfo", {pdf});
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(info).captured(1).toInt();
}

}  // namespace

// A report of a small group can be handed over as it is: it says what it was judged against, with which
// instruments and when they were calibrated, which figure is measured and which is exposure time, which total is
// which, and numbers every page. A measurement taken after its meter's calibration was due is marked on paper
// and on screen.
TEST(PrintedReport, AReportStatesTheCriteriaInstrumentsCalibrationAndTotals)
{
    ReportFixture f;
    f.ws.Prefs.ActionValue[0] = 2.0;
    f.ws.Prefs.LimitValue[0] = 4.0;
    f.group->Measurements.Add(Downloaded(1, 1, 3.1, 2.2, 4.3));
    auto late = Downloaded(2, 1, 5.0, 1.0, 2.0);
    late->SerialNumber = QStringLiteral("67890");
    late->CalibrationDue = QStringLiteral("11/01/2022");  // before the measurement of 12/11/22
    late->MeasurePeriod = clsTime{0, 12, 30, 0};
    late->ExpTime = clsTime{2, 15, 0, 0};
    f.group->Measurements.Add(late);
    f.ws.CurrentRow = 2;
    f.Show(MeasurementDisplay::TabCalculator);
    const QString pdf = f.Print("assessment.pdf");
    const int count = PdfPageCount(pdf);
    ASSERT_GE(count, 1);
    QString all;
    for (int n = 1; n <= count; ++n) {
        const QString page = PdfPageText(pdf, n);
        EXPECT_EQ(page.count(QStringLiteral("Page %1").arg(n)), 1) << "page " << n;
        EXPECT_THAT(page, ContainsText(QStringLiteral("Hand-arm vibration - Calculator"))) << "page " << n;
        all += page;
    }
    const QString text = all.simplified();
    // The criteria set, with their units.
    EXPECT_THAT(text, ContainsText(QString::fromUtf8("Judged against: action value 2 m/s², limit value 4 m/s² (A(8))")))
        << text.toStdString();
    // The legend of the totals: with 2 and 4 m/s², the limit value is 100 × (4 / 2)² = 400 points.
    EXPECT_THAT(text, ContainsText(QStringLiteral("Total A(8) is the daily exposure of the included measurements")));
    EXPECT_THAT(text, ContainsText(QStringLiteral("(100 at the action value, 400 at the limit value)")));
    EXPECT_THAT(text, ContainsText(QStringLiteral("Exp: exposure time (h:m)")));
    // The instruments: each measurement's instrument, serial number, calibration date, measured duration
    // beside its exposure time; the late one marked and explained.
    EXPECT_THAT(text, ContainsText(QStringLiteral("Instruments and calibration")));
    EXPECT_THAT(text, ContainsText(QStringLiteral("Measured duration (h:m:s) Exposure time (h:m)")));
    EXPECT_THAT(text, ContainsText(QStringLiteral("1 12/11/22 Tremora HV100 12345 05/04/25 00:05:00 08:00")))
        << text.toStdString();
    EXPECT_THAT(text, ContainsText(QString::fromUtf8("2 12/11/22 Tremora HV100 67890 11/01/22 † 00:12:30 02:15")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("† Calibration overdue since 11/01/22: measurement 2 was taken on "
                                                "12/11/22")));
    // The late measurement's row carries the mark in the table too, the first one none.
    const QStringList rows = RowLines(all);
    ASSERT_EQ(rows.size(), 1);  // the row pattern wants a number then a time: the marked row is not one of them
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("1 ")));
    const QStringList lines = PageLines(all);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith(QString::fromUtf8("2†"));
    }));
    EXPECT_EQ(WordsPastTheirRules(pdf), QStringList());

    // On screen: the row's first cell is marked, its tool tip says since when; the summary says it in red.
    const CalcGrid* grid = f.display->gridCalculator(MeasurementDisplay::TabCalculator);
    EXPECT_EQ(grid->Text(2, 0), QString::fromUtf8("2†"));
    EXPECT_EQ(grid->Text(1, 0), QStringLiteral("1"));
    const QModelIndex cell = grid->model()->index(1, 0);
    EXPECT_THAT(cell.data(Qt::ToolTipRole).toString(), ContainsText(QStringLiteral("Calibration overdue since 11/01/22")));
    EXPECT_THAT(cell.data(Qt::AccessibleDescriptionRole).toString(), ContainsText(QStringLiteral("Calibration overdue")));
    EXPECT_TRUE(f.display->rtfSummary()->toPlainText().contains(
        QString::fromUtf8("† Calibration overdue since 11/01/22 (measured on 12/11/22)")));
}

// Every row of a grid with its heading on one page of the PDF, and on no other page.
static void ExpectGridOnOnePage(const QString& pdf, const GridModel& grid)
{
    const int count = PdfPageCount(pdf);
    int pagesWithRows = 0;
    for (int n = 1; n <= count; ++n) {
        const QString text = PdfPageText(pdf, n);
        const QStringList lines = PageLines(text);
        int found = 0;
        for (int r = 1; r < grid.Rows(); ++r)
            found += std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
                return l.startsWith(grid.Text(r, 0) + QLatin1Char(' ')) &&
                       InOrder(l, {grid.Text(r, 1), grid.Text(r, 2), grid.Text(r, 3)});
            });
        if (found == 0)
            continue;
        ++pagesWithRows;
        EXPECT_EQ(found, grid.Rows() - 1) << "page " << n;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
            return l.simplified().startsWith(QStringLiteral("Parameter X Y Z"));
        })) << "page " << n;
        EXPECT_THAT(text, ContainsText(QStringLiteral("Page %1").arg(n)));
    }
    EXPECT_EQ(pagesWithRows, 1);
}

// A table that fits on a page is never split across two, and never has the summary between its rows: the
// cumulative grid of every group of the samples stands whole on one page with its heading, and so does one that
// a long note pushes down to the summary.
TEST(PrintedReport, ACumulativeGridThatFitsOnAPageIsPrintedWhole)
{
    for (const char* sample : {"hand-arm-day.cd5", "whole-body-logs.cd8"}) {
        ReportFixture f;
        f.ws.OpenFolders.Clear();
        ASSERT_TRUE(OpenDatafile(f.ws, SamplePath(sample)));
        for (int folderIndex = 1; folderIndex <= f.ws.OpenFolders.Count(); ++folderIndex) {
            const auto folder = f.ws.OpenFolders.Item(folderIndex);
            for (int g = 1; g <= folder->Groups.Count(); ++g) {
                f.ws.CurrentFolderIndex = folderIndex;
                f.ws.CurrentFolder = folder;
                f.ws.CurrentItemIndex = g;
                f.ws.CurrentGroup = folder->Groups.Item(g);
                f.ws.CurrentMeasurementType = f.ws.CurrentGroup->iMeasurementType;
                f.ws.CurrentRow = f.ws.CurrentGroup->Measurements.Count();
                SCOPED_TRACE(std::string(sample) + " / " + f.ws.CurrentGroup->Name.toStdString());
                f.Show(MeasurementDisplay::TabCumulative);
                ASSERT_GT(f.display->View().Cumulative.Rows(), 3);
                ExpectGridOnOnePage(f.Print("cumulative.pdf"), f.display->View().Cumulative);
            }
        }
    }

    ReportFixture f;
    auto m = Downloaded(1, 1, 3.1, 2.2, 4.3);
    // Cut at 25 characters, three words a line, the note takes nine lines of the row: without moving it whole,
    // three rows of the grid would stand above the summary and the fourth on the next page.
    QStringList words;
    for (int i = 1; i <= 26; ++i)
        words << QStringLiteral("word%1").arg(i, 2, 10, QLatin1Char('0'));
    m->Note = words.join(QLatin1Char(' '));
    f.group->Measurements.Add(m);
    f.Show(MeasurementDisplay::TabCumulative);
    const QString pdf = f.Print("pushed.pdf");
    ExpectGridOnOnePage(pdf, f.display->View().Cumulative);
    EXPECT_EQ(PdfPageCount(pdf), 2);
}

// An excluded measurement is printed grey, as the screen mutes it, and the key under the table says why; the
// counted rows stay black. Read back from the printed page: the words of each row (pdftotext -bbox) and the
// darkest pixel under them in the page drawn at 150 dots per inch (pdftoppm).
TEST(PrintedReport, AnExcludedMeasurementIsPrintedGrey)
{
    ReportFixture f;
    f.group->Measurements.Add(Downloaded(1, 1, 3.1, 2.2, 4.3));
    f.group->Measurements.Add(Downloaded(2, 1, 5.0, 1.0, 2.0));
    f.group->Measurements.Add(Downloaded(3, 1, 1.2, 0.8, 2.6));
    f.group->Measurements.Item(2)->Include = QStringLiteral("N");
    f.Show(MeasurementDisplay::TabCalculator);
    const QString pdf = f.Print("excluded.pdf");
    ASSERT_FALSE(pdf.isEmpty());
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].simplified().contains(
        QStringLiteral("Measurements printed in grey are excluded: they are left out of the totals.")));

    const std::vector<PdfPageWords> words = PdfWords(pdf);
    ASSERT_EQ(words.size(), 1u);
    const QString stem = f.dir.filePath(QStringLiteral("excluded"));
    RunPdfTool("pdftoppm", {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"),
                            QStringLiteral("-singlefile"), pdf, stem});
    const QImage image(stem + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    const double scale = image.width() / words[0].Width;  // pixels per point

    // The rows are the lines whose first word is the measurement's number under the "No" heading.
    const auto heading = std::find_if(words[0].Words.begin(), words[0].Words.end(),
                                      [](const PdfWord& w) { return w.Text == QLatin1String("No"); });
    ASSERT_NE(heading, words[0].Words.end());
    // The darkest channel of any pixel under the words of row `number` (255 when the row has none).
    const auto darkest = [&](int number) {
        const auto first = std::find_if(words[0].Words.begin(), words[0].Words.end(), [&](const PdfWord& w) {
            return w.Text == QString::number(number) &&
                   std::abs((w.XMin + w.XMax) / 2 - (heading->XMin + heading->XMax) / 2) < 3 && w.YMin > heading->YMax;
        });
        if (first == words[0].Words.end())
            return 255;
        int least = 255;
        for (const PdfWord& w : words[0].Words) {
            if (std::abs((w.YMin + w.YMax) / 2 - (first->YMin + first->YMax) / 2) > 1.0)
                continue;  // another line
            for (int y = static_cast<int>(w.YMin * scale); y <= static_cast<int>(w.YMax * scale); ++y)
                for (int x = static_cast<int>(w.XMin * scale); x <= static_cast<int>(w.XMax * scale); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    least = std::min({least, c.red(), c.green(), c.blue()});
                }
        }
        return least;
    };
    // Black text reaches (0, 0, 0) in the glyphs' strokes; grey text (90, 90, 90) at its darkest, its edges
    // lighter over the white paper.
    const int grey = CalcGridModel::MutedTextColour().red();
    ASSERT_EQ(grey, 90);
    EXPECT_LT(darkest(1), 40);
    EXPECT_LT(darkest(3), 40);
    EXPECT_GE(darkest(2), grey - 10);
    EXPECT_LE(darkest(2), grey + 40);  // printed, not left out
}
