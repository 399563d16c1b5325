/*
 * Converts the meter's hexadecimal time into fields, and the fields into text or seconds.
 */
#include "core/model/clsTime.h"

#include "core/model/DigitText.h"

namespace {
int HexValue(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    return ok ? value : 0;
}
}  // namespace

QString clsTime::FormTime(bool bSeconds) const
{
    return bSeconds ? DigitText::Joined(u':', Hour, Minute, Second) : DigitText::Joined(u':', Hour, Minute);
}

void clsTime::CalcTime(const QString& Data)
{
    // "7D1E" gives 125 hours and 30 minutes; Second and Hundredths keep their values.
    Hour = HexValue(Data.left(2));
    Minute = static_cast<std::int16_t>(HexValue(Data.right(2)));
}

qint64 clsTime::ToDateTime() const
{
    // Widened before multiplying, as 32 bits would overflow beyond 596523 hours.
    return static_cast<qint64>(Hour) * 3600 + static_cast<qint64>(Minute) * 60 + Second;
}
