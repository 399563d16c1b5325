// The exposure register at a large employer's scale: 1,000 employees, 220 working days a year, 2-4 hand-arm
// measurements each a day (about 660,000 measurements a year), grown year by year on SQLite and on a
// PostgreSQL server the benchmark starts itself (as the tests do). Printed, each as a ratio in the same run:
//   - each year's add against the engine's own bulk path of the same rows into a register grown the same way
//     (SQLite: one prepared INSERT executed per row with bound values in one transaction, through the C library
//     and through Qt's execBatch; PostgreSQL: COPY);
//   - adding the same entries again (all held) against the first add;
//   - at each size asked for: the employees list, one employee's days, the tools, the surveillance list and the
//     register page's first data (all five lists and their tables), as kept and after a day's add;
//   - the workbook export by tremora-cli: its time and peak memory (a child process under /usr/bin/time -v);
//   - the add from datafiles written by the program's own writer (one datafile of ~3,000 measurements a day),
//     by tremora-cli: its time and peak memory for one and for two runs of files, and adding them again.
//
//   tremora-register-scale-bench [--years 1,2,5,10] [--engines sqlite,postgresql] [--file-days N] [--no-export]
//                                [--runs N] [DIR]
// Targets: add <= 2x the bulk path; re-adding <= 0.3x the first add; every query and the page's first data
// <= 300 ms at ten years; the add's peak memory <= 200 MB; the export <= 300 MB.
#include "BenchSupport.h"
#include "../tests/support/TestPostgresServer.h"
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "testdata/SyntheticData.h"
#include "core/register/RegisterStore.h"
#include "core/register/RegisterTables.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <cmath>
#include <libpq-fe.h>
#include <map>
#include <sqlite3.h>

namespace {

// Employees and WorkingDays set the size of everything generated below. AddDay's key leaves room
// for 2,500 employees (employee * 4 below 10,000), and YearOf's for 1,000 days a year.
constexpr int Employees = 1000;
constexpr int WorkingDays = 220;
const QDate FirstDay(2015, 1, 5);  // a Monday

QTextStream& Out()
{
    static QTextStream out(stdout);
    return out;
}

double Seconds(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e9;
}

// The working days of a year of the benchmark: Mondays to Fridays of its first 44 weeks.
QDate WorkingDay(int year, int n)
{
    // A benchmark year is 364 days, exactly 52 weeks, so each one starts on a Monday again. Within
    // it n = 7 gives 7 / 5 * 7 + 7 % 5 = 9 days, the Wednesday of the second week. The last, n =
    // 219, is day 305, so the years don't overlap.
    const QDate monday = FirstDay.addDays(364 * year);
    return monday.addDays(n / 5 * 7 + n % 5);
}

// How many measurements an employee has on a day: 2, 3 or 4.
int CountOf(int employee, int dayIndex)
{
    // Employee 4 on day 10 gives 28 + 30 = 58, 58 % 3 = 1, so 3 measurements. The 1,000 employees
    // together come to 2,999 a day. WriteDatafiles relies on getting the same answer each time it
    // asks for the same pair.
    return 2 + (employee * 7 + dayIndex * 3) % 3;
}

// Spreads neighbouring keys over the whole 64-bit range. Each step can be undone, so two different
// keys never give the same result, and the same key always gives the same one. Overflow wraps, as
// the arithmetic is unsigned.
std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The entries of one working day of the employer: every employee, each measurement a tool of 24 for one to
// three hours at 2.0-9.9 m/s².
void AddDay(std::vector<RegisterEntry>& out, const QDate& day, std::uint64_t dayKey)
{
    for (int employee = 0; employee < Employees; ++employee) {
        // For the keys YearOf passes, dayKey % 1000 is the day within the year.
        const int count = CountOf(employee, static_cast<int>(dayKey % 1000));
        for (int n = 0; n < count; ++n) {
            // Unique for each measurement: employee * 4 + n is at most 3,999, below the 10,000
            // between two days, and n stays below 4. Employee 5, n = 1 on dayKey 1002 gives
            // 10,020,021. A fourth extra measurement a day would need a wider step than 4.
            const std::uint64_t key = dayKey * 10000 + employee * 4 + n;
            const std::uint64_t h = Mix(key);
            RegisterEntry e;
            // 64 hexadecimal digits, of which the first 16 are h itself. As Mix is one-to-one,
            // different keys give different fingerprints; the same key gives the same one, which
            // is what lets a second add find its entries held.
            e.Fingerprint = QString::asprintf("%016llx%016llx%016llx%016llx", (unsigned long long)h,
                                              (unsigned long long)Mix(h), (unsigned long long)Mix(h + 1),
                                              (unsigned long long)Mix(h + 2));
            e.Kind = 1;
            e.Employee = QStringLiteral("Employee %1").arg(employee + 1, 4, 10, QLatin1Char('0'));
            e.Day = day;
            // Starts at 07, 09, 11 and 13 hours for n = 0 to 3, with a minute of 0 to 59 taken
            // from h.
            e.StartTime = QStringLiteral("%1:%2:00").arg(7 + n * 2, 2, 10, QLatin1Char('0')).arg(h % 60, 2, 10,
                                                                                              QLatin1Char('0'));
            // Employees share the 24 tools: index 23 with n = 1 gives 24 % 24 + 1, so Tool 01.
            e.Tool = QStringLiteral("Tool %1").arg((employee + n) % 24 + 1, 2, 10, QLatin1Char('0'));
            e.Location = QStringLiteral("Shop %1").arg(employee % 10 + 1);
            e.Axis = {2.0 + (h % 800) / 100.0, 0.5, 0.5};
            // The 0.5 is the sum of squares of the other two axes, 0.25 + 0.25. It has to change
            // with them.
            e.Magnitude = std::sqrt(e.Axis[0] * e.Axis[0] + 0.5);
            // Takes other bits of h than the lowest ones used for the axis, so that the hours, 1,
            // 2 or 3, don't go in step with the magnitude.
            e.ExposureHours = 1.0 + (h >> 20) % 3;
            e.PartialA8 = e.Magnitude * std::sqrt(e.ExposureHours / 8);
            // Rounded up to a whole number: a PartialA8 of 2.5 gives exactly 100, and 1.3 gives
            // 27.04 and so 28.
            e.Points = static_cast<std::int32_t>(std::ceil(100 * e.PartialA8 * e.PartialA8 / 6.25));
            e.Serial = QStringLiteral("40123");
            e.SourceFile = QStringLiteral("/data/%1.cd5").arg(day.toString(Qt::ISODate));
            out.push_back(std::move(e));
        }
    }
}

// Makes all entries of one benchmark year in memory, in order of day and employee. Day d of the
// year has the key year * 1000 + d, for instance 2005, so the fingerprints of different years
// never meet.
std::vector<RegisterEntry> YearOf(int year)
{
    std::vector<RegisterEntry> entries;
    // Room for 661,000 entries. At 2,999 a day a year has 659,780, so the vector doesn't have to
    // grow while it is filled.
    entries.reserve(WorkingDays * Employees * 3 + Employees);
    for (int d = 0; d < WorkingDays; ++d)
        AddDay(entries, WorkingDay(year, d), static_cast<std::uint64_t>(year) * 1000 + d);
    return entries;
}

// One database engine under test with its registers. The code tells the two apart by BulkConnInfo,
// which is empty for SQLite; an empty Batch.FilePath leaves out the comparison with execBatch.
struct Engine {
    QString Name;
    RegisterAddress Address;  // the register the program adds to
    RegisterAddress Bulk;     // a register of the same tables filled by the engine's bulk path
    RegisterAddress Batch;    // SQLite: one filled by Qt's execBatch
    QString BulkConnInfo;     // libpq's, PostgreSQL only
    QString CliUrl;           // tremora-cli's --db (no password in it)
};

// The column order shared by SqliteBulk, QtBatch and PostgresCopy. Each writes its values by
// position, so a column added or moved here must be added or moved in all three. There are 28: the
// two SQLite paths bind 27 and write state as a literal 0.
const char* const Columns =
    "fingerprint, kind, employee, assigned, day, start_time, tool, location, axis_x, axis_y, axis_z, k_x, k_y,"
    " k_z, magnitude, exposure_hours, partial_a8, points, shift_vdv, vdv_x, vdv_y, vdv_z, serial, source_file,"
    " added_at, added_by, program, state";

void SqliteCheck(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        qFatal("sqlite: %s", sqlite3_errmsg(db));
}

// SQLite's own bulk path: one prepared INSERT of the same rows, executed per row with bound values, in one
// transaction.
double SqliteBulk(const QString& path, const std::vector<RegisterEntry>& entries)
{
    // Expects a register whose tables exist already: main opens it once through RegisterStore and
    // closes it before the first year.
    sqlite3* db = nullptr;
    SqliteCheck(sqlite3_open(QFile::encodeName(path).constData(), &db), db);
    QElapsedTimer timer;
    timer.start();
    // Holds the whole year in one transaction. Otherwise each row would be a commit of its own,
    // and the bulk figure would be far too slow to compare with.
    SqliteCheck(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    const QByteArray sql = QByteArray("INSERT INTO measurements (") + Columns +
                           ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)";
    SqliteCheck(sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr), db);
    // One time stamp for all rows, so that formatting it isn't paid for per row.
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    for (const RegisterEntry& e : entries) {
        // Counts the parameters, from 1 in SQLite. The binds follow the order of Columns, with
        // assigned as parameter 4, right after the employee.
        int i = 0;
        const auto text = [&](const QString& s) {
            const QByteArray b = s.toUtf8();
            sqlite3_bind_text(insert, ++i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        };
        const auto real = [&](double v) { sqlite3_bind_double(insert, ++i, v); };
        text(e.Fingerprint);
        sqlite3_bind_int(insert, ++i, e.Kind);
        text(e.Employee);
        sqlite3_bind_int(insert, ++i, 1);
        text(e.Day.toString(Qt::ISODate));
        text(e.StartTime);
        text(e.Tool);
        text(e.Location);
        for (double v : e.Axis)
            real(v);
        for (double v : e.K)
            real(v);
        real(e.Magnitude);
        real(e.ExposureHours);
        real(e.PartialA8);
        sqlite3_bind_int(insert, ++i, e.Points);
        // Parameters 19 to 22, shift_vdv and the three vdv columns, are null; Serial follows as
        // 23.
        for (int n = 0; n < 4; ++n)
            sqlite3_bind_null(insert, ++i);
        text(e.Serial);
        text(e.SourceFile);
        sqlite3_bind_text(insert, ++i, now.constData(), static_cast<int>(now.size()), SQLITE_TRANSIENT);
        // SQLITE_STATIC lets SQLite use the literal in place, as it outlives the statement. The
        // texts bound above are copied instead, the entries' own because their buffer ends with
        // the lambda.
        sqlite3_bind_text(insert, ++i, "bench", 5, SQLITE_STATIC);
        sqlite3_bind_text(insert, ++i, "bench", 5, SQLITE_STATIC);
        SqliteCheck(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    SqliteCheck(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    // Taken after the COMMIT, so the writing of the transaction is included; closing the
    // connection is not.
    const double seconds = Seconds(timer);
    sqlite3_close(db);
    return seconds;
}

// The same through Qt's SQL module: one prepared INSERT given every row's values at once (QSqlQuery::execBatch),
// in one transaction.
double QtBatch(const QString& path, const std::vector<RegisterEntry>& entries)
{
    double seconds = 0;
    {
        // The block ends the lives of db and q before removeDatabase is called. Qt expects that no
        // object still uses a connection when it is removed, which is also why `seconds` is
        // declared outside.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-batch"));
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("%s", qPrintable(db.lastError().text()));
        QElapsedTimer timer;
        timer.start();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO measurements (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                 " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)")
                      .arg(QLatin1String(Columns)));
        // execBatch takes one list per placeholder, not one per row: columns[0] gets all
        // fingerprints, columns[1] all kinds. Filling these lists is within the timing, as it is
        // part of using this interface.
        std::array<QVariantList, 27> columns;
        const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        // A null of type double, bound as SQL NULL for the four vdv columns.
        const QVariant null(QMetaType(QMetaType::Double));
        for (const RegisterEntry& e : entries) {
            int i = 0;
            for (const QVariant& v : {QVariant(e.Fingerprint), QVariant(e.Kind), QVariant(e.Employee), QVariant(1),
                                      QVariant(e.Day.toString(Qt::ISODate)), QVariant(e.StartTime), QVariant(e.Tool),
                                      QVariant(e.Location), QVariant(e.Axis[0]), QVariant(e.Axis[1]),
                                      QVariant(e.Axis[2]), QVariant(e.K[0]), QVariant(e.K[1]), QVariant(e.K[2]),
                                      QVariant(e.Magnitude), QVariant(e.ExposureHours), QVariant(e.PartialA8),
                                      QVariant(e.Points), null, null, null, null, QVariant(e.Serial),
                                      QVariant(e.SourceFile), QVariant(now), QVariant(QStringLiteral("bench")),
                                      QVariant(QStringLiteral("bench"))})
                columns[i++] << v;
        }
        // Bound by position, so the lists go in by the order of Columns.
        for (const QVariantList& c : columns)
            q.addBindValue(c);
        if (!q.execBatch() || !db.commit())
            qFatal("%s", qPrintable(q.lastError().text()));
        seconds = Seconds(timer);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-batch"));
    return seconds;
}

// COPY's text format: backslash, tab and line ends escaped.
void CopyText(QByteArray& line, const QString& s)
{
    // Works on the UTF-8 bytes. Those of a character outside ASCII are all above 127, so none is
    // mistaken for one of the four that need a backslash.
    for (const char c : s.toUtf8()) {
        if (c == '\\' || c == '\t' || c == '\n' || c == '\r')
            line += '\\';
        // A tab comes out as a backslash and the letter t, a backslash as two backslashes. A raw
        // tab would end the column, and a raw line end the row.
        line += c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : c;
    }
}

// PostgreSQL's own bulk path: COPY of the same rows (libpq, text format), in one transaction.
double PostgresCopy(const QString& conninfo, const std::vector<RegisterEntry>& entries)
{
    PGconn* c = PQconnectdb(conninfo.toUtf8().constData());
    if (PQstatus(c) != CONNECTION_OK)
        qFatal("libpq: %s", PQerrorMessage(c));
    // Runs one command and ends the program unless its result has the wanted status. The status is
    // a parameter because COPY FROM STDIN answers PGRES_COPY_IN, not PGRES_COMMAND_OK, when the
    // server is ready for rows.
    const auto run = [&](const char* sql, ExecStatusType want) {
        PGresult* r = PQexec(c, sql);
        if (PQresultStatus(r) != want)
            qFatal("libpq: %s: %s", sql, PQerrorMessage(c));
        PQclear(r);
    };
    // Starts once the connection stands, as the timers of the SQLite paths do after opening.
    QElapsedTimer timer;
    timer.start();
    run("BEGIN", PGRES_COMMAND_OK);
    const QByteArray copy = QByteArray("COPY measurements (") + Columns + ") FROM STDIN";
    run(copy.constData(), PGRES_COPY_IN);
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    QByteArray chunk;
    // Appends a number and the tab that ends its column. 17 significant digits are enough for a
    // double to be read back unchanged.
    const auto number = [&](double v) {
        chunk += QByteArray::number(v, 'g', 17);
        chunk += '\t';
    };
    for (const RegisterEntry& e : entries) {
        CopyText(chunk, e.Fingerprint);
        // Kind is written as the constant 1, the value AddDay gives all its entries; the 1 after
        // the employee is assigned.
        chunk += "\t1\t";
        CopyText(chunk, e.Employee);
        chunk += "\t1\t";
        chunk += e.Day.toString(Qt::ISODate).toLatin1();
        chunk += '\t';
        CopyText(chunk, e.StartTime);
        chunk += '\t';
        CopyText(chunk, e.Tool);
        chunk += '\t';
        CopyText(chunk, e.Location);
        chunk += '\t';
        for (double v : e.Axis)
            number(v);
        for (double v : e.K)
            number(v);
        number(e.Magnitude);
        number(e.ExposureHours);
        number(e.PartialA8);
        chunk += QByteArray::number(e.Points);
        // \N is the text format's null, here for shift_vdv and the three vdv columns. The first
        // tab ends the points, which were written without one, and the last one leads to Serial.
        chunk += "\t\\N\t\\N\t\\N\t\\N\t";
        CopyText(chunk, e.Serial);
        chunk += '\t';
        CopyText(chunk, e.SourceFile);
        chunk += '\t' + now + "\tbench\tbench\t0\n";
        // Sends the text in pieces of just over 1 MB (1 << 20 is 1,048,576 bytes), so its memory
        // doesn't grow with the number of rows. What is left after the last row goes out below the
        // loop.
        if (chunk.size() > (1 << 20)) {
            if (PQputCopyData(c, chunk.constData(), static_cast<int>(chunk.size())) != 1)
                qFatal("libpq: %s", PQerrorMessage(c));
            chunk.clear();
        }
    }
    if (!chunk.isEmpty() && PQputCopyData(c, chunk.constData(), static_cast<int>(chunk.size())) != 1)
        qFatal("libpq: %s", PQerrorMessage(c));
    // A null message ends the data normally; a text there would make the COPY fail.
    if (PQputCopyEnd(c, nullptr) != 1)
        qFatal("libpq: %s", PQerrorMessage(c));
    // Whether the server took the rows shows here. The calls before only tell that the data was
    // handed over.
    PGresult* r = PQgetResult(c);
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        qFatal("libpq COPY: %s", PQerrorMessage(c));
    PQclear(r);
    // libpq wants the results read until null comes back, which marks the COPY as finished and the
    // connection as free for COMMIT.
    while ((r = PQgetResult(c)))
        PQclear(r);
    run("COMMIT", PGRES_COMMAND_OK);
    const double seconds = Seconds(timer);
    PQfinish(c);
    return seconds;
}

void OpenOrDie(RegisterStore& store, const RegisterAddress& address)
{
    if (!store.Open(address))
        qFatal("%s", qPrintable(store.LastError()));
}

// The median of `runs` timings of `f` in milliseconds.
template <typename F>
double Milliseconds(int runs, F f)
{
    // Keeps all timings and returns the middle one, so that a single slow run doesn't move the
    // figure. The results of f are dropped; f itself has to deal with errors.
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    return bench::SpreadOf(ms).Median;
}

// Unwraps the optional a store's query returns, or ends the program with the store's error text.
// Pass the store that ran the query, since the message is read from it.
template <typename T>
T Must(std::optional<T>&& v, RegisterStore& store)
{
    if (!v)
        qFatal("%s", qPrintable(store.LastError()));
    return std::move(*v);
}

// Times in milliseconds. Queries fills all five; for the readings after a day's add main sets just
// Employees and Tools, and the others stay 0.
struct QueryTimes {
    double Employees = 0, Days = 0, Tools = 0, Surveillance = 0, Page = 0;
};

// Times four queries by themselves, then all of the page's work together. With the default three
// runs, one slow first reading after an add doesn't reach the median; with --runs 1 it would be
// the result.
QueryTimes Queries(RegisterStore& store, int runs, const QDate& asOf)
{
    const RegisterCriteria criteria;
    QueryTimes t;
    t.Employees = Milliseconds(runs, [&] { Must(store.Employees(criteria), store); });
    // An employee from the middle of AddDay's numbering, 0001 to 1000. The name must match that
    // pattern, four digits included, to find any days.
    t.Days = Milliseconds(runs, [&] { Must(store.Days(QStringLiteral("Employee 0500"), 1, criteria), store); });
    t.Tools = Milliseconds(runs, [&] { Must(store.Tools(), store); });
    t.Surveillance = Milliseconds(runs, [&] { Must(store.Surveillance(criteria, 1, asOf), store); });
    // What the register page fetches and makes before its first picture.
    t.Page = Milliseconds(runs, [&] {
        const auto employees = Must(store.Employees(criteria), store);
        const auto tools = Must(store.Tools(), store);
        const auto surveillance = Must(store.Surveillance(criteria, 1, asOf), store);
        const auto unassigned = Must(store.Unassigned(), store);
        const auto history = Must(store.History(), store);
        // The tables are built within the timing, because the page needs them as well as the rows.
        const RegisterTable tables[] = {EmployeesTable(employees, true), ToolsTable(tools),
                                        SurveillanceTable(surveillance, true), UnassignedTable(unassigned),
                                        HistoryTable(history)};
        (void)tables;
    });
    return t;
}

// Outcome of one child process. PeakMb stays 0 when no memory figure was found.
struct ChildRun {
    double Seconds = 0;
    double PeakMb = 0;
    int Exit = -1;
    QString Output;
};

// A child process under /usr/bin/time -v: its wall time and peak resident memory.
ChildRun RunChild(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    // The report of time goes to standard error and the program's own output to standard output,
    // so the two can be read apart below.
    p.start(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-v"), program} + args);
    // Waits without a limit: at ten years an export or add may well outlast the default 30
    // seconds.
    p.waitForFinished(-1);
    ChildRun run;
    run.Seconds = Seconds(t);
    run.Exit = p.exitCode();
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    run.Output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    // The figure is in kilobytes, so 204800 becomes 200 MB.
    const auto m = QRegularExpression(QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)")).match(err);
    run.PeakMb = m.hasMatch() ? m.captured(1).toDouble() / 1024 : 0;
    if (run.Exit != 0)
        run.Output += QStringLiteral(" [") + err.right(400).trimmed() + QStringLiteral("]");
    return run;
}

// Writes a ratio with its verdict, such as "1.85 (<= 2, met)"; a value equal to the limit counts
// as met. The .arg applies to the chosen text alone, before the two parts are joined.
QString Ratio(double value, double limit)
{
    return bench::Fixed(value, 2) + (value <= limit ? QStringLiteral(" (<= %1, met)") : QStringLiteral(" (<= %1, NOT MET)"))
                                        .arg(limit);
}

// Writes the datafiles of `days` working days (one datafile of about 3,000 measurements a day, from the first
// year on) with the program's own writer; returns their paths.
QStringList WriteDatafiles(const QString& folder, int days)
{
    QDir().mkpath(folder);
    QStringList paths;
    bench::QuietPrompter prompter;
    SystemClock clock;
    for (int d = 0; d < days; ++d) {
        const QString path = folder + QStringLiteral("/day-%1.cd5").arg(d + 1, 4, 10, QLatin1Char('0'));
        paths << path;
        // Files from an earlier run in the same DIR are used again. The path is in the list by
        // then, so the caller gets `days` paths either way.
        if (QFile::exists(path))
            continue;
        // File 0 falls on the first day of year 20, and file 225 on day 5 of year 21, since 225 =
        // 220 + 5.
        const QDate day = WorkingDay(d / WorkingDays + 20, d % WorkingDays);  // years of their own
        int total = 0;
        // The number of measurements the groups below will ask for, so that the generator makes
        // just as many.
        for (int e = 0; e < Employees; ++e)
            total += CountOf(e, d);
        // The seed changes with the file, so the days differ from one another, while a file
        // written again gets the same data.
        auto source = SyntheticData::HandArmDay(static_cast<std::uint32_t>(d + 1), total, 0);
        auto folderOut = std::make_shared<clsFolder>();
        folderOut->Name = QStringLiteral("Works %1").arg(day.toString(Qt::ISODate));
        folderOut->InsName = source->InsName;
        folderOut->InsSerial = source->InsSerial;
        folderOut->InsType = source->InsType;
        folderOut->GroupBy = QStringLiteral("Employee");
        folderOut->File->File_Name = path;
        folderOut->File->FileId = QStringLiteral("bench");
        // All measurements in one flat list, whatever groups the generator put them in; the loop
        // below deals them out again by employee.
        std::vector<std::shared_ptr<clsMeasurementBase>> all;
        for (const auto& g : source->Groups)
            for (const auto& m : g->Measurements)
                all.push_back(m);
        // Runs on across the employees: the first takes two, the next three from where it stopped.
        // Both loops also stop at the end of `all`, so a shorter list leaves the last employees
        // without measurements.
        std::size_t at = 0;
        for (int e = 0; e < Employees && at < all.size(); ++e) {
            // Starts as a copy of the generator's first group to take over its settings, then gets
            // its own name, number and measurements.
            auto group = std::make_shared<clsGroup>(*source->Groups.Item(1));
            group->Measurements.Clear();
            group->Name = QStringLiteral("Employee %1").arg(e + 1, 4, 10, QLatin1Char('0'));
            group->Number = e + 1;
            for (int n = 0; n < CountOf(e, d) && at < all.size(); ++n, ++at) {
                auto& m = all[at];
                m->Employee = group->Name;
                // Moves the measurement to this file's working day. The year is kept in two
                // digits, so 2034 becomes 34. EndDate follows, or the measurement would end on the
                // generator's day.
                m->StartDate.Day = static_cast<std::int16_t>(day.day());
                m->StartDate.Month = static_cast<std::int16_t>(day.month());
                m->StartDate.Year = static_cast<std::int16_t>(day.year() % 100);
                m->EndDate = m->StartDate;
                m->Number = n + 1;
                group->Measurements.Add(m);
            }
            folderOut->Groups.Add(group);
        }
        // A workspace of its own for each file, so that the folder just made is the one
        // SaveDatafile writes.
        Workspace ws(Application{}, prompter, clock);
        ws.OpenFolders.Add(folderOut);
        if (!SaveDatafile(ws, 1))
            qFatal("cannot write %s", qPrintable(path));
    }
    return paths;
}

}  // namespace

// Prepares the engines asked for, then takes them one after the other: grow the registers year by
// year, query and export at the sizes asked for, and add datafiles through tremora-cli. Errors in
// the benchmark's own steps end it through qFatal. A missed target or a failing child process is
// printed, and the exit code is still 0.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&](const QString& name, const QString& fallback) {
        const auto i = args.indexOf(name);
        // Index 0 is the program itself and -1 means not found, so both give the fallback, as does
        // an option that stands last without a value.
        return i > 0 && i + 1 < args.size() ? args[i + 1] : fallback;
    };
    std::vector<int> sizes;
    for (const QString& y : option(QStringLiteral("--years"), QStringLiteral("1,2,5,10")).split(QLatin1Char(',')))
        sizes.push_back(y.toInt());
    // The registers grow to the largest size; the smaller ones are stops on the way. With --years
    // 1,5 five years are added, and the queries run after the first and the fifth.
    const int years = *std::max_element(sizes.begin(), sizes.end());
    const QStringList engines = option(QStringLiteral("--engines"), QStringLiteral("sqlite,postgresql")).split(QLatin1Char(','));
    const int fileDays = option(QStringLiteral("--file-days"), QStringLiteral("220")).toInt();
    const int runs = bench::RunsOption(args, 3);
    const bool exports = !args.contains(QStringLiteral("--no-export"));
    QTemporaryDir temporary;
    QString dir = temporary.path();
    // The options that take a value. The loop below skips the argument after each of them, which
    // would otherwise be taken for DIR; a new option with a value belongs in this list.
    const QStringList valued{QStringLiteral("--years"), QStringLiteral("--engines"), QStringLiteral("--file-days"),
                             QStringLiteral("--runs")};
    for (int i = 1; i < args.size(); ++i)
        if (!args[i].startsWith(QLatin1String("--")) && !valued.contains(args[i - 1]))
            dir = args[i];
    QDir().mkpath(dir);
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/tremora-cli");
    QTextStream& out = Out();
    out << "Register at scale: " << Employees << " employees, " << WorkingDays
        << " days a year, 2-4 hand-arm measurements each a day; " << QThread::idealThreadCount() << " cores"
        << Qt::endl;

    // Declared outside the engine loop, as the databases must last through all parts below. It is
    // started only when PostgreSQL is asked for.
    TestPostgresServer server;
    std::vector<Engine> list;
    if (engines.contains(QStringLiteral("sqlite"))) {
        Engine e;
        e.Name = QStringLiteral("SQLite");
        e.Address.FilePath = dir + QStringLiteral("/register.sqlite");
        e.Bulk.FilePath = dir + QStringLiteral("/bulk.sqlite");
        e.Batch.FilePath = dir + QStringLiteral("/batch.sqlite");
        // Registers left from an earlier run would hold the same fingerprints, so the first add
        // would not be a real one.
        QFile::remove(e.Address.FilePath);
        QFile::remove(e.Bulk.FilePath);
        QFile::remove(e.Batch.FilePath);
        e.CliUrl = e.Address.FilePath;
        list.push_back(e);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (engines.contains(QStringLiteral("postgresql"))) {
        QString error;
        if (!server.Start(&error))
            qFatal("PostgreSQL: %s", qPrintable(error));
        Engine e;
        e.Name = QStringLiteral("PostgreSQL");
        // Two databases, one for the program's add and one for COPY, so that neither finds the
        // other's rows.
        const QString name = server.CreateDatabase(&error), bulk = server.CreateDatabase(&error);
        e.Address = *ParseRegisterAddress(server.Url(name), &error);
        e.Bulk = *ParseRegisterAddress(server.Url(bulk), &error);
        e.BulkConnInfo = QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=%3 password=%4")
                             .arg(server.Port())
                             .arg(bulk, QLatin1String(TestPostgresServer::User), QLatin1String(TestPostgresServer::Password));
        e.CliUrl = server.Url(name, false);
        // Gives the child processes the password through the environment, from which libpq reads
        // it, as CliUrl leaves it out.
        env.insert(QStringLiteral("PGPASSWORD"), QLatin1String(TestPostgresServer::Password));
        list.push_back(e);
    }

    for (Engine& engine : list) {
        out << Qt::endl << "== " << engine.Name << Qt::endl;
        RegisterStore store, bulkTables;
        store.SetProgram(QStringLiteral("register-scale-bench"));
        OpenOrDie(store, engine.Address);
        OpenOrDie(bulkTables, engine.Bulk);  // the same tables for the bulk path
        // Opened just to have the tables made. Closed again, so that the bulk path works through
        // its own connection with no second one on the register.
        bulkTables.Close();
        if (!engine.Batch.FilePath.isEmpty()) {
            OpenOrDie(bulkTables, engine.Batch);
            bulkTables.Close();
        }
        double firstAdd = 0;
        for (int year = 0; year < years; ++year) {
            QElapsedTimer g;
            g.start();
            // Made before the timers start. The add and the bulk path then get the very same
            // entries, each into a register that has grown by the same earlier years.
            const std::vector<RegisterEntry> entries = YearOf(year);
            const double generated = Seconds(g);
            QElapsedTimer t;
            t.start();
            const auto added = store.Add(entries);
            const double add = Seconds(t);
            if (!added)
                qFatal("%s", qPrintable(store.LastError()));
            const double bulk = engine.BulkConnInfo.isEmpty() ? SqliteBulk(engine.Bulk.FilePath, entries)
                                                              : PostgresCopy(engine.BulkConnInfo, entries);
            out << "year " << year + 1 << ": " << entries.size() << " measurements generated in "
                << bench::Fixed(generated, 1) << " s; add " << bench::Fixed(add, 1) << " s ("
                << bench::Fixed(entries.size() / add / 1000, 1) << "k/s), "
                << (engine.BulkConnInfo.isEmpty() ? "executemany " : "COPY ") << bench::Fixed(bulk, 1)
                << " s; ratio " << Ratio(add / bulk, 2.0) << Qt::endl;
            if (year == 0 && !engine.Batch.FilePath.isEmpty()) {
                // The first year only (the disk holds one more register of the size for it).
                const double batch = QtBatch(engine.Batch.FilePath, entries);
                QFile::remove(engine.Batch.FilePath);
                out << "  against Qt's execBatch of the same rows " << bench::Fixed(batch, 1) << " s: ratio "
                    << Ratio(add / batch, 2.0) << Qt::endl;
            }
            if (year == 0) {
                firstAdd = add;
                QElapsedTimer again;
                again.start();
                // The same entries once more. Held must equal their number: anything less means
                // that some were not recognised, and the ratio would then compare two different
                // kinds of work.
                const auto held = store.Add(entries);
                const double re = Seconds(again);
                if (!held || held->Held != static_cast<int>(entries.size()))
                    qFatal("re-add: %s", qPrintable(store.LastError()));
                out << "  adding the same year again (all held): " << bench::Fixed(re, 2) << " s; ratio to the first add "
                    << Ratio(re / firstAdd, 0.3) << Qt::endl;
            }
            // Years that are not in --years end here, having just grown the registers.
            if (std::find(sizes.begin(), sizes.end(), year + 1) == sizes.end())
                continue;
            // Day 219 of the year, a Friday, since 219 % 5 = 4.
            const QDate asOf = WorkingDay(year, WorkingDays - 1);
            const QueryTimes kept = Queries(store, runs, asOf);
            // A day's datafile of every employee added (a Saturday of the last year), then the same again.
            std::vector<RegisterEntry> day;
            // The key 900000 + year lies beyond those YearOf uses for any year below 900, so these
            // entries are new to the register. The day after asOf is a Saturday, on which no
            // generated year has entries.
            AddDay(day, asOf.addDays(1), 900000 + year);
            if (!store.Add(day))
                qFatal("%s", qPrintable(store.LastError()));
            QueryTimes after;
            {
                // The first reading after the add, which makes again what the add changed.
                QElapsedTimer a;
                // Read once each and not through Queries, because a second reading would find the
                // work done and a median would hide it.
                a.start();
                Must(store.Employees(RegisterCriteria{}), store);
                after.Employees = a.nsecsElapsed() / 1e6;
                a.restart();
                Must(store.Tools(), store);
                after.Tools = a.nsecsElapsed() / 1e6;
            }
            out << "  at " << year + 1 << " year(s), ms (limit 300 at ten years): employees " << bench::Fixed(kept.Employees, 1)
                << ", one employee's days " << bench::Fixed(kept.Days, 1) << ", tools " << bench::Fixed(kept.Tools, 1)
                << ", surveillance " << bench::Fixed(kept.Surveillance, 1) << ", page's first data "
                << bench::Fixed(kept.Page, 1) << Qt::endl;
            out << "    first reading after a day of " << day.size() << " added: employees "
                << bench::Fixed(after.Employees, 1) << ", tools " << bench::Fixed(after.Tools, 1) << Qt::endl;
            if (exports && QFile::exists(cli)) {
                const QString xlsx = dir + QStringLiteral("/export.xlsx");
                // Removed first, so that the size printed below can't be that of an earlier
                // export.
                QFile::remove(xlsx);
                const ChildRun run = RunChild(cli,
                                              {QStringLiteral("register"), QStringLiteral("--db"), engine.CliUrl,
                                               QStringLiteral("export"), QStringLiteral("--xlsx"), xlsx},
                                              env);
                out << "    export --xlsx: " << bench::Fixed(run.Seconds, 1) << " s, peak "
                    << bench::Fixed(run.PeakMb, 0) << " MB (limit 300), " << QFileInfo(xlsx).size() / 1024 / 1024
                    << " MB written, exit " << run.Exit << Qt::endl;
            }
        }
        // Closed before its files are deleted and before the child processes start on registers of
        // their own.
        store.Close();
        if (engine.BulkConnInfo.isEmpty()) {
            // The two registers of ten years take gigabytes: given back before the next part.
            QFile::remove(engine.Address.FilePath);
            QFile::remove(engine.Bulk.FilePath);
        }

        if (fileDays > 0 && QFile::exists(cli)) {
            // The add from datafiles, by the command line program: one run of files, then twice as many.
            QElapsedTimer w;
            w.start();
            // Writes the files for the larger share at once. The second engine finds them in
            // place, so its time here is close to zero.
            const QStringList files = WriteDatafiles(dir + QStringLiteral("/files"), fileDays * 2);
            out << "  " << files.size() << " datafiles ready in " << bench::Fixed(Seconds(w), 1) << " s" << Qt::endl;
            // The same add with fileDays files and with twice as many. Comparing the two peaks
            // shows whether memory grows with the number of files.
            for (int share : {1, 2}) {
                RegisterAddress fresh = engine.Address;
                QString db = engine.CliUrl;
                if (engine.BulkConnInfo.isEmpty()) {
                    fresh.FilePath = dir + QStringLiteral("/files-%1.sqlite").arg(share);
                    // Each share starts from a new register, a new file or a new database, so that
                    // its first run really adds.
                    QFile::remove(fresh.FilePath);
                    db = fresh.FilePath;
                } else {
                    QString error;
                    const QString name = server.CreateDatabase(&error);
                    db = server.Url(name, false);
                }
                // The first fileDays * share paths: 220 and then all 440 with the default.
                const QStringList some = files.mid(0, fileDays * share);
                QStringList addArgs{QStringLiteral("register"), QStringLiteral("--db"), db, QStringLiteral("add")};
                const ChildRun first = RunChild(cli, addArgs + some, env);
                // The identical command again, now with all its measurements held. Both times
                // include the start of the process and the reading of the datafiles.
                const ChildRun again = RunChild(cli, addArgs + some, env);
                out << "  add of " << some.size() << " datafiles: " << bench::Fixed(first.Seconds, 1) << " s, peak "
                    << bench::Fixed(first.PeakMb, 0) << " MB (limit 200) [" << first.Output << "]" << Qt::endl;
                out << "    again (all held): " << bench::Fixed(again.Seconds, 1) << " s, peak "
                    << bench::Fixed(again.PeakMb, 0) << " MB; ratio " << Ratio(again.Seconds / first.Seconds, 0.3)
                    << " [" << again.Output << "]" << Qt::endl;
            }
        }
    }
    return 0;
}
