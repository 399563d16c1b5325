#include "datafiles/DatafileNumbers.h"

#include "model/FileNumber.h"

#include <QByteArray>
#include <bit>
#include <charconv>
#include <cmath>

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

constexpr double Pow10Double[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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

void AppendDigits(std::string& out, std::uint64_t v)
{
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, r.ptr);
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
    std::uint64_t whole = q / Pow10[shown];
    std::uint64_t fraction = q - whole * Pow10[shown];
    int length = shown;
    if (decimals < 1) {
        // Trailing zeros after the first decimal are dropped.
        while (length > 1 && fraction % 10 == 0) {
            fraction /= 10;
            --length;
        }
    }
    for (int i = 0; i < length; ++i) {
        *--p = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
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
    return ParseFileNumber(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

const char* ParseSimpleNumber(const char* p, const char* end, double& value)
{
    // [-]digits[.digits] with at most 15 digits. The quotient of two exactly held doubles is correctly
    // rounded, so this equals the general reading.
    const char* start = p;
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    std::uint64_t mantissa = 0;
    const char* digitsStart = p;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        ++p;
    }
    std::ptrdiff_t digits = p - digitsStart;
    std::ptrdiff_t decimals = 0;
    if (p < end && *p == '.') {
        ++p;
        const char* fractionStart = p;
        while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            ++p;
        }
        decimals = p - fractionStart;
        digits += decimals;
    }
    if (digits == 0 || digits > 15)
        return start;
    const double v = static_cast<double>(mantissa) / Pow10Double[decimals];
    value = negative ? -v : v;
    return p;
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
