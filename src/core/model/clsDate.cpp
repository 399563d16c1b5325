/*
 * Turns the meter's hexadecimal date into fields, and the fields into text or a calendar date.
 * Values are stored unchecked; only ToDate brings them into range.
 */
#include "core/model/clsDate.h"

#include "core/model/DigitText.h"

namespace {
// Text that is not hexadecimal gives 0.
int HexValue(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 16);
    return ok ? value : 0;
}
}  // namespace

QString clsDate::FormDate() const
{
    return DigitText::Joined(u'/', Day, Month, Year);
}

void clsDate::CalcDate(const QString& Data)
{
    Day = static_cast<std::int16_t>(HexValue(Data.mid(0, 2)));
    Month = static_cast<std::int16_t>(HexValue(Data.mid(2, 2)));
    Year = static_cast<std::int16_t>(HexValue(Data.right(2)));
}

QDate clsDate::ToDate() const
{
    int year = Year;
    if (year >= 0 && year <= 29)
        year += 2000;
    else if (year >= 30 && year <= 99)
        year += 1900;
    // Roll months over first, then days, as calendar arithmetic does.
    const int monthIndex = year * 12 + (Month - 1);
    // Rounds down for negative indexes too. Month 14 of 2022 has index 24277, giving year 2023,
    // month 2.
    const int y = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const int m = monthIndex - y * 12 + 1;
    const QDate first(y, m, 1);
    // Counting from the first lets days overflow: 31 February 2023 becomes 3 March.
    return first.addDays(Day - 1);
}
