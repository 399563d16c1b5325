// tremora-cli register, run as it is built, against an SQLite file and a PostgreSQL server of the test's own.
#include "../gui/printing/PdfTools.h"
#include "ScriptedPrompter.h"
#include "TestPostgresServer.h"
#include "core/app/Application.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString RegisterCli = QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli");

QString RegisterSample(const char* name)
{
    return QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name);
}

struct CliRun {
    int Code = -1;
    QString Out, Err;  // decoded (a leading byte-order mark is dropped)
    QByteArray OutBytes;
};

enum class Engine { SQLite, PostgreSQL };

class RegisterCliTest : public ::testing::TestWithParam<Engine> {
protected:
    static void TearDownTestSuite() { TestPostgresServer::StopShared(); }

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        db = NewDatabase();
    }

    QString NewDatabase()
    {
        if (GetParam() == Engine::SQLite)
            return home.filePath(QStringLiteral("registers/r%1.sqlite").arg(++files));
        TestPostgresServer* server = TestPostgresServer::Shared();
        EXPECT_NE(server, nullptr) << TestPostgresServer::StartError().toStdString();
        if (!server)
            return QString();
        QString error;
        const QString name = server->CreateDatabase(&error);
        EXPECT_FALSE(name.isEmpty()) << error.toStdString();
        return server->Url(name, false);  // the password comes from PGPASSWORD, never the command line
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.remove(QStringLiteral("TREMORA_REGISTER"));
        env.insert(QStringLiteral("PGPASSWORD"), QString::fromLatin1(TestPostgresServer::Password));
        return env;
    }

    CliRun Cli(const QStringList& args, const QString& database = QString(),
            const QProcessEnvironment& env = QProcessEnvironment())
    {
        QProcess p;
        p.setProcessEnvironment(env.isEmpty() ? Environment() : env);
        p.start(RegisterCli, QStringList{QStringLiteral("register"), QStringLiteral("--db"),
                                         database.isEmpty() ? db : database} + args);
        CliRun r;
        if (!p.waitForFinished(120000))
            return r;
        r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.OutBytes = p.readAllStandardOutput();
        r.Out = QString::fromUtf8(r.OutBytes);
        r.Err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QTemporaryDir home;
    QString db;
    int files = 0;
};

// Writes the sample's measurements into two datafiles, the first and the second half of every group.
void SplitDatafile(const QString& sample, const QString& first, const QString& second)
{
    for (int half = 0; half < 2; ++half) {
        ScriptedPrompter prompter;
        SystemClock clock;
        Workspace ws(InitApplication(QStringLiteral("Tremora")), prompter, clock);
        ASSERT_TRUE(OpenDatafile(ws, sample));
        for (const auto& folder : ws.OpenFolders)
            for (const auto& group : folder->Groups) {
                const int n = group->Measurements.Count();
                for (int i = n; i >= 1; --i)
                    if ((i <= n / 2) == (half == 1))
                        group->Measurements.Remove(i);
            }
        ws.OpenFolders.Item(1)->File->File_Name = half == 0 ? first : second;
        ASSERT_TRUE(SaveDatafile(ws, 1));
    }
}

TEST_P(RegisterCliTest, AddsDatafilesOnceAndGivesTheSameDaysFromOneFileOrTwo)
{
    const CliRun first = Cli({"add", RegisterSample("hand-arm-day.cd5"), RegisterSample("whole-body-logs.cd8")});
    ASSERT_EQ(first.Code, 0) << first.Err.toStdString();
    const QRegularExpression counts(QStringLiteral("^(\\d+) added, (\\d+) already held"));
    const auto m1 = counts.match(first.Out);
    ASSERT_TRUE(m1.hasMatch()) << first.Out.toStdString();
    const int total = m1.captured(1).toInt();
    EXPECT_GT(total, 20);
    EXPECT_EQ(m1.captured(2).toInt(), 0);

    const CliRun again = Cli({"add", RegisterSample("hand-arm-day.cd5"), RegisterSample("whole-body-logs.cd8")});
    ASSERT_EQ(again.Code, 0) << again.Err.toStdString();
    EXPECT_TRUE(again.Out.startsWith(QStringLiteral("0 added, %1 already held").arg(total))) << again.Out.toStdString();

    const CliRun employees = Cli({"employees", "--csv"});
    ASSERT_EQ(employees.Code, 0) << employees.Err.toStdString();
    const QStringList lines = employees.Out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], "Employee,Type,Days,Days above EAV,Days above ELV,Highest points,Last day,Hours of use,"
                        "Days above VDV EAV,Days above VDV ELV");
    // Hand-arm rows leave the VDV columns empty; whole-body rows count their VDV days.
    const QRegularExpression line(QStringLiteral(
        "^[^,]+,(Hand-arm,\\d+,\\d+,\\d+,\\d+,\\d{4}-\\d{2}-\\d{2},\\d+\\.\\d,,|Whole-body,\\d+,\\d+,\\d+,\\d+,"
        "\\d{4}-\\d{2}-\\d{2},\\d+\\.\\d,\\d+,\\d+)$"));
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(line.match(lines[i]).hasMatch()) << lines[i].toStdString();

    // A whole-body day of the sample's two logs (x and y weighted by 1.4, 5 h of exposure each): z is the highest
    // axis, √((0.9647² + 0.9439²) · 5 / 8) = 1.07; VDV z (16.536 · (5/4)^¼)⁴ + (14.9527 · (5/3)^¼)⁴, to the ¼: 20.50.
    const CliRun carl = Cli({"employee", "Carl Dunmore", "--whole-body", "--csv"});
    EXPECT_EQ(carl.Code, 0) << carl.Err.toStdString();
    EXPECT_EQ(carl.Out, "Date,Measurements,A(8),Points,Tools,VDV\r\n2024-05-02,2,1.07,456,Dumper 6t,20.50\r\n");
    // The bytes: a UTF-8 byte-order mark first, so spreadsheets read the text as UTF-8; --no-bom leaves it out
    // for scripts, and is refused without --csv.
    EXPECT_TRUE(carl.OutBytes.startsWith("\xEF\xBB\xBF" "Date,Measurements,")) << carl.OutBytes.left(8).toHex().toStdString();
    const CliRun plain = Cli({"employee", "Carl Dunmore", "--whole-body", "--csv", "--no-bom"});
    EXPECT_EQ(plain.Code, 0) << plain.Err.toStdString();
    EXPECT_EQ(plain.OutBytes, carl.OutBytes.mid(3));
    EXPECT_EQ(Cli({"employees", "--no-bom"}).Code, 2);
    EXPECT_FALSE(Cli({"employees"}).OutBytes.startsWith("\xEF\xBB\xBF"));

    // --csv-locale: the locale's decimal separator, and ";" between fields where that is a comma; the date and
    // the whole numbers as before. Refused without --csv, and for a name no locale has.
    for (const char* german : {"de_DE", "de_DE.UTF-8"}) {
        const CliRun de = Cli({"employee", "Carl Dunmore", "--whole-body", "--csv", "--no-bom", "--csv-locale", german});
        EXPECT_EQ(de.Code, 0) << de.Err.toStdString();
        EXPECT_EQ(de.Out, "Date;Measurements;A(8);Points;Tools;VDV\r\n2024-05-02;2;1,07;456;Dumper 6t;20,50\r\n");
    }
    const CliRun us = Cli({"employee", "Carl Dunmore", "--whole-body", "--csv", "--no-bom", "--csv-locale=en_US"});
    EXPECT_EQ(us.Code, 0) << us.Err.toStdString();
    EXPECT_EQ(us.OutBytes, plain.OutBytes);
    EXPECT_EQ(Cli({"employees", "--csv-locale", "de_DE"}).Code, 2);
    const CliRun unknown = Cli({"employees", "--csv", "--csv-locale", "xx_YY"});
    EXPECT_EQ(unknown.Code, 2);
    EXPECT_THAT(unknown.Err, ContainsText(QLatin1String("--csv-locale takes a locale name"))) << unknown.Err.toStdString();

    // The same measurements from two datafiles, a morning's and an afternoon's, give the same days.
    const QString morning = home.filePath(QStringLiteral("morning.cd5"));
    const QString afternoon = home.filePath(QStringLiteral("afternoon.cd5"));
    SplitDatafile(RegisterSample("hand-arm-day.cd5"), morning, afternoon);
    const QString split = NewDatabase();
    const CliRun a = Cli({"add", morning}, split);
    const CliRun b = Cli({"add", afternoon}, split);
    ASSERT_EQ(a.Code, 0) << a.Err.toStdString();
    ASSERT_EQ(b.Code, 0) << b.Err.toStdString();
    const CliRun whole = Cli({"add", RegisterSample("hand-arm-day.cd5")}, split);
    ASSERT_EQ(whole.Code, 0) << whole.Err.toStdString();
    EXPECT_TRUE(whole.Out.startsWith(QStringLiteral("0 added,"))) << whole.Out.toStdString();

    int compared = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QString name = lines[i].section(QLatin1Char(','), 0, 0);
        const CliRun fromOne = Cli({"employee", name, "--csv", "--hand-arm"});
        const CliRun fromTwo = Cli({"employee", name, "--csv", "--hand-arm"}, split);
        if (fromOne.Code != 0)
            continue;  // a whole-body employee
        ++compared;
        EXPECT_EQ(fromTwo.Code, 0) << fromTwo.Err.toStdString();
        EXPECT_EQ(fromOne.Out, fromTwo.Out);
        EXPECT_TRUE(fromOne.Out.startsWith("Date,Measurements,A(8),Points,Tools\r\n")) << fromOne.Out.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\r\n\\d{4}-\\d{2}-\\d{2},\\d+,\\d+\\.\\d\\d,\\d+,"))
                        .match(fromOne.Out)
                        .hasMatch())
            << fromOne.Out.toStdString();
    }
    EXPECT_GE(compared, 5);
}

TEST_P(RegisterCliTest, TwoProgramsAddingAtOnceHoldEveryMeasurementOnce)
{
    // Make the register first, so both programs race on the measurements rather than on making tables: a
    // correction opens it for writing (and finds nothing to correct); a command that only reads makes nothing.
    const CliRun made = Cli({"remove", "1", "--reason", "making the register"});
    EXPECT_THAT(made.Err, ContainsText(QStringLiteral("No measurement 1"))) << made.Err.toStdString();
    ASSERT_EQ(Cli({"employees"}).Code, 0);
    const QStringList args{"register", "--db", db, "add", RegisterSample("hand-arm-day.cd5"),
                           RegisterSample("whole-body-logs.cd8")};
    QProcess one, two;
    for (QProcess* p : {&one, &two}) {
        p->setProcessEnvironment(Environment());
        p->start(RegisterCli, args);
    }
    int added = 0, held = 0;
    for (QProcess* p : {&one, &two}) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const auto m = QRegularExpression(QStringLiteral("^(\\d+) added, (\\d+) already held")).match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        added += m.captured(1).toInt();
        held += m.captured(2).toInt();
    }
    EXPECT_GT(added, 20);
    EXPECT_EQ(held, added);
    const CliRun again = Cli({"add", RegisterSample("hand-arm-day.cd5"), RegisterSample("whole-body-logs.cd8")});
    EXPECT_TRUE(again.Out.startsWith(QStringLiteral("0 added, %1 already held").arg(added))) << again.Out.toStdString();
}

TEST_P(RegisterCliTest, SurveillanceAndWorkbook)
{
    ASSERT_EQ(Cli({"add", RegisterSample("hand-arm-day.cd5")}).Code, 0);
    const CliRun none = Cli({"surveillance", "--csv", "--as-of", "2026-01-01"});
    ASSERT_EQ(none.Code, 0) << none.Err.toStdString();
    EXPECT_EQ(none.Out, "Employee,Days above EAV,Last day above EAV\r\n");
    const CliRun listed = Cli({"surveillance", "--csv", "--min-days", "1", "--as-of", "2024-12-31"});
    ASSERT_EQ(listed.Code, 0) << listed.Err.toStdString();
    const QStringList lines = listed.Out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << listed.Out.toStdString();
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[^,]+,1,2024-03-14$")).match(lines[i]).hasMatch())
            << lines[i].toStdString();
    // The employees above the action value are those the employees list counts so.
    const CliRun employees = Cli({"employees", "--csv"});
    EXPECT_EQ(employees.Out.count(QRegularExpression(QStringLiteral(",1,[01],\\d+,2024-03-14,\\d+\\.\\d,,\r\n"))),
              lines.size() - 1)
        << employees.Out.toStdString();

    const QString book = home.filePath(QStringLiteral("out/register.xlsx"));
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("out"))));
    const CliRun exported = Cli({"export", "--xlsx", book});
    ASSERT_EQ(exported.Code, 0) << exported.Err.toStdString();
    QFile f(book);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("PK"));
    for (const char* part : {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/worksheets/sheet4.xml"})
        EXPECT_THAT(bytes, ContainsText(part)) << part;
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Each table printed with --pdf shows the figures its CSV gives, row by row, on pages that repeat the column
// headings; an employee's days come with the chart of the daily A(8), drawn as lines, not as a picture.
TEST_P(RegisterCliTest, PdfReportsShowTheFiguresOfTheCsv)
{
    ASSERT_EQ(Cli({"add", RegisterSample("hand-arm-day.cd5"), RegisterSample("whole-body-logs.cd8")}).Code, 0);
    struct Case {
        QStringList table;
        QString heading;
    };
    const Case cases[] = {
        {{"employees"}, "Employees"},
        {{"employee", "Carl Dunmore", "--whole-body"}, "Carl Dunmore: whole-body days"},
        {{"employee", "Gus O'Hara", "--hand-arm"}, "Gus O'Hara: hand-arm days"},
        {{"tools"}, "Tools"},
        {{"surveillance", "--min-days", "1", "--as-of", "2024-12-31"}, "Health surveillance"},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.join(QLatin1Char(' ')).toStdString());
        const CliRun csv = Cli(c.table + QStringList{"--csv"});
        ASSERT_EQ(csv.Code, 0) << csv.Err.toStdString();
        const QString pdf = home.filePath(QStringLiteral("report%1.pdf").arg(++file));
        const CliRun printed = Cli(c.table + QStringList{"--pdf", pdf});
        ASSERT_EQ(printed.Code, 0) << printed.Err.toStdString();
        EXPECT_TRUE(printed.Out.isEmpty()) << printed.Out.toStdString();
        const QStringList pages = PdfPages(pdf);
        ASSERT_FALSE(pages.isEmpty());

        const QStringList rows = csv.Out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_GE(rows.size(), 2) << csv.Out.toStdString();
        // Every row of the CSV is a line of the report with its cells in the same order (a text cell may wrap;
        // the tables here fit the page). The tools' names hold commas: the CSV quotes them.
        QStringList lines;
        for (const QString& page : pages) {
            EXPECT_THAT(page, ContainsText(QStringLiteral("Exposure Register")));
            EXPECT_THAT(page, ContainsText(c.heading));
            lines += PageLines(page);
        }
        for (int r = 1; r < rows.size(); ++r) {
            QStringList cells;
            static const QRegularExpression cell(QStringLiteral("(\"(?:[^\"]|\"\")*\"|[^,]*)(,|$)"));
            for (auto it = cell.globalMatch(rows[r]); it.hasNext();) {
                const auto m = it.next();
                if (m.capturedLength(0) == 0)
                    break;
                QString text = m.captured(1);
                if (text.startsWith(QLatin1Char('"')))
                    text = text.mid(1, text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
                if (!text.isEmpty())
                    cells << QRegularExpression::escape(text);
            }
            const QRegularExpression printedRow(QStringLiteral("^") + cells.join(QStringLiteral("\\s+")) +
                                                QStringLiteral("(\\s|$)"));
            int found = 0;
            for (const QString& line : lines)
                found += printedRow.match(line).hasMatch() ? 1 : 0;
            EXPECT_GE(found, 1) << "row " << rows[r].toStdString() << " not in the report:\n"
                                << pages.join(QStringLiteral("\n----\n")).toStdString();
        }
        // The chart (of an employee's days) is drawn, not pasted in as a picture.
        EXPECT_EQ(PdfPictureCount(pdf), 0);
    }
    // Carl Dunmore's whole-body day, as worked out above.
    const QString carl = PdfPages(home.filePath(QStringLiteral("report2.pdf"))).join(QLatin1Char('\n'));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("2024-05-02\\s+2\\s+1\\.07\\s+456\\s+Dumper 6t\\s+20\\.50")).match(carl).hasMatch())
        << carl.toStdString();

    // --pdf goes with a table, not with --csv or the other actions; a folder that does not exist is named.
    EXPECT_EQ(Cli({"employees", "--csv", "--pdf", home.filePath("x.pdf")}).Code, 2);
    EXPECT_EQ(Cli({"add", RegisterSample("hand-arm-day.cd5"), "--pdf", home.filePath("x.pdf")}).Code, 2);
    const CliRun nowhere = Cli({"employees", "--pdf", home.filePath("no/such/folder/x.pdf")});
    EXPECT_EQ(nowhere.Code, 1);
    EXPECT_THAT(nowhere.Err, ContainsText(QStringLiteral("does not exist"))) << nowhere.Err.toStdString();
}

TEST_P(RegisterCliTest, FailuresSayWhyAndEndWithAnError)
{
    ASSERT_EQ(Cli({"add", RegisterSample("hand-arm-day.cd5")}).Code, 0);
    struct Case {
        const char* Name;
        QStringList Args;
        QString Database;
        const char* Said;
    };
    const QString unreachable = QStringLiteral("postgresql://tremora@127.0.0.1:1/none");
    const std::vector<Case> cases{
        {"unknown employee", {"employee", "Nobody Here", "--csv"}, QString(), "no employee Nobody Here"},
        {"no server", {"employees"}, unreachable, "Cannot open the register postgresql://tremora@127.0.0.1:1/none"},
        {"unreadable datafile", {"add", home.filePath("missing.cd5")}, QString(), "missing.cd5"},
        {"no such action", {"forget"}, QString(), "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const CliRun r = Cli(c.Args, c.Database);
        EXPECT_NE(r.Code, 0);
        EXPECT_THAT(r.Err, ContainsText(QString::fromLatin1(c.Said))) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
    }
}

TEST_P(RegisterCliTest, CorrectionsFromTheCommandLineAreKeptInTheHistory)
{
    ASSERT_EQ(Cli({"add", RegisterSample("hand-arm-day.cd5")}).Code, 0);
    const CliRun listed = Cli({"measurements", "Gus O'Hara", "--csv"});
    ASSERT_EQ(listed.Code, 0) << listed.Err.toStdString();
    const QStringList rows = listed.Out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(rows.size(), 3) << listed.Out.toStdString();
    EXPECT_TRUE(rows[0].startsWith("Id,Employee,Type,Date,Start,Tool")) << rows[0].toStdString();
    EXPECT_THAT(rows[1], ContainsText(",tremora-cli ")) << rows[1].toStdString();
    const QString id = rows[1].section(QLatin1Char(','), 0, 0);
    const QString other = rows[2].section(QLatin1Char(','), 0, 0);

    struct Case {
        QStringList Args;
        int Code;
        const char* Said;
    };
    const Case cases[] = {
        {{"remove", id}, 2, ""},                                   // no reason
        {{"reassign", id, "--reason", "x"}, 2, ""},                // no --to
        {{"remove", "abc", "--reason", "x"}, 2, ""},               // no Id
        {{"reassign", id, "--to", "Gus Hara", "--reason", "spelt wrong"}, 0, "1 measurement reassigned"},
        {{"reassign", id, "--to", "Gus Hara", "--reason", "again"}, 1, "reassigned"},
        {{"remove", other, "--reason", "meter left running"}, 0, "1 measurement removed"},
        {{"rename-employee", "Gus Hara", "Gus O'Hara", "--reason", "x"}, 1, "merge the two employees instead"},
        {{"merge-employees", "Gus Hara", "Gus O'Hara", "--reason", "one person"}, 0, "1 measurement moved"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const CliRun r = Cli(c.Args);
        EXPECT_EQ(r.Code, c.Code) << r.Err.toStdString();
        EXPECT_THAT((r.Out + r.Err), ContainsText(QString::fromUtf8(c.Said))) << (r.Out + r.Err).toStdString();
    }
    const CliRun history = Cli({"history", "Gus O'Hara", "--csv"});
    ASSERT_EQ(history.Code, 0) << history.Err.toStdString();
    const QStringList lines = history.Out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << history.Out.toStdString();  // heading, merge, remove, reassign
    EXPECT_EQ(lines[0], "When (UTC),User,Program,Action,Employee,Measurement,Old value,New value,Reason");
    EXPECT_THAT(lines[1], ContainsText(",merge,Gus Hara,,Gus Hara,Gus O'Hara,one person")) << lines[1].toStdString();
    EXPECT_THAT(lines[2], ContainsText(",remove,Gus O'Hara," + other + ",")) << lines[2].toStdString();
    EXPECT_THAT(lines[3], ContainsText(",reassign,Gus O'Hara," + id + ",Gus O'Hara,Gus Hara,spelt wrong"))
        << lines[3].toStdString();
    EXPECT_THAT(lines[3], ContainsText(",tremora-cli ")) << lines[3].toStdString();
    // The removed one is listed when asked, with its reason, and leaves the days.
    const CliRun removed = Cli({"measurements", "Gus O'Hara", "--csv", "--removed"});
    EXPECT_THAT(removed.Out, ContainsText(",meter left running\r\n")) << removed.Out.toStdString();
    const CliRun after = Cli({"measurements", "Gus O'Hara", "--csv"});
    EXPECT_EQ(after.Out.count(QStringLiteral("\r\n")), rows.size() - 1) << after.Out.toStdString();
}

// A password in --db would be in the list of processes for every user to read: it is refused before anything is
// opened, with a message that names the places a password belongs and not the password. PGPASSWORD and the
// file ~/.pgpass (PGPASSFILE here) give it; a wrong one is named as the reason, never shown.
TEST(RegisterCliPostgres, PasswordsComeFromPgpasswordOrPgpassNeverFromTheCommandLine)
{
    TestPostgresServer* server = TestPostgresServer::Shared();
    ASSERT_NE(server, nullptr) << TestPostgresServer::StartError().toStdString();
    QString error;
    const QString name = server->CreateDatabase(&error);
    ASSERT_FALSE(name.isEmpty()) << error.toStdString();
    QTemporaryDir home;
    const QString secret = QString::fromLatin1(TestPostgresServer::Password);
    const QString wrong = QStringLiteral("wrong-secret-4711");
    const QString pgpass = home.filePath("pgpass");
    {
        QFile f(pgpass);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("127.0.0.1:%1:%2:tremora:%3\n").arg(server->Port()).arg(name, secret).toUtf8());
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));  // libpq ignores a file others can read
    }
    struct Case {
        const char* what;
        QString url, pgpassword, pgpassfile;
        int code;
        QStringList said;  // texts the output holds
    };
    const QString withPassword = server->Url(name, true);
    const QString without = server->Url(name, false);
    const QString withWrong = QStringLiteral("postgresql://tremora:%1@127.0.0.1:%2/%3").arg(wrong).arg(server->Port()).arg(name);
    const Case cases[] = {
        {"the right password in --db", withPassword, {}, {}, 2, {"--db holds a password", "~/.pgpass", "PGPASSWORD", without}},
        {"a wrong password in --db", withWrong, secret, {}, 2, {"--db holds a password"}},
        {"PGPASSWORD", without, secret, {}, 0, {"Employee,Type"}},
        {"~/.pgpass", without, {}, pgpass, 0, {"Employee,Type"}},
        {"a wrong PGPASSWORD", without, wrong, {}, 1, {"Cannot open the register"}},
        {"no password", without, {}, {}, 1, {"Cannot open the register"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("PGPASSFILE", c.pgpassfile.isEmpty() ? home.filePath("no-pgpass") : c.pgpassfile);
        env.remove("PGPASSWORD");
        if (!c.pgpassword.isEmpty())
            env.insert("PGPASSWORD", c.pgpassword);
        p.setProcessEnvironment(env);
        p.start(RegisterCli, {"register", "--db", c.url, "employees", "--csv"});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), c.code) << text.toStdString();
        for (const QString& said : c.said)
            EXPECT_THAT(text, ContainsText(said)) << said.toStdString() << " in " << text.toStdString();
        EXPECT_THAT(text, ::testing::Not(ContainsText(secret))) << text.toStdString();
        EXPECT_THAT(text, ::testing::Not(ContainsText(wrong))) << text.toStdString();
    }
    TestPostgresServer::StopShared();
}

// A command that only reads, given a register file that is not there (a mistyped --db), says so, names the
// file and ends with an error, making no empty register in its place.
TEST(RegisterCliSQLite, ReadingARegisterFileThatIsNotThereSaysSoAndMakesNone)
{
    QTemporaryDir home;
    const QString missing = home.filePath(QStringLiteral("registr.sqlite"));
    const QStringList commands[] = {{"employees"}, {"employee", "Gus O'Hara"}, {"tools"}, {"surveillance"},
                                    {"history"},   {"export", "--xlsx", home.filePath("out.xlsx")},
                                    {"measurements", "Gus O'Hara"}, {"unassigned"}};
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(QLatin1Char(' ')).toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        p.setProcessEnvironment(env);
        p.start(RegisterCli, QStringList{"register", "--db", missing} + command);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
        EXPECT_THAT(err, ContainsText(QStringLiteral("there is no register ") + missing)) << err.toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(missing));
        EXPECT_FALSE(QFileInfo::exists(home.filePath("out.xlsx")));
    }
}

TEST_P(RegisterCliTest, AddSaysHowManyLongNamesItCut)
{
    // Every measurement of the sample under a name of 300 characters.
    const QString longName = QStringLiteral("Ann ") + QString(296, QLatin1Char('x'));
    const QString file = home.filePath(QStringLiteral("long-names.cd5"));
    {
        ScriptedPrompter prompter;
        SystemClock clock;
        Workspace ws(InitApplication(QStringLiteral("Tremora")), prompter, clock);
        ASSERT_TRUE(OpenDatafile(ws, RegisterSample("hand-arm-day.cd5")));
        for (const auto& folder : ws.OpenFolders)
            for (const auto& group : folder->Groups)
                for (const auto& m : group->Measurements)
                    m->Employee = longName;
        ws.OpenFolders.Item(1)->File->File_Name = file;
        ASSERT_TRUE(SaveDatafile(ws, 1));
    }
    const CliRun add = Cli({"add", file});
    ASSERT_EQ(add.Code, 0) << add.Err.toStdString();
    const QRegularExpression counts(
        QStringLiteral("^(\\d+) added, 0 already held.*, (\\d+) with a name, tool or location cut to 200 characters"));
    const auto m = counts.match(add.Out);
    ASSERT_TRUE(m.hasMatch()) << add.Out.toStdString();
    EXPECT_GT(m.captured(1).toInt(), 0);
    EXPECT_EQ(m.captured(2), m.captured(1)) << add.Out.toStdString();
    // Held under the name cut to 199 characters and the mark.
    const CliRun list = Cli({"employees", "--csv"});
    ASSERT_EQ(list.Code, 0) << list.Err.toStdString();
    EXPECT_THAT(list.Out, ContainsText(QStringLiteral("\r\n") + longName.left(199) + QStringLiteral("…,")))
        << list.Out.toStdString();
}

// Reads every sheet whose name starts with "Days" back with openpyxl, Debian's python3-openpyxl: a line
// "#<TAB>sheet<TAB>headings..." for each, then its rows, tab-separated (dates as YYYY-MM-DD, numbers as
// Python writes them back exactly, empty cells empty).
const char* const ReadDaysSheets = R"(import datetime, sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
print("\t".join(["sheets"] + book.sheetnames))
def text(v):
    if v is None:
        return ""
    if isinstance(v, datetime.datetime):
        return v.date().isoformat()
    return repr(v) if isinstance(v, float) else str(v)
for name in book.sheetnames:
    if not name.startswith("Days"):
        continue
    for i, row in enumerate(book[name].iter_rows(values_only=True)):
        print("\t".join(([ "#", name] if i == 0 else []) + [text(v) for v in row]))
)";

// A register of more days than a sheet holds (1,049,000, written straight into its days table, which takes
// seconds, instead of being added from datafiles) is exported whole: the days run on from the sheet "Days" to
// "Days (2)" under the same heading, and read back every row is the register's, in order.
TEST_P(RegisterCliTest, AnExportLargerThanASheetContinuesOnTheNextSheetRowForRow)
{
    // The register made by the program, then its days replaced by 500 employees of 2,098 days each.
    ASSERT_EQ(Cli({"add", RegisterSample("hand-arm-day.cd5")}).Code, 0);
    constexpr int Employees = 500, DaysEach = 2098, AllDays = Employees * DaysEach;
    // Day i: employee i / 2098, 1 + i mod 4 measurements, daily A(8)² of ((1 + i mod 3) / 2)² = 0.25, 1 or
    // 2.25 m²/s⁴, 2 h.
    const QString days =
        GetParam() == Engine::SQLite
            ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                             " SELECT printf('Employee %04d', i / %2), 1,"
                             " date('2000-01-01', '+' || (i % %2) || ' days'), 1 + i % 4,"
                             " (1 + i % 3) * (1 + i % 3) / 4.0, (1 + i % 3) / 2.0 FROM n")
            : QStringLiteral("SELECT 'Employee ' || lpad((i / %2)::text, 4, '0'), 1, DATE '2000-01-01' + i % %2,"
                             " 1 + i % 4, (1 + i % 3) * (1 + i % 3) / 4.0, (1 + i % 3) / 2.0"
                             " FROM generate_series(0, %1) AS n(i)");
    const QString make =
        QStringLiteral("DELETE FROM days; DELETE FROM employee_summary;"
                       " INSERT INTO days (employee, kind, day, measurements, daily_sq, a8, a8_squares, dose_x,"
                       " dose_y, dose_z, vdv4_x, vdv4_y, vdv4_z, has_vdv, hours, daily_vdv4) SELECT *, 0, 0, 0, 0, 0,"
                       " 0, 0, 0, 2.0, 0 FROM (%1) AS made;"
                       " INSERT INTO employee_summary (employee, kind, action_value, limit_value, vdv_action,"
                       " vdv_limit, days, above_action, above_limit, above_vdv_action, above_vdv_limit, highest_sq,"
                       " latest_sq, hours, stale, version) SELECT DISTINCT employee, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1"
                       " FROM days;")
            .arg(days.arg(AllDays - 1).arg(DaysEach));
    // The register's own rows, read with the engine's own program.
    const auto sql = [&](const QString& statements) {
        QProcess p;
        p.setProcessEnvironment(Environment());
        if (GetParam() == Engine::SQLite)
            p.start("sqlite3", {"-bail", "-separator", "\t", db, statements});
        else
            p.start("psql", {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-At", "-F", "\t", db, "-c", statements});
        EXPECT_TRUE(p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    sql(make);
    const QStringList held = sql("SELECT employee, kind, day, measurements, daily_sq FROM days ORDER BY employee, day")
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(held.size(), AllDays);

    const QString book = home.filePath("register.xlsx");
    const CliRun exported = Cli({"export", "--xlsx", book});
    ASSERT_EQ(exported.Code, 0) << exported.Err.toStdString();
    const QString script = home.filePath("read-days.py");
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ReadDaysSheets);
    }
    QProcess python;
    python.start("/usr/bin/python3", {script, book});
    ASSERT_TRUE(python.waitForFinished(600000)) << "openpyxl took too long";
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QStringList lines =
        QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], "sheets\tEmployees\tDays\tDays (2)\tHealth surveillance\tTools");

    // A sheet holds 1,048,576 rows: the heading and 1,048,575 days; the other 1,049,000 - 1,048,575 = 425 days
    // on the second, under the same heading.
    const QString heading = "Employee\tType\tDate\tMeasurements\tA(8) (m/s²)\tPoints\tTools\tVDV (m/s^1.75)";
    std::vector<QString> rows;
    std::map<QString, int> sheetRows;
    QString sheet;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].startsWith("#\t")) {
            sheet = lines[i].section(QLatin1Char('\t'), 1, 1);
            EXPECT_EQ(lines[i].section(QLatin1Char('\t'), 2), heading) << sheet.toStdString();
            sheetRows[sheet] = 0;
            continue;
        }
        ++sheetRows[sheet];
        rows.push_back(lines[i]);
    }
    EXPECT_EQ(sheetRows, (std::map<QString, int>{{"Days", 1048575}, {"Days (2)", 425}}));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(AllDays));

    // Row for row: A(8) = √(A(8)²) = 0.5, 1.0 or 1.5 m/s²; points = 100·(A(8)/2.5)² = 100·0.04 = 4,
    // 100·0.16 = 16, 100·0.36 = 36.
    const std::map<double, int> points{{0.25, 4}, {1.0, 16}, {2.25, 36}};
    int wrong = 0;
    for (std::size_t i = 0; i < rows.size() && wrong < 5; ++i) {
        const QStringList r = rows[i].split(QLatin1Char('\t'));
        const QStringList h = held[static_cast<int>(i)].split(QLatin1Char('\t'));
        const double square = h.value(4).toDouble();
        const bool same = r.size() == 8 && h.size() == 5 && points.count(square) && r[0] == h[0] &&
                          r[1] == "Hand-arm" && h[1] == "1" && r[2] == h[2] && r[3] == h[3] &&
                          std::abs(r[4].toDouble() - std::sqrt(square)) < 1e-12 &&
                          r[5].toInt() == points.at(square) && r[6].isEmpty() && r[7].isEmpty();
        if (!same) {
            ++wrong;
            ADD_FAILURE() << "row " << i + 1 << ": " << rows[i].toStdString() << " for the register's "
                          << held[static_cast<int>(i)].toStdString();
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterCliTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
