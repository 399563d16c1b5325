#pragma once
#include <QSet>
#include <QString>

struct clsFolder;

// Which meter logs a folder already holds: a log is known by the serial number of the meter that recorded it
// and its start date and time.

// "serial|20yymmddhhmmss" for a log; the sort-key form of the log list ("20", year, month, day, hour, minute,
// second, two digits each).
QString DownloadedLogKey(const QString& serialNumber, const QString& sortKey);
// The keys of the measurements of a folder (deleted groups and measurements left out).
QSet<QString> DownloadedLogKeys(const clsFolder& folder);
