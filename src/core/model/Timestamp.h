#pragma once
#include "core/model/clsDate.h"
#include "core/model/clsTime.h"

#include <QDateTime>
#include <QString>

class Clock;

// The current local date and time as "dd/mm/yy hh:mm:ss" (24-hour clock).
QString TimestampText(const Clock& clock);
// The same text for a given instant, in local time.
QString TimestampText(const QDateTime& when);

// The instant a measurement starts: its date plus its time of day (seconds count, hundredths do not).
QDateTime StartInstant(const clsDate& date, const clsTime& time);
