// The exposure register: adding the 100,000 measurements of the large benchmark datafile against SQLite's own
// bulk insert of the same rows (one prepared statement in one transaction, through the C library), and the
// employees list of a register of ten years of daily data of 200 employees.
//
//   tremora-register-bench [--runs N] [--small] [DIR]
//       DIR keeps the generated datafile and the ten-year register between runs (default: a temporary folder).
// Targets: adding <= 3x SQLite's bulk insert; the employees list < 100 ms.
#include "BenchSupport.h"
#include "core/app/Application.h"
#include "core/model/Clock.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "testdata/SyntheticData.h"
#include "core/register/RegisterEntries.h"
#include "core/register/RegisterStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <sqlite3.h>

namespace {

using bench::QuietPrompter;

// Makes the large datafile with the program's own writer, so that OpenDatafile later reads what a
// user's file would hold. The first argument of HandArmDay is fixed, so the size is all that
// varies between the small and the large file.
bool Generate(const QString& path, int measurements)
{
    QuietPrompter prompter;
    SystemClock clock;
    Workspace ws(Application{}, prompter, clock);
    auto folder = SyntheticData::HandArmDay(1, measurements, 0);
    folder->File = std::make_shared<clsFile>();
    folder->File->FileId = QStringLiteral("bench");
    folder->File->File_Name = path;
    ws.OpenFolders.Add(folder);
    return SaveDatafile(ws, 1);
}

RegisterAddress FileAddress(const QString& path)
{
    RegisterAddress a;
    a.FilePath = path;
    return a;
}

// Seconds to read the datafile's measurements into entries and add them to a new register.
double AddSeconds(Workspace& ws, const QString& register_, int* added)
{
    // Starts without a file, so that each run adds to an empty register. Left in place, the
    // register of the run before would already hold these measurements.
    QFile::remove(register_);
    RegisterStore store;
    if (!store.Open(FileAddress(register_)))
        qFatal("%s", qPrintable(store.LastError()));
    // Starts after Open, which keeps the making of the tables out of the time. Turning the folders
    // into entries is inside it, while SqliteBulkSeconds is handed its entries ready made: the
    // ratio sets the program's whole work against the bare insert.
    QElapsedTimer timer;
    timer.start();
    RegisterExtract extract;
    for (const auto& folder : ws.OpenFolders)
        AddRegisterEntries(ws.Prefs, *folder, QStringLiteral("large.cd5"), extract);
    const auto result = store.Add(extract.Entries);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!result)
        qFatal("%s", qPrintable(store.LastError()));
    *added = result->Added;
    return seconds;
}

// Ends the program with SQLite's message unless the call succeeded. SQLITE_DONE passes too,
// because sqlite3_step returns it when an INSERT has run to its end.
void Check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        qFatal("sqlite: %s", sqlite3_errmsg(db));
}

// Seconds for SQLite to insert the same rows into a register's measurements table of its own.
double SqliteBulkSeconds(const std::vector<RegisterEntry>& entries, const QString& path)
{
    QFile::remove(path);
    {
        RegisterStore store;  // the same tables
        if (!store.Open(FileAddress(path)))
            qFatal("%s", qPrintable(store.LastError()));
    }
    // The store is out of scope by now. It was needed for its tables; the rows go in through this
    // separate connection.
    sqlite3* db = nullptr;
    Check(sqlite3_open(QFile::encodeName(path).constData(), &db), db);
    QElapsedTimer timer;
    timer.start();
    // One transaction around all rows. Without it SQLite would commit after each INSERT, and the
    // time would be mostly that of the commits.
    Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    // The register's columns since it holds a measurement once per employee, with who added it and its state.
    Check(sqlite3_prepare_v2(db,
                             "INSERT INTO measurements (fingerprint, kind, employee, day, start_time, tool, location,"
                             " axis_x, axis_y, axis_z, k_x, k_y, k_z, magnitude, exposure_hours, partial_a8, points,"
                             " shift_vdv, vdv_x, vdv_y, vdv_z, serial, source_file, assigned, added_by, program, state)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 'bench',"
                             " 'bench', 0)",
                             -1, &insert, nullptr),
          db);
    for (const RegisterEntry& e : entries) {
        // Number of the last parameter bound; SQLite counts from 1, hence ++i before each bind.
        // The binds below must keep the order of the INSERT's column list, as nothing else ties a
        // value to its column.
        int i = 0;
        const auto text = [&](const QString& s) {
            const QByteArray b = s.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once. It has to, since b is gone
            // when the lambda returns, well before sqlite3_step reads the value.
            sqlite3_bind_text(insert, ++i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        };
        const auto real = [&](double v) { sqlite3_bind_double(insert, ++i, v); };
        text(e.Fingerprint);
        sqlite3_bind_int(insert, ++i, e.Kind);
        text(e.Employee);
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
        // Null for shift_vdv, vdv_x, vdv_y and vdv_z, parameters 18 to 21. Leaving out these binds
        // would shift Serial from parameter 22 to 18.
        for (int n = 0; n < 4; ++n)
            sqlite3_bind_null(insert, ++i);
        text(e.Serial);
        text(e.SourceFile);
        Check(sqlite3_step(insert), db);
        // Makes the statement ready for the next row. Old bindings survive a reset, but the next
        // pass binds all 23 parameters again.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    // Read after COMMIT, so that writing the transaction out counts as part of the insert.
    const double seconds = timer.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    return seconds;
}

// A register of ten years of daily measurements of 200 employees (one or two a day), made once.
void MakeTenYears(const QString& path)
{
    // An existing file is taken as it is, without a look at its contents. After a change to the
    // data made below, delete the file in DIR to have it made again.
    if (QFile::exists(path))
        return;
    RegisterStore store;
    if (!store.Open(FileAddress(path)))
        qFatal("%s", qPrintable(store.LastError()));
    const QDate first(2015, 1, 1);
    std::vector<RegisterEntry> batch;
    int serial = 0;
    for (int day = 0; day < 3650; ++day) {
        for (int employee = 0; employee < 200; ++employee) {
            // Two measurements for one employee in five, shifting with the day: on day 0 employees
            // 0, 5, 10 and so on. That is 40 of 200, so 240 measurements a day and 876,000 over
            // the 3,650 days.
            const int count = (day + employee) % 5 == 0 ? 2 : 1;
            for (int n = 0; n < count; ++n) {
                RegisterEntry e;
                // A running number is enough here: the fingerprint has to differ from entry to
                // entry, or the register would take the measurement as already held.
                e.Fingerprint = QString::number(++serial);
                e.Employee = QStringLiteral("Employee %1").arg(employee, 3, 10, QLatin1Char('0'));
                e.Day = first.addDays(day);
                // Gives 07:00:00 and 08:00:00. The fixed leading zero suits hours below 10, which
                // holds while count is at most 2.
                e.StartTime = QStringLiteral("0%1:00:00").arg(7 + n);
                e.Tool = QStringLiteral("Tool %1").arg((employee + n) % 12);
                e.Location = QStringLiteral("Shop");
                e.Axis = {1.0 + (employee % 9) * 0.5, 0.5, 0.5};
                e.Magnitude = e.Axis[0];
                e.ExposureHours = 1.0 + (day % 4);
                // Scales the magnitude to an eight-hour day: employee 2 on day 1 has 2.0 for 2
                // hours, so 2.0 * sqrt(2 / 8) = 1.0.
                e.PartialA8 = e.Magnitude * std::sqrt(e.ExposureHours / 8);
                e.Points = static_cast<int>(e.PartialA8 * e.PartialA8 / 6.25 * 100) + 1;
                e.Serial = QStringLiteral("40123");
                e.SourceFile = QStringLiteral("day.cd5");
                batch.push_back(std::move(e));
            }
        }
        // Adds in batches to limit memory: at 240 entries a day, 50,000 is passed after 209 days.
        // The test for the last day, 3649, adds the remainder, which would otherwise be lost.
        if (batch.size() >= 50000 || day == 3649) {
            if (!store.Add(batch))
                qFatal("%s", qPrintable(store.LastError()));
            batch.clear();
        }
    }
}

}  // namespace

// Runs the two comparisons one after the other: adding against SQLite's insert, then the employees
// list in three states. A failed step ends the program through qFatal; a missed target is just
// printed, and the exit code stays 0.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const int runs = bench::RunsOption(args, 5);
    const bool small = args.contains(QStringLiteral("--small"));
    QTemporaryDir temporary;
    QString dir = temporary.path();
    // The last argument that is neither an option nor the value after --runs becomes DIR. Without
    // the second test, "--runs 5" would make a folder named 5.
    for (int i = 1; i < args.size(); ++i)
        if (!args[i].startsWith(QLatin1String("--")) && args[i - 1] != QLatin1String("--runs"))
            dir = args[i];
    QDir().mkpath(dir);
    QTextStream out(stdout);

    const int count = small ? 10000 : 100000;
    // The count is part of the name, so the files of --small and of a full run can lie side by
    // side in DIR.
    const QString datafile = dir + QStringLiteral("/large-%1.cd5").arg(count);
    if (!QFile::exists(datafile) && !Generate(datafile, count))
        qFatal("cannot write %s", qPrintable(datafile));
    QuietPrompter prompter;
    SystemClock clock;
    Workspace ws(Application{}, prompter, clock);
    if (!OpenDatafile(ws, datafile))
        qFatal("cannot open %s", qPrintable(datafile));
    // Taken once, outside the timings, as the ready rows for SqliteBulkSeconds. AddSeconds makes
    // its own extract within its time.
    RegisterExtract extract;
    for (const auto& folder : ws.OpenFolders)
        AddRegisterEntries(ws.Prefs, *folder, QStringLiteral("large.cd5"), extract);

    std::vector<double> adding, bulk, ratios;
    int added = 0;
    for (int r = 0; r < runs; ++r) {
        const double a = AddSeconds(ws, dir + QStringLiteral("/add.sqlite"), &added);
        const double b = SqliteBulkSeconds(extract.Entries, dir + QStringLiteral("/bulk.sqlite"));
        adding.push_back(a);
        bulk.push_back(b);
        // One ratio per run, from two timings taken right after each other, so that a slower spell
        // of the machine weighs on both sides.
        ratios.push_back(a / b);
    }
    out << "Adding " << added << " measurements of " << count << " (" << extract.Skipped << " skipped): "
        << bench::Pair(bench::SpreadOf(adding), 3) << " s; SQLite's bulk insert of the same rows "
        << bench::Pair(bench::SpreadOf(bulk), 3) << " s" << Qt::endl;
    out << "  ratio " << bench::Verdict(bench::SpreadOf(ratios), 3.0) << Qt::endl;

    const QString tenYears = dir + QStringLiteral("/ten-years.sqlite");
    QElapsedTimer making;
    making.start();
    MakeTenYears(tenYears);
    out << "Ten years of 200 employees ready in " << bench::Fixed(making.nsecsElapsed() / 1e9, 1) << " s"
        << Qt::endl;
    RegisterStore store;
    if (!store.Open(FileAddress(tenYears)))
        qFatal("%s", qPrintable(store.LastError()));
    std::size_t lines = 0;
    // Times one reading of the employees list. The clock is read before the result is checked, and
    // `lines` keeps the size of the latest list for the report.
    const auto list = [&] {
        QElapsedTimer timer;
        timer.start();
        const auto employees = store.Employees(RegisterCriteria{});
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!employees)
            qFatal("%s", qPrintable(store.LastError()));
        lines = employees->size();
        return ms;
    };
    // Every line made again from the days: as after adding to every employee, or with other criteria.
    std::vector<double> cold, warm, day;
    for (int r = 0; r < runs; ++r) {
        sqlite3* db = nullptr;
        Check(sqlite3_open(QFile::encodeName(tenYears).constData(), &db), db);
        // Marks all kept employee lines as out of date through a connection of its own, closed
        // again before the store reads. The next list() then has to make them all again.
        Check(sqlite3_exec(db, "UPDATE employee_summary SET stale = 1", nullptr, nullptr, nullptr), db);
        sqlite3_close(db);
        cold.push_back(list());
    }
    // Must follow the loop above: its last list() has brought the lines up to date, so these
    // readings find them ready.
    for (int r = 0; r < std::max(runs, 5); ++r)
        warm.push_back(list());
    // A day's datafile of five employees added, then the list.
    for (int r = 0; r < runs; ++r) {
        std::vector<RegisterEntry> today;
        for (int e = 0; e < 5; ++e) {
            RegisterEntry x;
            // The time in milliseconds keeps these fingerprints new in a ten-year register kept
            // from earlier runs, which still holds the days added then. A repeated one would be
            // held already and change no employee's line.
            x.Fingerprint = QStringLiteral("day-%1-%2-%3").arg(QDateTime::currentMSecsSinceEpoch()).arg(r).arg(e);
            // Employees 000, 040, 080, 120 and 160, all of them in the register already, so the
            // add touches existing lines and makes no new ones.
            x.Employee = QStringLiteral("Employee %1").arg(e * 40, 3, 10, QLatin1Char('0'));
            x.Day = QDate(2025, 1, 1).addDays(r);
            x.StartTime = QStringLiteral("08:00:00");
            x.Tool = x.Location = x.Serial = x.SourceFile = QStringLiteral("x");
            x.Axis = {3.0, 0, 0};
            // These figures agree with one another: 3.0 * sqrt(2 / 8) = 1.5, and 100 * 1.5² / 6.25
            // = 36.
            x.Magnitude = 3.0;
            x.ExposureHours = 2;
            x.PartialA8 = 1.5;
            x.Points = 36;
            today.push_back(x);
        }
        if (!store.Add(today))
            qFatal("%s", qPrintable(store.LastError()));
        day.push_back(list());
    }
    out << "Employees list (" << lines << " employees): " << bench::Pair(bench::SpreadOf(warm), 1)
        << " ms as kept; after a day of five employees added " << bench::Pair(bench::SpreadOf(day), 1)
        << " ms (target < 100)" << (bench::SpreadOf(day).Median < 100 ? "  met" : "  NOT MET") << Qt::endl;
    out << "  every line made again (after adding to every employee, or other criteria): "
        << bench::Pair(bench::SpreadOf(cold), 1) << " ms" << Qt::endl;
    return 0;
}
