#include "AssessmentFixture.h"
#include "core/assessment/ClipboardHtml.h"
#include "core/assessment/ClipboardText.h"
#include "core/assessment/TimeHistoryValues.h"
#include "core/model/clsFolder.h"
#include "core/model/clsLocation.h"

#include "LibreOfficeCells.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Text that ends with a line end gives an extra empty string here, which is why many expected
// lists close with "".
QStringList Lines(const QString& text) { return text.split(QStringLiteral("\r\n")); }

// Builds a reading with a fixed date and fixed text columns. Only the number, time, value and the
// two marks vary, so each table row can be told apart. The 41 seconds don't appear in the table.
std::shared_ptr<clsLocationData> Reading(int number, int hour, int minute, float value, const char* include,
                                         const char* deleted = "")
{
    auto r = std::make_shared<clsLocationData>();
    r->Number = static_cast<std::int16_t>(number);
    r->SampleDate = clsDate{7, 3, 98};
    r->SampleTime = clsTime{hour, static_cast<std::int16_t>(minute), 41, 0};
    r->Value = value;
    r->Detector = QStringLiteral("RMS");
    r->Filter = QStringLiteral("10-1k");
    r->xType = QStringLiteral("VEL");
    r->Include = QLatin1String(include);
    r->Delete = QLatin1String(deleted);
    return r;
}

std::shared_ptr<clsLocation> Pump()
{
    auto location = std::make_shared<clsLocation>();
    location->Name = QStringLiteral("Pump 3 DE");
    location->LocationDatas.Add(Reading(1, 8, 5, 1.234f, "Y"));
    location->LocationDatas.Add(Reading(2, 9, 15, 2.5f, "Y", "D"));  // deleted: not copied
    location->LocationDatas.Add(Reading(3, 14, 0, 12.005f, "N"));    // excluded: copied with "No"
    location->LocationDatas.Add(Reading(4, 16, 30, 0.0f, ""));       // anything but "N" is included
    return location;
}

TEST(LocationTableText, SkipsDeletedReadingsAndMarksExcludedOnes)
{
    // The fixture's British locale gives the decimal point in the values below.
    AssessmentFixture f;
    const QString text = LocationTableText(f.ws, *Pump());
    EXPECT_EQ(Lines(text), (QStringList{
                               "Pump 3 DE",
                               "No\tDate\tTime\tUnit\tDetector\tFilter\tType\tInc",
                               "",
                               "1\t07/03/98\t08:05\t1.23mms-1\tRMS\t10-1k\tVEL\tYes",
                               "3\t07/03/98\t14:00\t12.01mms-1\tRMS\t10-1k\tVEL\tNo",
                               "4\t07/03/98\t16:30\t0.00mms-1\tRMS\t10-1k\tVEL\tYes",
                               "",
                           }));

    // The user's decimal separator, never digit grouping.
    f.ws.App.Locale = QLocale(QLocale::German, QLocale::Germany);
    auto big = Pump();
    // Item counts from 1, so this changes the first reading, whose row follows the three heading
    // lines.
    big->LocationDatas.Item(1)->Value = 1234.5f;
    EXPECT_EQ(Lines(LocationTableText(f.ws, *big))[3], "1\t07/03/98\t08:05\t1234,50mms-1\tRMS\t10-1k\tVEL\tYes");
}

TEST(LocationTableText, FolderTablesLeaveOutDeletedLocations)
{
    AssessmentFixture f;
    clsFolder folder;
    auto first = Pump();
    auto gone = Pump();
    gone->Name = QStringLiteral("Gone");
    gone->Delete = QStringLiteral("D");
    auto empty = std::make_shared<clsLocation>();
    empty->Name = QStringLiteral("Fan");
    folder.Locations->Add(first);
    folder.Locations->Add(gone);
    folder.Locations->Add(empty);

    const QString text = LocationTablesText(f.ws, folder);
    EXPECT_EQ(text, LocationTableText(f.ws, *first) + QStringLiteral("\r\n") + LocationTableText(f.ws, *empty));
    EXPECT_THAT(text, ::testing::Not(ContainsText(QStringLiteral("Gone"))));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nFan\r\nNo\tDate\tTime\tUnit\tDetector\tFilter\tType\tInc\r\n\r\n")));
    EXPECT_EQ(LocationTablesText(f.ws, clsFolder{}), "");
}

TEST(GridClipboardText, PaintedCellsGiveTheirBandNames)
{
    using C = ClipboardCell;
    const std::vector<std::vector<C>> rows{
        {{"rpm", C::NoBand}, {"Alarm Status", C::NoBand}},
        {{"<500", C::NoBand}, {"", C::Yellow}},
        {{"", C::Green}, {"ignored", C::Orange}},
        {{"", C::Red}, {"", C::NoBand}},
    };
    EXPECT_EQ(GridClipboardText(rows),
              "rpm\tAlarm Status\r\n<500\tAlert\r\nOK\tWarning\r\nDanger\t\r\n");
    EXPECT_EQ(GridClipboardText({}), "");
}

// A measurement with interval records every 30 seconds from 23:59:00.
struct HistoryFixture : AssessmentFixture {
    std::shared_ptr<clsMeasurementData> m;
    explicit HistoryFixture(int mode, int count)
    {
        m = AddDownloaded(mode, 1.0, 1.0, 1.0, 8, 0);
        m->StartTime = clsTime{23, 59, 0, 0};
        m->HistoryInterval = 30;
        m->HistoryLength = count;
        // X grows with the record number, so a row shows which record it came from: record 2 has
        // 0.60. Its vector sum is the root of 0.36 + 0.16 + 1.44, which is 1.40.
        for (int i = 1; i <= count; ++i) {
            auto r = std::make_shared<clsTimeHistory>();
            r->AEqAverageX = 0.3f * static_cast<float>(i);
            r->AEqAverageY = 0.4f;
            r->AEqAverageZ = 1.2f;
            r->AmaxX = 9.0f;
            r->AmaxY = 8.0f;
            r->AmaxZ = 7.0f;
            m->TimeHistory.Add(r);
        }
    }
};

TEST(TimeHistoryClipboardText, HeaderAndColumnsByModeAndParameter)
{
    struct Case {
        int mode;
        int item;
        QStringList lines;
    };
    const Case cases[] = {
        // Hand-arm with the average: the vector sum column; the first record is left out; times pass midnight.
        {1, 0, {"Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)\tVector Sum (m/s²)",
         "23:59:30\t0.60\t0.40\t1.20\t1.40", "00:00:00\t0.90\t0.40\t1.20\t1.55", ""}},
        {1, -1, {"Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)\tVector Sum (m/s²)",
         "23:59:30\t0.60\t0.40\t1.20\t1.40", "00:00:00\t0.90\t0.40\t1.20\t1.55", ""}},
        {1, 1, {"Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)",
         "23:59:30\t9.00\t8.00\t7.00", "00:00:00\t9.00\t8.00\t7.00", ""}},
        {2, 0, {"Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)",
         "23:59:30\t0.60\t0.40\t1.20", "00:00:00\t0.90\t0.40\t1.20", ""}},
        {3, 0, {"Time\tX (m/s²)",
         "23:59:30\t0.60", "00:00:00\t0.90", ""}},
        {5, 1, {"Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)",
         "23:59:30\t9.00\t8.00\t7.00", "00:00:00\t9.00\t8.00\t7.00", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.item);
        HistoryFixture f(c.mode, 3);
        EXPECT_EQ(Lines(TimeHistoryClipboardText(f.ws, *f.m, c.item)), c.lines);
    }
}

TEST(TimeHistoryClipboardText, EveryRecordFromTheSecondOnWithoutPaging)
{
    HistoryFixture f(2, 1000);
    const QStringList lines = Lines(TimeHistoryClipboardText(f.ws, *f.m, 0));
    ASSERT_EQ(lines.size(), 1001);  // header, records 2 to 1000, nothing after the last line end
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("23:59:30\t0.60\t")));
    EXPECT_TRUE(lines[999].startsWith(QStringLiteral("08:18:30\t300.00\t"))) << lines[999].toStdString();
    EXPECT_EQ(lines[1000], "");

    HistoryFixture one(1, 1);
    EXPECT_EQ(TimeHistoryClipboardText(one.ws, *one.m, 0),
              "Time\tX (m/s²)\tY (m/s²)\tZ (m/s²)\tVector Sum (m/s²)\r\n");
}

TEST(ChartDataText, HistoryAndTrendCharts)
{
    HistoryFixture f(1, 2);
    // The chart starts with record 1 at the start time itself, where the vector sum is the root of
    // 0.09 + 0.16 + 1.44, which is 1.30.
    EXPECT_EQ(ChartDataText(HistoryChartData(f.ws, *f.m, 0)),
              "\tx-axis\ty-axis\tz-axis\tvector sum\r\n"
              "23:59:00\t0.30\t0.40\t1.20\t1.30\r\n"
              "23:59:30\t0.60\t0.40\t1.20\t1.40\r\n");
    EXPECT_EQ(ChartDataText(HistoryChartData(f.ws, *f.m, 1)),
              "\tx-axis\ty-axis\tz-axis\r\n23:59:00\t9.00\t8.00\t7.00\r\n23:59:30\t9.00\t8.00\t7.00\r\n");

    // The trend: the group's included measurements with their start and vector sum.
    auto second = f.AddDownloaded(1, 3.0, 4.0, 0.0, 1, 0);
    second->StartDate = clsDate{5, 6, 24};
    second->StartTime = clsTime{7, 8, 9, 0};
    // Its vector sum would stand out in the chart, so the missing row shows that excluded
    // measurements are skipped.
    f.AddDownloaded(1, 9.0, 9.0, 9.0, 1, 0)->Include = QStringLiteral("N");
    // The fixture sets only the start time; the trend labels need a date as well.
    f.m->StartDate = clsDate{4, 6, 24};
    // The vector sums come from the measurements' own axis values: the root of 3 is 1.73, and 3,
    // 4, 0 give 5.00. The history records play no part.
    EXPECT_EQ(ChartDataText(TrendChartData(f.ws, *f.group)),
              "\tVector Sum\r\n04/06/24 23:59:00\t1.73\r\n05/06/24 07:08:09\t5.00\r\n");
}

}  // namespace

TEST(ClipboardHtml, CellsAreTypedAsTheProgramWritesThem)
{
    using K = TypedCell::Kind;
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const struct {
        const char* text;
        const QLocale* locale;
        K kind;
        double number;  // Number
        int decimals;   // Number
        const char* iso;  // Date or Time
    } cases[] = {
        {"3.74", &us, K::Number, 3.74, 2, ""},
        {"3,74", &de, K::Number, 3.74, 2, ""},
        {"-1.5", &us, K::Number, -1.5, 1, ""},
        {"1,234.5", &us, K::Number, 1234.5, 1, ""},
        {"1.234,5", &de, K::Number, 1234.5, 1, ""},
        {"12", &de, K::Number, 12, 0, ""},
        {"2.5e-3", &us, K::Number, 0.0025, 1, ""},
        // In German "3.74" is no number: a group of three digits is missing after the separator.
        {"3.74", &de, K::Text, 0, 0, ""},
        {"1,2,3", &us, K::Text, 0, 0, ""},
        {"16,11ms-2", &de, K::Text, 0, 0, ""},
        {"=2*3", &us, K::Text, 0, 0, ""},
        {"A(8)", &us, K::Text, 0, 0, ""},
        // The program's dates, DD/MM/YY: 14 March and 2 May, never 5 February.
        {"14/03/24", &us, K::Date, 0, 0, "2024-03-14"},
        {"02/05/24", &us, K::Date, 0, 0, "2024-05-02"},
        {"07/03/98", &de, K::Date, 0, 0, "1998-03-07"},
        {"31/02/24", &us, K::Text, 0, 0, ""},
        {"2024-03-14", &de, K::Date, 0, 0, "2024-03-14"},
        {"08:05", &us, K::Time, 0, 0, "08:05:00"},
        {"23:59:30", &de, K::Time, 0, 0, "23:59:30"},
        // A duration past a day: 25 h 30 min is 25.5 / 24 = 1.0625 days.
        {"25:30", &us, K::Duration, 1.0625, 0, ""},
        {"08:60", &us, K::Text, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TypedCell cell = TypedCellOf(QString::fromUtf8(c.text), *c.locale);
        EXPECT_EQ(cell.Type, c.kind);
        // A date shows as an ISO date; any other cell as the text shows it.
        EXPECT_EQ(cell.Text, c.kind == K::Date ? QString::fromUtf8(c.iso) : QString::fromUtf8(c.text));
        if (c.kind == K::Number || c.kind == K::Duration) {
            EXPECT_DOUBLE_EQ(cell.Number, c.number);
        }
        if (c.kind == K::Number) {
            EXPECT_EQ(cell.Decimals, c.decimals);
        }
        if (c.kind == K::Date) {
            EXPECT_EQ(cell.Date.toString(Qt::ISODate), c.iso);
        }
        if (c.kind == K::Time) {
            EXPECT_EQ(cell.Time.toString(Qt::ISODate), c.iso);
        }
    }
}

TEST(ClipboardHtml, MarkupCarriesValuesWithAPointAndIsoFormats)
{
    const QLocale de(QLocale::German, QLocale::Germany);
    const QString html = ClipboardHtml(QStringLiteral("Tool\tA(8)\tDate\r\n=2*3\t3,74\t14/03/24\r\n\r\nx<y&z\t\t08:30\r\n"), de);
    // 2024-03-14 as a day count from 1899-12-30: 2 days to 1900-01-01, 124 years of 365 days and 30 leap days
    // (1904 to 2020) to 2024-01-01 (45,290), then 31 + 29 + 13 = 73 days: 2 + 45,290 + 73 = 45,365.
    EXPECT_THAT(html, ContainsText(QStringLiteral("<td sdval=\"45365\" x:num=\"45365\" sdnum=\"1033;0;YYYY-MM-DD\">2024-03-14</td>")))
        << html.toStdString();
    // 3,74 in German is 3.74 in the markup, shown with two places; 08:30 is 8.5 / 24 = 0.354166... of a day.
    EXPECT_THAT(html, ContainsText(QStringLiteral("<td sdval=\"3.74\" x:num=\"3.74\" sdnum=\"1033;0;0.00\">3,74</td>")));
    EXPECT_THAT(html, ContainsText(QStringLiteral("sdval=\"0.3541666666666667\"")));
    EXPECT_THAT(html, ContainsText(QStringLiteral("sdnum=\"1033;0;HH:MM\">08:30</td>")));
    // Text is marked as text, escaped, and a formula keeps the apostrophe rule.
    EXPECT_TRUE(html.contains(QStringLiteral(">&#x27;=2*3</td>")) || html.contains(QStringLiteral(">'=2*3</td>")))
        << html.toStdString();
    EXPECT_THAT(html, ContainsText(QStringLiteral(">x&lt;y&amp;z</td>")));
    // The empty line stays an empty row; no row ends in an empty cell it did not have.
    EXPECT_THAT(html, ContainsText(QStringLiteral("<tr></tr>")));
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 4);
}

TEST(ClipboardHtml, LocationTablePutsValueAndUnitInCellsOfTheirOwn)
{
    AssessmentFixture f;
    f.ws.App.Locale = QLocale(QLocale::German, QLocale::Germany);
    const auto rows = LocationTableCells(f.ws, *Pump());
    ASSERT_EQ(rows.size(), 6u);  // name, headings, empty line, three readings (the deleted one left out)
    QStringList headings;
    for (const auto& h : rows[1])
        headings << h.Text;
    EXPECT_EQ(headings, (QStringList{"No", "Date", "Time", "Value", "Unit", "Detector", "Filter", "Type", "Inc"}));
    // Reading 3: 12.005 held as a float, shown with two places: 12,01 in German (the float is 12.00500011...,
    // which rounds up), and the value the spreadsheet gets is that shown, 12.01.
    const auto& third = rows[4];
    ASSERT_EQ(third.size(), 9u);
    EXPECT_EQ(third[0].Type, TypedCell::Kind::Number);
    EXPECT_EQ(third[1].Date, QDate(1998, 3, 7));
    EXPECT_EQ(third[2].Time, QTime(14, 0));
    EXPECT_EQ(third[3].Type, TypedCell::Kind::Number);
    EXPECT_DOUBLE_EQ(third[3].Number, 12.01);
    EXPECT_EQ(third[3].Text, "12,01");
    EXPECT_EQ(third[4].Type, TypedCell::Kind::Text);
    EXPECT_EQ(third[4].Text, "mms-1");
    EXPECT_EQ(third[8].Text, "No");
}

// The HTML flavour pasted into LibreOffice (its HTML import, as a paste uses it) under a US and a German
// locale: the numbers, dates and times arrive as such, the texts as text, and no cell is a formula.
TEST(ClipboardHtml, LibreOfficeGetsTypedCellsInAUsAndAGermanLocale)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AssessmentFixture f;
    f.ws.App.Locale = QLocale(QLocale::German, QLocale::Germany);
    auto pump = Pump();
    pump->LocationDatas.Item(1)->Value = 1234.5f;
    const QString html = LocationTableHtml(f.ws, *pump) ;
    const QString grid = ClipboardHtml(QStringLiteral("=2*3\t-1,5\t02/05/24\t25:30\r\n"), f.ws.App.Locale);
    const QString path = dir.filePath(QStringLiteral("paste.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The two tables one after the other, as one document.
    file.write(html.left(html.indexOf(QStringLiteral("</table>"))).toUtf8());
    file.write(grid.mid(grid.indexOf(QStringLiteral("<tr>"))).toUtf8());
    file.close();

    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        QString problem;
        const QStringList cells = LibreOfficeCells(path, QStringLiteral("HTML (StarCalc)"), QLatin1String(locale), &problem);
        if (cells.isEmpty() && problem.contains(QLatin1String("not installed")))
            GTEST_SKIP() << problem.toStdString();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        for (const QString& cell : cells)
            EXPECT_NE(cell.section(QLatin1Char('\t'), 2, 2), "f") << cell.toStdString();
        // Row 4, the first reading: 1, 1998-03-07, 08:05, 1234.5 and its unit apart.
        EXPECT_THAT(cells, ContainsText("4\t1\tn\t1")) << cells.join('\n').toStdString();
        EXPECT_THAT(cells, ContainsText("4\t2\td\t1998-03-07T00:00:00"));
        EXPECT_THAT(cells, ContainsText("4\t3\td\t08:05:00"));
        EXPECT_THAT(cells, ContainsText("4\t4\tn\t1234.5"));
        EXPECT_THAT(cells, ContainsText("4\t5\ts\tmms-1"));
        EXPECT_THAT(cells, ContainsText("2\t4\ts\tValue"));
        // Row 7, the grid: the formula as text with its apostrophe, -1,5 as -1.5, 2 May 2024.
        EXPECT_THAT(cells, ContainsText("7\t1\ts\t'=2*3"));
        EXPECT_THAT(cells, ContainsText("7\t2\tn\t-1.5"));
        EXPECT_THAT(cells, ContainsText("7\t3\td\t2024-05-02T00:00:00"));
        // 25:30 as a duration: 25.5 h · 3,600 s = 91,800 s.
        EXPECT_THAT(cells, ContainsText("7\t4\td\t91800.0")) << cells.join('|').toStdString();
    }

    // The check can fail: the same cells without their types are text to a German LibreOffice ("-1.5" and
    // "2024-05-02" both), and the formula is a formula.
    const QString bare = dir.filePath(QStringLiteral("bare.html"));
    QFile raw(bare);
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    raw.write("<html><body><table><tr><td>=2*3</td><td>-1.5</td><td>2024-05-02</td></tr></table></body></html>");
    raw.close();
    QString problem;
    const QStringList untyped = LibreOfficeCells(bare, QStringLiteral("HTML (StarCalc)"), QStringLiteral("de_DE.UTF-8"), &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_THAT(untyped, ContainsText("1\t1\tf\t=2*3")) << untyped.join('|').toStdString();
    EXPECT_THAT(untyped, ContainsText("1\t2\ts\t-1.5"));
    EXPECT_THAT(untyped, ContainsText("1\t3\ts\t2024-05-02"));
}
