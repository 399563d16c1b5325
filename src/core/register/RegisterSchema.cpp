#include "register/RegisterSchema.h"

namespace {

// The schema, one step per version; the same statements on both engines. Version 1 held the measurements;
// version 2 adds the working days, made from the measurements already held; version 3 the employees list, each
// line marked stale when the employee's days change and made again when it is next read.
const char* const Version1[] = {
    "CREATE TABLE register_meta (name VARCHAR(64) PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE measurements ("
    " fingerprint VARCHAR(64) PRIMARY KEY,"
    " kind INTEGER NOT NULL,"
    " employee TEXT NOT NULL,"
    " day VARCHAR(10) NOT NULL,"
    " start_time VARCHAR(8) NOT NULL,"
    " tool TEXT NOT NULL,"
    " location TEXT NOT NULL,"
    " axis_x DOUBLE PRECISION NOT NULL, axis_y DOUBLE PRECISION NOT NULL, axis_z DOUBLE PRECISION NOT NULL,"
    " k_x DOUBLE PRECISION NOT NULL, k_y DOUBLE PRECISION NOT NULL, k_z DOUBLE PRECISION NOT NULL,"
    " magnitude DOUBLE PRECISION NOT NULL,"
    " exposure_hours DOUBLE PRECISION NOT NULL,"
    " partial_a8 DOUBLE PRECISION NOT NULL,"
    " points INTEGER NOT NULL,"
    " shift_vdv DOUBLE PRECISION,"
    " vdv_x DOUBLE PRECISION, vdv_y DOUBLE PRECISION, vdv_z DOUBLE PRECISION,"
    " serial TEXT NOT NULL,"
    " source_file TEXT NOT NULL)",
    "CREATE INDEX measurements_by_employee ON measurements (employee, kind, day)",
};

// The daily A(8)² of a days row from its sums (hand-arm the sum of partial A(8)², whole-body the highest
// axis' dose over 8 hours), written for a row whose sums are the given expressions.
QString DailySquareExpression(const QString& kind, const QString& a8, const QString& x, const QString& y,
                              const QString& z)
{
    return QStringLiteral("CASE WHEN %1 = 1 THEN %2 WHEN %3 >= %4 AND %3 >= %5 THEN %3 / 8 "
                          "WHEN %4 >= %5 THEN %4 / 8 ELSE %5 / 8 END")
        .arg(kind, a8, x, y, z);
}

QStringList Version2()
{
    return {
        QStringLiteral("CREATE TABLE days ("
                       " employee TEXT NOT NULL,"
                       " kind INTEGER NOT NULL,"
                       " day VARCHAR(10) NOT NULL,"
                       " measurements INTEGER NOT NULL,"
                       " a8_squares DOUBLE PRECISION NOT NULL,"
                       " dose_x DOUBLE PRECISION NOT NULL, dose_y DOUBLE PRECISION NOT NULL,"
                       " dose_z DOUBLE PRECISION NOT NULL,"
                       " vdv4_x DOUBLE PRECISION NOT NULL, vdv4_y DOUBLE PRECISION NOT NULL,"
                       " vdv4_z DOUBLE PRECISION NOT NULL,"
                       " has_vdv INTEGER NOT NULL,"
                       " points BIGINT NOT NULL,"
                       " hours DOUBLE PRECISION NOT NULL,"
                       " daily_sq DOUBLE PRECISION NOT NULL,"
                       " PRIMARY KEY (employee, kind, day))"),
        QStringLiteral("INSERT INTO days (employee, kind, day, measurements, a8_squares, dose_x, dose_y, dose_z,"
                       " vdv4_x, vdv4_y, vdv4_z, has_vdv, points, hours, daily_sq)"
                       " SELECT employee, kind, day, COUNT(*), SUM(partial_a8 * partial_a8),"
                       " SUM(k_x * axis_x * k_x * axis_x * exposure_hours),"
                       " SUM(k_y * axis_y * k_y * axis_y * exposure_hours),"
                       " SUM(k_z * axis_z * k_z * axis_z * exposure_hours),"
                       " SUM(COALESCE(vdv_x * vdv_x * vdv_x * vdv_x, 0)),"
                       " SUM(COALESCE(vdv_y * vdv_y * vdv_y * vdv_y, 0)),"
                       " SUM(COALESCE(vdv_z * vdv_z * vdv_z * vdv_z, 0)),"
                       " MAX(CASE WHEN vdv_x IS NULL THEN 0 ELSE 1 END), SUM(points), SUM(exposure_hours), 0"
                       " FROM measurements GROUP BY employee, kind, day"),
        QStringLiteral("UPDATE days SET daily_sq = ") +
            DailySquareExpression(QStringLiteral("kind"), QStringLiteral("a8_squares"), QStringLiteral("dose_x"),
                                  QStringLiteral("dose_y"), QStringLiteral("dose_z")),
    };
}

const char* const Version3[] = {
    "CREATE TABLE employee_summary ("
    " employee TEXT NOT NULL,"
    " kind INTEGER NOT NULL,"
    " action_sq DOUBLE PRECISION NOT NULL,"
    " limit_sq DOUBLE PRECISION NOT NULL,"
    " days INTEGER NOT NULL,"
    " above_action INTEGER NOT NULL,"
    " above_limit INTEGER NOT NULL,"
    " highest_points BIGINT NOT NULL,"
    " latest_points BIGINT NOT NULL,"
    " last_day VARCHAR(10) NOT NULL,"
    " hours DOUBLE PRECISION NOT NULL,"
    " stale INTEGER NOT NULL,"
    " version BIGINT NOT NULL,"
    " PRIMARY KEY (employee, kind))",
    "INSERT INTO employee_summary (employee, kind, action_sq, limit_sq, days, above_action, above_limit,"
    " highest_points, latest_points, last_day, hours, stale, version)"
    " SELECT DISTINCT employee, kind, 0, 0, 0, 0, 0, 0, 0, '', 0, 1, 1 FROM days",
    "CREATE INDEX days_by_kind_and_day ON days (kind, day)",
    // All an employees line is made of, so it is read from the index alone.
    "CREATE INDEX days_by_employee ON days (employee, kind, daily_sq, points, day, hours)",
};

const QString MarkSummaryStale = QStringLiteral(
    "INSERT INTO employee_summary (employee, kind, action_sq, limit_sq, days, above_action, above_limit,"
    " highest_points, latest_points, last_day, hours, stale, version)"
    " VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0, '', 0, 1, 1)"
    " ON CONFLICT (employee, kind) DO UPDATE SET stale = 1, version = employee_summary.version + 1");

const QString InsertMeasurement = QStringLiteral(
    "INSERT INTO measurements (fingerprint, kind, employee, day, start_time, tool, location, axis_x, axis_y, axis_z,"
    " k_x, k_y, k_z, magnitude, exposure_hours, partial_a8, points, shift_vdv, vdv_x, vdv_y, vdv_z, serial,"
    " source_file) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
    " ON CONFLICT (fingerprint) DO NOTHING");

QString UpsertDay()
{
    const auto sum = [](const char* column) {
        return QStringLiteral("(days.%1 + excluded.%1)").arg(QLatin1String(column));
    };
    QString sql = QStringLiteral(
        "INSERT INTO days (employee, kind, day, measurements, a8_squares, dose_x, dose_y, dose_z, vdv4_x, vdv4_y,"
        " vdv4_z, has_vdv, points, hours, daily_sq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (employee, kind, day) DO UPDATE SET");
    for (const char* c : {"measurements", "a8_squares", "dose_x", "dose_y", "dose_z", "vdv4_x", "vdv4_y", "vdv4_z",
                          "points", "hours"})
        sql += QStringLiteral(" %1 = %2,").arg(QLatin1String(c), sum(c));
    sql += QStringLiteral(" has_vdv = CASE WHEN days.has_vdv > excluded.has_vdv THEN days.has_vdv"
                          " ELSE excluded.has_vdv END,");
    sql += QStringLiteral(" daily_sq = ") + DailySquareExpression(QStringLiteral("days.kind"), sum("a8_squares"),
                                                                 sum("dose_x"), sum("dose_y"), sum("dose_z"));
    return sql;
}

}  // namespace

QStringList RegisterSchemaSteps(int version)
{
    QStringList steps;
    if (version == 1)
        for (const char* s : Version1)
            steps << QString::fromLatin1(s);
    if (version == 2)
        steps << Version2();
    if (version == 3)
        for (const char* s : Version3)
            steps << QString::fromLatin1(s);
    return steps;
}

QString InsertMeasurementSql()
{
    return InsertMeasurement;
}

QString UpsertDaySql()
{
    return UpsertDay();
}

QString MarkSummaryStaleSql()
{
    return MarkSummaryStale;
}
