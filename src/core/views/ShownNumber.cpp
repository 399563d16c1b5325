/*
 * Converts number text in a locale's notation to a double by rewriting it as plain ASCII and
 * parsing that. For a German locale "1.234,5" becomes "1234.5".
 */
#include "core/views/ShownNumber.h"

#include <charconv>

ShownNumberReader::ShownNumberReader(const QLocale& locale)
    : decimal(locale.decimalPoint()), group(locale.groupSeparator()), minus(locale.negativeSign())
{
}

double ShownNumberReader::Read(const QString& text, bool* ok) const
{
    // Every character becomes plain ASCII: digits stay, the locale's minus, decimal and group characters are
    // mapped or dropped; anything else makes the text no number.
    char buffer[64];
    size_t n = 0;
    bool good = true;
    // A separator or sign that is not exactly one character falls back to '.' or '-', and for
    // grouping to none.
    const QChar dec = decimal.size() == 1 ? decimal.at(0) : QLatin1Char('.');
    const QChar grp = group.size() == 1 ? group.at(0) : QChar();
    const QChar neg = minus.size() == 1 ? minus.at(0) : QLatin1Char('-');
    for (QChar ch : text) {
        char out = 0;
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            out = static_cast<char>(ch.unicode());
        else if (ch == dec)
            out = '.';
        else if (ch == neg || ch == QLatin1Char('-'))
            out = '-';
        else if (ch == QLatin1Char('+'))
            continue;
        else if ((!grp.isNull() && ch == grp) || ch.isSpace())
            continue;
        else if (ch == QLatin1Char('e') || ch == QLatin1Char('E'))
            out = 'e';
        else {
            good = false;
            break;
        }
        // At most 63 characters are kept; longer text is refused rather than cut to a different
        // number.
        if (n + 1 >= sizeof buffer) {
            good = false;
            break;
        }
        buffer[n++] = out;
    }
    double v = 0.0;
    if (good && n > 0) {
        const auto [end, ec] = std::from_chars(buffer, buffer + n, v);
        // The parser must use up the whole buffer, so "1-2" fails instead of reading as 1.
        good = ec == std::errc() && end == buffer + n;
    } else
        good = false;
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}
