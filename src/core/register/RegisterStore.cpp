#include "core/register/RegisterStore.h"

#include "core/app/BuildInfo.h"
#include "core/register/RegisterSchema.h"
#include "core/register/RegisterTables.h"
#include "core/register/RegisterWatchdog.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <map>
#include <pwd.h>
#include <set>
#include <unistd.h>
#include <tuple>

namespace {

QAtomicInt NextConnection;

// The longest a single statement may run on PostgreSQL: well above the largest add or schema update seen.
constexpr int StatementTimeoutMs = 300000;

QVariant Optional(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
}

QString DayText(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

// A day read back: a DATE on PostgreSQL, ISO text on SQLite.
QString DayTextOf(const QVariant& v)
{
    return DayText(v.toDate());
}

// A moment as the register writes it: UTC, ISO 8601 with milliseconds ("2025-03-05T10:15:00.250Z"), which
// PostgreSQL reads into a TIMESTAMP WITH TIME ZONE and SQLite keeps as it is.
QString MomentText(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime MomentOf(const QVariant& v)
{
    if (v.isNull())
        return QDateTime();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toUTC();
    QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(v.toString(), Qt::ISODate);
    return t.toUTC();
}

// The operating-system user the program runs as.
QString SystemUser()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QStringLiteral("uid %1").arg(geteuid()) : user;
}

// The sums of a day as a query gives them from column `at` on: measurements, a8_squares, dose_x, dose_y, dose_z,
// vdv4_x, vdv4_y, vdv4_z, has_vdv, hours.
DaySums SumsOf(const QSqlQuery& q, int at)
{
    DaySums s;
    s.Measurements = q.value(at).toInt();
    s.A8Squares = q.value(at + 1).toDouble();
    for (int i = 0; i < 3; ++i) {
        s.AxisDose[i] = q.value(at + 2 + i).toDouble();
        s.VdvFourth[i] = q.value(at + 5 + i).toDouble();
    }
    s.HasVdv = q.value(at + 8).toInt() != 0;
    s.Hours = q.value(at + 9).toDouble();
    return s;
}

using DayKey = std::tuple<QString, int, QString>;  // employee, kind, day

// Bounds every statement of a PostgreSQL connection (see StatementTimeoutMs); an invalid error when it is set.
QSqlError LimitStatements(const QSqlDatabase& db)
{
    QSqlQuery limit(db);
    if (!limit.exec(QStringLiteral("SET statement_timeout = %1").arg(StatementTimeoutMs)))
        return limit.lastError();
    return QSqlError();
}

// What libpq says of a connection of Qt's PostgreSQL driver. The driver has loaded libpq already; it is only
// looked up here, so the programs need libpq only where a register is kept on a server.
struct LibpqState {
    bool Known = false;  // libpq and the connection were found
    bool Ok = false;     // PQstatus is CONNECTION_OK
    int Socket = -1;
    qint64 BackendPid = 0;
};

LibpqState LibpqStateOf(const QSqlDatabase& db)
{
    LibpqState state;
    if (!db.isOpen() || !db.driver())
        return state;
    const QVariant handle = db.driver()->handle();
    // The type is named after libpq's struct ("pg_conn*"), in older versions after its typedef.
    const char* type = handle.typeName();
    if (!handle.isValid() || (qstrcmp(type, "pg_conn*") != 0 && qstrcmp(type, "PGconn*") != 0))
        return state;
    const void* connection = *static_cast<void* const*>(handle.constData());
    void* library = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
    if (!connection || !library)
        return state;
    using Call = int (*)(const void*);
    const auto status = reinterpret_cast<Call>(dlsym(library, "PQstatus"));
    const auto socket = reinterpret_cast<Call>(dlsym(library, "PQsocket"));
    const auto pid = reinterpret_cast<Call>(dlsym(library, "PQbackendPID"));
    if (status && socket && pid) {
        state.Known = true;
        state.Ok = status(connection) == 0;  // CONNECTION_OK
        state.Socket = socket(connection);
        state.BackendPid = pid(connection);
    }
    dlclose(library);  // still held by the driver
    return state;
}

// The first line of a driver's message (libpq's run on over several).
QString FirstLine(const QString& text)
{
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

}  // namespace

RegisterStore::RegisterStore()
    : connection_(QStringLiteral("tremora-register-%1").arg(NextConnection.fetchAndAddRelaxed(1))),
      watchdog_(std::make_unique<RegisterWatchdog>())
{
}

RegisterStore::~RegisterStore()
{
    Close();
}

QSqlDatabase RegisterStore::Database() const
{
    return QSqlDatabase::database(connection_, false);
}

void RegisterStore::Close()
{
    if (QSqlDatabase::contains(connection_)) {
        {
            QSqlDatabase db = Database();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
    open_ = false;
}

bool RegisterStore::Fail(const QString& what, const QSqlError& error)
{
    lastError_ = what;
    const QString detail = (error.databaseText().isEmpty() ? error.driverText() : error.databaseText()).trimmed();
    if (!detail.isEmpty())
        lastError_ += QStringLiteral(": ") + detail;
    return false;
}

bool RegisterStore::ConnectionBroken() const
{
    if (!postgres_)
        return false;
    const QSqlDatabase db = Database();
    if (!db.isOpen())
        return true;
    const LibpqState state = LibpqStateOf(db);
    return state.Known && !state.Ok;
}

qint64 RegisterStore::ServerProcess() const
{
    return postgres_ ? LibpqStateOf(Database()).BackendPid : 0;
}

bool RegisterStore::Reconnect()
{
    QSqlDatabase db = Database();
    db.close();
    // The same address and password as the first time, held by the connection.
    if (!db.open())
        return Fail(QStringLiteral("The connection to the register %1 was lost and cannot be made again")
                        .arg(addressText_),
                    db.lastError());
    if (const QSqlError error = LimitStatements(db); error.isValid()) {
        db.close();
        return Fail(QStringLiteral("The connection to the register %1 was lost and cannot be made again")
                        .arg(addressText_),
                    error);
    }
    return true;
}

template <typename Call>
auto RegisterStore::Linked(Writes writes, Call call) -> decltype(call())
{
    struct Running {
        bool& Flag;
        explicit Running(bool& flag) : Flag(flag) { Flag = true; }
        ~Running() { Flag = false; }
    } running(inCall_);
    reconnected_ = false;
    connectionLost_ = false;
    if (!postgres_ || !open_)
        return call();
    // Lost by an earlier call (or found lost now, before anything is sent): made again first.
    if (ConnectionBroken()) {
        if (!Reconnect()) {
            connectionLost_ = true;
            return decltype(call()){};
        }
        reconnected_ = true;
    }
    for (int attempt = 0;; ++attempt) {
        began_ = false;
        transaction_ = 0;
        const LibpqState state = LibpqStateOf(Database());
        const qint64 backend = state.BackendPid;
        watchdog_->Arm(state.Socket, silenceLimit_);
        auto result = call();
        const bool silent = watchdog_->Disarm();
        if (result || !ConnectionBroken() || cancelled_)
            return result;
        connectionLost_ = true;
        const QString cause = FirstLine(lastError_);
        const bool adding = writes == Writes::Additions;
        if (!began_ || writes == Writes::Nothing) {
            if (silent) {
                // A server that gives no answer is not waited on a second time.
                lastError_ = QStringLiteral("The register's server %1 did not answer for %2 s: the operation was "
                                            "ended.%3 The connection is made again on the next use.")
                                 .arg(addressText_)
                                 .arg(silenceLimit_.count() / 1000.0)
                                 .arg(writes == Writes::Nothing ? QString()
                                      : adding                  ? QStringLiteral(" Nothing of it was added.")
                                                                : QStringLiteral(" Nothing was changed."));
                return result;
            }
            // Nothing written yet: connected again, and tried once more.
            if (attempt > 0 || !Reconnect())
                return result;
            reconnected_ = true;
            connectionLost_ = false;
            continue;
        }
        // A transaction cut off is never made again here; the server says what became of it.
        const std::optional<bool> finished = TransactionFinished(backend);
        QString outcome;
        if (finished == false)
            outcome = adding ? QStringLiteral("Nothing of it was added.") : QStringLiteral("Nothing was changed.");
        else if (finished == true)
            outcome = adding ? QStringLiteral("The server finished it all the same: it is held.")
                             : QStringLiteral("The server finished it all the same: the change is made.");
        else
            outcome = adding ? QStringLiteral("Whether the server finished it is not known yet; adding it again holds "
                                              "each measurement once.")
                             : QStringLiteral("Whether the server finished it is not known yet: see the history "
                                              "before making it again.");
        const QString what = adding ? QStringLiteral("addition") : QStringLiteral("change");
        lastError_ = silent ? QStringLiteral("The register's server %1 did not answer for %2 s before the %3 was "
                                             "finished. %4")
                                  .arg(addressText_)
                                  .arg(silenceLimit_.count() / 1000.0)
                                  .arg(what, outcome)
                            : QStringLiteral("The connection to the register %1 was lost before the %2 was finished. "
                                             "%3 (%4)")
                                  .arg(addressText_, what, outcome, cause);
        return result;
    }
}

std::optional<bool> RegisterStore::TransactionFinished(qint64 backend)
{
    if (transaction_ <= 0 || !Reconnect())
        return std::nullopt;
    reconnected_ = true;
    QSqlQuery q(Database());
    // The server process of the lost connection, should it still live in that transaction (the network went,
    // not the server), is ended first so that it can no longer finish it or hold its locks. A stopped one
    // cannot end. (backend_xid is the number's lower 32 bits.)
    // Waited for here, up to a second, rather than by the server, which would warn on the console.
    if (backend > 0) {
        q.prepare(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                 " WHERE pid = ? AND backend_xid::text = ?"));
        q.addBindValue(backend);
        q.addBindValue(QString::number(transaction_ % (qint64(1) << 32)));
        const bool signalled = q.exec() && q.next() && q.value(0).toBool();
        q.finish();
        q.prepare(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"));
        for (int i = 0; signalled && i < 20; ++i) {
            q.addBindValue(backend);
            if (!q.exec() || !q.next() || q.value(0).toInt() == 0)
                break;
            q.finish();
            QThread::msleep(50);
        }
        q.finish();
    }
    q.prepare(QStringLiteral("SELECT txid_status(?)"));
    q.addBindValue(transaction_);
    if (!q.exec() || !q.next())
        return std::nullopt;
    const QString status = q.value(0).toString();
    if (status == QLatin1String("committed"))
        return true;
    if (status == QLatin1String("aborted"))
        return false;
    return std::nullopt;  // in progress still, or too old to be known
}

bool RegisterStore::Open(const RegisterAddress& address)
{
    Close();
    lastError_.clear();
    checked_ = false;
    postgres_ = address.Postgres;
    addressText_ = address.DisplayText();
    const QString driver = postgres_ ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        lastError_ = QStringLiteral("The Qt SQL driver %1 is not installed.").arg(driver);
        return false;
    }
    if (const QString problem = RegisterTlsProblem(address); !problem.isEmpty()) {
        lastError_ = problem;
        return false;
    }
    QSqlError limitError;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection_);
        if (postgres_) {
            db.setHostName(address.Host);
            db.setPort(address.Port);
            db.setDatabaseName(address.Database);
            db.setUserName(address.User);
            // Without a password libpq looks in PGPASSWORD and ~/.pgpass itself.
            if (!address.Password.isEmpty())
                db.setPassword(address.Password);
            // The address' sslmode and other libpq parameters, and the bounds on waiting for a silent server.
            db.setConnectOptions(RegisterConnectOptions(address));
        } else {
            if (!QDir().mkpath(QFileInfo(address.FilePath).absolutePath())) {
                lastError_ = QStringLiteral("Cannot make the folder of the register %1.").arg(address.FilePath);
                return false;
            }
            db.setDatabaseName(address.FilePath);
            // A second program adding at the same time waits for the first one's transaction.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=60000"));
        }
        if (!db.open())
            return Fail(QStringLiteral("Cannot open the register %1").arg(addressText_), db.lastError());
        // A statement the server cannot finish (a lock never given up, a query gone wild) ends with a
        // message instead of holding the program.
        if (postgres_) {
            // A server that stops answering now is given up on as in any later call.
            watchdog_->Arm(LibpqStateOf(db).Socket, silenceLimit_);
            limitError = LimitStatements(db);
        }
    }
    const auto silent = [&] {
        if (!watchdog_->Disarm())
            return false;
        Close();
        lastError_ = QStringLiteral("Cannot open the register %1: the server did not answer for %2 s.")
                         .arg(addressText_)
                         .arg(silenceLimit_.count() / 1000.0);
        return true;
    };
    if (limitError.isValid()) {
        if (silent())
            return false;
        Close();
        return Fail(QStringLiteral("Cannot open the register %1").arg(addressText_), limitError);
    }
    open_ = true;
    const bool migrated = Migrate();
    if (silent())
        return false;
    if (!migrated) {
        const QString error = lastError_;
        Close();
        lastError_ = error;
        return false;
    }
    return true;
}

bool RegisterStore::Begin(bool write)
{
    QSqlDatabase db = Database();
    if (postgres_) {
        if (!db.transaction())
            return Fail(QStringLiteral("Cannot start a transaction"), db.lastError());
        // A write's transaction number: should the connection be lost, the server is asked what became of it.
        // (Only for writes: a server that may only be read, a standby, gives no number.)
        if (write) {
            QSqlQuery id(db);
            if (!id.exec(QStringLiteral("SELECT txid_current()")) || !id.next()) {
                const QSqlError error = id.lastError();
                id.finish();
                Rollback();
                return Fail(QStringLiteral("Cannot start a transaction"), error);
            }
            transaction_ = id.value(0).toLongLong();
            id.finish();
        }
        began_ = true;
        return true;
    }
    // Take the write lock at once, so two programs never both read and then both wait to write.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return Fail(QStringLiteral("Cannot start a transaction"), q.lastError());
    if (write && !CheckForWriting()) {
        Rollback();
        return false;
    }
    return true;
}

bool RegisterStore::CheckForWriting()
{
    if (postgres_ || checked_)
        return true;
    // Writing to a file with damaged pages spreads the damage (an index that no longer matches its table
    // lets a measurement in twice): the file is refused for writing before anything is written, and kept as
    // it is for its owner to restore.
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
        return Fail(QStringLiteral("The register %1 is damaged and is not written to; restore it from a backup")
                        .arg(addressText_),
                    q.lastError());
    }
    QStringList problems;
    while (q.next()) {
        // A line naming the database checked heads the first problem; it is no problem of its own.
        QStringList lines = q.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("*** in database")); });
        if (!lines.isEmpty())
            problems << lines.join(QLatin1Char(' '));
    }
    q.finish();
    if (problems != QStringList{QStringLiteral("ok")}) {
        lastError_ = QStringLiteral("The register %1 is damaged and is not written to; restore it from a backup "
                                    "(the check found %2 problem(s), the first: %3).")
                         .arg(addressText_)
                         .arg(problems.size())
                         .arg(problems.value(0));
        return false;
    }
    checked_ = true;
    return true;
}

void RegisterStore::Rollback()
{
    // On a lost connection there is nothing to roll back: the server undoes what it did not finish.
    if (ConnectionBroken())
        return;
    Database().rollback();
}

std::optional<int> RegisterStore::SchemaVersion()
{
    QSqlDatabase db = Database();
    if (!db.tables().contains(QStringLiteral("register_meta")))
        return 0;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT value FROM register_meta WHERE name = ?"));
    q.addBindValue(QStringLiteral("schema_version"));
    if (!q.exec()) {
        Fail(QStringLiteral("Cannot read the register's version"), q.lastError());
        return std::nullopt;
    }
    if (!q.next())
        return 0;
    bool ok = false;
    const int version = q.value(0).toString().toInt(&ok);
    if (!ok) {
        lastError_ = QStringLiteral("The register's version is not a number.");
        return std::nullopt;
    }
    return version;
}

QString RegisterStore::Program() const
{
    if (!program_.isEmpty())
        return program_;
    const QString name = QCoreApplication::applicationName();
    return (name.isEmpty() ? QStringLiteral("tremora") : name) + QLatin1Char(' ') + BuildInfo::VersionDisplayText();
}

bool RegisterStore::Migrate()
{
    QSqlDatabase db = Database();
    // Only reads unless the schema must be brought up to date (checked below), so a damaged file can still
    // be read.
    if (!Begin(false))
        return false;
    QSqlQuery q(db);
    if (postgres_) {
        // Two programs opening a new register at once: one makes the tables, the other then sees them.
        if (!q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7305118)"))) {
            Rollback();
            return Fail(QStringLiteral("Cannot lock the register"), q.lastError());
        }
    }
    const auto version = SchemaVersion();
    if (!version) {
        Rollback();
        return false;
    }
    if (*version > CurrentSchemaVersion) {
        Rollback();
        lastError_ = QStringLiteral("The register %1 was made by a newer version of the program (schema %2; this "
                                    "program knows up to %3).")
                         .arg(addressText_)
                         .arg(*version)
                         .arg(CurrentSchemaVersion);
        return false;
    }
    if (*version == CurrentSchemaVersion) {
        db.commit();
        return true;
    }
    const auto fail = [&](const QSqlError& error) {
        Rollback();
        return Fail(QStringLiteral("Cannot bring the register up to date"), error);
    };
    if (!CheckForWriting()) {
        Rollback();
        return false;
    }
    QStringList steps;
    for (int v = *version + 1; v <= CurrentSchemaVersion; ++v)
        steps << RegisterSchemaSteps(v, postgres_);
    for (const QString& sql : steps)
        if (!q.exec(sql))
            return fail(q.lastError());
    if (*version < 4) {
        // The days were made again from their measurements' sums: their figures from the sums.
        QSqlQuery all(db);
        all.setForwardOnly(true);
        if (!all.exec(QStringLiteral("SELECT employee, kind, day FROM days")))
            return fail(all.lastError());
        std::vector<DayKey> keys;
        while (all.next())
            keys.emplace_back(all.value(0).toString(), all.value(1).toInt(), DayTextOf(all.value(2)));
        all.finish();
        for (const auto& [employee, kind, day] : keys)
            if (!RemakeDay(employee, kind, day)) {
                Rollback();
                return false;
            }
    }
    q.prepare(*version == 0 ? QStringLiteral("INSERT INTO register_meta (value, name) VALUES (?, ?)")
                            : QStringLiteral("UPDATE register_meta SET value = ? WHERE name = ?"));
    q.addBindValue(QString::number(CurrentSchemaVersion));
    q.addBindValue(QStringLiteral("schema_version"));
    if (!q.exec())
        return fail(q.lastError());
    if (*version > 0) {
        RegisterChange change;
        change.Action = QStringLiteral("migrate");
        change.OldValue = QStringLiteral("schema %1").arg(*version);
        change.NewValue = QStringLiteral("schema %1").arg(CurrentSchemaVersion);
        change.Reason = QStringLiteral("opened by a newer program");
        if (!AddHistory(change)) {
            Rollback();
            return false;
        }
    }
    if (!db.commit())
        return fail(db.lastError());
    return true;
}

bool RegisterStore::AddHistory(const RegisterChange& change)
{
    // An empty value is written as empty text, never as NULL.
    const auto text = [](const QString& v) { return v.isNull() ? QStringLiteral("") : v; };
    QSqlQuery q(Database());
    q.prepare(QStringLiteral("INSERT INTO register_history (at, os_user, program, action, employee, measurement_id,"
                             " old_value, new_value, reason) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(MomentText(change.When.isValid() ? change.When : QDateTime::currentDateTimeUtc()));
    q.addBindValue(change.User.isEmpty() ? SystemUser() : change.User);
    q.addBindValue(change.Program.isEmpty() ? Program() : change.Program);
    q.addBindValue(text(change.Action));
    q.addBindValue(text(change.Employee));
    q.addBindValue(change.MeasurementId > 0 ? QVariant::fromValue<qlonglong>(change.MeasurementId)
                                            : QVariant(QMetaType(QMetaType::LongLong)));
    q.addBindValue(text(change.OldValue));
    q.addBindValue(text(change.NewValue));
    q.addBindValue(text(change.Reason));
    if (!q.exec())
        return Fail(QStringLiteral("Cannot write the register's history"), q.lastError());
    return true;
}

// Writes a day's sums and the figures made from them: the daily A(8)² and A(8), the highest axis' VDV⁴ and the
// VDV.
bool RegisterStore::WriteDayFigures(const QString& employee, int kind, const QString& day, const DaySums& s)
{
    QSqlQuery q(Database());
    q.prepare(QStringLiteral("UPDATE days SET measurements = ?, a8_squares = ?, dose_x = ?, dose_y = ?, dose_z = ?,"
                             " vdv4_x = ?, vdv4_y = ?, vdv4_z = ?, has_vdv = ?, hours = ?, daily_sq = ?,"
                             " daily_vdv4 = ?, a8 = ?, vdv = ? WHERE employee = ? AND kind = ? AND day = ?"));
    q.addBindValue(s.Measurements);
    q.addBindValue(s.A8Squares);
    for (double v : s.AxisDose)
        q.addBindValue(v);
    for (double v : s.VdvFourth)
        q.addBindValue(v);
    q.addBindValue(s.HasVdv ? 1 : 0);
    q.addBindValue(s.Hours);
    const double square = DailyA8Squared(kind, s);
    q.addBindValue(square);
    const auto vdv = DailyVdv(s);
    q.addBindValue(vdv ? *std::max_element(s.VdvFourth.begin(), s.VdvFourth.end()) : 0.0);
    q.addBindValue(std::sqrt(std::max(0.0, square)));
    q.addBindValue(Optional(vdv));
    q.addBindValue(employee);
    q.addBindValue(kind);
    q.addBindValue(day);
    if (!q.exec())
        return Fail(QStringLiteral("Cannot write the register's days"), q.lastError());
    return true;
}

// Makes a day again from the measurements held for it (none: the day is no more). The day's row is taken
// first, so a program adding to the same day meanwhile waits and then adds to what this wrote.
bool RegisterStore::RemakeDay(const QString& employee, int kind, const QString& day)
{
    QSqlDatabase db = Database();
    QSqlQuery take(db);
    take.prepare(QStringLiteral("INSERT INTO days (employee, kind, day, measurements, a8_squares, dose_x, dose_y,"
                                " dose_z, vdv4_x, vdv4_y, vdv4_z, has_vdv, hours, daily_sq, daily_vdv4, a8)"
                                " VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"
                                " ON CONFLICT (employee, kind, day) DO UPDATE SET measurements = days.measurements"));
    take.addBindValue(employee);
    take.addBindValue(kind);
    take.addBindValue(day);
    if (!take.exec())
        return Fail(QStringLiteral("Cannot write the register's days"), take.lastError());
    QSqlQuery sums(db);
    sums.prepare(QStringLiteral("SELECT COUNT(*), SUM(partial_a8 * partial_a8),"
                                " SUM(k_x * axis_x * k_x * axis_x * exposure_hours),"
                                " SUM(k_y * axis_y * k_y * axis_y * exposure_hours),"
                                " SUM(k_z * axis_z * k_z * axis_z * exposure_hours),"
                                " SUM(COALESCE(vdv_x * vdv_x * vdv_x * vdv_x, 0)),"
                                " SUM(COALESCE(vdv_y * vdv_y * vdv_y * vdv_y, 0)),"
                                " SUM(COALESCE(vdv_z * vdv_z * vdv_z * vdv_z, 0)),"
                                " MAX(CASE WHEN vdv_x IS NULL THEN 0 ELSE 1 END), SUM(exposure_hours)"
                                " FROM measurements WHERE employee = ? AND kind = ? AND day = ? AND state = 0"
                                " AND assigned = 1"));
    sums.addBindValue(employee);
    sums.addBindValue(kind);
    sums.addBindValue(day);
    if (!sums.exec() || !sums.next())
        return Fail(QStringLiteral("Cannot read the register"), sums.lastError());
    const DaySums s = SumsOf(sums, 0);
    sums.finish();
    if (s.Measurements == 0) {
        // A day is made of its measurements; without any it is no working day (the measurements stay).
        QSqlQuery gone(db);
        gone.prepare(QStringLiteral("DELETE FROM days WHERE employee = ? AND kind = ? AND day = ?"));
        gone.addBindValue(employee);
        gone.addBindValue(kind);
        gone.addBindValue(day);
        if (!gone.exec())
            return Fail(QStringLiteral("Cannot write the register's days"), gone.lastError());
        return true;
    }
    return WriteDayFigures(employee, kind, day, s);
}

namespace {

struct HeldRow {
    qint64 Id = 0;
    QString Employee;
    QString SourceFile;
    int State = 0;
};

bool BindEntry(QSqlQuery& insert, const RegisterEntry& e, const QString& now, const QString& user,
               const QString& program)
{
    insert.addBindValue(e.Fingerprint);
    insert.addBindValue(e.Kind);
    insert.addBindValue(e.Employee);
    insert.addBindValue(IsPlaceholderName(e.Employee) ? 0 : 1);
    insert.addBindValue(DayText(e.Day));
    insert.addBindValue(e.StartTime);
    insert.addBindValue(e.Tool);
    insert.addBindValue(e.Location);
    for (double v : e.Axis)
        insert.addBindValue(v);
    for (double v : e.K)
        insert.addBindValue(v);
    insert.addBindValue(e.Magnitude);
    insert.addBindValue(e.ExposureHours);
    insert.addBindValue(e.PartialA8);
    insert.addBindValue(e.Points);
    insert.addBindValue(Optional(e.ShiftVdv));
    for (int i = 0; i < 3; ++i)
        insert.addBindValue(Optional(e.AxisVdv ? std::optional<double>((*e.AxisVdv)[i]) : std::nullopt));
    insert.addBindValue(e.Serial);
    insert.addBindValue(e.SourceFile);
    insert.addBindValue(now);
    insert.addBindValue(user);
    insert.addBindValue(program);
    return insert.exec();
}

}  // namespace

std::optional<RegisterStore::AddResult> RegisterStore::Add(const std::vector<RegisterEntry>& entries,
                                                           const AddOptions& options)
{
    if (!inCall_) {
        // Each step of the progress shows the server answering.
        AddOptions watched = options;
        watched.Progress = [&](qint64 done, qint64 total) {
            watchdog_->Prod();
            return !options.Progress || options.Progress(done, total);
        };
        return Linked(Writes::Additions, [&] { return Add(entries, watched); });
    }
    cancelled_ = false;
    if (!open_) {
        lastError_ = QStringLiteral("The register is not open.");
        return std::nullopt;
    }
    // Rows are taken in one order by every program, so two adding at once wait for each other instead of
    // locking each other out.
    // Texts beyond the bound are cut the same on both engines; only the entries concerned are copied.
    AddResult result;
    std::vector<RegisterEntry> cut;
    std::vector<std::size_t> cutAt;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RegisterEntry& e = entries[i];
        if (e.Employee.size() <= MaxTextLength && e.Tool.size() <= MaxTextLength &&
            e.Location.size() <= MaxTextLength)
            continue;
        RegisterEntry copy = e;
        CutText(copy.Employee, MaxTextLength);
        CutText(copy.Tool, MaxTextLength);
        CutText(copy.Location, MaxTextLength);
        cut.push_back(std::move(copy));
        cutAt.push_back(i);
    }
    result.Cut = static_cast<int>(cut.size());
    std::vector<const RegisterEntry*> order;
    order.reserve(entries.size());
    for (std::size_t i = 0, next = 0; i < entries.size(); ++i) {
        if (next < cutAt.size() && cutAt[next] == i)
            order.push_back(&cut[next++]);
        else
            order.push_back(&entries[i]);
    }
    std::sort(order.begin(), order.end(), [](const RegisterEntry* a, const RegisterEntry* b) {
        return std::tie(a->Fingerprint, a->Employee) < std::tie(b->Fingerprint, b->Employee);
    });

    QSqlDatabase db = Database();
    if (!Begin())
        return std::nullopt;
    const auto fail = [&](const QSqlError& error) -> std::optional<AddResult> {
        Fail(QStringLiteral("Cannot add to the register"), error);
        Rollback();
        return std::nullopt;
    };

    // What the register holds of these measurements already, under any name.
    std::map<QString, std::set<QString>> names;  // the employees this batch holds each fingerprint under
    for (const RegisterEntry* e : order)
        names[e->Fingerprint].insert(e->Employee);
    std::map<QString, std::vector<HeldRow>> held;
    {
        constexpr std::size_t Chunk = 200;
        std::vector<QString> prints;
        for (const auto& [fingerprint, _] : names)
            prints.push_back(fingerprint);
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QString prepared;
        for (std::size_t at = 0; at < prints.size(); at += Chunk) {
            const std::size_t n = std::min(Chunk, prints.size() - at);
            QStringList marks;
            for (std::size_t i = 0; i < n; ++i)
                marks << QStringLiteral("?");
            const QString sql = QStringLiteral("SELECT fingerprint, id, employee, source_file, state FROM measurements"
                                               " WHERE fingerprint IN (%1)")
                                    .arg(marks.join(QLatin1Char(',')));
            if (sql != prepared) {
                if (!q.prepare(sql))
                    return fail(q.lastError());
                prepared = sql;
            }
            for (std::size_t i = 0; i < n; ++i)
                q.addBindValue(prints[at + i]);
            if (!q.exec())
                return fail(q.lastError());
            while (q.next())
                held[q.value(0).toString()].push_back(
                    {q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(), q.value(4).toInt()});
        }
    }

    std::map<DayKey, DaySums> days;
    std::map<QString, std::vector<qint64>> moves;  // corrections to apply: to whom, which rows
    std::map<std::tuple<QString, QString, int, QString>, int> corrections;
    QSqlQuery insert(db);
    if (!insert.prepare(InsertMeasurementSql()))
        return fail(insert.lastError());
    const QString now = MomentText(QDateTime::currentDateTimeUtc());
    const QString user = SystemUser();
    const QString program = Program();
    // The progress is told every so many steps; a cancel rolls everything back.
    constexpr qint64 ProgressEvery = 256;
    qint64 step = 0;
    qint64 steps = static_cast<qint64>(order.size());
    const auto cancelled = [&]() {
        if (!options.Progress || (++step % ProgressEvery != 0 && step != steps))
            return false;
        if (options.Progress(step, steps))
            return false;
        cancelled_ = true;
        lastError_ = QStringLiteral("The addition to the register was cancelled; nothing of it was added.");
        Rollback();
        return true;
    };
    for (const RegisterEntry* e : order) {
        if (cancelled())
            return std::nullopt;
        const auto rows = held.find(e->Fingerprint);
        if (rows != held.end()) {
            const auto& list = rows->second;
            if (std::any_of(list.begin(), list.end(), [&](const HeldRow& r) { return r.Employee == e->Employee; })) {
                ++result.Held;
                continue;
            }
            // Held under another name from this very datafile, which now holds it under this name only: the
            // name was corrected in the file.
            const std::set<QString>& inFile = names[e->Fingerprint];
            const auto old = std::find_if(list.begin(), list.end(), [&](const HeldRow& r) {
                return r.State == 0 && r.SourceFile == e->SourceFile && !inFile.count(r.Employee);
            });
            if (inFile.size() == 1 && old != list.end()) {
                ++corrections[{old->Employee, e->Employee, e->Kind, e->SourceFile}];
                if (options.ApplyCorrections)
                    moves[e->Employee].push_back(old->Id);
                continue;
            }
        }
        if (!BindEntry(insert, *e, now, user, program))
            return fail(insert.lastError());
        if (insert.numRowsAffected() > 0) {
            ++result.Added;
            if (IsPlaceholderName(e->Employee))
                ++result.Unassigned;
            else
                days[{e->Employee, e->Kind, DayText(e->Day)}].Add(*e);
        } else {
            ++result.Held;  // added by another program meanwhile
        }
    }
    for (const auto& [key, count] : corrections)
        result.Corrections.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), count, std::get<3>(key)});

    steps += static_cast<qint64>(days.size());
    QSqlQuery upsert(db);
    if (!days.empty() && !upsert.prepare(UpsertDaySql()))
        return fail(upsert.lastError());
    for (const auto& [key, s] : days) {
        if (cancelled())
            return std::nullopt;
        upsert.addBindValue(std::get<0>(key));
        upsert.addBindValue(std::get<1>(key));
        upsert.addBindValue(std::get<2>(key));
        upsert.addBindValue(s.Measurements);
        upsert.addBindValue(s.A8Squares);
        for (double v : s.AxisDose)
            upsert.addBindValue(v);
        for (double v : s.VdvFourth)
            upsert.addBindValue(v);
        upsert.addBindValue(s.HasVdv ? 1 : 0);
        upsert.addBindValue(s.Hours);
        if (!upsert.exec() || !upsert.next())
            return fail(upsert.lastError());
        const DaySums total = SumsOf(upsert, 0);
        upsert.finish();
        if (!WriteDayFigures(std::get<0>(key), std::get<1>(key), std::get<2>(key), total)) {
            Rollback();
            return std::nullopt;
        }
    }
    QSqlQuery stale(db);
    if (!days.empty() && !stale.prepare(MarkSummaryStaleSql()))
        return fail(stale.lastError());
    std::tuple<QString, int> last;
    for (const auto& [key, s] : days) {
        const std::tuple<QString, int> employee{std::get<0>(key), std::get<1>(key)};
        if (employee == last)
            continue;
        last = employee;
        stale.addBindValue(std::get<0>(key));
        stale.addBindValue(std::get<1>(key));
        if (!stale.exec())
            return fail(stale.lastError());
    }
    // The corrections after the additions: they make their days again from everything now held.
    for (const auto& [to, ids] : moves) {
        QString files;
        for (const auto& c : result.Corrections)
            if (c.To == to && !files.contains(c.SourceFile))
                files += (files.isEmpty() ? QString() : QStringLiteral(", ")) + c.SourceFile;
        const auto moved = MoveMeasurements(ids, to, QStringLiteral("reassign"),
                                            QStringLiteral("corrected in the datafile %1, added again").arg(files),
                                            true);
        if (!moved) {
            Rollback();
            return std::nullopt;
        }
        result.Reassigned += *moved;
    }
    if (!db.commit())
        return fail(db.lastError());
    return result;
}

std::optional<std::vector<EmployeeSummary>> RegisterStore::Employees(const RegisterCriteria& criteria)
{
    if (!inCall_)
        return Linked(Writes::Nothing, [&] { return Employees(criteria); });
    QSqlDatabase db = Database();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT employee, kind, action_value, limit_value, vdv_action, vdv_limit, days,"
                               " above_action, above_limit, above_vdv_action, above_vdv_limit, highest_sq, latest_sq,"
                               " last_day, hours, stale, version FROM employee_summary"))) {
        Fail(QStringLiteral("Cannot read the register"), q.lastError());
        return std::nullopt;
    }
    struct Remake {
        std::size_t Line;
        qlonglong Version;
        double Highest = 0, Latest = 0;
    };
    std::vector<EmployeeSummary> lines;
    std::vector<Remake> remakes;
    while (q.next()) {
        EmployeeSummary s;
        s.Employee = q.value(0).toString();
        s.Kind = q.value(1).toInt();
        if (s.Kind != 1 && s.Kind != 2)
            continue;
        // Kept for exactly these criteria, or made again.
        const bool same = q.value(2).toDouble() == criteria.Action[s.Kind] &&
                          q.value(3).toDouble() == criteria.Limit[s.Kind] &&
                          q.value(4).toDouble() == criteria.VdvAction && q.value(5).toDouble() == criteria.VdvLimit;
        if (q.value(15).toInt() != 0 || !same) {
            remakes.push_back({lines.size(), q.value(16).toLongLong()});
        } else {
            s.Days = q.value(6).toInt();
            s.DaysAboveAction = q.value(7).toInt();
            s.DaysAboveLimit = q.value(8).toInt();
            s.DaysAboveVdvAction = q.value(9).toInt();
            s.DaysAboveVdvLimit = q.value(10).toInt();
            s.HighestPoints = DayPoints(q.value(11).toDouble(), criteria.Action[s.Kind]);
            s.LatestPoints = DayPoints(q.value(12).toDouble(), criteria.Action[s.Kind]);
            s.LastDay = q.value(13).toDate();
            s.Hours = q.value(14).toDouble();
        }
        lines.push_back(std::move(s));
    }
    q.finish();

    // The days above a value are those whose stored A(8)² (VDV⁴) reaches the least one shown above it.
    const auto bounds = [&](int kind) {
        return std::array<double, 4>{LeastSquareAbove(criteria.Action[kind]), LeastSquareAbove(criteria.Limit[kind]),
                                     LeastFourthAbove(criteria.VdvAction), LeastFourthAbove(criteria.VdvLimit)};
    };
    const auto fill = [&](EmployeeSummary& s, Remake& r, const QSqlQuery& row, int at) {
        s.Days = row.value(at).toInt();
        s.DaysAboveAction = row.value(at + 1).toInt();
        s.DaysAboveLimit = row.value(at + 2).toInt();
        s.DaysAboveVdvAction = s.Kind == 2 ? row.value(at + 3).toInt() : 0;
        s.DaysAboveVdvLimit = s.Kind == 2 ? row.value(at + 4).toInt() : 0;
        r.Highest = row.value(at + 5).toDouble();
        s.LastDay = row.value(at + 6).toDate();
        s.Hours = row.value(at + 7).toDouble();
        r.Latest = row.value(at + 8).toDouble();
        s.HighestPoints = DayPoints(r.Highest, criteria.Action[s.Kind]);
        s.LatestPoints = DayPoints(r.Latest, criteria.Action[s.Kind]);
    };
    const QString counts = QStringLiteral(
        "COUNT(*), SUM(CASE WHEN daily_sq >= ? THEN 1 ELSE 0 END), SUM(CASE WHEN daily_sq >= ? THEN 1 ELSE 0 END),"
        " SUM(CASE WHEN daily_vdv4 >= ? THEN 1 ELSE 0 END), SUM(CASE WHEN daily_vdv4 >= ? THEN 1 ELSE 0 END),"
        " MAX(daily_sq), MAX(day), SUM(hours)");
    // The lines to make again, from their days: many at once in one pass over the days of each kind, a few one
    // by one.
    if (remakes.size() > 20) {
        std::map<std::pair<QString, int>, Remake*> wanted;
        for (Remake& r : remakes)
            wanted[{lines[r.Line].Employee, lines[r.Line].Kind}] = &r;
        QSqlQuery all(db);
        all.setForwardOnly(true);
        all.prepare(QStringLiteral("SELECT employee, kind, ") + counts +
                    QStringLiteral(", (SELECT l.daily_sq FROM days l WHERE l.employee = d.employee AND l.kind = d.kind"
                                   " ORDER BY l.day DESC LIMIT 1) FROM days d WHERE kind = ? GROUP BY employee, kind"));
        for (int kind : {1, 2}) {
            for (double b : bounds(kind))
                all.addBindValue(b);
            all.addBindValue(kind);
            if (!all.exec()) {
                Fail(QStringLiteral("Cannot read the register"), all.lastError());
                return std::nullopt;
            }
            while (all.next()) {
                const auto it = wanted.find({all.value(0).toString(), all.value(1).toInt()});
                if (it != wanted.end())
                    fill(lines[it->second->Line], *it->second, all, 2);
            }
            all.finish();
        }
    }
    if (!remakes.empty() && remakes.size() <= 20) {
        QSqlQuery one(db);
        one.setForwardOnly(true);
        one.prepare(QStringLiteral("SELECT ") + counts +
                    QStringLiteral(", (SELECT l.daily_sq FROM days l WHERE l.employee = ? AND l.kind = ?"
                                   " ORDER BY l.day DESC LIMIT 1) FROM days WHERE employee = ? AND kind = ?"));
        for (Remake& r : remakes) {
            EmployeeSummary& s = lines[r.Line];
            for (double b : bounds(s.Kind))
                one.addBindValue(b);
            for (int twice = 0; twice < 2; ++twice) {
                one.addBindValue(s.Employee);
                one.addBindValue(s.Kind);
            }
            if (!one.exec() || !one.next()) {
                Fail(QStringLiteral("Cannot read the register"), one.lastError());
                return std::nullopt;
            }
            fill(s, r, one, 0);
            one.finish();
        }
    }
    if (!remakes.empty()) {
        // Kept for the next reading unless the employee was added to meanwhile (the version moved on). A
        // register that may only be read keeps nothing, and that is no failure.
        const QString error = lastError_;
        if (Begin()) {
            QSqlQuery keep(db);
            keep.prepare(QStringLiteral(
                "UPDATE employee_summary SET action_value = ?, limit_value = ?, vdv_action = ?, vdv_limit = ?,"
                " days = ?, above_action = ?, above_limit = ?, above_vdv_action = ?, above_vdv_limit = ?,"
                " highest_sq = ?, latest_sq = ?, last_day = ?, hours = ?, stale = 0"
                " WHERE employee = ? AND kind = ? AND version = ?"));
            bool kept = true;
            for (const Remake& r : remakes) {
                const EmployeeSummary& s = lines[r.Line];
                keep.addBindValue(criteria.Action[s.Kind]);
                keep.addBindValue(criteria.Limit[s.Kind]);
                keep.addBindValue(criteria.VdvAction);
                keep.addBindValue(criteria.VdvLimit);
                keep.addBindValue(s.Days);
                keep.addBindValue(s.DaysAboveAction);
                keep.addBindValue(s.DaysAboveLimit);
                keep.addBindValue(s.DaysAboveVdvAction);
                keep.addBindValue(s.DaysAboveVdvLimit);
                keep.addBindValue(r.Highest);
                keep.addBindValue(r.Latest);
                keep.addBindValue(s.LastDay.isValid() ? QVariant(DayText(s.LastDay)) : QVariant(QMetaType(QMetaType::QString)));
                keep.addBindValue(s.Hours);
                keep.addBindValue(s.Employee);
                keep.addBindValue(s.Kind);
                keep.addBindValue(r.Version);
                if (!keep.exec()) {
                    kept = false;
                    break;
                }
            }
            keep.finish();
            if (!kept || !db.commit())
                Rollback();
        }
        lastError_ = error;
    }
    // A line without days is no employee.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const EmployeeSummary& s) { return s.Days == 0; }),
                lines.end());
    std::sort(lines.begin(), lines.end(), [](const EmployeeSummary& a, const EmployeeSummary& b) {
        return std::tie(a.Employee, a.Kind) < std::tie(b.Employee, b.Kind);
    });
    return lines;
}

std::optional<std::vector<int>> RegisterStore::KindsOf(const QString& employee)
{
    if (!inCall_)
        return Linked(Writes::Nothing, [&] { return KindsOf(employee); });
    QSqlQuery q(Database());
    q.prepare(QStringLiteral("SELECT DISTINCT kind FROM days WHERE employee = ? ORDER BY kind"));
    q.addBindValue(employee);
    if (!q.exec()) {
        Fail(QStringLiteral("Cannot read the register"), q.lastError());
        return std::nullopt;
    }
    std::vector<int> kinds;
    while (q.next())
        kinds.push_back(q.value(0).toInt());
    return kinds;
}

std::optional<std::vector<RegisterDay>> RegisterStore::Days(const QString& employee, int kind,
                                                            const RegisterCriteria& criteria)
{
    if (!inCall_)
        return Linked(Writes::Nothing, [&] { return Days(employee, kind, criteria); });
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT day, measurements, daily_sq, hours, has_vdv, daily_vdv4"
                             " FROM days WHERE employee = ? AND kind = ? ORDER BY day"));
    q.addBindValue(employee);
    q.addBindValue(kind);
    if (!q.exec()) {
        Fail(QStringLiteral("Cannot read the register"), q.lastError());
        return std::nullopt;
    }
    const int k = kind == 2 ? 2 : 1;
    std::vector<RegisterDay> days;
    std::map<QString, std::size_t> byDay;
    while (q.next()) {
        RegisterDay d;
        d.Day = q.value(0).toDate();
        d.Kind = kind;
        d.Measurements = q.value(1).toInt();
        const double square = std::max(0.0, q.value(2).toDouble());
        d.A8 = std::sqrt(square);
        d.Points = DayPoints(square, criteria.Action[k]);
        d.Hours = q.value(3).toDouble();
        d.AboveAction = AboveShown(d.A8, criteria.Action[k]);
        d.AboveLimit = AboveShown(d.A8, criteria.Limit[k]);
        if (q.value(4).toInt() != 0) {
            d.Vdv = std::sqrt(std::sqrt(std::max(0.0, q.value(5).toDouble())));
            if (kind == 2) {
                d.VdvAboveAction = AboveShown(*d.Vdv, criteria.VdvAction);
                d.VdvAboveLimit = AboveShown(*d.Vdv, criteria.VdvLimit);
            }
        }
        byDay[DayText(d.Day)] = days.size();
        days.push_back(std::move(d));
    }
    QSqlQuery t(Database());
    t.setForwardOnly(true);
    t.prepare(QStringLiteral("SELECT DISTINCT day, tool FROM measurements WHERE employee = ? AND kind = ?"
                             " AND state = 0 ORDER BY day, tool"));
    t.addBindValue(employee);
    t.addBindValue(kind);
    if (!t.exec()) {
        Fail(QStringLiteral("Cannot read the register"), t.lastError());
        return std::nullopt;
    }
    while (t.next())
        if (const auto it = byDay.find(DayTextOf(t.value(0))); it != byDay.end())
            days[it->second].Tools << t.value(1).toString();
    return days;
}

std::optional<std::vector<std::int64_t>> RegisterStore::RecentPoints(const QString& employee, int kind, int count,
                                                                     const RegisterCriteria& criteria)
{
    if (!inCall_)
        return Linked(Writes::Nothing, [&] { return RecentPoints(employee, kind, count, criteria); });
    QSqlQuery q(Database());
    q.prepare(QStringLiteral("SELECT daily_sq FROM days WHERE employee = ? AND kind = ? ORDER BY day DESC LIMIT ?"));
    q.addBindValue(employee);
    q.addBindValue(kind);
    q.addBindValue(count);
    if (!q.exec()) {
        Fail(QStringLiteral("Cannot read the register"), q.lastError());
        return std::nullopt;
    }
    std::vector<std::int64_t> points;
    while (q.next())
        points.push_back(DayPoints(q.value(0).toDouble(), criteria.Action[kind == 2 ? 2 : 1]));
    std::reverse(points.begin(), points.end());
    return points;
}

std::optional<std::vector<SurveillanceLine>> RegisterStore::Surveillance(const RegisterCriteria& criteria,
                                                                         int minDays, const QDate& today)
{
    if (!inCall_)
        return Linked(Writes::Nothing, [&] { return Surveillance(criteria, minDays, today); });
    QSqlQuery q(Database());
    q.prepare(QStringLiteral("SELECT employee, COUNT(*), MAX(day) FROM days WHERE kind = ? AND day > ? AND day <= ?"
                             " AND daily_sq >= ? GROUP BY employee HAVING COUNT(*) >= ? ORDER BY employee"));
    std::vector<SurveillanceLine> lines;
    for (int kind : {1, 2}) {
        q.addBindValue(kind);
        q.addBindValue(DayText(today.addYears(-1)));
        q.addBindValue(DayText(today));
        q.addBindValue(LeastSquareAbove(criteria.Action[kind]));
        q.addBindValue(minDays);
        if (!q.exec()) {
            Fail(QStringLiteral("Cannot read the register"), q.lastError());
            return std::nullopt;
        }
        while (q.next())
            lines.push_back({q.value(0).toString(), kind, q.value(1).toInt(), q.value(2).toDate()});
    }
    std::stable_sort(lines.begin(), lines.end(), [](const SurveillanceLine& a, const SurveillanceLine& b) {
        return std::tie(a.Employee, a.Kind) < std::tie(b.Employee, b.Kind);
    });
    return lines;
}

std::optional<std::vector<ToolFigures>> RegisterStore::Tools()
{
    if (!inCall_)
        return Linked(Writes::Nothing, [&] { return Tools(); });
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT tool, kind, magnitude FROM measurements WHERE state = 0"
                               " ORDER BY tool, kind, magnitude"))) {
        Fail(QStringLiteral("Cannot read the register"), q.lastError());
        return std::nullopt;
    }
    std::vector<ToolFigures> tools;
    std::vector<double> values;
    const auto finish = [&] {
        if (values.empty())
            return;
        ToolFigures& t = tools.back();
        const std::size_t n = values.size();
        t.Measurements = static_cast<std::int32_t>(n);
        t.Median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
        t.Highest = values.back();
        values.clear();
    };
    while (q.next()) {
        const QString tool = q.value(0).toString();
        const int kind = q.value(1).toInt();
        if (tools.empty() || tools.back().Tool != tool || tools.back().Kind != kind) {
            finish();
            tools.push_back({tool, kind, 0, 0, 0});
        }
        values.push_back(q.value(2).toDouble());
    }
    finish();
    // The same order on both engines, whatever the server's collation.
    std::stable_sort(tools.begin(), tools.end(), [](const ToolFigures& a, const ToolFigures& b) {
        return std::tie(a.Tool, a.Kind) < std::tie(b.Tool, b.Kind);
    });
    return tools;
}

namespace {

const char* const MeasurementColumns =
    "id, fingerprint, kind, employee, day, start_time, tool, location, magnitude, exposure_hours, partial_a8,"
    " shift_vdv, source_file, added_at, added_by, program, state, change_reason";

}  // namespace

std::optional<std::vector<HeldMeasurement>> RegisterStore::ReadMeasurements(const QString& where,
                                                                            const QVariantList& values)
{
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM measurements WHERE %2 ORDER BY day, start_time, id")
                  .arg(QLatin1String(MeasurementColumns), where));
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        Fail(QStringLiteral("Cannot read the register"), q.lastError());
        return std::nullopt;
    }
    std::vector<HeldMeasurement> list;
    while (q.next()) {
        HeldMeasurement m;
        m.Id = q.value(0).toLongLong();
        m.Fingerprint = q.value(1).toString();
        m.Kind = q.value(2).toInt();
        m.Employee = q.value(3).toString();
        m.Day = q.value(4).toDate();
        m.StartTime = q.value(5).toString();
        m.Tool = q.value(6).toString();
        m.Location = q.value(7).toString();
        m.Magnitude = q.value(8).toDouble();
        m.ExposureHours = q.value(9).toDouble();
        m.PartialA8 = q.value(10).toDouble();
        if (!q.value(11).isNull())
            m.ShiftVdv = q.value(11).toDouble();
        m.SourceFile = q.value(12).toString();
        m.AddedAt = MomentOf(q.value(13));
        m.AddedBy = q.value(14).toString();
        m.Program = q.value(15).toString();
        m.Removed = q.value(16).toInt() == 1;
        if (m.Removed)
            m.RemovedReason = q.value(17).toString();
        list.push_back(std::move(m));
    }
    return list;
}

std::optional<std::vector<HeldMeasurement>> RegisterStore::Measurements(const QString& employee, int kind,
                                                                        bool withRemoved)
{
    if (!inCall_)
        return Linked(Writes::Nothing, [&] { return Measurements(employee, kind, withRemoved); });
    QString where = withRemoved ? QStringLiteral("employee = ? AND state IN (0, 1)")
                                : QStringLiteral("employee = ? AND state = 0");
    QVariantList values{employee};
    if (kind == 1 || kind == 2) {
        where += QStringLiteral(" AND kind = ?");
        values << kind;
    }
    return ReadMeasurements(where, values);
}

std::optional<std::vector<HeldMeasurement>> RegisterStore::Unassigned()
{
    if (!inCall_)
        return Linked(Writes::Nothing, [&] { return Unassigned(); });
    return ReadMeasurements(QStringLiteral("state = 0 AND assigned = 0"), {});
}

// Moves held measurements to `to` inside the caller's transaction: the measurement held under `to` already
// (a copy, or one moved away before) is held again, otherwise a copy of the row is added under `to`; the old row
// stays, marked reassigned to the new one. The days of both employees are made again.
std::optional<int> RegisterStore::MoveMeasurements(const std::vector<qint64>& ids, const QString& to,
                                                   const QString& action, const QString& reason, bool writeEach)
{
    QSqlDatabase db = Database();
    const auto fail = [&](const QSqlError& error) -> std::optional<int> {
        Fail(QStringLiteral("Cannot correct the register"), error);
        return std::nullopt;
    };
    const QString now = MomentText(QDateTime::currentDateTimeUtc());
    std::vector<qint64> order = ids;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    QSqlQuery row(db), target(db), revive(db), insert(db), mark(db);
    row.prepare(QStringLiteral("SELECT fingerprint, kind, employee, day, start_time, tool, location, axis_x, axis_y,"
                               " axis_z, k_x, k_y, k_z, magnitude, exposure_hours, partial_a8, points, shift_vdv,"
                               " vdv_x, vdv_y, vdv_z, serial, source_file, state FROM measurements WHERE id = ?"));
    target.prepare(QStringLiteral("SELECT id, state FROM measurements WHERE fingerprint = ? AND employee = ?"));
    revive.prepare(QStringLiteral("UPDATE measurements SET state = 0, replaced_by = NULL, changed_at = ?,"
                                  " change_reason = ? WHERE id = ?"));
    insert.prepare(InsertMeasurementSql());
    mark.prepare(QStringLiteral("UPDATE measurements SET state = 2, replaced_by = ?, changed_at = ?,"
                                " change_reason = ? WHERE id = ? AND state = 0"));
    std::set<DayKey> days;
    int moved = 0;
    for (qint64 id : order) {
        row.addBindValue(QVariant::fromValue<qlonglong>(id));
        if (!row.exec())
            return fail(row.lastError());
        if (!row.next()) {
            lastError_ = QStringLiteral("No measurement %1 in the register.").arg(id);
            return std::nullopt;
        }
        const QString fingerprint = row.value(0).toString();
        const int kind = row.value(1).toInt();
        const QString from = row.value(2).toString();
        const QString day = DayTextOf(row.value(3));
        const int state = row.value(23).toInt();
        if (state != 0) {
            lastError_ = state == 1 ? QStringLiteral("Measurement %1 is removed.").arg(id)
                                    : QStringLiteral("Measurement %1 was reassigned; use the number it has now.").arg(id);
            return std::nullopt;
        }
        if (from == to) {
            lastError_ = QStringLiteral("Measurement %1 is held under %2 already.").arg(id).arg(to);
            return std::nullopt;
        }
        QVariantList values;
        for (int c = 3; c <= 22; ++c)
            values << (c == 3 ? QVariant(day) : row.value(c));
        row.finish();
        target.addBindValue(fingerprint);
        target.addBindValue(to);
        if (!target.exec())
            return fail(target.lastError());
        qint64 newId = 0;
        if (target.next()) {
            newId = target.value(0).toLongLong();
            const int targetState = target.value(1).toInt();
            target.finish();
            if (targetState != 0) {
                revive.addBindValue(now);
                revive.addBindValue(reason);
                revive.addBindValue(QVariant::fromValue<qlonglong>(newId));
                if (!revive.exec())
                    return fail(revive.lastError());
            }
        } else {
            target.finish();
            // The same values, under the new name, added now by this program.
            insert.addBindValue(fingerprint);
            insert.addBindValue(kind);
            insert.addBindValue(to);
            insert.addBindValue(IsPlaceholderName(to) ? 0 : 1);
            for (const QVariant& v : values)
                insert.addBindValue(v);
            insert.addBindValue(now);
            insert.addBindValue(SystemUser());
            insert.addBindValue(Program());
            if (!insert.exec())
                return fail(insert.lastError());
            target.addBindValue(fingerprint);
            target.addBindValue(to);
            if (!target.exec() || !target.next())
                return fail(target.lastError());
            newId = target.value(0).toLongLong();
            target.finish();
        }
        mark.addBindValue(QVariant::fromValue<qlonglong>(newId));
        mark.addBindValue(now);
        mark.addBindValue(reason);
        mark.addBindValue(QVariant::fromValue<qlonglong>(id));
        if (!mark.exec())
            return fail(mark.lastError());
        if (mark.numRowsAffected() != 1) {
            lastError_ = QStringLiteral("Measurement %1 was changed meanwhile by another program.").arg(id);
            return std::nullopt;
        }
        if (writeEach) {
            RegisterChange change;
            change.Action = action;
            change.Employee = from;
            change.MeasurementId = id;
            change.OldValue = from;
            change.NewValue = to;
            change.Reason = reason;
            if (!AddHistory(change))
                return std::nullopt;
        }
        days.insert({from, kind, day});
        days.insert({to, kind, day});
        ++moved;
    }
    if (!RemakeDays(days))
        return std::nullopt;
    return moved;
}

bool RegisterStore::RemakeDays(const std::set<DayKey>& days)
{
    QSqlQuery stale(Database());
    stale.prepare(MarkSummaryStaleSql());
    std::set<std::pair<QString, int>> employees;
    for (const auto& [employee, kind, day] : days) {
        if (IsPlaceholderName(employee))
            continue;
        if (!RemakeDay(employee, kind, day))
            return false;
        employees.insert({employee, kind});
    }
    for (const auto& [employee, kind] : employees) {
        stale.addBindValue(employee);
        stale.addBindValue(kind);
        if (!stale.exec())
            return Fail(QStringLiteral("Cannot write the register"), stale.lastError());
    }
    return true;
}

std::optional<int> RegisterStore::Reassign(const std::vector<qint64>& ids, const QString& toEmployee,
                                           const QString& reason)
{
    if (!inCall_)
        return Linked(Writes::Changes, [&] { return Reassign(ids, toEmployee, reason); });
    const QString to = toEmployee.trimmed();
    if (to.isEmpty() || ids.empty()) {
        lastError_ = QStringLiteral("Reassigning needs the measurements and the employee to hold them.");
        return std::nullopt;
    }
    if (!Begin())
        return std::nullopt;
    const auto moved = MoveMeasurements(ids, to, QStringLiteral("reassign"), reason.trimmed(), true);
    if (!moved || !Database().commit()) {
        if (moved)
            Fail(QStringLiteral("Cannot correct the register"), Database().lastError());
        Rollback();
        return std::nullopt;
    }
    return moved;
}

namespace {

// The measurements held under an employee now.
std::optional<std::vector<qint64>> HeldIds(QSqlDatabase db, const QString& employee, QSqlError* error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id FROM measurements WHERE employee = ? AND state = 0 ORDER BY id"));
    q.addBindValue(employee);
    if (!q.exec()) {
        *error = q.lastError();
        return std::nullopt;
    }
    std::vector<qint64> ids;
    while (q.next())
        ids.push_back(q.value(0).toLongLong());
    return ids;
}

}  // namespace

std::optional<int> RegisterStore::MoveEmployee(const QString& fromName, const QString& toName, const QString& reason,
                                               bool merge)
{
    const QString from = fromName.trimmed();
    const QString to = toName.trimmed();
    if (from.isEmpty() || to.isEmpty() || from == to) {
        lastError_ = merge ? QStringLiteral("Merging needs two different employees.")
                           : QStringLiteral("Renaming needs the employee and a different new name.");
        return std::nullopt;
    }
    QSqlDatabase db = Database();
    if (!Begin())
        return std::nullopt;
    const auto failed = [&]() -> std::optional<int> {
        Rollback();
        return std::nullopt;
    };
    QSqlError error;
    const auto ids = HeldIds(db, from, &error);
    const auto into = HeldIds(db, to, &error);
    if (!ids || !into) {
        Fail(QStringLiteral("Cannot read the register"), error);
        return failed();
    }
    if (ids->empty()) {
        lastError_ = QStringLiteral("No employee %1 in the register.").arg(from);
        return failed();
    }
    if (merge && into->empty()) {
        lastError_ = QStringLiteral("No employee %1 in the register to merge into.").arg(to);
        return failed();
    }
    if (!merge && !into->empty()) {
        lastError_ = QStringLiteral("%1 has measurements already: merge the two employees instead.").arg(to);
        return failed();
    }
    const QString action = merge ? QStringLiteral("merge") : QStringLiteral("rename");
    const auto moved = MoveMeasurements(*ids, to, action, reason.trimmed(), false);
    if (!moved)
        return failed();
    RegisterChange change;
    change.Action = action;
    change.Employee = from;
    change.OldValue = from;
    change.NewValue = to;
    change.Reason = reason.trimmed();
    if (!AddHistory(change))
        return failed();
    if (!db.commit()) {
        Fail(QStringLiteral("Cannot correct the register"), db.lastError());
        return failed();
    }
    return moved;
}

std::optional<int> RegisterStore::RenameEmployee(const QString& from, const QString& to, const QString& reason)
{
    if (!inCall_)
        return Linked(Writes::Changes, [&] { return RenameEmployee(from, to, reason); });
    return MoveEmployee(from, to, reason, false);
}

std::optional<int> RegisterStore::MergeEmployees(const QString& from, const QString& into, const QString& reason)
{
    if (!inCall_)
        return Linked(Writes::Changes, [&] { return MergeEmployees(from, into, reason); });
    return MoveEmployee(from, into, reason, true);
}

std::optional<int> RegisterStore::Remove(const std::vector<qint64>& ids, const QString& reason)
{
    if (!inCall_)
        return Linked(Writes::Changes, [&] { return Remove(ids, reason); });
    if (reason.trimmed().isEmpty()) {
        lastError_ = QStringLiteral("A measurement is removed only with a reason.");
        return std::nullopt;
    }
    if (ids.empty()) {
        lastError_ = QStringLiteral("No measurement to remove.");
        return std::nullopt;
    }
    QSqlDatabase db = Database();
    if (!Begin())
        return std::nullopt;
    const auto fail = [&](const QSqlError& error) -> std::optional<int> {
        Fail(QStringLiteral("Cannot correct the register"), error);
        Rollback();
        return std::nullopt;
    };
    const auto refuse = [&](const QString& why) -> std::optional<int> {
        lastError_ = why;
        Rollback();
        return std::nullopt;
    };
    std::vector<qint64> order = ids;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    const QString now = MomentText(QDateTime::currentDateTimeUtc());
    QSqlQuery row(db), mark(db);
    row.prepare(QStringLiteral("SELECT employee, kind, day, start_time, tool, state FROM measurements WHERE id = ?"));
    mark.prepare(QStringLiteral("UPDATE measurements SET state = 1, changed_at = ?, change_reason = ?"
                                " WHERE id = ? AND state = 0"));
    std::set<DayKey> days;
    for (qint64 id : order) {
        row.addBindValue(QVariant::fromValue<qlonglong>(id));
        if (!row.exec())
            return fail(row.lastError());
        if (!row.next())
            return refuse(QStringLiteral("No measurement %1 in the register.").arg(id));
        const QString employee = row.value(0).toString();
        const int kind = row.value(1).toInt();
        const QString day = DayTextOf(row.value(2));
        const QString what = QStringLiteral("%1 %2 %3").arg(day, row.value(3).toString(), row.value(4).toString());
        const int state = row.value(5).toInt();
        row.finish();
        if (state != 0)
            return refuse(state == 1 ? QStringLiteral("Measurement %1 is removed already.").arg(id)
                                     : QStringLiteral("Measurement %1 was reassigned; use the number it has now.")
                                           .arg(id));
        mark.addBindValue(now);
        mark.addBindValue(reason.trimmed());
        mark.addBindValue(QVariant::fromValue<qlonglong>(id));
        if (!mark.exec())
            return fail(mark.lastError());
        if (mark.numRowsAffected() != 1)
            return refuse(QStringLiteral("Measurement %1 was changed meanwhile by another program.").arg(id));
        RegisterChange change;
        change.Action = QStringLiteral("remove");
        change.Employee = employee;
        change.MeasurementId = id;
        change.OldValue = QStringLiteral("held: ") + what;
        change.NewValue = QStringLiteral("removed");
        change.Reason = reason.trimmed();
        if (!AddHistory(change))
            return refuse(lastError_);
        days.insert({employee, kind, day});
    }
    if (!RemakeDays(days))
        return refuse(lastError_);
    if (!db.commit())
        return fail(db.lastError());
    return static_cast<int>(order.size());
}

std::optional<std::vector<RegisterChange>> RegisterStore::History(const QString& employee)
{
    if (!inCall_)
        return Linked(Writes::Nothing, [&] { return History(employee); });
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT id, at, os_user, program, action, employee, measurement_id, old_value,"
                                 " new_value, reason FROM register_history");
    if (!employee.isEmpty())
        sql += QStringLiteral(" WHERE employee = ? OR old_value = ? OR new_value = ?");
    q.prepare(sql + QStringLiteral(" ORDER BY id DESC"));
    if (!employee.isEmpty())
        for (int i = 0; i < 3; ++i)
            q.addBindValue(employee);
    if (!q.exec()) {
        Fail(QStringLiteral("Cannot read the register's history"), q.lastError());
        return std::nullopt;
    }
    std::vector<RegisterChange> changes;
    while (q.next()) {
        RegisterChange c;
        c.Id = q.value(0).toLongLong();
        c.When = MomentOf(q.value(1));
        c.User = q.value(2).toString();
        c.Program = q.value(3).toString();
        c.Action = q.value(4).toString();
        c.Employee = q.value(5).toString();
        c.MeasurementId = q.value(6).isNull() ? 0 : q.value(6).toLongLong();
        c.OldValue = q.value(7).toString();
        c.NewValue = q.value(8).toString();
        c.Reason = q.value(9).toString();
        changes.push_back(std::move(c));
    }
    return changes;
}
