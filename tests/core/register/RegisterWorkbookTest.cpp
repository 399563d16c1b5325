// Register workbooks written to real files and read back with openpyxl: every row of a table larger than a
// sheet on the sheets that continue it, texts too long for a cell cut with a mark and counted, the headings'
// units, the frozen heading, the filter, the column widths, the properties and the file's mode.
#include "core/register/RegisterWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString ReadWorkbook = QStringLiteral(TREMORA_SOURCE_DIR "/tests/scripts/read_workbook.py");
// Debian's Python, which has Debian's openpyxl (python3-openpyxl), whatever python3 comes first on the path.
const QString Python = QStringLiteral("/usr/bin/python3");

// The workbook as openpyxl reads it (see read_workbook.py); an empty object when it cannot be read.
QJsonObject ReadBack(const QString& path)
{
    QProcess p;
    p.start(Python, {ReadWorkbook, path});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl cannot read " << path.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A days table of `n` rows whose cells say which row they are: name "Employee r", the r-th day of 2024,
// r measurements, A(8) r/100, Hours r/10; every third VDV empty.
RegisterTable Days(int n, const QString& title = QStringLiteral("Days"))
{
    using C = RegisterTable::Column;
    RegisterTable t;
    t.Title = title;
    t.Headings = {QStringLiteral("Employee"), QStringLiteral("Date"), QStringLiteral("Measurements"),
                  QStringLiteral("A(8)"), QStringLiteral("Hours"), QStringLiteral("VDV")};
    t.Columns = {C::Text, C::Date, C::Whole, C::TwoDecimals, C::OneDecimal, C::TwoDecimals};
    t.Units = {QString(), QString(), QString(), QStringLiteral("m/s²"), QStringLiteral("h"), QStringLiteral("m/s^1.75")};
    for (int r = 1; r <= n; ++r)
        t.Rows.push_back({QStringLiteral("Employee %1").arg(r), QDate(2024, 1, 1).addDays(r - 1), r, r / 100.0, r / 10.0,
                          r % 3 == 0 ? QVariant() : QVariant(r + 0.5)});
    return t;
}

// The row as read back: the Days() row r.
QJsonArray ExpectedRow(int r)
{
    return {QStringLiteral("Employee %1").arg(r), QDate(2024, 1, 1).addDays(r - 1).toString(Qt::ISODate), r, r / 100.0,
            r / 10.0, r % 3 == 0 ? QJsonValue() : QJsonValue(r + 0.5)};
}

const QJsonArray DaysHeading{"Employee", "Date", "Measurements", "A(8) (m/s²)", "Hours (h)", "VDV (m/s^1.75)"};

class RegisterWorkbookTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// With 10 rows to a sheet (the heading and 9 rows), a table of n rows takes ceil(n / 9) sheets, at least one:
// 0 → 1 (the heading alone), 9 → 1, 10 → 2 (9 + 1), 18 → 2, 19 → 3 (9 + 9 + 1), 25 → 3 (9 + 9 + 7).
TEST_F(RegisterWorkbookTest, ATableLargerThanASheetContinuesOnSheetsNamedAfterIt)
{
    struct Case {
        int Rows;
        std::vector<int> RowsPerSheet;
    };
    const Case cases[] = {{0, {0}}, {9, {9}}, {10, {9, 1}}, {18, {9, 9}}, {19, {9, 9, 1}}, {25, {9, 9, 7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rows);
        // A small table after the large one keeps its own name and rows.
        RegisterTable tools = Days(2, QStringLiteral("Tools"));
        const QString path = Path(QStringLiteral("days%1.xlsx").arg(c.Rows));
        RegisterWorkbookOptions options;
        options.SheetRows = 10;
        QString error, warning;
        ASSERT_TRUE(WriteRegisterWorkbook(path, {Days(c.Rows), tools}, options, &error, &warning)) << error.toStdString();
        EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
        const QJsonArray sheets = ReadBack(path).value(QStringLiteral("sheets")).toArray();
        ASSERT_EQ(sheets.size(), static_cast<int>(c.RowsPerSheet.size()) + 1);
        int next = 1;  // the table's row the next sheet row must be
        for (std::size_t s = 0; s < c.RowsPerSheet.size(); ++s) {
            const QJsonObject sheet = sheets[static_cast<int>(s)].toObject();
            const QString name = s == 0 ? QStringLiteral("Days") : QStringLiteral("Days (%1)").arg(s + 1);
            EXPECT_EQ(sheet.value(QStringLiteral("name")).toString(), name);
            const QJsonArray rows = sheet.value(QStringLiteral("rows")).toArray();
            ASSERT_EQ(rows.size(), c.RowsPerSheet[s] + 1) << name.toStdString();
            EXPECT_EQ(rows[0].toArray(), DaysHeading) << name.toStdString();
            for (int r = 1; r < rows.size(); ++r, ++next)
                EXPECT_EQ(rows[r].toArray(), ExpectedRow(next)) << name.toStdString() << " row " << r;
            EXPECT_EQ(sheet.value(QStringLiteral("freeze")).toString(), "A2") << name.toStdString();
            EXPECT_EQ(sheet.value(QStringLiteral("filter")).toString(), QStringLiteral("A1:F%1").arg(rows.size()))
                << name.toStdString();
        }
        EXPECT_EQ(next, c.Rows + 1);  // every row once, in order
        const QJsonObject last = sheets.last().toObject();
        EXPECT_EQ(last.value(QStringLiteral("name")).toString(), "Tools");
        const QJsonArray toolRows = last.value(QStringLiteral("rows")).toArray();
        ASSERT_EQ(toolRows.size(), 3);
        EXPECT_EQ(toolRows[1].toArray(), ExpectedRow(1));
        EXPECT_EQ(toolRows[2].toArray(), ExpectedRow(2));
    }
}

// A title of the format's 31 characters gives its continuation room for the number: 31 − 4 characters + " (2)".
TEST_F(RegisterWorkbookTest, ContinuedSheetNamesFitTheFormat)
{
    const QString title = QStringLiteral("Measurements of the fitters' sh");  // 31 characters
    ASSERT_EQ(title.size(), 31);
    RegisterWorkbookOptions options;
    options.SheetRows = 3;
    QString error;
    const QString path = Path(QStringLiteral("names.xlsx"));
    ASSERT_TRUE(WriteRegisterWorkbook(path, {Days(5, title)}, options, &error)) << error.toStdString();
    const QJsonArray sheets = ReadBack(path).value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 3);  // 2 + 2 + 1 rows
    EXPECT_EQ(sheets[0].toObject().value(QStringLiteral("name")).toString(), title);
    EXPECT_EQ(sheets[1].toObject().value(QStringLiteral("name")).toString(), title.left(27) + QStringLiteral(" (2)"));
    EXPECT_EQ(sheets[2].toObject().value(QStringLiteral("name")).toString(), title.left(27) + QStringLiteral(" (3)"));
}

// A cell holds 32,767 characters. A longer text keeps 32,766 and ends in "…"; a character in two UTF-16 halves
// (an emoji) at the cut is kept whole or not at all. Every cut is counted in the warning.
TEST_F(RegisterWorkbookTest, TextsLongerThanACellAreCutWithAMarkAndCounted)
{
    const QString emoji = QStringLiteral("\U0001F600");  // two UTF-16 units, one character for openpyxl
    struct Case {
        QString Name;
        QString Expected;
    };
    const Case cases[] = {
        {QString(32767, QLatin1Char('a')), QString(32767, QLatin1Char('a'))},             // fits: untouched
        {QString(32768, QLatin1Char('b')), QString(32766, QLatin1Char('b')) + "…"},        // one too many
        {QString(32765, QLatin1Char('c')) + emoji + "c", QString(32765, QLatin1Char('c')) + "…"},  // the emoji would be halved
        {QString(40000, QLatin1Char('d')), QString(32766, QLatin1Char('d')) + "…"},
    };
    RegisterTable t = Days(0, QStringLiteral("Employees"));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        t.Rows.push_back({cases[i].Name, QVariant(), static_cast<int>(i), QVariant(), QVariant(), QVariant()});
    const QString path = Path(QStringLiteral("long.xlsx"));
    QString error, warning;
    ASSERT_TRUE(WriteRegisterWorkbook(path, {t}, {}, &error, &warning)) << error.toStdString();
    EXPECT_THAT(warning, ContainsText(QStringLiteral("3 texts"))) << warning.toStdString();
    EXPECT_THAT(warning, ContainsText(QStringLiteral("32767"))) << warning.toStdString();
    const QJsonArray sheets = ReadBack(path).value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray rows = sheets.at(0).toObject().value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), static_cast<int>(std::size(cases)) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const QString read = rows[static_cast<int>(i) + 1].toArray()[0].toString();
        EXPECT_EQ(read.size(), cases[i].Expected.size());
        EXPECT_TRUE(read == cases[i].Expected);
        EXPECT_EQ(rows[static_cast<int>(i) + 1].toArray()[2].toInt(), static_cast<int>(i));
    }
}

// The properties name the document and the program that wrote it, and no other; columns are as wide as their
// widest text plus one (the heading's plus two, for bold), between 8 and 60.
TEST_F(RegisterWorkbookTest, PropertiesAndColumnWidths)
{
    RegisterTable t = Days(2);
    t.Rows[0][0] = QStringLiteral("Renée Løvstad-Amundsen");      // 22 characters: 23
    t.Rows[1][0] = QString(100, QLatin1Char('x'));              // 101, bounded to 60
    const QString path = Path(QStringLiteral("props.xlsx"));
    RegisterWorkbookOptions options;
    options.Title = QStringLiteral("Exposure register");
    options.Program = QStringLiteral("tremora-cli 4.2.1");  // also the application, written anew in the archive
    QString error;
    ASSERT_TRUE(WriteRegisterWorkbook(path, {t}, options, &error)) << error.toStdString();
    const QJsonObject book = ReadBack(path);
    EXPECT_EQ(book.value(QStringLiteral("title")).toString(), "Exposure register");
    EXPECT_EQ(book.value(QStringLiteral("creator")).toString(), "tremora-cli 4.2.1");
    EXPECT_EQ(book.value(QStringLiteral("application")).toString(), "tremora-cli 4.2.1");
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 1);
    const QJsonObject widths = sheets.at(0).toObject().value(QStringLiteral("widths")).toObject();
    // Width in characters as the file holds it (the format adds a little padding that openpyxl shows).
    const auto width = [&](const char* column) { return widths.value(QLatin1String(column)).toDouble(); };
    EXPECT_NEAR(width("A"), 60, 1);  // the 100-character name, bounded
    EXPECT_NEAR(width("B"), 12, 1);  // "2024-01-01" + 1 = 11 against "Date" + 2 = 6: 11, shown as 11.7
    EXPECT_NEAR(width("D"), 14, 1);  // "A(8) (m/s²)" 11 + 2 = 13
    EXPECT_NEAR(width("F"), 17, 1);  // "VDV (m/s^1.75)" 14 + 2 = 16
    EXPECT_NEAR(width("E"), 12, 1);  // "Hours (h)" 9 + 2 = 11
}

// The workbook gets the mode a new file gets under the umask, whatever mode the temporary file had.
TEST_F(RegisterWorkbookTest, TheFileModeFollowsTheUmask)
{
    struct Case {
        mode_t Umask;
        mode_t Mode;
    };
    const Case cases[] = {{022, 0644}, {027, 0640}, {077, 0600}, {002, 0664}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Umask);
        const mode_t before = umask(c.Umask);
        const QString path = Path(QStringLiteral("mode%1.xlsx").arg(c.Umask, 3, 8, QLatin1Char('0')));
        QString error;
        const bool written = WriteRegisterWorkbook(path, {Days(1)}, {}, &error);
        umask(before);
        ASSERT_TRUE(written) << error.toStdString();
        struct stat st{};
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.Mode);
    }
}


// The writer asks its Progress before the first row and after every thousand rows, with the rows written and the
// rows of every table: a book of 2,500 days and 10 tools is asked at 0, 1,000 and 2,000 of 2,510. A false answer at
// any of those stops it: the write fails as cancelled, no file is left beside the target, and a workbook already at
// the target stays as it was.
TEST_F(RegisterWorkbookTest, ACancelledWriteLeavesNoFileAndTheTargetAsItWas)
{
    const std::vector<RegisterTable> book{Days(2500), Days(10, QStringLiteral("Tools"))};
    {
        std::vector<std::pair<qint64, qint64>> asked;
        RegisterWorkbookOptions options;
        options.Progress = [&](qint64 done, qint64 total) {
            asked.emplace_back(done, total);
            return true;
        };
        QString error;
        ASSERT_TRUE(WriteRegisterWorkbook(Path("whole.xlsx"), book, options, &error)) << error.toStdString();
        EXPECT_EQ(asked, (std::vector<std::pair<qint64, qint64>>{{0, 2510}, {1000, 2510}, {2000, 2510}}));
    }
    struct Case {
        int StopAtCall;      // 1 = before the first row
        const char* Before;  // what the target holds first; nullptr: no file there
    };
    const Case cases[] = {{1, nullptr}, {2, nullptr}, {3, nullptr}, {1, "last month's"}, {3, "last month's"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.StopAtCall) + (c.Before ? " over a workbook" : " new"));
        const QString target = Path(QStringLiteral("cancelled%1%2.xlsx").arg(c.StopAtCall).arg(c.Before ? "k" : "n"));
        if (c.Before) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.Before);
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        int calls = 0;
        RegisterWorkbookOptions options;
        options.Progress = [&](qint64, qint64) { return ++calls < c.StopAtCall; };
        QString error;
        EXPECT_FALSE(WriteRegisterWorkbook(target, book, options, &error));
        EXPECT_EQ(error, WorkbookCancelled());
        EXPECT_EQ(calls, c.StopAtCall);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
        if (c.Before) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray(c.Before));
        } else {
            EXPECT_FALSE(QFile::exists(target));
        }
    }
}

}  // namespace
