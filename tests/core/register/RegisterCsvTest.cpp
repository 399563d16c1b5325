// The register's CSV as spreadsheets read it: names that look like formulas stay text, numbers stay numbers,
// accents and units survive, and the aligned terminal table shows control characters instead of sending them.
#include "core/assessment/SafeText.h"
#include "core/register/RegisterTables.h"
#include "LibreOfficeCells.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Names a spreadsheet would run as formulas (or that begin like one), each with the text the CSV must hold.
struct NameCase {
    QString Name;
    QString Written;  // the cell's text after CSV unquoting
};
const std::vector<NameCase>& NameCases()
{
    static const std::vector<NameCase> cases{
        {QStringLiteral("=HYPERLINK(\"http://x\",\"Carl\")"), QStringLiteral("'=HYPERLINK(\"http://x\",\"Carl\")")},
        {QStringLiteral("=2*3"), QStringLiteral("'=2*3")},
        {QStringLiteral("+1"), QStringLiteral("'+1")},
        // A name that reads as a number is still a name.
        {QStringLiteral("-5"), QStringLiteral("'-5")},
        {QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {QStringLiteral("\tTab"), QStringLiteral("'\tTab")},
        {QStringLiteral("\rReturn"), QStringLiteral("'\rReturn")},
        {QStringLiteral("Renée Løvstad"), QStringLiteral("Renée Løvstad")},
        {QStringLiteral("Ann-Marie"), QStringLiteral("Ann-Marie")},
    };
    return cases;
}

// A tools table with every name, the median a real negative number (-1.5) for the first, which must stay a
// number, and 2.25 for the others.
RegisterTable NamesTable()
{
    std::vector<ToolFigures> tools;
    for (std::size_t i = 0; i < NameCases().size(); ++i)
        tools.push_back({NameCases()[i].Name, 1, static_cast<std::int32_t>(i + 1), i == 0 ? -1.5 : 2.25, 4.0});
    return ToolsTable(tools);
}

TEST(RegisterCsv, NamesThatLookLikeFormulasAreWrittenAsTextAndNumbersStayNumbers)
{
    const QString csv = CsvText(NamesTable());
    const QStringList lines = csv.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[0], "Tool,Type,Measurements,Median (m/s²),Highest (m/s²)");
    // The names as the CSV writes them: the apostrophe first, quoted where a quote or CR needs it.
    EXPECT_EQ(lines[1], "\"'=HYPERLINK(\"\"http://x\"\",\"\"Carl\"\")\",Hand-arm,1,-1.50,4.00");
    EXPECT_EQ(lines[2], "'=2*3,Hand-arm,2,2.25,4.00");
    EXPECT_EQ(lines[3], "'+1,Hand-arm,3,2.25,4.00");
    EXPECT_EQ(lines[4], "'-5,Hand-arm,4,2.25,4.00");
    EXPECT_EQ(lines[5], "'@SUM(A1),Hand-arm,5,2.25,4.00");
    EXPECT_EQ(lines[6], "'\tTab,Hand-arm,6,2.25,4.00");
    EXPECT_EQ(lines[7], "\"'\rReturn\",Hand-arm,7,2.25,4.00");
    EXPECT_EQ(lines[8], "Renée Løvstad,Hand-arm,8,2.25,4.00");
    EXPECT_EQ(lines[9], "Ann-Marie,Hand-arm,9,2.25,4.00");
    EXPECT_EQ(lines[10], "");  // the last line ends with CR LF like the others
    EXPECT_THAT(csv, ::testing::Not(ContainsText(QStringLiteral(",\r\n"))));  // no trailing separator

    // The file's bytes: a UTF-8 byte-order mark, then the text; without it on request.
    const QByteArray bytes = CsvBytes(NamesTable());
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBFTool,Type,"));
    EXPECT_EQ(bytes.mid(3), csv.toUtf8());
    EXPECT_EQ(CsvBytes(NamesTable(), false), csv.toUtf8());
}

// A name of 30,000 characters (a pasted paragraph, a damaged file) costs the CSV and the terminal table a pass
// over its characters, not one per character: both are written whole, with the name once, in well under a second.
TEST(RegisterCsv, LongNamesAreWrittenWholeInLinearTime)
{
    QString name;
    for (int i = 0; name.size() < 30000; ++i)
        name += QStringLiteral("Renée Løvstad %1 ").arg(i);
    name = name.left(30000);
    std::vector<ToolFigures> tools{{name, 1, 1, 2.25, 4.0}, {QStringLiteral("Grinder"), 1, 2, 3.5, 5.0}};
    QElapsedTimer timer;
    timer.start();
    const QString csv = CsvText(ToolsTable(tools));
    const QString aligned = AlignedText(ToolsTable(tools));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(csv.count(name), 1);
    EXPECT_THAT(csv, ContainsText(name + QStringLiteral(",Hand-arm,1,2.25,4.00\r\n")));
    // The terminal table pads the short name to the long one's width: each line as wide as the widest.
    const QStringList lines = aligned.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(name));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Grinder") + QString(30000 - 7, QLatin1Char(' '))));
}

TEST(RegisterCsv, TerminalTableShowsControlCharactersAsEscapes)
{
    std::vector<ToolFigures> tools{{QStringLiteral("\x1b]0;owned\x07" "Drill"), 1, 1, 2.0, 3.0},
                                   {QStringLiteral("Saw\x1b[2J"), 1, 2, 2.0, 3.0}};
    const QString text = AlignedText(ToolsTable(tools));
    EXPECT_THAT(text, ::testing::Not(ContainsText(QChar(0x1b))));
    EXPECT_THAT(text, ::testing::Not(ContainsText(QChar(0x07))));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Widths of what is shown: "\x1b]0;owned\x07Drill" is 4 + 8 + 4 + 5 = 21 characters, "Saw\x1b[2J" 3 + 4 + 3 =
    // 10; "Hand-arm" 8; the number columns as wide as their headings (12, 13, 14), numbers to the right;
    // two blanks between columns.
    const auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
    const QString figures = QStringLiteral("Hand-arm") + blanks(2 + 11) + QStringLiteral("%1") + blanks(2 + 9) +
                            QStringLiteral("2.00") + blanks(2 + 10) + QStringLiteral("3.00");
    EXPECT_EQ(lines[1], QStringLiteral("\\x1b]0;owned\\x07Drill") + blanks(2) + figures.arg(1));
    EXPECT_EQ(lines[2], QStringLiteral("Saw\\x1b[2J") + blanks(11 + 2) + figures.arg(2));
}

// Runs LibreOffice's own CSV import (UTF-8, comma-separated) on the file and lists every cell of the result
// through openpyxl: one line per cell, "row<TAB>column<TAB>type<TAB>value" (type "f" for a formula, "n" for a
// number, "s" for text).
QStringList CellsAsLibreOfficeReadsThem(const QString& csvPath, const QString& filter, QString* problem)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        *problem = QStringLiteral("LibreOffice (soffice) is not installed");
        return {};
    }
    const QString dir = QFileInfo(csvPath).absolutePath();
    QProcess convert;
    // A profile of its own, so a LibreOffice the user runs is neither used nor disturbed.
    convert.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir + QStringLiteral("/profile"),
                            QStringLiteral("--headless"), QStringLiteral("--infilter=") + filter,
                            QStringLiteral("--convert-to"), QStringLiteral("xlsx"), QStringLiteral("--outdir"), dir,
                            csvPath});
    if (!convert.waitForFinished(120000) || convert.exitCode() != 0) {
        *problem = QStringLiteral("soffice failed: ") + QString::fromUtf8(convert.readAllStandardError());
        return {};
    }
    const QString xlsx = dir + QLatin1Char('/') + QFileInfo(csvPath).completeBaseName() + QStringLiteral(".xlsx");
    QProcess read;
    read.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, openpyxl\n"
                               "for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows():\n"
                               "    for c in row:\n"
                               "        if c.value is not None:\n"
                               "            v = repr(c.value) if c.data_type == 'n' else c.value\n"
                               "            print('%d\\t%d\\t%s\\t%s' % (c.row, c.column, c.data_type,"
                               " v.encode('unicode_escape').decode()))\n"),
                xlsx});
    if (!read.waitForFinished(60000) || read.exitCode() != 0) {
        *problem = QStringLiteral("openpyxl failed: ") + QString::fromUtf8(read.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(read.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(RegisterCsv, LibreOfficeOpensNoCellAsAFormula)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tools.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(CsvBytes(NamesTable()));
    file.close();

    QString problem;
    // 44 comma, 34 quote, 76 UTF-8, from line 1.
    const QStringList cells = CellsAsLibreOfficeReadsThem(path, QStringLiteral("CSV:44,34,76,1"), &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // Every cell of the table, and none of them a formula.
    ASSERT_EQ(cells.size(), 5 * (1 + static_cast<qsizetype>(NameCases().size())));
    for (const QString& cell : cells)
        EXPECT_NE(cell.section(QLatin1Char('\t'), 2, 2), "f") << cell.toStdString();
    // The byte-order mark is read as such, not as "ï»¿", and the unit keeps its "²".
    EXPECT_THAT(cells, ContainsText("1\t1\ts\tTool"));
    EXPECT_THAT(cells, ContainsText("1\t4\ts\tMedian (m/s\\xb2)"));
    // The names arrive as text with their apostrophe; the real negative number as the number -1.5.
    EXPECT_THAT(cells, ContainsText("2\t1\ts\t'=HYPERLINK(\"http://x\",\"Carl\")"));
    EXPECT_THAT(cells, ContainsText("3\t1\ts\t'=2*3"));
    EXPECT_THAT(cells, ContainsText("5\t1\ts\t'-5"));
    EXPECT_THAT(cells, ContainsText("7\t1\ts\t'\\tTab"));
    EXPECT_THAT(cells, ContainsText("9\t1\ts\tRen\\xe9e L\\xf8vstad"));
    EXPECT_THAT(cells, ContainsText("2\t4\tn\t-1.5"));
    EXPECT_THAT(cells, ContainsText("3\t4\tn\t2.25"));

    // The clipboard's tab-separated text, pasted as a file: untyped cells, numbers kept as numbers.
    const QString tsv = dir.filePath(QStringLiteral("copy.csv"));
    QFile copy(tsv);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(SpreadsheetText(QStringLiteral("Group\tA(8)\r\n=2*3\t-1.5\r\n@SUM(A1)\t-2\r\n+1-2\t"
                                              "=HYPERLINK(\"http://x\")\r\n"))
                   .toUtf8());
    copy.close();
    const QStringList pasted = CellsAsLibreOfficeReadsThem(tsv, QStringLiteral("CSV:9,34,76,1"), &problem);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_EQ(pasted.size(), 8) << pasted.join(QLatin1Char('|')).toStdString();
    for (const QString& cell : pasted)
        EXPECT_NE(cell.section(QLatin1Char('\t'), 2, 2), "f") << cell.toStdString();
    EXPECT_THAT(pasted, ContainsText("2\t1\ts\t'=2*3"));
    EXPECT_THAT(pasted, ContainsText("2\t2\tn\t-1.5"));
    EXPECT_THAT(pasted, ContainsText("3\t2\tn\t-2"));
    EXPECT_THAT(pasted, ContainsText("4\t1\ts\t'+1-2"));

    // The check can fail: the same name written without the apostrophe is a formula to LibreOffice.
    const QString bare = dir.filePath(QStringLiteral("bare.csv"));
    QFile raw(bare);
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    raw.write("Tool,Median\r\n=2*3,-1.5\r\n");
    raw.close();
    const QStringList bareCells = CellsAsLibreOfficeReadsThem(bare, QStringLiteral("CSV:44,34,76,1"), &problem);
    EXPECT_THAT(bareCells, ContainsText("2\t1\tf\t=2*3")) << bareCells.join(QLatin1Char('|')).toStdString();
}

// A days table: a date, two decimals and two tools, which the table joins with "; ". A(8) 2.86 m/s² gives
// points = 100·(2.86/2.5)² = 100·1.308736 = 130.87, rounded up 131.
RegisterTable DaysWithComma()
{
    RegisterDay day;
    day.Day = QDate(2024, 3, 14);
    day.Measurements = 2;
    day.A8 = 2.86;
    day.Points = 131;
    day.Tools = QStringList{QStringLiteral("Saw, band"), QStringLiteral("Drill")};
    return DaysTable(QStringLiteral("Renée Løvstad"), 1, {day});
}

TEST(RegisterCsv, LocaleFormatsUseTheirDecimalSeparatorAndASemicolonWhereThatIsAComma)
{
    const struct {
        const char* locale;
        const char* decimal;
        const char* separator;
    } locales[] = {
        {"C", ".", ","}, {"en_US", ".", ","}, {"de_DE", ",", ";"}, {"fr_FR", ",", ";"}, {"de_CH", ".", ","},
    };
    for (const auto& l : locales) {
        SCOPED_TRACE(l.locale);
        const auto locale = CsvLocaleNamed(QLatin1String(l.locale));
        ASSERT_TRUE(locale.has_value());
        const CsvFormat format = CsvFormatOf(*locale);
        EXPECT_EQ(QString(format.Decimal), QLatin1String(l.decimal));
        EXPECT_EQ(QString(format.Separator), QLatin1String(l.separator));
    }
    // The environment's spelling is taken; names no locale has are not.
    EXPECT_EQ(CsvLocaleNamed(QStringLiteral("de_DE.UTF-8"))->language(), QLocale::German);
    for (const char* bad : {"", "xx_YY", "de DE", "../de", "1234"})
        EXPECT_FALSE(CsvLocaleNamed(QLatin1String(bad)).has_value()) << bad;

    const RegisterTable table = DaysWithComma();
    const QStringList plain = CsvText(table).split(QStringLiteral("\r\n"));
    const QStringList german = CsvText(table, CsvFormatOf(QLocale(QLocale::German, QLocale::Germany))).split(QStringLiteral("\r\n"));
    ASSERT_GE(plain.size(), 2);
    ASSERT_GE(german.size(), 2);
    // The heading and date are the same in both; only the separators of numbers and fields change, and the
    // tools ("Drill; Saw, band") are quoted in both, for the comma and for the semicolon.
    EXPECT_EQ(german[0], QString(plain[0]).replace(QLatin1Char(','), QLatin1Char(';')));
    EXPECT_EQ(plain[1], QStringLiteral("2024-03-14,2,2.86,131,\"Drill; Saw, band\""));
    EXPECT_EQ(german[1], QStringLiteral("2024-03-14;2;2,86;131;\"Drill; Saw, band\""));
    // A table without the comma shows the quoting follows the separator: "Drill; Saw" needs quotes only in
    // the semicolon CSV.
    RegisterTable two = table;
    two.Rows[0][4] = QStringLiteral("Drill; Saw");
    EXPECT_TRUE(CsvText(two).endsWith(QStringLiteral(",Drill; Saw\r\n")));
    EXPECT_TRUE(CsvText(two, CsvFormatOf(QLocale(QLocale::French, QLocale::France))).endsWith(QStringLiteral(";\"Drill; Saw\"\r\n")));
}

// The German CSV opened in LibreOffice's German import (semicolon, UTF-8): the numbers arrive as numbers, the
// date as a date; the "." CSV opened there would give "2.86" as text.
TEST(RegisterCsv, GermanCsvGivesNumbersInAGermanSpreadsheet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("days.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(CsvBytes(DaysWithComma(), true, CsvFormatOf(QLocale(QLocale::German, QLocale::Germany))));
    file.close();
    QString problem;
    // 59 semicolon, 34 quote, 76 UTF-8, from line 1.
    const QStringList cells = LibreOfficeCells(path, QStringLiteral("CSV:59,34,76,1"), QStringLiteral("de_DE.UTF-8"), &problem);
    if (cells.isEmpty() && problem.contains(QLatin1String("not installed")))
        GTEST_SKIP() << problem.toStdString();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_THAT(cells, ContainsText("2\t1\td\t2024-03-14T00:00:00")) << cells.join('|').toStdString();
    EXPECT_THAT(cells, ContainsText("2\t3\tn\t2.86"));
    EXPECT_THAT(cells, ContainsText("2\t4\tn\t131"));
    EXPECT_THAT(cells, ContainsText("2\t5\ts\tDrill; Saw, band"));
}

}  // namespace
