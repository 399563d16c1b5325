#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

#include <QLocale>

struct clsFolder;
struct clsMeasurementBase;
struct Preferences;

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

// What the log selection window shows of a log, from the measurement made of it:
// its measured duration as "hh:mm:ss";
QString LogDurationText(const clsMeasurementBase& m);
// its main values, for a hand-arm or whole-body log the magnitude A(8) is worked from (in m/s², as held), its
// A(8) over the exposure time and its exposure points ("a 3.50 m/s², A(8) 1.75 m/s², 49 points"); empty for a
// log of another mode or without values.
QString LogValuesText(const Preferences& prefs, const clsMeasurementBase& m, const QLocale& locale);
