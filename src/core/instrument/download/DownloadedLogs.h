#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

struct clsFolder;
struct clsMeasurementBase;

// Which meter logs a folder already holds. A downloaded measurement is known by its fingerprint: the meter
// family, the model, the serial number of the meter that recorded it, its start date and time, its duration and
// its file or log name. The fingerprint is made from fields both datafile layouts store, so a folder saved and
// opened again still knows its logs: a log datafile keeps the start to the minute, so second-family
// fingerprints do too.

// The fingerprint of a measurement as the driver builds it from a log; empty without a serial number (a legacy
// measurement).
QString LogFingerprint(const clsMeasurementBase& m);
// Every fingerprint under which the folder knows a measurement (deleted groups and measurements left out).
// A first-family log's name is kept as both its tool and its record label; either of them, as long as the user
// has not renamed it, recognises the log.
QSet<QString> FolderFingerprints(const clsFolder& folder);
