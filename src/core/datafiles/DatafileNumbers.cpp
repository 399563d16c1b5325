#include "datafiles/DatafileNumbers.h"

#include "model/FileNumber.h"

#include <QByteArray>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint64_t Pow10[] = {1ull,
                                   10ull,
                                   100ull,
                                   1000ull,
                                   10000ull,
                                   100000ull,
                                   1000000ull,
                                   10000000ull,
                                   100000000ull,
                                   1000000000ull,
                                   10000000000ull,
                                   100000000000ull,
                                   1000000000000ull,
                                   10000000000000ull,
                                   100000000000000ull,
                                   1000000000000000ull,
                                   10000000000000000ull,
                                   100000000000000000ull,
                                   1000000000000000000ull};

// "00" to "99" back to back.
constexpr auto DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The value rounded to `decimals` decimals (halves away from zero) as an integer count of 10^-decimals,
// computed exactly from the binary value. False when the value is outside the fast range.
bool ScaledMagnitude(double value, int decimals, std::uint64_t& q)
{
    // value = mantissa * 2^-shift exactly, read from the bits.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF)
        return false;  // infinity or NaN
    if (biased == 0) {
        if (mantissa == 0) {
            q = 0;
            return true;
        }
    } else {
        mantissa |= std::uint64_t{1} << 52;
    }
    const int shift = 1075 - (biased == 0 ? 1 : biased);
    if (shift <= 0)
        return false;  // a large integer: leave it to the general form
    if (shift >= 127) {
        q = 0;  // far below half of the last decimal
        return true;
    }
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * Pow10[decimals];
    unsigned __int128 whole = scaled >> shift;
    const unsigned __int128 rest = scaled - (whole << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest >= half)
        ++whole;
    if (whole >> 63)
        return false;
    q = static_cast<std::uint64_t>(whole);
    return true;
}

}  // namespace

void AppendFileNumber(std::string& out, double value, int decimals)
{
    const int shown = decimals >= 1 ? decimals : 14;
    std::uint64_t q = 0;
    if (shown > 18 || !ScaledMagnitude(value, shown, q)) {
        out += FormatFileNumber(value, decimals).toStdString();
        return;
    }
    // Built right to left in a local buffer, then appended at once.
    char buffer[48];
    char* const last = buffer + sizeof buffer;
    char* p = last;
    // The usual decimals divide by a constant, which needs no division instruction.
    std::uint64_t whole = shown == 4 ? q / Pow10[4] : shown == 14 ? q / Pow10[14] : q / Pow10[shown];
    std::uint64_t fraction = q - whole * Pow10[shown];
    int length = shown;
    if (decimals < 1) {
        // Trailing zeros after the first decimal are dropped.
        while (length > 1 && fraction % 10 == 0) {
            fraction /= 10;
            --length;
        }
    }
    int i = 0;
    for (; i + 2 <= length; i += 2) {
        const auto pair = static_cast<std::size_t>(fraction % 100) * 2;
        fraction /= 100;
        p -= 2;
        p[0] = DigitPairs[pair];
        p[1] = DigitPairs[pair + 1];
    }
    if (i < length) {
        *--p = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    *--p = '.';
    while (whole >= 100) {
        const auto pair = static_cast<std::size_t>(whole % 100) * 2;
        whole /= 100;
        p -= 2;
        p[0] = DigitPairs[pair];
        p[1] = DigitPairs[pair + 1];
    }
    if (whole >= 10) {
        const auto pair = static_cast<std::size_t>(whole) * 2;
        p -= 2;
        p[0] = DigitPairs[pair];
        p[1] = DigitPairs[pair + 1];
    } else {
        *--p = static_cast<char>('0' + whole);
    }
    if (q != 0 && std::signbit(value))
        *--p = '-';
    out.append(p, static_cast<std::size_t>(last - p));
}

void AppendFileNumber(std::string& out, float value, int decimals)
{
    if (!std::isfinite(value)) {
        out += FormatFileNumber(value, decimals).toStdString();
        return;
    }
    // As FormatFileNumber(float): from the shortest single-precision text.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0.0;
    std::from_chars(buffer, r.ptr, widened);
    AppendFileNumber(out, widened, decimals);
}

void AppendFileInteger(std::string& out, std::int64_t value)
{
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

void AppendPrintedNumber(std::string& out, std::int64_t value)
{
    if (value >= 0)
        out.push_back(' ');
    AppendFileInteger(out, value);
    out.push_back(' ');
}

double ParseFileNumberBytes(std::string_view text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    double value = 0.0;
    if (ParseSimpleNumber(p, end, value) == end)
        return value;
    // A text that starts with a letter holds no number ("TBA", "N"): the general reading gives 0.
    if (p < end && static_cast<unsigned char>((*p | 0x20) - 'a') < 26)
        return 0.0;
    return ParseFileNumber(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

bool IsNumberText(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    if (b == e)
        return false;
    std::size_t i = b;
    if (e - i >= 2 && text[i] == '&' && (text[i + 1] == 'H' || text[i + 1] == 'h')) {
        i += 2;
        if (i == e)
            return false;
        for (; i < e; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(text[i])))
                return false;
        return true;
    }
    if (text[i] == '-' || text[i] == '+')
        ++i;
    bool digits = false, point = false;
    for (; i < e; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return false;
    if (i < e && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        if (i < e && (text[i] == '-' || text[i] == '+'))
            ++i;
        bool expDigits = false;
        for (; i < e && text[i] >= '0' && text[i] <= '9'; ++i)
            expDigits = true;
        if (!expDigits)
            return false;
    }
    return i == e;
}
