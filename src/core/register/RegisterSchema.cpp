/*
 * Builds the SQL text of the exposure register for SQLite and PostgreSQL; nothing is run here.
 * RegisterSchemaSteps gives the statements of one schema version, each building on the tables left
 * by the versions before it, and the other functions give the statements that write to the newest
 * tables. Data goes from measurements to sums per day, from those sums to the day's figures, and
 * on to the employees' and tools' lines, which are marked stale or grown. Values are bound by
 * position, so the order of columns, question marks and returned columns is a contract with the
 * code that binds and reads them.
 */
#include "core/register/RegisterSchema.h"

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
    // Whole-body takes the greatest of the three doses by pairwise comparison, a tie going to the
    // earlier axis. Doses 2, 4 and 1 fail the first test (2 >= 4), pass the second (4 >= 1) and
    // give 4 / 8 = 0.5, an A(8) of about 0.71. The expressions are put in without brackets, so a
    // sum passed here has to bring its own, or the division by 8 would take its last term alone.
    return QStringLiteral("CASE WHEN %1 = 1 THEN %2 WHEN %3 >= %4 AND %3 >= %5 THEN %3 / 8 "
                          "WHEN %4 >= %5 THEN %4 / 8 ELSE %5 / 8 END")
        .arg(kind, a8, x, y, z);
}

// An axis' dose is its weighted value squared times the hours: k 1.4, axis 0.5 and 4 hours give
// 0.7² × 4 = 1.96. VDVs are held as fourth powers because that is how they add up. A missing VDV
// adds 0, and has_vdv tells such a day from one whose VDV really is 0; it looks at vdv_x alone, so
// the three axes must be null together. daily_sq starts at 0 and is filled by the last step, once
// the sums it reads exist.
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

// The zeros and the empty last day of the new lines are not figures: each line starts stale, so it
// is made from the days before it is used. DISTINCT is needed because an employee has one row per
// day, while the list's key allows one line per employee and kind.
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

// Version 4's working days and employees list, made again (their sums from the measurements held).
QStringList Version4Days(bool postgres)
{
    // Dates are a real type on PostgreSQL and text on SQLite, which has no date type of its own.
    // The same type is used for last_day, which may be null here, since a DATE column cannot hold
    // version 3's empty string.
    const QString dayType = postgres ? QStringLiteral("DATE") : QStringLiteral("TEXT");
    // Dropping a table drops its indexes too, which frees the names days_by_kind_and_day and
    // days_by_employee for the new ones. The measurements must already have their `state` and
    // `assigned` columns, because the sums take just the held rows with a real employee name.
    // daily_sq, daily_vdv4 and a8 are 0 and vdv is null after these steps, so the days are not
    // ready to be read until their figures are written. The employees' lines come last, as they
    // are taken from the new days.
    return {
        QStringLiteral("DROP TABLE employee_summary"),
        QStringLiteral("DROP TABLE days"),
        QStringLiteral("CREATE TABLE days ("
                       " employee TEXT NOT NULL,"
                       " kind INTEGER NOT NULL,"
                       " day %1 NOT NULL,"
                       " measurements INTEGER NOT NULL,"
                       " a8_squares DOUBLE PRECISION NOT NULL,"
                       " dose_x DOUBLE PRECISION NOT NULL, dose_y DOUBLE PRECISION NOT NULL,"
                       " dose_z DOUBLE PRECISION NOT NULL,"
                       " vdv4_x DOUBLE PRECISION NOT NULL, vdv4_y DOUBLE PRECISION NOT NULL,"
                       " vdv4_z DOUBLE PRECISION NOT NULL,"
                       " has_vdv INTEGER NOT NULL,"
                       " hours DOUBLE PRECISION NOT NULL,"
                       " daily_sq DOUBLE PRECISION NOT NULL,"
                       " daily_vdv4 DOUBLE PRECISION NOT NULL,"
                       " a8 DOUBLE PRECISION NOT NULL,"
                       " vdv DOUBLE PRECISION,"
                       " PRIMARY KEY (employee, kind, day))")
            .arg(dayType),
        // The sums here; the day's figures are written from them by the program (RegisterStore).
        QStringLiteral("INSERT INTO days (employee, kind, day, measurements, a8_squares, dose_x, dose_y, dose_z,"
                       " vdv4_x, vdv4_y, vdv4_z, has_vdv, hours, daily_sq, daily_vdv4, a8)"
                       " SELECT employee, kind, day, COUNT(*), SUM(partial_a8 * partial_a8),"
                       " SUM(k_x * axis_x * k_x * axis_x * exposure_hours),"
                       " SUM(k_y * axis_y * k_y * axis_y * exposure_hours),"
                       " SUM(k_z * axis_z * k_z * axis_z * exposure_hours),"
                       " SUM(COALESCE(vdv_x * vdv_x * vdv_x * vdv_x, 0)),"
                       " SUM(COALESCE(vdv_y * vdv_y * vdv_y * vdv_y, 0)),"
                       " SUM(COALESCE(vdv_z * vdv_z * vdv_z * vdv_z, 0)),"
                       " MAX(CASE WHEN vdv_x IS NULL THEN 0 ELSE 1 END), SUM(exposure_hours), 0, 0, 0"
                       " FROM measurements WHERE state = 0 AND assigned = 1 GROUP BY employee, kind, day"),
        QStringLiteral("CREATE INDEX days_by_kind_and_day ON days (kind, day)"),
        // All an employees line is made of, so it is read from the index alone.
        QStringLiteral("CREATE INDEX days_by_employee ON days (employee, kind, daily_sq, daily_vdv4, day, hours)"),
        QStringLiteral("CREATE TABLE employee_summary ("
                       " employee TEXT NOT NULL,"
                       " kind INTEGER NOT NULL,"
                       " action_value DOUBLE PRECISION NOT NULL, limit_value DOUBLE PRECISION NOT NULL,"
                       " vdv_action DOUBLE PRECISION NOT NULL, vdv_limit DOUBLE PRECISION NOT NULL,"
                       " days INTEGER NOT NULL,"
                       " above_action INTEGER NOT NULL, above_limit INTEGER NOT NULL,"
                       " above_vdv_action INTEGER NOT NULL, above_vdv_limit INTEGER NOT NULL,"
                       " highest_sq DOUBLE PRECISION NOT NULL, latest_sq DOUBLE PRECISION NOT NULL,"
                       " last_day %1,"
                       " hours DOUBLE PRECISION NOT NULL,"
                       " stale INTEGER NOT NULL,"
                       " version BIGINT NOT NULL,"
                       " PRIMARY KEY (employee, kind))")
            .arg(dayType),
        QStringLiteral("INSERT INTO employee_summary (employee, kind, action_value, limit_value, vdv_action, vdv_limit,"
                       " days, above_action, above_limit, above_vdv_action, above_vdv_limit, highest_sq, latest_sq,"
                       " hours, stale, version) SELECT DISTINCT employee, kind, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1"
                       " FROM days"),
    };
}

// Version 4's append-only history of changes and the views for other programs.
QStringList Version4History(bool postgres)
{
    const QString momentType = postgres ? QStringLiteral("TIMESTAMP WITH TIME ZONE") : QStringLiteral("TEXT");
    // Both forms number the rows by themselves. AUTOINCREMENT also keeps SQLite from giving a
    // deleted row's number to a new one, so a number kept elsewhere, as in measurement_id or
    // replaced_by, cannot come to mean another row.
    const QString idType = postgres ? QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                                    : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    // There is no ELSE, so a kind other than 1 or 2 shows as null in the views.
    const QString kindText = QStringLiteral("CASE kind WHEN 1 THEN 'hand-arm' WHEN 2 THEN 'whole-body' END");
    // Points against the regulation's action values (2.5 and 0.5 m/s²), rounded up as WholeExposurePoints does:
    // the whole part, and one more unless within 1e-9 of it.
    const QString exact = QStringLiteral("(daily_sq * 100.0 / CASE kind WHEN 1 THEN 6.25 ELSE 0.25 END)");
    // PostgreSQL rounds when it casts to a whole number, so FLOOR takes the whole part first.
    // SQLite's cast drops the fraction, which is the same for a value that is not negative, as a
    // sum of squares is.
    const QString floor = postgres ? QStringLiteral("CAST(FLOOR(%1) AS BIGINT)").arg(exact)
                                   : QStringLiteral("CAST(%1 AS INTEGER)").arg(exact);
    // A hand-arm daily_sq of 3.1 gives 3.1 × 100 / 6.25 = 49.6: the whole part 49, and 0.6 over,
    // so 50 points. One of 6.25 gives 100, and stays 100 when the adding up of fractions leaves it
    // a hair above. The points are worked out in the view because the days table no longer holds
    // them.
    const QString points = QStringLiteral("(%1 + CASE WHEN %2 - %1 > 1e-9 THEN 1 ELSE 0 END)").arg(floor, exact);
    // measurement_id may be null, for a change that is not about one measurement. The old and new
    // values and the reason may not, so a change without one of them is written with an empty
    // text.
    QStringList steps{
        QStringLiteral("CREATE TABLE register_history ("
                       " id %1,"
                       " at %2 NOT NULL,"
                       " os_user TEXT NOT NULL,"
                       " program TEXT NOT NULL,"
                       " action VARCHAR(16) NOT NULL,"
                       " employee TEXT NOT NULL,"
                       " measurement_id BIGINT,"
                       " old_value TEXT NOT NULL,"
                       " new_value TEXT NOT NULL,"
                       " reason TEXT NOT NULL)")
            .arg(idType, momentType),
        QStringLiteral("CREATE INDEX register_history_by_employee ON register_history (employee)"),
    };
    // The history is only ever added to: the database itself refuses to change or delete a line of it.
    if (postgres) {
        // The function has to exist before the trigger that names it. Its body has semicolons
        // between the $$ marks, so each step must be sent as one statement and not be split at
        // semicolons. The exception stops the whole UPDATE or DELETE and leaves the transaction to
        // be rolled back.
        steps << QStringLiteral("CREATE FUNCTION register_history_kept() RETURNS trigger LANGUAGE plpgsql AS"
                                " $$BEGIN RAISE EXCEPTION 'the register history is only added to'; END$$")
              << QStringLiteral("CREATE TRIGGER register_history_kept BEFORE UPDATE OR DELETE ON register_history"
                                " FOR EACH ROW EXECUTE FUNCTION register_history_kept()");
    } else {
        // A SQLite trigger answers to one kind of event, hence two of them. ABORT undoes the
        // refused statement but keeps the transaction open with what was done before it, unlike
        // the PostgreSQL branch.
        steps << QStringLiteral("CREATE TRIGGER register_history_kept_update BEFORE UPDATE ON register_history"
                                " BEGIN SELECT RAISE(ABORT, 'the register history is only added to'); END")
              << QStringLiteral("CREATE TRIGGER register_history_kept_delete BEFORE DELETE ON register_history"
                                " BEGIN SELECT RAISE(ABORT, 'the register history is only added to'); END");
    }
    // The views name columns of the days and measurements tables, so they come after both have
    // been made again. On PostgreSQL a table cannot be dropped while a view reads it, so a later
    // version that rebuilds one of them must drop its view first. measurements_current also shows
    // rows with `assigned` 0, which are not in employee_days because the days leave them out.
    steps << QStringLiteral("CREATE VIEW employee_days AS SELECT employee, %1 AS kind, day, a8, %2 AS points, vdv,"
                            " hours, measurements FROM days")
                 .arg(kindText, points)
          << QStringLiteral("CREATE VIEW measurements_current AS SELECT id, fingerprint, %1 AS kind, employee,"
                            " assigned, day, start_time, tool, location, axis_x, axis_y, axis_z, k_x, k_y, k_z,"
                            " magnitude, exposure_hours, partial_a8, points, shift_vdv, vdv_x, vdv_y, vdv_z, serial,"
                            " source_file, added_at, added_by, program FROM measurements WHERE state = 0")
                 .arg(kindText)
          << QStringLiteral("CREATE VIEW audit_history AS SELECT id, at, os_user, program, action, employee,"
                            " measurement_id, old_value, new_value, reason FROM register_history");
    return steps;
}

// Version 4: a measurement is held once per employee (fingerprint and employee), with a number of its own, when
// and by whom and which program it was added, and its state (0 held, 1 removed, 2 reassigned to the row
// replaced_by); an append-only history of every change; real dates and moments on PostgreSQL; the day's A(8)
// and VDV kept beside its sums; and views for other programs. The days and the employees list are made again
// from the measurements held.
QStringList Version4(bool postgres)
{
    // The key changes from the fingerprint to a number, which SQLite cannot do to a table in
    // place. So a new table is filled beside the old one, the old one dropped and the new one
    // renamed; the order cannot change without losing the rows or clashing on the name.
    const QString dayType = postgres ? QStringLiteral("DATE") : QStringLiteral("TEXT");
    const QString momentType = postgres ? QStringLiteral("TIMESTAMP WITH TIME ZONE") : QStringLiteral("TEXT");
    const QString idType = postgres ? QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                                    : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    // Version 1 held the day as text, so PostgreSQL needs it cast to go into a DATE column. A text
    // that is no date would make the copying step fail there.
    const QString day = postgres ? QStringLiteral("CAST(day AS DATE)") : QStringLiteral("day");
    // One list serves as both the target and the source of the copy, so the columns cannot get out
    // of step. For the source, " day," is replaced by the cast day; the space before it and the
    // comma after it keep the match to that one column.
    const QString columns = QStringLiteral(
        "fingerprint, kind, employee, day, start_time, tool, location, axis_x, axis_y, axis_z, k_x, k_y, k_z,"
        " magnitude, exposure_hours, partial_a8, points, shift_vdv, vdv_x, vdv_y, vdv_z, serial, source_file");
    // A name that is empty or just a placeholder, whatever its case and outer spaces, gets
    // `assigned` 0: " Tool " is trimmed and lowered to "tool". Such a row is kept but counts
    // towards nobody's days. Rows carried over have no added_at and an empty added_by and program,
    // since nothing recorded them. Sorting by day and start time gives the older measurements the
    // lower numbers. The index by employee went with the old table and is made again under its
    // name.
    QStringList steps{
        QStringLiteral("CREATE TABLE measurements_v4 ("
                       " id %1,"
                       " fingerprint VARCHAR(64) NOT NULL,"
                       " kind INTEGER NOT NULL,"
                       " employee TEXT NOT NULL,"
                       " assigned INTEGER NOT NULL,"
                       " day %2 NOT NULL,"
                       " start_time VARCHAR(8) NOT NULL,"
                       " tool TEXT NOT NULL,"
                       " location TEXT NOT NULL,"
                       " axis_x DOUBLE PRECISION NOT NULL, axis_y DOUBLE PRECISION NOT NULL,"
                       " axis_z DOUBLE PRECISION NOT NULL,"
                       " k_x DOUBLE PRECISION NOT NULL, k_y DOUBLE PRECISION NOT NULL, k_z DOUBLE PRECISION NOT NULL,"
                       " magnitude DOUBLE PRECISION NOT NULL,"
                       " exposure_hours DOUBLE PRECISION NOT NULL,"
                       " partial_a8 DOUBLE PRECISION NOT NULL,"
                       " points INTEGER NOT NULL,"
                       " shift_vdv DOUBLE PRECISION,"
                       " vdv_x DOUBLE PRECISION, vdv_y DOUBLE PRECISION, vdv_z DOUBLE PRECISION,"
                       " serial TEXT NOT NULL,"
                       " source_file TEXT NOT NULL,"
                       " added_at %3,"
                       " added_by TEXT NOT NULL,"
                       " program TEXT NOT NULL,"
                       " state INTEGER NOT NULL,"
                       " changed_at %3,"
                       " change_reason TEXT,"
                       " replaced_by BIGINT,"
                       " UNIQUE (fingerprint, employee))")
            .arg(idType, dayType, momentType),
        QStringLiteral("INSERT INTO measurements_v4 (%1, assigned, added_by, program, state)"
                       " SELECT %2, CASE WHEN LOWER(TRIM(employee)) IN ('', 'employee', 'tool', 'location') THEN 0"
                       " ELSE 1 END, '', '', 0 FROM measurements ORDER BY day, start_time, fingerprint")
            .arg(columns, QString(columns).replace(QLatin1String(" day,"), QStringLiteral(" %1,").arg(day))),
        QStringLiteral("DROP TABLE measurements"),
        QStringLiteral("ALTER TABLE measurements_v4 RENAME TO measurements"),
        QStringLiteral("CREATE INDEX measurements_by_employee ON measurements (employee, kind, day)"),
    };
    // The days are summed from the renamed table, and the views need both tables, so these two
    // lists come last and in this order.
    steps << Version4Days(postgres) << Version4History(postgres);
    return steps;
}

// A new employee gets a stale line at version 1; a line already there keeps its old figures but is
// marked, and its version goes up. The version lets a writer who read the line earlier notice that
// it changed meanwhile, as GrowEmployeeLinesSql does.
const QString MarkSummaryStale = QStringLiteral(
    "INSERT INTO employee_summary (employee, kind, action_value, limit_value, vdv_action, vdv_limit, days,"
    " above_action, above_limit, above_vdv_action, above_vdv_limit, highest_sq, latest_sq, hours, stale, version)"
    " VALUES (?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1)"
    " ON CONFLICT (employee, kind) DO UPDATE SET stale = 1, version = employee_summary.version + 1");

// Version 5: each tool's figures kept (as the employees' lines are): the count and highest magnitude grown by
// every add, the median found again from an index of the tool's magnitudes by a short walk from where it was
// (`below` held measurements lie under the lower median `median_low`); `pending` when an add changed the tool
// since, `stale` when a correction did, which makes the line again from the index alone. An index of the days
// for the surveillance list, read from the index alone.
const char* const Version5[] = {
    "CREATE INDEX measurements_by_tool ON measurements (tool, kind, magnitude) WHERE state = 0",
    "CREATE TABLE tool_summary ("
    " tool TEXT NOT NULL,"
    " kind INTEGER NOT NULL,"
    " measurements BIGINT NOT NULL,"
    " highest DOUBLE PRECISION NOT NULL,"
    " median_low DOUBLE PRECISION NOT NULL,"
    " below BIGINT NOT NULL,"
    " median DOUBLE PRECISION NOT NULL,"
    " pending INTEGER NOT NULL,"
    " stale INTEGER NOT NULL,"
    " PRIMARY KEY (tool, kind))",
    "INSERT INTO tool_summary (tool, kind, measurements, highest, median_low, below, median, pending, stale)"
    " SELECT DISTINCT tool, kind, 0, 0, 0, 0, 0, 0, 1 FROM measurements WHERE state = 0",
    "CREATE INDEX days_for_surveillance ON days (kind, day, daily_sq, employee)",
    // The few measurements under placeholder names, without reading all the others.
    "CREATE INDEX measurements_unassigned ON measurements (day, start_time, id) WHERE state = 0 AND assigned = 0",
};

// The text must end in "VALUES " with its space: InsertMeasurementArraysSql cuts off exactly that
// many characters to put a SELECT there instead.
const char* const InsertMeasurementHead =
    "INSERT INTO measurements (fingerprint, kind, employee, assigned, day, start_time, tool, location, axis_x,"
    " axis_y, axis_z, k_x, k_y, k_z, magnitude, exposure_hours, partial_a8, points, shift_vdv, vdv_x, vdv_y, vdv_z,"
    " serial, source_file, added_at, added_by, program, state) VALUES ";
// There are 27 question marks for the 28 columns, in the order of the list above; the last column,
// `state`, is fixed at 0, held.
const char* const InsertMeasurementRow =
    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)";

// `rows` copies of `row`, comma separated.
QString Rows(const QString& row, int rows)
{
    // No rows give an empty text, which would leave VALUES with nothing after it, so callers ask
    // for at least one. The space reserved counts a comma for each row, one more than is used:
    // three rows of 5 characters reserve 18 and fill 17.
    QString text;
    text.reserve((row.size() + 1) * rows);
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += row;
    }
    return text;
}

// The unique key covers rows in every state, so a measurement that was removed from an employee or
// reassigned is not brought back by reading its datafile again: the old row conflicts and the new
// one is passed over.
const QString InsertMeasurement = QLatin1String(InsertMeasurementHead) + QLatin1String(InsertMeasurementRow) +
                                  QStringLiteral(" ON CONFLICT (fingerprint, employee) DO NOTHING");

// Days' sums grown by the new measurements' sums; their figures are written from the sums returned.
QString UpsertDay(int rows, bool withKey)
{
    // `excluded` is the row that was to be inserted and `days` the one already there. Since the
    // update adds the two, a statement may hold a day just once: PostgreSQL refuses to update the
    // same row twice in one statement, so the measurements of a day must be summed before they are
    // bound.
    const auto sum = [](const char* column) {
        return QStringLiteral("(days.%1 + excluded.%1)").arg(QLatin1String(column));
    };
    // Each row binds 13 values, from the employee to the hours. The three figures start at 0 for a
    // day that is new and are written in a second statement.
    QString sql = QStringLiteral(
        "INSERT INTO days (employee, kind, day, measurements, a8_squares, dose_x, dose_y, dose_z, vdv4_x, vdv4_y,"
        " vdv4_z, has_vdv, hours, daily_sq, daily_vdv4, a8) VALUES ") +
        Rows(QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"), rows) +
        QStringLiteral(" ON CONFLICT (employee, kind, day) DO UPDATE SET");
    // Each name gives one assignment, such as dose_x = (days.dose_x + excluded.dose_x), so a held
    // 1.2 and a new 0.8 become 2.0. Every one ends in a comma, which is why the has_vdv assignment
    // has to follow them.
    for (const char* c : {"measurements", "a8_squares", "dose_x", "dose_y", "dose_z", "vdv4_x", "vdv4_y", "vdv4_z",
                          "hours"})
        sql += QStringLiteral(" %1 = %2,").arg(QLatin1String(c), sum(c));
    // has_vdv is a flag, so the greater of the two is kept instead of their sum: one measurement
    // with a VDV is enough to set it for the day.
    sql += QStringLiteral(" has_vdv = CASE WHEN days.has_vdv > excluded.has_vdv THEN days.has_vdv"
                          " ELSE excluded.has_vdv END");
    // The engines do not promise to return rows in the order they were given, so with several days
    // each returned row needs its key to be matched. With one day there is nothing to match.
    sql += withKey ? QStringLiteral(" RETURNING employee, kind, day,") : QStringLiteral(" RETURNING");
    // The sums come back as they are after the update, so the caller can work out the figures
    // without reading the day again. With the key, the earlier daily_sq and daily_vdv4 follow,
    // both 0 for a day that was just made.
    sql += QStringLiteral(" measurements, a8_squares, dose_x, dose_y, dose_z, vdv4_x, vdv4_y, vdv4_z, has_vdv, hours");
    // The figures are not changed by this statement: those the day held before.
    if (withKey)
        sql += QStringLiteral(", daily_sq, daily_vdv4");
    return sql;
}

}  // namespace

// Gives the statements of this one version, to be run singly and in order, after those of every
// lower version: version 3 reads the days of version 2, and version 5 the `state` column of
// version 4. An unknown version gives an empty list, not an error. `postgres` matters to version 4
// alone; the other versions use the same text on both engines.
QStringList RegisterSchemaSteps(int version, bool postgres)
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
    if (version == 4)
        steps << Version4(postgres);
    // The tools' lines start stale with zeros, so their figures are made from the measurements
    // before they count. The indexes with a WHERE cover just the rows that meet it, so a query has
    // to carry the same condition for the engine to use them.
    if (version == 5)
        for (const char* s : Version5)
            steps << QString::fromLatin1(s);
    return steps;
}

// Takes 27 values in the order of the columns. A measurement the employee already has is passed
// over without an error, so the number of rows changed tells whether it was added.
QString InsertMeasurementSql()
{
    return InsertMeasurement;
}

// Takes 13 values and returns the sums without the key, so the columns are read from another
// position than in UpsertDaysSql.
QString UpsertDaySql()
{
    return UpsertDay(1, false);
}

// Binds 27 values for each row, so two rows take 54. A measurement given twice in one call is
// added once and passed over the second time, with no need to sort out duplicates first. Nothing
// is returned to tell which rows were new.
QString InsertMeasurementsSql(int rows)
{
    return QLatin1String(InsertMeasurementHead) + Rows(QLatin1String(InsertMeasurementRow), rows) +
           QStringLiteral(" ON CONFLICT (fingerprint, employee) DO NOTHING");
}

// Binds 13 values for each row, and no day may come twice. The returned rows begin with employee,
// kind and day.
QString UpsertDaysSql(int rows)
{
    return UpsertDay(rows, true);
}

// Binds seven values for each row: the key, then daily_sq, daily_vdv4, a8 and vdv, the last of
// which may be null. The insert form lets one statement change many days, each with its own
// figures, on both engines. The zeros between them satisfy the NOT NULL columns and are dropped at
// the conflict, so the sums stay; for a day not yet there they would be stored as its sums, which
// is why this must follow the upsert in the same transaction.
QString WriteDayFiguresSql(int rows)
{
    // Every row is there already (its sums were just written, which holds it for this transaction): only the
    // figures change.
    return QStringLiteral("INSERT INTO days (employee, kind, day, measurements, a8_squares, dose_x, dose_y, dose_z,"
                          " vdv4_x, vdv4_y, vdv4_z, has_vdv, hours, daily_sq, daily_vdv4, a8, vdv) VALUES ") +
           Rows(QStringLiteral("(?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?)"), rows) +
           QStringLiteral(" ON CONFLICT (employee, kind, day) DO UPDATE SET daily_sq = excluded.daily_sq,"
                          " daily_vdv4 = excluded.daily_vdv4, a8 = excluded.a8, vdv = excluded.vdv");
}

// The form of MarkSummaryStaleSql for several lines, with two values for each. An employee and
// kind may come once in a call, however many of their days changed, as PostgreSQL will not update
// a line twice in one statement.
QString MarkSummariesStaleSql(int rows)
{
    return QStringLiteral(
               "INSERT INTO employee_summary (employee, kind, action_value, limit_value, vdv_action, vdv_limit, days,"
               " above_action, above_limit, above_vdv_action, above_vdv_limit, highest_sq, latest_sq, hours, stale,"
               " version) VALUES ") +
           Rows(QStringLiteral("(?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1)"), rows) +
           QStringLiteral(" ON CONFLICT (employee, kind) DO UPDATE SET stale = 1,"
                          " version = employee_summary.version + 1");
}

QString MarkSummaryStaleSql()
{
    return MarkSummaryStale;
}

// Binds six values for each tool: tool, kind, how many were added, their highest magnitude, how
// many of them lie under the line's median_low, and stale. A line of 10 with highest 4.2 and 4
// below, grown by 3 with highest 3.9 and 2 below, becomes 13, 4.2 and 6. median_low and median are
// left as they were, and pending says that the median has to be looked for again. stale can be
// raised here but not cleared, so a correction made earlier is not forgotten.
QString GrowToolsSql(int rows)
{
    return QStringLiteral("INSERT INTO tool_summary (tool, kind, measurements, highest, median_low, below, median,"
                          " pending, stale) VALUES ") +
           Rows(QStringLiteral("(?, ?, ?, ?, 0, ?, 0, 1, ?)"), rows) +
           QStringLiteral(" ON CONFLICT (tool, kind) DO UPDATE SET"
                          " measurements = tool_summary.measurements + excluded.measurements,"
                          " highest = CASE WHEN excluded.highest > tool_summary.highest THEN excluded.highest"
                          " ELSE tool_summary.highest END,"
                          " below = tool_summary.below + excluded.below, pending = 1,"
                          " stale = CASE WHEN excluded.stale > tool_summary.stale THEN excluded.stale"
                          " ELSE tool_summary.stale END");
}

// The counts of a line already there are left as they are, since a stale line is made again from
// the measurements and not grown from them. A tool without a line gets one with zeros that is
// stale from the start.
QString MarkToolStaleSql()
{
    return QStringLiteral("INSERT INTO tool_summary (tool, kind, measurements, highest, median_low, below, median,"
                          " pending, stale) VALUES (?, ?, 0, 0, 0, 0, 0, 0, 1)"
                          " ON CONFLICT (tool, kind) DO UPDATE SET stale = 1");
}

// Writes new days whole, sums and figures together with 17 values for each, which saves the second
// statement that a grown day needs. The returned keys are those of the days really inserted. A day
// missing from them was there before and is unchanged, so its sums still have to be added with the
// upsert.
QString InsertNewDaysSql(int rows)
{
    return QStringLiteral("INSERT INTO days (employee, kind, day, measurements, a8_squares, dose_x, dose_y, dose_z,"
                          " vdv4_x, vdv4_y, vdv4_z, has_vdv, hours, daily_sq, daily_vdv4, a8, vdv) VALUES ") +
           Rows(QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), rows) +
           QStringLiteral(" ON CONFLICT (employee, kind, day) DO NOTHING RETURNING employee, kind, day");
}

// Binds 12 values for each line: employee, kind, the version the line was read at, then the new
// figures, which replace the old ones and are not added to them. A line is written if it is not
// stale and still has that version: read at 7 and marked by another writer since, it is at 8 and
// is passed over. The returned keys tell which lines were written; the others must be marked stale
// or read again. The action and limit values are not touched, so the days above them must be
// counted against those the line holds.
QString GrowEmployeeLinesSql(int rows, bool postgres)
{
    const QString day = postgres ? QStringLiteral("DATE") : QStringLiteral("TEXT");
    // PostgreSQL takes a bare question mark in a VALUES list as text, which would not compare with
    // or go into the number and date columns, so each one is cast. The names column1 to column12
    // used below are those both engines give to such a list.
    const QString row = QStringLiteral("(CAST(? AS TEXT), CAST(? AS INTEGER), CAST(? AS BIGINT), CAST(? AS INTEGER),"
                                       " CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER),"
                                       " CAST(? AS DOUBLE PRECISION), CAST(? AS DOUBLE PRECISION), CAST(? AS %1),"
                                       " CAST(? AS DOUBLE PRECISION))")
                            .arg(day);
    return QStringLiteral("UPDATE employee_summary SET days = v.column4, above_action = v.column5,"
                          " above_limit = v.column6, above_vdv_action = v.column7, above_vdv_limit = v.column8,"
                          " highest_sq = v.column9, latest_sq = v.column10, last_day = v.column11, hours = v.column12,"
                          " version = employee_summary.version + 1 FROM (VALUES ") +
           Rows(row, rows) +
           QStringLiteral(") AS v WHERE employee_summary.employee = v.column1 AND employee_summary.kind = v.column2"
                          " AND employee_summary.version = v.column3 AND employee_summary.stale = 0"
                          " RETURNING employee_summary.employee, employee_summary.kind");
}

// For PostgreSQL, which can turn arrays into rows: each column is bound as one array, so there are
// 27 values however many measurements are added. The moment, the user and the program are bound
// first, because their question marks stand before those of the 24 arrays, though their columns
// come after. The arrays must be equally long, since unnest fills up a shorter one with nulls. The
// returned keys are those of the measurements that were new.
QString InsertMeasurementArraysSql()
{
    const QString text = QStringLiteral("CAST(? AS TEXT[])"), whole = QStringLiteral("CAST(? AS INTEGER[])"),
                  real = QStringLiteral("CAST(? AS DOUBLE PRECISION[])");
    // The types follow the columns from fingerprint to source_file one by one, and `u.*` hands
    // them on in this order, so a column added to the insert's list needs its array at the same
    // place here.
    const QStringList arrays{text, whole, text, whole, QStringLiteral("CAST(? AS DATE[])"), text, text, text,
                             real, real, real, real, real, real, real, real, real, whole, real, real, real, real,
                             text, text};
    return QLatin1String(InsertMeasurementHead).chopped(QStringLiteral("VALUES ").size()) +
           QStringLiteral("SELECT u.*, CAST(? AS TIMESTAMP WITH TIME ZONE), ?, ?, 0 FROM unnest(") +
           arrays.join(QStringLiteral(", ")) +
           QStringLiteral(") AS u ON CONFLICT (fingerprint, employee) DO NOTHING RETURNING fingerprint, employee");
}

// The array form of InsertNewDaysSql, for PostgreSQL, with the same meaning of the returned keys.
// It binds 17 arrays of equal length in the order of the columns; a day without a VDV has a null
// at its place in the last one.
QString InsertNewDayArraysSql()
{
    const QString real = QStringLiteral("CAST(? AS DOUBLE PRECISION[])"), whole = QStringLiteral("CAST(? AS INTEGER[])");
    const QStringList arrays{QStringLiteral("CAST(? AS TEXT[])"), whole, QStringLiteral("CAST(? AS DATE[])"), whole,
                             real, real, real, real, real, real, real, whole, real, real, real, real, real};
    return QStringLiteral("INSERT INTO days (employee, kind, day, measurements, a8_squares, dose_x, dose_y, dose_z,"
                          " vdv4_x, vdv4_y, vdv4_z, has_vdv, hours, daily_sq, daily_vdv4, a8, vdv) SELECT * FROM unnest(") +
           arrays.join(QStringLiteral(", ")) +
           QStringLiteral(") AS u ON CONFLICT (employee, kind, day) DO NOTHING RETURNING employee, kind, day");
}
