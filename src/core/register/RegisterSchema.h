#pragma once
#include <QString>
#include <QStringList>

// The register's tables and the statements that write them, on SQLite and PostgreSQL (the same up to version
// 3; from version 4 PostgreSQL holds dates and moments in its own types). Values are always bound (every "?");
// nothing from outside is written into a statement.

// The statements that bring a register of version - 1 to `version` (1 to RegisterStore::CurrentSchemaVersion).
// They stay as they were released: a register of any earlier version is brought up to date step by step.
QStringList RegisterSchemaSteps(int version, bool postgres);
// One measurement, left out when its fingerprint is held already.
QString InsertMeasurementSql();
// One employee's day: a new row, or the day's sums grown by the new measurements' sums; returns the sums.
QString UpsertDaySql();
// Marks an employee's line of the employees list to be made again.
QString MarkSummaryStaleSql();

// The same for many rows at once (`rows` of them in one statement), so an add costs a statement per batch of
// rows instead of one per row.
// Measurements, each left out when held already.
QString InsertMeasurementsSql(int rows);
// Days' sums grown (each row: employee, kind, day, then the sums); returns the key and the sums of each day.
QString UpsertDaysSql(int rows);
// The figures of days whose sums were just written (each row: employee, kind, day, daily_sq, daily_vdv4, a8, vdv).
QString WriteDayFiguresSql(int rows);
// Marks employees' lines to be made again (each row: employee, kind; no pair twice in one statement).
QString MarkSummariesStaleSql(int rows);
// Grows tools' kept lines by added measurements (each row: tool, kind, how many, their highest magnitude, how
// many lie under the line's lower median, and 1 to have the line made again whole); a new tool's line is made
// whole when it is next read.
QString GrowToolsSql(int rows);
// Marks a tool's line to be made again whole (a correction changed its measurements).
QString MarkToolStaleSql();
// Days new to the register, whole (each row: employee, kind, day, the sums, then daily_sq, daily_vdv4, a8, vdv);
// a day held already is left as it is; returns the key of each day written.
QString InsertNewDaysSql(int rows);
// Brings kept lines of the employees list along with an add (each row: employee, kind, the version read, days,
// the four counts above the criteria, highest and latest daily A(8)², last day, hours), each only while it is
// not stale and still at the version read; returns the employee and kind of each line brought along.
QString GrowEmployeeLinesSql(int rows, bool postgres);
// PostgreSQL: the same, the rows given as one array a column (added_at, added_by and program, then the 24
// columns from fingerprint to source_file, each an array of the rows' values).
QString InsertMeasurementArraysSql();
// PostgreSQL: the same, the days given as one array a column.
QString InsertNewDayArraysSql();
