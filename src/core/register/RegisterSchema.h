#pragma once
#include <QString>
#include <QStringList>

// The register's tables and the statements that write them, the same on SQLite and PostgreSQL. Values are
// always bound (every "?"); nothing from outside is written into a statement.

// The statements that bring a register of version - 1 to `version` (1 to RegisterStore::CurrentSchemaVersion).
QStringList RegisterSchemaSteps(int version);
// One measurement, left out when its fingerprint is held already.
QString InsertMeasurementSql();
// One employee's day: a new row, or the day's sums and daily A(8)² grown by the new measurements' sums.
QString UpsertDaySql();
// Marks an employee's line of the employees list to be made again.
QString MarkSummaryStaleSql();
