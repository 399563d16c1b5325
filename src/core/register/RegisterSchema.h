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
