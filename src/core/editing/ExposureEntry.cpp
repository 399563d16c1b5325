/*
 * Checks a typed exposure time in stages, from empty through form to range, so that each refusal
 * names its own reason before the general rule.
 */
#include "core/editing/ExposureEntry.h"

#include <QRegularExpression>

namespace {
const QString Allowed = QStringLiteral("Enter hours and minutes as HH:MM, from 00:00 to 24:00 (minutes 00 to 59).");

ExposureEntry Refused(const QString& why)
{
    ExposureEntry e;
    e.Problem = why.isEmpty() ? Allowed : why + QLatin1Char(' ') + Allowed;
    return e;
}
}  // namespace

ExposureEntry CheckExposureEntry(const QString& text)
{
    const QString entry = text.trimmed();
    // A lone colon, with or without blanks around it, counts as nothing entered.
    if (entry.isEmpty() || entry == QLatin1String(":"))
        return Refused(QStringLiteral("No exposure time was entered."));
    static const QRegularExpression pattern(QStringLiteral("^ *(\\d{1,2}) *: *(\\d{1,2}) *$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return Refused(QStringLiteral("\u201C%1\u201D is not a time of hours and minutes.").arg(entry));
    // The pattern lets through one or two digits, so toInt cannot fail: "7:5" gives 7 hours and 5
    // minutes.
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    if (minutes > 59)
        return Refused(QStringLiteral("\u201C%1\u201D has more than 59 minutes.").arg(entry));
    // 24 is taken only with no minutes: "24:00" passes, "24:01" does not.
    if (hours > 24 || (hours == 24 && minutes > 0))
        return Refused(QStringLiteral("\u201C%1\u201D is more than 24 hours.").arg(entry));
    ExposureEntry e;
    e.Accepted = true;
    e.Hours = hours;
    e.Minutes = minutes;
    return e;
}
