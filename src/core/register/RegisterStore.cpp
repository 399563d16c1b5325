#include "register/RegisterStore.h"

#include "register/RegisterSchema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

QAtomicInt NextConnection;

QVariant Optional(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Double));
}

QString DayText(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

}  // namespace

RegisterStore::RegisterStore()
    : connection_(QStringLiteral("tremora-register-%1").arg(NextConnection.fetchAndAddRelaxed(1)))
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

bool RegisterStore::Open(const RegisterAddress& address)
{
    Close();
    lastError_.clear();
    postgres_ = address.Postgres;
    addressText_ = address.DisplayText();
    const QString driver = postgres_ ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        lastError_ = QStringLiteral("The Qt SQL driver %1 is not installed.").arg(driver);
        return false;
    }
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
            db.setConnectOptions(QStringLiteral("connect_timeout=10"));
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
    }
    open_ = true;
    if (!Migrate()) {
        const QString error = lastError_;
        Close();
        lastError_ = error;
        return false;
    }
    return true;
}

bool RegisterStore::Begin()
{
    QSqlDatabase db = Database();
    if (postgres_) {
        if (!db.transaction())
            return Fail(QStringLiteral("Cannot start a transaction"), db.lastError());
        return true;
    }
    // Take the write lock at once, so two programs never both read and then both wait to write.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return Fail(QStringLiteral("Cannot start a transaction"), q.lastError());
    return true;
}

void RegisterStore::Rollback()
{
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

bool RegisterStore::Migrate()
{
    QSqlDatabase db = Database();
    if (!Begin())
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
    QStringList steps;
    if (*version < 1)
        steps << RegisterSchemaSteps(1);
    if (*version < 2)
        steps << RegisterSchemaSteps(2);
    if (*version < 3)
        steps << RegisterSchemaSteps(3);
    for (const QString& sql : steps) {
        if (!q.exec(sql)) {
            Rollback();
            return Fail(QStringLiteral("Cannot bring the register up to date"), q.lastError());
        }
    }
    q.prepare(*version == 0 ? QStringLiteral("INSERT INTO register_meta (value, name) VALUES (?, ?)")
                            : QStringLiteral("UPDATE register_meta SET value = ? WHERE name = ?"));
    q.addBindValue(QString::number(CurrentSchemaVersion));
    q.addBindValue(QStringLiteral("schema_version"));
    if (!q.exec() || !db.commit()) {
        const QSqlError error = q.lastError().isValid() ? q.lastError() : db.lastError();
        Rollback();
        return Fail(QStringLiteral("Cannot bring the register up to date"), error);
    }
    return true;
}

std::optional<RegisterStore::AddResult> RegisterStore::Add(const std::vector<RegisterEntry>& entries,
                                                           const AddOptions& options)
{
    if (!open_) {
        lastError_ = QStringLiteral("The register is not open.");
        return std::nullopt;
    }
    // Rows are taken in one order by every program, so two adding at once wait for each other instead of
    // locking each other out.
    std::vector<const RegisterEntry*> order;
    order.reserve(entries.size());
    for (const auto& e : entries)
        order.push_back(&e);
    std::sort(order.begin(), order.end(),
              [](const RegisterEntry* a, const RegisterEntry* b) { return a->Fingerprint < b->Fingerprint; });

    QSqlDatabase db = Database();
    if (!Begin())
        return std::nullopt;
    AddResult result;
    std::map<std::tuple<QString, int, QString>, DaySums> days;
    QSqlQuery insert(db);
    if (!insert.prepare(InsertMeasurementSql())) {
        Fail(QStringLiteral("Cannot add to the register"), insert.lastError());
        Rollback();
        return std::nullopt;
    }
    for (const RegisterEntry* e : order) {
        insert.addBindValue(e->Fingerprint);
        insert.addBindValue(e->Kind);
        insert.addBindValue(e->Employee);
        insert.addBindValue(DayText(e->Day));
        insert.addBindValue(e->StartTime);
        insert.addBindValue(e->Tool);
        insert.addBindValue(e->Location);
        for (double v : e->Axis)
            insert.addBindValue(v);
        for (double v : e->K)
            insert.addBindValue(v);
        insert.addBindValue(e->Magnitude);
        insert.addBindValue(e->ExposureHours);
        insert.addBindValue(e->PartialA8);
        insert.addBindValue(e->Points);
        insert.addBindValue(Optional(e->ShiftVdv));
        for (int i = 0; i < 3; ++i)
            insert.addBindValue(Optional(e->AxisVdv ? std::optional<double>((*e->AxisVdv)[i]) : std::nullopt));
        insert.addBindValue(e->Serial);
        insert.addBindValue(e->SourceFile);
        if (!insert.exec()) {
            Fail(QStringLiteral("Cannot add to the register"), insert.lastError());
            Rollback();
            return std::nullopt;
        }
        if (insert.numRowsAffected() > 0) {
            ++result.Added;
            days[{e->Employee, e->Kind, DayText(e->Day)}].Add(*e);
        } else {
            ++result.Held;
        }
    }

    QSqlQuery upsert(db);
    if (!days.empty() && !upsert.prepare(UpsertDaySql())) {
        Fail(QStringLiteral("Cannot add to the register"), upsert.lastError());
        Rollback();
        return std::nullopt;
    }
    for (const auto& [key, s] : days) {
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
        upsert.addBindValue(0);
        upsert.addBindValue(s.Hours);
        upsert.addBindValue(DailyA8Squared(std::get<1>(key), s));
        if (!upsert.exec()) {
            Fail(QStringLiteral("Cannot add to the register"), upsert.lastError());
            Rollback();
            return std::nullopt;
        }
    }
    QSqlQuery stale(db);
    if (!days.empty() && !stale.prepare(MarkSummaryStaleSql())) {
        Fail(QStringLiteral("Cannot add to the register"), stale.lastError());
        Rollback();
        return std::nullopt;
    }
    std::tuple<QString, int> last;
    for (const auto& [key, s] : days) {
        const std::tuple<QString, int> employee{std::get<0>(key), std::get<1>(key)};
        if (employee == last)
            continue;
        last = employee;
        stale.addBindValue(std::get<0>(key));
        stale.addBindValue(std::get<1>(key));
        if (!stale.exec()) {
            Fail(QStringLiteral("Cannot add to the register"), stale.lastError());
            Rollback();
            return std::nullopt;
        }
    }
    if (!db.commit()) {
        Fail(QStringLiteral("Cannot add to the register"), db.lastError());
        Rollback();
        return std::nullopt;
    }
    return result;
}

std::optional<std::vector<EmployeeSummary>> RegisterStore::Employees(const RegisterCriteria& criteria)
{
    QSqlDatabase db = Database();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT employee, kind, action_sq, limit_sq, days, above_action, above_limit,"
                               " highest_points, latest_points, last_day, hours, stale, version FROM employee_summary"))) {
        Fail(QStringLiteral("Cannot read the register"), q.lastError());
        return std::nullopt;
    }
    const auto same = [](double a, double b) { return std::abs(a - b) <= 1e-12 * std::max(1.0, std::abs(b)); };
    struct Remake {
        std::size_t Line;
        qlonglong Version;
    };
    std::vector<EmployeeSummary> lines;
    std::vector<Remake> remakes;
    while (q.next()) {
        EmployeeSummary s;
        s.Employee = q.value(0).toString();
        s.Kind = q.value(1).toInt();
        if (s.Kind != 1 && s.Kind != 2)
            continue;
        const double action = criteria.Action[s.Kind] * criteria.Action[s.Kind];
        const double limit = criteria.Limit[s.Kind] * criteria.Limit[s.Kind];
        if (q.value(11).toInt() != 0 || !same(q.value(2).toDouble(), action) || !same(q.value(3).toDouble(), limit)) {
            remakes.push_back({lines.size(), q.value(12).toLongLong()});
        } else {
            s.Days = q.value(4).toInt();
            s.DaysAboveAction = q.value(5).toInt();
            s.DaysAboveLimit = q.value(6).toInt();
            s.HighestPoints = q.value(7).toLongLong();
            s.LatestPoints = q.value(8).toLongLong();
            s.LastDay = QDate::fromString(q.value(9).toString(), Qt::ISODate);
            s.Hours = q.value(10).toDouble();
        }
        lines.push_back(std::move(s));
    }
    q.finish();

    // The lines to make again, from their days: many at once in one pass over the days, a few one by one.
    if (remakes.size() > 20) {
        std::map<std::pair<QString, int>, const Remake*> wanted;
        for (const Remake& r : remakes)
            wanted[{lines[r.Line].Employee, lines[r.Line].Kind}] = &r;
        QSqlQuery all(db);
        all.setForwardOnly(true);
        // One pass in the order of the employees index, which holds every column read.
        all.prepare(QStringLiteral(
            "SELECT employee, kind, COUNT(*),"
            " SUM(CASE WHEN (kind = 1 AND daily_sq > ?) OR (kind = 2 AND daily_sq > ?) THEN 1 ELSE 0 END),"
            " SUM(CASE WHEN (kind = 1 AND daily_sq > ?) OR (kind = 2 AND daily_sq > ?) THEN 1 ELSE 0 END),"
            " MAX(points), MAX(day), SUM(hours),"
            " (SELECT l.points FROM days l WHERE l.employee = d.employee AND l.kind = d.kind ORDER BY l.day DESC LIMIT 1)"
            " FROM days d GROUP BY employee, kind"));
        {
            all.addBindValue(criteria.Action[1] * criteria.Action[1]);
            all.addBindValue(criteria.Action[2] * criteria.Action[2]);
            all.addBindValue(criteria.Limit[1] * criteria.Limit[1]);
            all.addBindValue(criteria.Limit[2] * criteria.Limit[2]);
            if (!all.exec()) {
                Fail(QStringLiteral("Cannot read the register"), all.lastError());
                return std::nullopt;
            }
            while (all.next()) {
                const auto it = wanted.find({all.value(0).toString(), all.value(1).toInt()});
                if (it == wanted.end())
                    continue;
                EmployeeSummary& s = lines[it->second->Line];
                s.Days = all.value(2).toInt();
                s.DaysAboveAction = all.value(3).toInt();
                s.DaysAboveLimit = all.value(4).toInt();
                s.HighestPoints = all.value(5).toLongLong();
                s.LastDay = QDate::fromString(all.value(6).toString(), Qt::ISODate);
                s.Hours = all.value(7).toDouble();
                s.LatestPoints = all.value(8).toLongLong();
            }
        }
    }
    if (!remakes.empty() && remakes.size() <= 20) {
        QSqlQuery one(db);
        one.setForwardOnly(true);
        one.prepare(QStringLiteral(
            "SELECT COUNT(*), SUM(CASE WHEN daily_sq > ? THEN 1 ELSE 0 END), SUM(CASE WHEN daily_sq > ? THEN 1 ELSE 0 END),"
            " MAX(points), MAX(day), SUM(hours) FROM days WHERE employee = ? AND kind = ?"));
        QSqlQuery latest(db);
        latest.setForwardOnly(true);
        latest.prepare(QStringLiteral("SELECT points FROM days WHERE employee = ? AND kind = ? ORDER BY day DESC LIMIT 1"));
        for (const Remake& r : remakes) {
            EmployeeSummary& s = lines[r.Line];
            one.addBindValue(criteria.Action[s.Kind] * criteria.Action[s.Kind]);
            one.addBindValue(criteria.Limit[s.Kind] * criteria.Limit[s.Kind]);
            one.addBindValue(s.Employee);
            one.addBindValue(s.Kind);
            latest.addBindValue(s.Employee);
            latest.addBindValue(s.Kind);
            if (!one.exec() || !one.next() || !latest.exec()) {
                Fail(QStringLiteral("Cannot read the register"), one.lastError().isValid() ? one.lastError() : latest.lastError());
                return std::nullopt;
            }
            s.Days = one.value(0).toInt();
            s.DaysAboveAction = one.value(1).toInt();
            s.DaysAboveLimit = one.value(2).toInt();
            s.HighestPoints = one.value(3).toLongLong();
            s.LastDay = QDate::fromString(one.value(4).toString(), Qt::ISODate);
            s.Hours = one.value(5).toDouble();
            s.LatestPoints = latest.next() ? latest.value(0).toLongLong() : 0;
            one.finish();
            latest.finish();
        }
    }
    if (!remakes.empty()) {
        // Kept for the next reading unless the employee was added to meanwhile (the version moved on). A
        // register that may only be read keeps nothing, and that is no failure.
        const QString error = lastError_;
        if (Begin()) {
            QSqlQuery keep(db);
            keep.prepare(QStringLiteral(
                "UPDATE employee_summary SET action_sq = ?, limit_sq = ?, days = ?, above_action = ?, above_limit = ?,"
                " highest_points = ?, latest_points = ?, last_day = ?, hours = ?, stale = 0"
                " WHERE employee = ? AND kind = ? AND version = ?"));
            bool kept = true;
            for (const Remake& r : remakes) {
                const EmployeeSummary& s = lines[r.Line];
                keep.addBindValue(criteria.Action[s.Kind] * criteria.Action[s.Kind]);
                keep.addBindValue(criteria.Limit[s.Kind] * criteria.Limit[s.Kind]);
                keep.addBindValue(s.Days);
                keep.addBindValue(s.DaysAboveAction);
                keep.addBindValue(s.DaysAboveLimit);
                keep.addBindValue(static_cast<qlonglong>(s.HighestPoints));
                keep.addBindValue(static_cast<qlonglong>(s.LatestPoints));
                keep.addBindValue(s.LastDay.isValid() ? DayText(s.LastDay) : QString());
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
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT day, measurements, daily_sq, points, hours, has_vdv, vdv4_x, vdv4_y, vdv4_z"
                             " FROM days WHERE employee = ? AND kind = ? ORDER BY day"));
    q.addBindValue(employee);
    q.addBindValue(kind);
    if (!q.exec()) {
        Fail(QStringLiteral("Cannot read the register"), q.lastError());
        return std::nullopt;
    }
    std::vector<RegisterDay> days;
    std::map<QString, std::size_t> byDay;
    while (q.next()) {
        RegisterDay d;
        const QString text = q.value(0).toString();
        d.Day = QDate::fromString(text, Qt::ISODate);
        d.Kind = kind;
        d.Measurements = q.value(1).toInt();
        d.A8 = std::sqrt(std::max(0.0, q.value(2).toDouble()));
        d.Points = q.value(3).toLongLong();
        d.Hours = q.value(4).toDouble();
        if (q.value(5).toInt() != 0) {
            const double highest = std::max({q.value(6).toDouble(), q.value(7).toDouble(), q.value(8).toDouble()});
            d.Vdv = std::sqrt(std::sqrt(highest));
        }
        byDay[text] = days.size();
        days.push_back(std::move(d));
    }
    QSqlQuery t(Database());
    t.setForwardOnly(true);
    t.prepare(QStringLiteral("SELECT DISTINCT day, tool FROM measurements WHERE employee = ? AND kind = ?"
                             " ORDER BY day, tool"));
    t.addBindValue(employee);
    t.addBindValue(kind);
    if (!t.exec()) {
        Fail(QStringLiteral("Cannot read the register"), t.lastError());
        return std::nullopt;
    }
    while (t.next())
        if (const auto it = byDay.find(t.value(0).toString()); it != byDay.end())
            days[it->second].Tools << t.value(1).toString();
    return days;
}

std::optional<std::vector<std::int64_t>> RegisterStore::RecentPoints(const QString& employee, int kind, int count,
                                                                     const RegisterCriteria& criteria)
{
    QSqlQuery q(Database());
    q.prepare(QStringLiteral("SELECT points FROM days WHERE employee = ? AND kind = ? ORDER BY day DESC LIMIT ?"));
    q.addBindValue(employee);
    q.addBindValue(kind);
    q.addBindValue(count);
    if (!q.exec()) {
        Fail(QStringLiteral("Cannot read the register"), q.lastError());
        return std::nullopt;
    }
    std::vector<std::int64_t> points;
    while (q.next())
        points.push_back(q.value(0).toLongLong());
    std::reverse(points.begin(), points.end());
    return points;
}

std::optional<std::vector<SurveillanceLine>> RegisterStore::Surveillance(const RegisterCriteria& criteria,
                                                                         int minDays, const QDate& today)
{
    QSqlQuery q(Database());
    q.prepare(QStringLiteral("SELECT employee, COUNT(*), MAX(day) FROM days WHERE kind = ? AND day > ? AND day <= ?"
                             " AND daily_sq > ? GROUP BY employee HAVING COUNT(*) >= ? ORDER BY employee"));
    std::vector<SurveillanceLine> lines;
    for (int kind : {1, 2}) {
        q.addBindValue(kind);
        q.addBindValue(DayText(today.addYears(-1)));
        q.addBindValue(DayText(today));
        q.addBindValue(criteria.Action[kind] * criteria.Action[kind]);
        q.addBindValue(minDays);
        if (!q.exec()) {
            Fail(QStringLiteral("Cannot read the register"), q.lastError());
            return std::nullopt;
        }
        while (q.next())
            lines.push_back({q.value(0).toString(), kind, q.value(1).toInt(),
                             QDate::fromString(q.value(2).toString(), Qt::ISODate)});
    }
    std::stable_sort(lines.begin(), lines.end(), [](const SurveillanceLine& a, const SurveillanceLine& b) {
        return std::tie(a.Employee, a.Kind) < std::tie(b.Employee, b.Kind);
    });
    return lines;
}

std::optional<std::vector<ToolFigures>> RegisterStore::Tools()
{
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT tool, kind, magnitude FROM measurements ORDER BY tool, kind, magnitude"))) {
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
template <typename T>
std::optional<T> NotYet(QString& error)
{
    error = QStringLiteral("not yet");
    return std::nullopt;
}
}  // namespace

std::optional<std::vector<HeldMeasurement>> RegisterStore::Measurements(const QString&, int, bool)
{
    return NotYet<std::vector<HeldMeasurement>>(lastError_);
}
std::optional<std::vector<HeldMeasurement>> RegisterStore::Unassigned()
{
    return NotYet<std::vector<HeldMeasurement>>(lastError_);
}
std::optional<int> RegisterStore::Reassign(const std::vector<qint64>&, const QString&, const QString&)
{
    return NotYet<int>(lastError_);
}
std::optional<int> RegisterStore::RenameEmployee(const QString&, const QString&, const QString&)
{
    return NotYet<int>(lastError_);
}
std::optional<int> RegisterStore::MergeEmployees(const QString&, const QString&, const QString&)
{
    return NotYet<int>(lastError_);
}
std::optional<int> RegisterStore::Remove(const std::vector<qint64>&, const QString&)
{
    return NotYet<int>(lastError_);
}
std::optional<std::vector<RegisterChange>> RegisterStore::History(const QString&)
{
    return NotYet<std::vector<RegisterChange>>(lastError_);
}
