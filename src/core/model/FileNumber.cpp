/*
 * Writes numbers as text with a point whatever the locale, and reads them back leniently. Both
 * FormatFileNumber overloads end in FixedText, which rounds on the exact decimal digits; the float
 * one first goes through its shortest text. Reading strips blanks and unifies the exponent letter,
 * then leaves the conversion to std::from_chars. ParseFileInteger adds RoundToInteger to that. Bad
 * input never raises an error: it becomes 0 or the nearest limit of the integer type.
 */
#include "core/model/FileNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Fixed text of value with exactly `decimals` decimals, halves away from zero.
std::string FixedText(double value, int decimals)
{
    // Infinity and NaN have no digits to cut, so they are written as zero.
    if (!std::isfinite(value))
        value = 0.0;
    // Every decimal of the binary value: a double has at most 1074 binary places, so as many decimals show it
    // exactly, and the rounding below is decided on exact digits.
    constexpr int AllDecimals = 1074;
    // The largest double has 309 digits before the point; with the point and 1074 decimals that is
    // 1384 characters.
    char buffer[1500];
    const auto exact = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed,
                                     std::max(decimals + 1, AllDecimals));
    std::string text(buffer, exact.ptr);
    // Index of the first dropped digit. 2.675 with 2 decimals is stored as 2.67499..., so the
    // digit at index 4 is 4 and the result is 2.67; 0.125 is stored exactly and gives 0.13.
    const std::size_t cut = text.find('.') + 1 + static_cast<std::size_t>(decimals);
    const bool up = text[cut] >= '5';  // the rest is at least a half
    text.resize(cut);
    if (up) {
        // Carries the round-up leftwards over nines and the point. 9.996 with 2 decimals is cut to
        // 9.99, turns into 0.00 and gets a 1 in front: 10.00.
        std::size_t i = text.size();
        while (i > 0) {
            --i;
            if (text[i] == '.')
                continue;
            if (text[i] != '9') {
                ++text[i];
                break;
            }
            text[i] = '0';
            if (i == 0)
                text.insert(text.begin(), '1');
        }
    }
    // A value that rounds to zero carries no sign.
    if (std::signbit(value) && text.find_first_not_of("0.") != std::string::npos)
        text.insert(text.begin(), '-');
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

QString FormatFileNumber(double value, int decimals)
{
    if (decimals >= 1)
        return QString::fromStdString(FixedText(value, decimals));
    // Any count below 1, so 0 as well as -1, comes here: 3 is written "3.0" and 0.25 "0.25".
    std::string text = FixedText(value, 14);
    // Keep at least one decimal.
    while (text.size() > 2 && text.back() == '0' && text[text.size() - 2] != '.')
        text.pop_back();
    return QString::fromStdString(text);
}

// Widening 0.1f directly would show its binary error, 0.10000000149012 at 14 decimals. Reading the
// shortest float text back as a double gives the double nearest to 0.1 instead.
QString FormatFileNumber(float value, int decimals)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0.0;
    std::from_chars(buffer, result.ptr, widened);
    return FormatFileNumber(widened, decimals);
}

double ParseFileNumber(const QString& text)
{
    return ParseFileNumber(text.toLatin1());
}

double ParseFileNumber(const QByteArray& text)
{
    const char* p = text.constData();
    const char* end = p + text.size();
    auto skipBlanks = [&] {
        while (p < end && IsBlank(*p))
            ++p;
    };
    skipBlanks();
    // Hexadecimal is read as unsigned, so &HFFFF is 65535 and not -1. Reading ends at a 17th
    // digit, as 16 digits fill the 64 bits.
    if (end - p >= 2 && p[0] == '&' && (p[1] == 'H' || p[1] == 'h')) {
        p += 2;
        std::uint64_t value = 0;
        int digits = 0;
        for (; p < end; ++p) {
            if (IsBlank(*p))
                continue;
            const char c = *p;
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0 || digits >= 16)
                break;
            value = value * 16 + static_cast<std::uint64_t>(d);
            ++digits;
        }
        return static_cast<double>(value);
    }

    // Gather the number's characters without the blanks inside it.
    std::string number;
    number.reserve(32);
    // A plus sign is skipped and not stored, because std::from_chars accepts only a minus in
    // front.
    if (p < end && (*p == '-' || *p == '+')) {
        if (*p == '-')
            number += '-';
        ++p;
    }
    bool digits = false;
    bool point = false;
    for (; p < end; ++p) {
        const char c = *p;
        if (IsBlank(c))
            continue;
        if (c >= '0' && c <= '9') {
            number += c;
            digits = true;
        } else if (c == '.' && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
        if (number.size() > 400)
            return 0.0;
    }
    // A lone sign or point is no number, and an exponent after it does not make it one.
    if (!digits)
        return 0.0;
    // The exponent is gathered apart and joined only once it has a digit, so "12E" still reads as
    // 12. "1.5D+3" becomes 1.5e+3, since std::from_chars does not know the letter D.
    if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
        std::string exponent = "e";
        const char* q = p + 1;
        while (q < end && IsBlank(*q))
            ++q;
        if (q < end && (*q == '-' || *q == '+'))
            exponent += *q++;
        bool expDigits = false;
        for (; q < end; ++q) {
            if (IsBlank(*q))
                continue;
            if (*q < '0' || *q > '9' || exponent.size() > 8)
                break;
            exponent += *q;
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc())
        return 0.0;
    return value;
}

template <typename T>
T RoundToInteger(double value)
{
    // NaN fails both limit comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value);
    if (rounded <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    // The limits are tested before the cast because casting an out-of-range double is undefined.
    // For 64 bits the maximum becomes 2^63 as a double, one above the real limit, hence >= and not
    // >. 40000 read as a 16-bit integer gives 32767.
    if (rounded >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(rounded);
}

template <typename T>
T ParseFileInteger(const QByteArray& text)
{
    return RoundToInteger<T>(ParseFileNumber(text));
}

// The template bodies are visible only here, so a further integer type needs its line both here
// and among the header's extern declarations.
template std::int16_t ParseFileInteger<std::int16_t>(const QByteArray&);
template std::int32_t ParseFileInteger<std::int32_t>(const QByteArray&);
template std::int64_t ParseFileInteger<std::int64_t>(const QByteArray&);
template std::int16_t RoundToInteger<std::int16_t>(double);
template std::int32_t RoundToInteger<std::int32_t>(double);
template std::int64_t RoundToInteger<std::int64_t>(double);
