#include "core/model/Timestamp.h"

#include "core/model/Clock.h"

QString TimestampText(const Clock& clock)
{
    return TimestampText(clock.Now());
}

QString TimestampText(const QDateTime& when)
{
    return when.toLocalTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss"));
}

QDateTime StartInstant(const clsDate& date, const clsTime& time)
{
    // UTC avoids daylight-saving gaps changing the order of two local instants.
    return QDateTime(date.ToDate(), QTime(0, 0), Qt::UTC).addSecs(time.ToDateTime());
}
