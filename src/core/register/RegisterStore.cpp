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
#include <memory>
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

// The days above a value are those whose stored A(8)² (VDV⁴) reaches the least one shown above it.
std::array<double, 4> AboveBounds(const RegisterCriteria& criteria, int kind)
{
    return {LeastSquareAbove(criteria.Action[kind]), LeastSquareAbove(criteria.Limit[kind]),
            LeastFourthAbove(criteria.VdvAction), LeastFourthAbove(criteria.VdvLimit)};
}

// Rows written by one statement: enough to make a statement's cost small beside its rows', few enough for
// every engine's limit on bound values (27 a measurement).
constexpr int RowsPerStatement = 50;
// PostgreSQL reads rows given as arrays (one a column) much faster than row values: more a statement.
constexpr int ArrayRowsPerStatement = 5000;
// Fingerprints looked up by one statement.
constexpr int HeldPerStatement = 100;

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
    if (*version > 0 && !WriteMissingFigures()) {
        Rollback();
        return false;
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

// Writes the figures of the days that have sums but no figures yet (as the schema steps leave them), from
// their sums, many days a statement.
bool RegisterStore::WriteMissingFigures()
{
    QSqlDatabase db = Database();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT employee, kind, day, measurements, a8_squares, dose_x, dose_y, dose_z, vdv4_x,"
                               " vdv4_y, vdv4_z, has_vdv, hours FROM days WHERE a8 = 0 AND measurements > 0")))
        return Fail(QStringLiteral("Cannot bring the register up to date"), q.lastError());
    struct Figures {
        QString Employee, Day;
        int Kind;
        DaySums Sums;
    };
    std::vector<Figures> days;
    while (q.next())
        days.push_back({q.value(0).toString(), DayTextOf(q.value(2)), q.value(1).toInt(), SumsOf(q, 3)});
    q.finish();
    for (std::size_t at = 0; at < days.size(); at += RowsPerStatement) {
        const int n = static_cast<int>(std::min<std::size_t>(RowsPerStatement, days.size() - at));
        QSqlQuery write(db);
        if (!write.prepare(WriteDayFiguresSql(n)))
            return Fail(QStringLiteral("Cannot bring the register up to date"), write.lastError());
        int bound = 0;
        for (int i = 0; i < n; ++i) {
            const Figures& d = days[at + i];
            write.bindValue(bound++, d.Employee);
            write.bindValue(bound++, d.Kind);
            write.bindValue(bound++, d.Day);
            write.bindValue(bound++, DailyA8Squared(d.Kind, d.Sums));
            write.bindValue(bound++, DailyVdvFourth(d.Sums));
            write.bindValue(bound++, DailyA8(d.Kind, d.Sums));
            write.bindValue(bound++, Optional(DailyVdv(d.Sums)));
        }
        if (!write.exec())
            return Fail(QStringLiteral("Cannot bring the register up to date"), write.lastError());
    }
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
    q.addBindValue(DailyA8Squared(kind, s));
    q.addBindValue(DailyVdvFourth(s));
    q.addBindValue(DailyA8(kind, s));
    q.addBindValue(Optional(DailyVdv(s)));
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

}  // namespace

struct RegisterStore::HeldRow {
    qint64 Id = 0;
    QString Employee;
    QString SourceFile;
    int State = 0;
};

namespace {


void BindEntry(QSqlQuery& insert, int& at, const RegisterEntry& e, const QString& now, const QString& user,
               const QString& program)
{
    const auto bind = [&](const QVariant& v) { insert.bindValue(at++, v); };
    bind(e.Fingerprint);
    bind(e.Kind);
    bind(e.Employee);
    bind(IsPlaceholderName(e.Employee) ? 0 : 1);
    bind(DayText(e.Day));
    bind(e.StartTime);
    bind(e.Tool);
    bind(e.Location);
    for (double v : e.Axis)
        bind(v);
    for (double v : e.K)
        bind(v);
    bind(e.Magnitude);
    bind(e.ExposureHours);
    bind(e.PartialA8);
    bind(e.Points);
    bind(Optional(e.ShiftVdv));
    for (int i = 0; i < 3; ++i)
        bind(Optional(e.AxisVdv ? std::optional<double>((*e.AxisVdv)[i]) : std::nullopt));
    bind(e.Serial);
    bind(e.SourceFile);
    bind(now);
    bind(user);
    bind(program);
}

// PostgreSQL's array text of the values: each text quoted, backslash and quote escaped; NULL bare.
class ArrayText {
public:
    void Text(const QString& v)
    {
        Next();
        text_ += QLatin1Char('"');
        for (const QChar c : v) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                text_ += QLatin1Char('\\');
            text_ += c;
        }
        text_ += QLatin1Char('"');
    }
    void Number(double v)
    {
        Next();
        text_ += QString::number(v, 'g', 17);
    }
    void Number(qint64 v)
    {
        Next();
        text_ += QString::number(v);
    }
    void Optional(const std::optional<double>& v)
    {
        if (v) {
            Number(*v);
        } else {
            Next();
            text_ += QStringLiteral("NULL");
        }
    }
    QString Done() { return text_ + QLatin1Char('}'); }

private:
    void Next() { text_ += text_.isEmpty() ? QStringLiteral("{") : QStringLiteral(","); }
    QString text_;
};

// The rows as one array a column (PostgreSQL, InsertMeasurementArraysSql): the server reads a few arrays instead
// of a value expression a cell. Every value is still bound, never written into the statement.
void BindEntryArrays(QSqlQuery& insert, const RegisterEntry* const* rows, int n, const QString& now,
                     const QString& user, const QString& program)
{
    constexpr int Columns = 24;
    std::array<ArrayText, Columns> c;
    for (int r = 0; r < n; ++r) {
        const RegisterEntry& e = *rows[r];
        int i = 0;
        c[i++].Text(e.Fingerprint);
        c[i++].Number(qint64{e.Kind});
        c[i++].Text(e.Employee);
        c[i++].Number(qint64{IsPlaceholderName(e.Employee) ? 0 : 1});
        c[i++].Text(DayText(e.Day));
        c[i++].Text(e.StartTime);
        c[i++].Text(e.Tool);
        c[i++].Text(e.Location);
        for (double v : e.Axis)
            c[i++].Number(v);
        for (double v : e.K)
            c[i++].Number(v);
        c[i++].Number(e.Magnitude);
        c[i++].Number(e.ExposureHours);
        c[i++].Number(e.PartialA8);
        c[i++].Number(qint64{e.Points});
        c[i++].Optional(e.ShiftVdv);
        for (int a = 0; a < 3; ++a)
            c[i++].Optional(e.AxisVdv ? std::optional<double>((*e.AxisVdv)[a]) : std::nullopt);
        c[i++].Text(e.Serial);
        c[i++].Text(e.SourceFile);
    }
    int at = 0;
    for (const QString& v : {now, user, program})
        insert.bindValue(at++, v);
    for (ArrayText& column : c)
        insert.bindValue(at++, column.Done());
}

// Statements for `rows` rows, prepared once per add and kept: one for a full batch, one for the last.
class BatchStatements {
public:
    BatchStatements(QSqlDatabase db, std::function<QString(int)> sql) : db_(std::move(db)), sql_(std::move(sql)) {}

    QSqlQuery* For(int rows, QSqlError* error)
    {
        auto& q = queries_[rows];
        if (!q) {
            q = std::make_unique<QSqlQuery>(db_);
            q->setForwardOnly(true);
            if (!q->prepare(sql_(rows))) {
                *error = q->lastError();
                q.reset();
                return nullptr;
            }
        }
        return q.get();
    }

private:
    QSqlDatabase db_;
    std::function<QString(int)> sql_;
    std::map<int, std::unique_ptr<QSqlQuery>> queries_;
};

// Entries beyond the text bound cut the same on both engines (only those are copied), in the order every
// program takes rows in, so two adding at once wait for each other instead of locking each other out.
struct OrderedEntries {
    std::vector<RegisterEntry> Cut;
    std::vector<const RegisterEntry*> Order;
};

OrderedEntries Ordered(const std::vector<RegisterEntry>& entries, int maxText)
{
    OrderedEntries o;
    std::vector<std::size_t> cutAt;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RegisterEntry& e = entries[i];
        if (e.Employee.size() <= maxText && e.Tool.size() <= maxText && e.Location.size() <= maxText)
            continue;
        RegisterEntry copy = e;
        CutText(copy.Employee, maxText);
        CutText(copy.Tool, maxText);
        CutText(copy.Location, maxText);
        o.Cut.push_back(std::move(copy));
        cutAt.push_back(i);
    }
    o.Order.reserve(entries.size());
    for (std::size_t i = 0, next = 0; i < entries.size(); ++i) {
        if (next < cutAt.size() && cutAt[next] == i)
            o.Order.push_back(&o.Cut[next++]);
        else
            o.Order.push_back(&entries[i]);
    }
    std::sort(o.Order.begin(), o.Order.end(), [](const RegisterEntry* a, const RegisterEntry* b) {
        return std::tie(a->Fingerprint, a->Employee) < std::tie(b->Fingerprint, b->Employee);
    });
    return o;
}

}  // namespace

// One add in progress: its transaction's statements, what it found and what it has done.
struct RegisterStore::AddRun {
    explicit AddRun(QSqlDatabase db, const AddOptions& o)
        : Options(o),
          Inserts(db, InsertMeasurementsSql),
          DaySums(db, UpsertDaysSql),
          Figures(db, WriteDayFiguresSql),
          NewDays(db, InsertNewDaysSql),
          ArrayInserts(db, [](int) { return InsertMeasurementArraysSql(); }),
          ArrayNewDays(db, [](int) { return InsertNewDayArraysSql(); }),
          Stale(db, MarkSummariesStaleSql)
    {
    }
    const AddOptions& Options;
    BatchStatements Inserts, DaySums, Figures, NewDays, ArrayInserts, ArrayNewDays, Stale;
    QString Now, User, Program;
    AddResult Result;
    std::map<QString, std::vector<qint64>> Moves;  // corrections to apply: to whom, which rows
    std::map<std::tuple<QString, QString, int, QString>, int> Corrections;
    std::map<std::pair<QString, int>, std::vector<double>> Tools;  // the magnitudes added, per tool and kind
    // The progress of an add of entries, told every so many steps (each entry one, each day made one more).
    bool StepProgress = true;
    qint64 Step = 0;
    qint64 Steps = 0;
};

bool RegisterStore::StepCancelled(AddRun& run)
{
    constexpr qint64 ProgressEvery = 256;
    if (!run.StepProgress || !run.Options.Progress || (++run.Step % ProgressEvery != 0 && run.Step != run.Steps))
        return false;
    return !run.Options.Progress(run.Step, run.Steps) && Cancel();
}

bool RegisterStore::Cancel()
{
    cancelled_ = true;
    lastError_ = QStringLiteral("The addition to the register was cancelled; nothing of it was added.");
    return true;
}

// What the register holds of these measurements already, under any name: found in bulk, so held
// measurements cost no statement of their own. First only who holds each (read from the unique index alone);
// the whole rows only of those held under a name the batch does not give them, which a correction needs.
bool RegisterStore::FindHeld(const std::map<QString, std::set<QString>>& names,
                             std::map<QString, std::vector<HeldRow>>& held)
{
    const auto lookUp = [&](const std::vector<QString>& prints, const QString& columns, auto&& row) {
        QSqlQuery q(Database());
        q.setForwardOnly(true);
        std::size_t prepared = 0;
        for (std::size_t at = 0; at < prints.size(); at += HeldPerStatement) {
            const std::size_t n = std::min<std::size_t>(HeldPerStatement, prints.size() - at);
            if (n != prepared) {
                QStringList marks;
                for (std::size_t i = 0; i < n; ++i)
                    marks << QStringLiteral("?");
                if (!q.prepare(QStringLiteral("SELECT %1 FROM measurements WHERE fingerprint IN (%2)")
                                   .arg(columns, marks.join(QLatin1Char(',')))))
                    return Fail(QStringLiteral("Cannot add to the register"), q.lastError());
                prepared = n;
            }
            for (std::size_t i = 0; i < n; ++i)
                q.bindValue(static_cast<int>(i), prints[at + i]);
            if (!q.exec())
                return Fail(QStringLiteral("Cannot add to the register"), q.lastError());
            while (q.next())
                row(q);
        }
        return true;
    };
    std::vector<QString> prints;
    for (const auto& [fingerprint, _] : names)
        prints.push_back(fingerprint);
    std::map<QString, std::set<QString>> holders;
    if (!lookUp(prints, QStringLiteral("fingerprint, employee"), [&](const QSqlQuery& q) {
            holders[q.value(0).toString()].insert(q.value(1).toString());
        }))
        return false;
    std::vector<QString> whole;
    for (const auto& [fingerprint, holding] : holders) {
        const std::set<QString>& employees = holding;  // a name of its own: lambdas may not capture a binding
        const std::set<QString>& given = names.at(fingerprint);
        if (std::all_of(given.begin(), given.end(), [&](const QString& e) { return employees.count(e) > 0; })) {
            auto& rows = held[fingerprint];
            for (const QString& e : employees)
                rows.push_back({0, e, QString(), 0});
        } else {
            whole.push_back(fingerprint);
        }
    }
    return lookUp(whole, QStringLiteral("fingerprint, id, employee, source_file, state"), [&](const QSqlQuery& q) {
        held[q.value(0).toString()].push_back(
            {q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(), q.value(4).toInt()});
    });
}

// Inserts the rows (a statement per RowsPerStatement of them); the days of those added grow by their sums.
bool RegisterStore::InsertRows(AddRun& run, const std::vector<const RegisterEntry*>& rows,
                               std::map<DayKey, DaySums>& days)
{
    const std::size_t per = postgres_ ? ArrayRowsPerStatement : RowsPerStatement;
    for (std::size_t at = 0; at < rows.size(); at += per) {
        const int n = static_cast<int>(std::min<std::size_t>(per, rows.size() - at));
        QSqlError error;
        QSqlQuery* q = postgres_ ? run.ArrayInserts.For(1, &error) : run.Inserts.For(n, &error);
        if (!q)
            return Fail(QStringLiteral("Cannot add to the register"), error);
        if (postgres_) {
            BindEntryArrays(*q, rows.data() + at, n, run.Now, run.User, run.Program);
        } else {
            int bound = 0;
            for (int i = 0; i < n; ++i)
                BindEntry(*q, bound, *rows[at + i], run.Now, run.User, run.Program);
        }
        if (!q->exec())
            return Fail(QStringLiteral("Cannot add to the register"), q->lastError());
        // Those another program added meanwhile are left out and counted as held. An SQLite add holds the file's
        // write lock from its start, so nobody else can have added any: every row goes in.
        std::set<std::pair<QString, QString>> added;
        int count = n;
        if (postgres_) {
            while (q->next())
                added.emplace(q->value(0).toString(), q->value(1).toString());
            count = static_cast<int>(added.size());
        } else if (q->numRowsAffected() != n) {
            lastError_ = QStringLiteral("Cannot add to the register: %1 of %2 measurements were written.")
                             .arg(q->numRowsAffected())
                             .arg(n);
            return false;
        }
        q->finish();
        for (int i = 0; i < n; ++i) {
            const RegisterEntry& e = *rows[at + i];
            if (count != n && !added.count({e.Fingerprint, e.Employee})) {
                ++run.Result.Held;
                continue;
            }
            ++run.Result.Added;
            run.Tools[{e.Tool, e.Kind}].push_back(e.Magnitude);
            if (IsPlaceholderName(e.Employee))
                ++run.Result.Unassigned;
            else
                days[{e.Employee, e.Kind, DayText(e.Day)}].Add(e);
        }
    }
    return true;
}

// What an add changed of one employee's line: the days it made and grew, with their figures before and after.
struct RegisterStore::LineChange {
    struct Day {
        QString Day;
        bool Existed = false;
        double OldSquare = 0, OldFourth = 0;  // the day's daily A(8)² and VDV⁴ before, when it existed
        double Square = 0, Fourth = 0;        // and now
    };
    std::vector<Day> Days;
    double Hours = 0;  // exposure time added
};

// Days new to the register are written whole at once, with their figures from the added sums alone; those held
// already (or added by another program meanwhile) are left in `batch`.
bool RegisterStore::WriteNewDays(AddRun& run, DayBatch& batch, std::map<std::pair<QString, int>, LineChange>& lines)
{
    QSqlError error;
    QSqlQuery* q = postgres_ ? run.ArrayNewDays.For(1, &error) : run.NewDays.For(static_cast<int>(batch.size()), &error);
    if (!q)
        return Fail(QStringLiteral("Cannot write the register's days"), error);
    int at = 0;
    if (postgres_) {
        std::array<ArrayText, 17> c;
        for (const auto& [key, s] : batch) {
            const int kind = std::get<1>(*key);
            int i = 0;
            c[i++].Text(std::get<0>(*key));
            c[i++].Number(qint64{kind});
            c[i++].Text(std::get<2>(*key));
            c[i++].Number(qint64{s->Measurements});
            c[i++].Number(s->A8Squares);
            for (double v : s->AxisDose)
                c[i++].Number(v);
            for (double v : s->VdvFourth)
                c[i++].Number(v);
            c[i++].Number(qint64{s->HasVdv ? 1 : 0});
            c[i++].Number(s->Hours);
            c[i++].Number(DailyA8Squared(kind, *s));
            c[i++].Number(DailyVdvFourth(*s));
            c[i++].Number(DailyA8(kind, *s));
            c[i++].Optional(DailyVdv(*s));
        }
        for (ArrayText& column : c)
            q->bindValue(at++, column.Done());
    }
    for (const auto& [key, s] : postgres_ ? DayBatch{} : batch) {
        const int kind = std::get<1>(*key);
        for (const QVariant& v : {QVariant(std::get<0>(*key)), QVariant(kind), QVariant(std::get<2>(*key)),
                                  QVariant(s->Measurements), QVariant(s->A8Squares)})
            q->bindValue(at++, v);
        for (double v : s->AxisDose)
            q->bindValue(at++, v);
        for (double v : s->VdvFourth)
            q->bindValue(at++, v);
        for (const QVariant& v : {QVariant(s->HasVdv ? 1 : 0), QVariant(s->Hours), QVariant(DailyA8Squared(kind, *s)),
                                  QVariant(DailyVdvFourth(*s)), QVariant(DailyA8(kind, *s)), Optional(DailyVdv(*s))})
            q->bindValue(at++, v);
    }
    if (!q->exec())
        return Fail(QStringLiteral("Cannot write the register's days"), q->lastError());
    std::set<DayKey> written;
    while (q->next())
        written.emplace(q->value(0).toString(), q->value(1).toInt(), DayTextOf(q->value(2)));
    q->finish();
    DayBatch held;
    for (const auto& d : batch) {
        if (!written.count(*d.first)) {
            held.push_back(d);
            continue;
        }
        const auto& [employee, kind, day] = *d.first;
        LineChange& line = lines[{employee, kind}];
        line.Days.push_back({day, false, 0, 0, DailyA8Squared(kind, *d.second), DailyVdvFourth(*d.second)});
        line.Hours += d.second->Hours;
    }
    batch.swap(held);
    return true;
}

// Grows held days by the added sums and writes their figures from the totals the database returns.
bool RegisterStore::GrowDays(AddRun& run, const DayBatch& batch, std::map<std::pair<QString, int>, LineChange>& lines)
{
    const int n = static_cast<int>(batch.size());
    QSqlError error;
    QSqlQuery* up = run.DaySums.For(n, &error);
    QSqlQuery* figures = up ? run.Figures.For(n, &error) : nullptr;
    if (!figures)
        return Fail(QStringLiteral("Cannot write the register's days"), error);
    int at = 0;
    for (const auto& [key, s] : batch) {
        for (const QVariant& v : {QVariant(std::get<0>(*key)), QVariant(std::get<1>(*key)),
                                  QVariant(std::get<2>(*key)), QVariant(s->Measurements), QVariant(s->A8Squares)})
            up->bindValue(at++, v);
        for (double v : s->AxisDose)
            up->bindValue(at++, v);
        for (double v : s->VdvFourth)
            up->bindValue(at++, v);
        up->bindValue(at++, s->HasVdv ? 1 : 0);
        up->bindValue(at++, s->Hours);
    }
    if (!up->exec())
        return Fail(QStringLiteral("Cannot write the register's days"), up->lastError());
    at = 0;
    int returned = 0;
    while (up->next()) {
        const QString employee = up->value(0).toString();
        const int kind = up->value(1).toInt();
        const QString day = DayTextOf(up->value(2));
        const DaySums total = SumsOf(*up, 3);
        for (const QVariant& v : {QVariant(employee), QVariant(kind), QVariant(day),
                                  QVariant(DailyA8Squared(kind, total)), QVariant(DailyVdvFourth(total)),
                                  QVariant(DailyA8(kind, total)), Optional(DailyVdv(total))})
            figures->bindValue(at++, v);
        // The figures the row held until now, beside the sums just grown.
        LineChange& line = lines[{employee, kind}];
        line.Days.push_back({day, true, up->value(13).toDouble(), up->value(14).toDouble(),
                             DailyA8Squared(kind, total), DailyVdvFourth(total)});
        ++returned;
    }
    up->finish();
    for (const auto& [key, s] : batch)
        lines[{std::get<0>(*key), std::get<1>(*key)}].Hours += s->Hours;
    if (returned != n) {
        lastError_ = QStringLiteral("Cannot write the register's days: %1 of %2 written.").arg(returned).arg(n);
        return false;
    }
    if (!figures->exec())
        return Fail(QStringLiteral("Cannot write the register's days"), figures->lastError());
    return true;
}

// Grows the days by the added measurements' sums and writes their figures, many days a statement; then brings
// the employees' lines along.
bool RegisterStore::WriteDays(AddRun& run, const std::map<DayKey, DaySums>& days)
{
    run.Steps += static_cast<qint64>(days.size());
    std::map<std::pair<QString, int>, LineChange> lines;
    DayBatch batch;
    const auto flush = [&]() {
        if (!batch.empty() && !WriteNewDays(run, batch, lines))
            return false;
        if (!batch.empty() && !GrowDays(run, batch, lines))
            return false;
        batch.clear();
        return true;
    };
    for (const auto& [key, s] : days) {
        if (StepCancelled(run))
            return false;
        batch.emplace_back(&key, &s);
        if (static_cast<int>(batch.size()) == (postgres_ ? ArrayRowsPerStatement : RowsPerStatement) && !flush())
            return false;
    }
    return flush() && GrowEmployeeLines(run, lines);
}

// Brings each kept line of the employees added to along with what the add changed, by the criteria the line was
// kept for; a line that is stale already, or was changed by another program meanwhile (its version moved on), is
// marked stale instead, to be made again from its days when next read.
bool RegisterStore::GrowEmployeeLines(AddRun& run, const std::map<std::pair<QString, int>, LineChange>& changes)
{
    if (changes.empty())
        return true;
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT employee, kind, action_value, limit_value, vdv_action, vdv_limit, days,"
                               " above_action, above_limit, above_vdv_action, above_vdv_limit, highest_sq, latest_sq,"
                               " last_day, hours, version FROM employee_summary WHERE stale = 0")))
        return Fail(QStringLiteral("Cannot add to the register"), q.lastError());
    QVariantList grown;  // employee, kind, version, then the line's eleven figures
    int count = 0;
    while (q.next()) {
        const auto change = changes.find({q.value(0).toString(), q.value(1).toInt()});
        if (change == changes.end())
            continue;
        const int kind = change->first.second;
        RegisterCriteria criteria;
        criteria.Action[kind] = q.value(2).toDouble();
        criteria.Limit[kind] = q.value(3).toDouble();
        criteria.VdvAction = q.value(4).toDouble();
        criteria.VdvLimit = q.value(5).toDouble();
        const std::array<double, 4> bounds = AboveBounds(criteria, kind);
        std::array<qint64, 5> counts{};  // days, above action, limit, VDV action, VDV limit
        for (int i = 0; i < 5; ++i)
            counts[i] = q.value(6 + i).toLongLong();
        double highest = q.value(11).toDouble(), latest = q.value(12).toDouble();
        QString last = q.value(13).isNull() ? QString() : DayTextOf(q.value(13));
        for (const LineChange::Day& d : change->second.Days) {
            counts[0] += d.Existed ? 0 : 1;
            const std::array<double, 4> now{d.Square, d.Square, d.Fourth, d.Fourth};
            const std::array<double, 4> before{d.OldSquare, d.OldSquare, d.OldFourth, d.OldFourth};
            for (int i = 0; i < (kind == 2 ? 4 : 2); ++i)
                counts[1 + i] += (now[i] >= bounds[i] ? 1 : 0) - (d.Existed && before[i] >= bounds[i] ? 1 : 0);
            highest = std::max(highest, d.Square);
            if (last.isEmpty() || d.Day >= last) {
                last = d.Day;
                latest = d.Square;
            }
        }
        grown << change->first.first << kind << q.value(15).toLongLong();
        for (qint64 c : counts)
            grown << c;
        grown << highest << latest << last << q.value(14).toDouble() + change->second.Hours;
        ++count;
    }
    q.finish();
    constexpr int Columns = 12;
    std::set<std::pair<QString, int>> kept;
    for (int at = 0; at < count; at += RowsPerStatement) {
        const int n = std::min(RowsPerStatement, count - at);
        QSqlQuery grow(Database());
        grow.setForwardOnly(true);
        if (!grow.prepare(GrowEmployeeLinesSql(n, postgres_)))
            return Fail(QStringLiteral("Cannot add to the register"), grow.lastError());
        for (int i = 0; i < n * Columns; ++i)
            grow.bindValue(i, grown[at * Columns + i]);
        if (!grow.exec())
            return Fail(QStringLiteral("Cannot add to the register"), grow.lastError());
        while (grow.next())
            kept.emplace(grow.value(0).toString(), grow.value(1).toInt());
    }
    std::vector<std::pair<QString, int>> stale;
    for (const auto& [key, change] : changes)
        if (!kept.count(key))
            stale.push_back(key);
    for (std::size_t at = 0; at < stale.size(); at += RowsPerStatement) {
        const int n = static_cast<int>(std::min<std::size_t>(RowsPerStatement, stale.size() - at));
        QSqlError error;
        QSqlQuery* mark = run.Stale.For(n, &error);
        if (!mark)
            return Fail(QStringLiteral("Cannot add to the register"), error);
        for (int i = 0; i < n; ++i) {
            mark->bindValue(2 * i, stale[at + i].first);
            mark->bindValue(2 * i + 1, stale[at + i].second);
        }
        if (!mark->exec())
            return Fail(QStringLiteral("Cannot add to the register"), mark->lastError());
    }
    return true;
}

// Adds one batch of entries inside the add's transaction: those held are counted, corrections found, the rest
// inserted and their days grown.
bool RegisterStore::AddBatch(AddRun& run, const std::vector<RegisterEntry>& entries)
{
    const OrderedEntries ordered = Ordered(entries, MaxTextLength);
    run.Result.Cut += static_cast<int>(ordered.Cut.size());
    std::map<QString, std::set<QString>> names;  // the employees this batch holds each fingerprint under
    for (const RegisterEntry* e : ordered.Order)
        names[e->Fingerprint].insert(e->Employee);
    std::map<QString, std::vector<HeldRow>> held;
    if (!FindHeld(names, held))
        return false;
    std::map<DayKey, DaySums> days;
    std::vector<const RegisterEntry*> rows;
    const RegisterEntry* previous = nullptr;
    for (const RegisterEntry* e : ordered.Order) {
        if (StepCancelled(run))
            return false;
        // The same measurement given twice for one employee: held by the first.
        const bool again = previous && previous->Fingerprint == e->Fingerprint && previous->Employee == e->Employee;
        previous = e;
        if (again) {
            ++run.Result.Held;
            continue;
        }
        const auto found = held.find(e->Fingerprint);
        if (found != held.end()) {
            const auto& list = found->second;
            if (std::any_of(list.begin(), list.end(), [&](const HeldRow& r) { return r.Employee == e->Employee; })) {
                ++run.Result.Held;
                continue;
            }
            // Held under another name from this very datafile, which now holds it under this name only: the
            // name was corrected in the file.
            const std::set<QString>& inFile = names[e->Fingerprint];
            const auto old = std::find_if(list.begin(), list.end(), [&](const HeldRow& r) {
                return r.State == 0 && r.SourceFile == e->SourceFile && !inFile.count(r.Employee);
            });
            if (inFile.size() == 1 && old != list.end()) {
                ++run.Corrections[{old->Employee, e->Employee, e->Kind, e->SourceFile}];
                if (run.Options.ApplyCorrections)
                    run.Moves[e->Employee].push_back(old->Id);
                continue;
            }
        }
        rows.push_back(e);
        if (static_cast<int>(rows.size()) == (postgres_ ? ArrayRowsPerStatement : RowsPerStatement)) {
            if (!InsertRows(run, rows, days))
                return false;
            rows.clear();
        }
    }
    if (!InsertRows(run, rows, days) || !WriteDays(run, days) || !GrowTools(run.Tools))
        return false;
    run.Tools.clear();
    return true;
}

// Grows the kept lines of the tools measured by what was added: the count, the highest magnitude and how many
// lie under the line's lower median (which stays where it was until the line is next read). The lines are
// taken first, in one order, so a reading or another add meanwhile waits.
bool RegisterStore::GrowTools(const std::map<std::pair<QString, int>, std::vector<double>>& added)
{
    if (added.empty())
        return true;
    QSqlDatabase db = Database();
    QSqlQuery line(db);
    line.setForwardOnly(true);
    line.prepare(QStringLiteral("SELECT median_low, stale FROM tool_summary WHERE tool = ? AND kind = ?") +
                 (postgres_ ? QStringLiteral(" FOR UPDATE") : QString()));
    QVariantList values;
    for (const auto& [key, magnitudes] : added) {
        line.addBindValue(key.first);
        line.addBindValue(key.second);
        if (!line.exec())
            return Fail(QStringLiteral("Cannot add to the register"), line.lastError());
        // A tool without a line, or with one to be made again: made whole when next read.
        const bool whole = !line.next() || line.value(1).toInt() != 0;
        const double low = whole ? 0.0 : line.value(0).toDouble();
        line.finish();
        values << key.first << key.second << static_cast<qlonglong>(magnitudes.size())
               << *std::max_element(magnitudes.begin(), magnitudes.end())
               << static_cast<qlonglong>(std::count_if(magnitudes.begin(), magnitudes.end(),
                                                       [&](double m) { return m < low; }))
               << (whole ? 1 : 0);
    }
    constexpr int Columns = 6;
    const int lines = static_cast<int>(added.size());
    for (int at = 0; at < lines; at += RowsPerStatement) {
        const int n = std::min(RowsPerStatement, lines - at);
        QSqlQuery grow(db);
        if (!grow.prepare(GrowToolsSql(n)))
            return Fail(QStringLiteral("Cannot add to the register"), grow.lastError());
        for (int i = 0; i < n * Columns; ++i)
            grow.bindValue(i, values[at * Columns + i]);
        if (!grow.exec())
            return Fail(QStringLiteral("Cannot add to the register"), grow.lastError());
    }
    return true;
}

// Marks the lines of tools whose measurements a correction changed, to be made again whole when next read.
bool RegisterStore::MarkToolsStale(const std::set<std::pair<QString, int>>& tools)
{
    QSqlQuery stale(Database());
    stale.prepare(MarkToolStaleSql());
    for (const auto& [tool, kind] : tools) {
        stale.addBindValue(tool);
        stale.addBindValue(kind);
        if (!stale.exec())
            return Fail(QStringLiteral("Cannot write the register"), stale.lastError());
    }
    return true;
}

// The corrections found, and those asked for applied after every addition: they make their days again from
// everything now held.
bool RegisterStore::ApplyCorrections(AddRun& run)
{
    for (const auto& [key, count] : run.Corrections)
        run.Result.Corrections.push_back(
            {std::get<0>(key), std::get<1>(key), std::get<2>(key), count, std::get<3>(key)});
    for (const auto& [to, ids] : run.Moves) {
        QString files;
        for (const auto& c : run.Result.Corrections)
            if (c.To == to && !files.contains(c.SourceFile))
                files += (files.isEmpty() ? QString() : QStringLiteral(", ")) + c.SourceFile;
        const auto moved = MoveMeasurements(ids, to, QStringLiteral("reassign"),
                                            QStringLiteral("corrected in the datafile %1, added again").arg(files),
                                            true);
        if (!moved)
            return false;
        run.Result.Reassigned += *moved;
    }
    return true;
}

// An SQLite add keeps this much of the file in memory for its transaction (the default 2 MB spills to the
// file mid-transaction and rewrites pages again and again); given back when the add ends.
constexpr int AddCacheKib = 65536;

std::optional<RegisterStore::AddResult> RegisterStore::RunAdd(const std::function<bool(AddRun&)>& body,
                                                              const AddOptions& options)
{
    cancelled_ = false;
    if (!open_) {
        lastError_ = QStringLiteral("The register is not open.");
        return std::nullopt;
    }
    QSqlDatabase db = Database();
    if (!Begin())
        return std::nullopt;
    QSqlQuery cache(db);
    if (!postgres_)
        cache.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(AddCacheKib));
    // Every statement of an add finds its rows by a key; right after a large add the server has no figures of
    // the new rows yet and would read the whole table for each batch of keys instead.
    if (postgres_)
        cache.exec(QStringLiteral("SET LOCAL enable_seqscan = off"));
    std::optional<AddResult> result;
    {
        AddRun run(db, options);
        run.Now = MomentText(QDateTime::currentDateTimeUtc());
        run.User = SystemUser();
        run.Program = Program();
        if (body(run) && ApplyCorrections(run)) {
            if (db.commit())
                result = std::move(run.Result);
            else
                Fail(QStringLiteral("Cannot add to the register"), db.lastError());
        }
    }
    if (!result)
        Rollback();
    if (!postgres_)
        cache.exec(QStringLiteral("PRAGMA cache_size = -2000"));
    return result;
}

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
    return RunAdd(
        [&](AddRun& run) {
            run.Steps = static_cast<qint64>(entries.size());
            return AddBatch(run, entries);
        },
        options);
}

std::optional<RegisterStore::AddResult> RegisterStore::AddFrom(const EntrySource& source, qint64 batches,
                                                               const AddOptions& options)
{
    if (!inCall_) {
        // Each batch added shows the server answering.
        AddOptions watched = options;
        watched.Progress = [&](qint64 done, qint64 total) {
            watchdog_->Prod();
            return !options.Progress || options.Progress(done, total);
        };
        return Linked(Writes::Additions, [&] { return AddFrom(source, batches, watched); });
    }
    return RunAdd(
        [&](AddRun& run) {
            run.StepProgress = false;
            std::vector<RegisterEntry> batch;
            for (qint64 done = 0;; ++done) {
                batch.clear();
                QString error;
                if (!source(batch, error)) {
                    if (error.isEmpty())
                        return true;
                    lastError_ = error;
                    return false;
                }
                if (!AddBatch(run, batch))
                    return false;
                if (options.Progress && !options.Progress(done + 1, std::max(batches, done + 1)))
                    return !Cancel();
            }
        },
        options);
}

// A line of the employees list to make again from its days: which, for which version of the line, and the
// figures the line keeps as sums (the highest and the latest daily A(8)²).
struct RegisterStore::EmployeeRemake {
    std::size_t Line;
    qlonglong Version;
    double Highest = 0, Latest = 0;
};

namespace {

// What a line is made of, over an employee's days of one kind.
const char* const LineCounts =
    "COUNT(*), SUM(CASE WHEN daily_sq >= ? THEN 1 ELSE 0 END), SUM(CASE WHEN daily_sq >= ? THEN 1 ELSE 0 END),"
    " SUM(CASE WHEN daily_vdv4 >= ? THEN 1 ELSE 0 END), SUM(CASE WHEN daily_vdv4 >= ? THEN 1 ELSE 0 END),"
    " MAX(daily_sq), MAX(day), SUM(hours)";

}  // namespace

// The lines as kept; those kept for other criteria or marked stale are listed in `remakes`, their figures empty.
bool RegisterStore::ReadEmployeeLines(const RegisterCriteria& criteria, std::vector<EmployeeSummary>& lines,
                                      std::vector<EmployeeRemake>& remakes)
{
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT employee, kind, action_value, limit_value, vdv_action, vdv_limit, days,"
                               " above_action, above_limit, above_vdv_action, above_vdv_limit, highest_sq, latest_sq,"
                               " last_day, hours, stale, version FROM employee_summary")))
        return Fail(QStringLiteral("Cannot read the register"), q.lastError());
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
    return true;
}

// Makes the lines again from their days: many at once in one pass over the days of each kind, a few one by one.
bool RegisterStore::RemakeEmployeeLines(const RegisterCriteria& criteria, std::vector<EmployeeSummary>& lines,
                                        std::vector<EmployeeRemake>& remakes)
{
    const auto fill = [&](EmployeeSummary& s, EmployeeRemake& r, const QSqlQuery& row, int at) {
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
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    if (remakes.size() > 20) {
        std::map<std::pair<QString, int>, EmployeeRemake*> wanted;
        for (EmployeeRemake& r : remakes)
            wanted[{lines[r.Line].Employee, lines[r.Line].Kind}] = &r;
        q.prepare(QStringLiteral("SELECT employee, kind, ") + QLatin1String(LineCounts) +
                  QStringLiteral(", (SELECT l.daily_sq FROM days l WHERE l.employee = d.employee AND l.kind = d.kind"
                                 " ORDER BY l.day DESC LIMIT 1) FROM days d WHERE kind = ? GROUP BY employee, kind"));
        for (int kind : {1, 2}) {
            for (double b : AboveBounds(criteria, kind))
                q.addBindValue(b);
            q.addBindValue(kind);
            if (!q.exec())
                return Fail(QStringLiteral("Cannot read the register"), q.lastError());
            while (q.next()) {
                const auto it = wanted.find({q.value(0).toString(), q.value(1).toInt()});
                if (it != wanted.end())
                    fill(lines[it->second->Line], *it->second, q, 2);
            }
            q.finish();
        }
        return true;
    }
    q.prepare(QStringLiteral("SELECT ") + QLatin1String(LineCounts) +
              QStringLiteral(", (SELECT l.daily_sq FROM days l WHERE l.employee = ? AND l.kind = ?"
                             " ORDER BY l.day DESC LIMIT 1) FROM days WHERE employee = ? AND kind = ?"));
    for (EmployeeRemake& r : remakes) {
        EmployeeSummary& s = lines[r.Line];
        for (double b : AboveBounds(criteria, s.Kind))
            q.addBindValue(b);
        for (int twice = 0; twice < 2; ++twice) {
            q.addBindValue(s.Employee);
            q.addBindValue(s.Kind);
        }
        if (!q.exec() || !q.next())
            return Fail(QStringLiteral("Cannot read the register"), q.lastError());
        fill(s, r, q, 0);
        q.finish();
    }
    return true;
}

// Keeps the lines made again for the next reading unless the employee was added to meanwhile (the version moved
// on). A register that may only be read keeps nothing, and that is no failure.
void RegisterStore::KeepEmployeeLines(const RegisterCriteria& criteria, const std::vector<EmployeeSummary>& lines,
                                      const std::vector<EmployeeRemake>& remakes)
{
    const QString error = lastError_;
    if (Begin()) {
        QSqlDatabase db = Database();
        QSqlQuery keep(db);
        keep.prepare(QStringLiteral(
            "UPDATE employee_summary SET action_value = ?, limit_value = ?, vdv_action = ?, vdv_limit = ?,"
            " days = ?, above_action = ?, above_limit = ?, above_vdv_action = ?, above_vdv_limit = ?,"
            " highest_sq = ?, latest_sq = ?, last_day = ?, hours = ?, stale = 0"
            " WHERE employee = ? AND kind = ? AND version = ?"));
        bool kept = true;
        for (const EmployeeRemake& r : remakes) {
            const EmployeeSummary& s = lines[r.Line];
            const QVariant lastDay =
                s.LastDay.isValid() ? QVariant(DayText(s.LastDay)) : QVariant(QMetaType(QMetaType::QString));
            for (const QVariant& v : QVariantList{criteria.Action[s.Kind], criteria.Limit[s.Kind], criteria.VdvAction,
                                                  criteria.VdvLimit, s.Days, s.DaysAboveAction, s.DaysAboveLimit,
                                                  s.DaysAboveVdvAction, s.DaysAboveVdvLimit, r.Highest, r.Latest,
                                                  lastDay, s.Hours, s.Employee, s.Kind, r.Version})
                keep.addBindValue(v);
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

std::optional<std::vector<EmployeeSummary>> RegisterStore::Employees(const RegisterCriteria& criteria)
{
    if (!inCall_)
        return Linked(Writes::Nothing, [&] { return Employees(criteria); });
    std::vector<EmployeeSummary> lines;
    std::vector<EmployeeRemake> remakes;
    if (!ReadEmployeeLines(criteria, lines, remakes))
        return std::nullopt;
    if (!remakes.empty()) {
        if (!RemakeEmployeeLines(criteria, lines, remakes))
            return std::nullopt;
        KeepEmployeeLines(criteria, lines, remakes);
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

namespace {

}  // namespace

// A tool's kept line, as tool_summary holds it.
struct RegisterToolLine {
    QString Tool;
    int Kind = 1;
    qint64 Measurements = 0;
    double Highest = 0;
    double MedianLow = 0;  // the lower median: the magnitude at rank (n - 1) / 2, from 0
    qint64 Below = 0;      // held measurements of the tool under MedianLow
    double Median = 0;
    bool Pending = false;  // grown by an add since the median was found
    bool Stale = false;    // changed by a correction: made again whole
};

namespace {

// Reads of one tool's held magnitudes through the index of (tool, kind, magnitude) of held measurements.
class ToolMagnitudes {
public:
    ToolMagnitudes(QSqlDatabase db, const QString& tool, int kind) : db_(std::move(db)), tool_(tool), kind_(kind) {}

    // How many held magnitudes satisfy `condition` (on "magnitude", with the values bound after it).
    std::optional<qint64> Count(const QString& condition, const QVariantList& values)
    {
        return Number(QStringLiteral("COUNT(*)"), condition, values);
    }
    // The magnitude `offset` places after the first one satisfying `condition`, in the order given.
    std::optional<double> At(const QString& condition, const QVariantList& values, bool descending, qint64 offset)
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT magnitude FROM measurements WHERE tool = ? AND kind = ? AND state = 0 AND %1"
                                 " ORDER BY magnitude %2 LIMIT 1 OFFSET ?")
                      .arg(condition, descending ? QStringLiteral("DESC") : QStringLiteral("ASC")));
        Bind(q, values);
        q.addBindValue(offset);
        if (!q.exec() || !q.next()) {
            error_ = q.lastError();
            return std::nullopt;
        }
        return q.value(0).toDouble();
    }
    std::optional<double> Highest() { return Number(QStringLiteral("MAX(magnitude)"), QStringLiteral("1 = 1"), {}); }
    QSqlError Error() const { return error_; }

private:
    void Bind(QSqlQuery& q, const QVariantList& values)
    {
        q.addBindValue(tool_);
        q.addBindValue(kind_);
        for (const QVariant& v : values)
            q.addBindValue(v);
    }
    template <typename T = qint64>
    std::optional<T> Number(const QString& what, const QString& condition, const QVariantList& values)
    {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT %1 FROM measurements WHERE tool = ? AND kind = ? AND state = 0 AND %2")
                      .arg(what, condition));
        Bind(q, values);
        if (!q.exec() || !q.next()) {
            error_ = q.lastError();
            return std::nullopt;
        }
        if constexpr (std::is_same_v<T, double>)
            return q.value(0).toDouble();
        else
            return q.value(0).toLongLong();
    }

    QSqlDatabase db_;
    QString tool_;
    int kind_;
    QSqlError error_;
};

// Finds the line's median again: whole from the index when stale (the count, the highest and the lower median
// by rank), otherwise by walking from the lower median last found to the rank it has now, which the adds since
// moved by no more than they added. Exact: the middle magnitude, or the mean of the two middle ones.
bool SettleTool(QSqlDatabase db, RegisterToolLine& line, QSqlError* error)
{
    ToolMagnitudes m(db, line.Tool, line.Kind);
    const auto failed = [&] {
        *error = m.Error();
        return false;
    };
    const QString at = QStringLiteral("magnitude = ?");
    if (line.Stale) {
        const auto n = m.Count(QStringLiteral("1 = 1"), {});
        if (!n)
            return failed();
        line.Measurements = *n;
        if (*n == 0)
            return true;
        const auto highest = m.Highest();
        const auto low = m.At(QStringLiteral("1 = 1"), {}, false, (*n - 1) / 2);
        if (!highest || !low)
            return failed();
        const auto below = m.Count(QStringLiteral("magnitude < ?"), {*low});
        if (!below)
            return failed();
        line.Highest = *highest;
        line.MedianLow = *low;
        line.Below = *below;
    } else if (line.Measurements > 0) {
        const qint64 rank = (line.Measurements - 1) / 2;
        const auto equal = m.Count(at, {line.MedianLow});
        if (!equal)
            return failed();
        if (rank >= line.Below + *equal) {
            // Up: the (rank - below - equal)-th magnitude above the old lower median.
            const auto low = m.At(QStringLiteral("magnitude > ?"), {line.MedianLow}, false, rank - line.Below - *equal);
            const auto between = low ? m.Count(QStringLiteral("magnitude > ? AND magnitude < ?"), {line.MedianLow, *low})
                                     : std::nullopt;
            if (!between)
                return failed();
            line.Below += *equal + *between;
            line.MedianLow = *low;
        } else if (rank < line.Below) {
            // Down: the (below - 1 - rank)-th magnitude under it, from the top.
            const auto low = m.At(QStringLiteral("magnitude < ?"), {line.MedianLow}, true, line.Below - 1 - rank);
            const auto from = low ? m.Count(QStringLiteral("magnitude >= ? AND magnitude < ?"), {*low, line.MedianLow})
                                  : std::nullopt;
            if (!from)
                return failed();
            line.Below -= *from;
            line.MedianLow = *low;
        }
    }
    if (line.Measurements == 0)
        return true;
    double high = line.MedianLow;
    if (line.Measurements % 2 == 0) {
        // The upper median, at rank n / 2: the same magnitude while it is repeated, else the next one up.
        const auto equal = m.Count(at, {line.MedianLow});
        if (!equal)
            return failed();
        if (line.Measurements / 2 >= line.Below + *equal) {
            const auto next = m.At(QStringLiteral("magnitude > ?"), {line.MedianLow}, false, 0);
            if (!next)
                return failed();
            high = *next;
        }
    }
    line.Median = line.Measurements % 2 ? line.MedianLow : (line.MedianLow + high) / 2;
    line.Pending = line.Stale = false;
    return true;
}

}  // namespace

std::optional<std::vector<RegisterToolLine>> RegisterStore::ReadToolLines(bool lock)
{
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT tool, kind, measurements, highest, median_low, below, median, pending, stale"
                               " FROM tool_summary") +
                (lock && postgres_ ? QStringLiteral(" FOR UPDATE") : QString()))) {
        Fail(QStringLiteral("Cannot read the register"), q.lastError());
        return std::nullopt;
    }
    std::vector<RegisterToolLine> lines;
    while (q.next())
        lines.push_back({q.value(0).toString(), q.value(1).toInt(), q.value(2).toLongLong(), q.value(3).toDouble(),
                         q.value(4).toDouble(), q.value(5).toLongLong(), q.value(6).toDouble(), q.value(7).toInt() != 0,
                         q.value(8).toInt() != 0});
    return lines;
}

std::optional<std::vector<ToolFigures>> RegisterStore::Tools()
{
    if (!inCall_)
        return Linked(Writes::Nothing, [&] { return Tools(); });
    QSqlDatabase db = Database();
    auto lines = ReadToolLines(false);
    if (!lines)
        return std::nullopt;
    const auto changed = [](const RegisterToolLine& l) { return l.Pending || l.Stale; };
    // The lines changed since they were found are found again and kept, in a transaction that holds them
    // against an add meanwhile; a register that may only be read keeps nothing, and that is no failure.
    bool writing = false;
    if (std::any_of(lines->begin(), lines->end(), changed)) {
        const QString error = lastError_;
        writing = Begin();
        if (writing && !(lines = ReadToolLines(true))) {
            Rollback();
            return std::nullopt;
        }
        if (!writing)
            lastError_ = error;
    }
    const auto fail = [&](const QString& what, const QSqlError& e) -> std::optional<std::vector<ToolFigures>> {
        Fail(what, e);
        if (writing)
            Rollback();
        return std::nullopt;
    };
    QSqlQuery keep(db);
    if (writing)
        keep.prepare(QStringLiteral("UPDATE tool_summary SET measurements = ?, highest = ?, median_low = ?, below = ?,"
                                    " median = ?, pending = 0, stale = 0 WHERE tool = ? AND kind = ?"));
    std::vector<ToolFigures> tools;
    for (RegisterToolLine& line : *lines) {
        if (changed(line)) {
            QSqlError e;
            if (!SettleTool(db, line, &e))
                return fail(QStringLiteral("Cannot read the register"), e);
            if (writing) {
                for (const QVariant& v : QVariantList{line.Measurements, line.Highest, line.MedianLow, line.Below,
                                                      line.Median, line.Tool, line.Kind})
                    keep.addBindValue(v);
                if (!keep.exec())
                    return fail(QStringLiteral("Cannot write the register"), keep.lastError());
            }
        }
        if (line.Measurements > 0)
            tools.push_back({line.Tool, line.Kind, static_cast<std::int32_t>(line.Measurements), line.Median,
                             line.Highest});
    }
    if (writing && !db.commit())
        return fail(QStringLiteral("Cannot write the register"), db.lastError());
    // The same order on both engines, whatever the server's collation.
    std::sort(tools.begin(), tools.end(), [](const ToolFigures& a, const ToolFigures& b) {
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

// The row that holds a measurement under `to` for a move: the one held there already (a copy, or one moved
// away before), held again, or a copy of the row's values (day to source_file) added under `to` now by this
// program. Its id.
std::optional<qint64> RegisterStore::HoldUnder(const QString& fingerprint, int kind, const QString& to,
                                               const QVariantList& values, const QString& now, const QString& reason)
{
    QSqlDatabase db = Database();
    const auto fail = [&](const QSqlError& error) -> std::optional<qint64> {
        Fail(QStringLiteral("Cannot correct the register"), error);
        return std::nullopt;
    };
    QSqlQuery target(db), revive(db), insert(db);
    target.prepare(QStringLiteral("SELECT id, state FROM measurements WHERE fingerprint = ? AND employee = ?"));
    revive.prepare(QStringLiteral("UPDATE measurements SET state = 0, replaced_by = NULL, changed_at = ?,"
                                  " change_reason = ? WHERE id = ?"));
    insert.prepare(InsertMeasurementSql());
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
    return newId;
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
    QSqlQuery row(db), mark(db);
    row.prepare(QStringLiteral("SELECT fingerprint, kind, employee, day, start_time, tool, location, axis_x, axis_y,"
                               " axis_z, k_x, k_y, k_z, magnitude, exposure_hours, partial_a8, points, shift_vdv,"
                               " vdv_x, vdv_y, vdv_z, serial, source_file, state FROM measurements WHERE id = ?"));
    mark.prepare(QStringLiteral("UPDATE measurements SET state = 2, replaced_by = ?, changed_at = ?,"
                                " change_reason = ? WHERE id = ? AND state = 0"));
    std::set<DayKey> days;
    std::set<std::pair<QString, int>> tools;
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
        tools.insert({row.value(5).toString(), kind});
        row.finish();
        const auto newId = HoldUnder(fingerprint, kind, to, values, now, reason);
        if (!newId)
            return std::nullopt;
        mark.addBindValue(QVariant::fromValue<qlonglong>(*newId));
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
    if (!RemakeDays(days) || !MarkToolsStale(tools))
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
    std::set<std::pair<QString, int>> tools;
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
        tools.insert({row.value(4).toString(), kind});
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
    if (!RemakeDays(days) || !MarkToolsStale(tools))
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
