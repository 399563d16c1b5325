#include "core/datafiles/DatafileNumbers.h"

#include "core/model/FileNumber.h"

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

using DatafileNumbersDetail::DigitPairs;

// The value rounded to `decimals` decimals (halves away from zero) as an integer count of 10^-decimals,
// computed exactly from the binary value. False for infinities, NaN and counts of 2^63 or more.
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
    unsigned __int128 whole = 0;
    if (shift <= 0) {
        // A whole number: no rounding.
        if (shift < -10)
            return false;
        whole = (static_cast<unsigned __int128>(mantissa) << -shift) * Pow10[decimals];
    } else if (shift >= 127) {
        whole = 0;  // far below half of the last decimal
    } else {
        // The scaled value with one more binary digit; that digit is the half, which rounds up.
        const unsigned __int128 doubled = (static_cast<unsigned __int128>(mantissa) * Pow10[decimals]) >> (shift - 1);
        whole = (doubled >> 1) + (doubled & 1);
    }
    if (whole >> 63)
        return false;
    q = static_cast<std::uint64_t>(whole);
    return true;
}

using DatafileNumbersDetail::EightDigitValues;
using DatafileNumbersDetail::StoreDigits;

// The digits of a whole number.
inline char* PutWhole(char* p, std::uint64_t whole)
{
    if (whole < 10) {
        *p = static_cast<char>('0' + whole);
        return p + 1;
    }
    return DatafileNumbersDetail::PutLongWhole(p, whole);
}

// q units of 10^-decimals (1 to 16 decimals), all decimals shown.
char* PutFixed(char* p, std::uint64_t q, int decimals, bool negative)
{
    // The usual decimals divide by a constant, which needs no division instruction.
    const std::uint64_t whole = decimals == 4 ? q / Pow10[4] : q / Pow10[decimals];
    const std::uint64_t fraction = q - whole * Pow10[decimals];
    if (negative && q != 0)
        *p++ = '-';
    p = PutWhole(p, whole);
    *p++ = '.';
    if (decimals <= 8) {
        StoreDigits(p, EightDigitValues(fraction * Pow10[8 - decimals]));
    } else {
        const std::uint64_t high = fraction / Pow10[decimals - 8];
        StoreDigits(p, EightDigitValues(high));
        StoreDigits(p + 8, EightDigitValues((fraction - high * Pow10[decimals - 8]) * Pow10[16 - decimals]));
    }
    return p + decimals;
}

// q units of 10^-14 with the trailing zeros after the first decimal dropped.
char* PutTrimmed(char* p, std::uint64_t q, bool negative)
{
    const std::uint64_t whole = q / Pow10[14];
    const std::uint64_t fraction = q - whole * Pow10[14];
    if (negative && q != 0)
        *p++ = '-';
    p = PutWhole(p, whole);
    *p++ = '.';
    const std::uint64_t firstFour = fraction / Pow10[10];
    if (fraction == firstFour * Pow10[10]) {
        // At most four decimals, as most values hold.
        const std::uint64_t high = (firstFour * 5243) >> 19;  // firstFour / 100
        std::uint16_t first = 0, second = 0;
        std::memcpy(&first, &DigitPairs[high * 2], 2);
        std::memcpy(&second, &DigitPairs[(firstFour - high * 100) * 2], 2);
        if constexpr (std::endian::native == std::endian::little) {
            const std::uint32_t text = first | (static_cast<std::uint32_t>(second) << 16);
            std::memcpy(p, &text, 4);
            // The last digit that is not zero is the highest byte that is not zero.
            const std::uint32_t values = text - 0x30303030u;
            return p + (values == 0 ? 1 : (32 - std::countl_zero(values) + 7) / 8);
        } else {
            std::memcpy(p, &first, 2);
            std::memcpy(p + 2, &second, 2);
            int length = 4;
            while (length > 1 && p[length - 1] == '0')
                --length;
            return p + length;
        }
    }
    // Eight digits, then six and two zeros.
    const std::uint64_t high = fraction / Pow10[6];
    const std::uint64_t first = EightDigitValues(high);
    const std::uint64_t second = EightDigitValues((fraction - high * Pow10[6]) * 100);
    StoreDigits(p, first);
    StoreDigits(p + 8, second);
    // The last digit that is not zero is the highest byte that is not zero.
    if (second != 0)
        return p + 8 + (64 - std::countl_zero(second) + 7) / 8;
    if (first != 0)
        return p + (64 - std::countl_zero(first) + 7) / 8;
    return p + 1;
}

}  // namespace

char* DatafileNumbersDetail::PutLongWhole(char* p, std::uint64_t whole)
{
    if (whole < 100) {
        std::memcpy(p, &DigitPairs[static_cast<std::size_t>(whole) * 2], 2);
        return p + 2;
    }
    return std::to_chars(p, p + 20, whole).ptr;
}

char* DatafileNumbersDetail::PutFileNumberExact(char* p, double value, int decimals)
{
    std::uint64_t q = 0;
    if (decimals >= 1) {
        if (decimals > 16 || !ScaledMagnitude(value, decimals, q))
            return nullptr;
        return PutFixed(p, q, decimals, std::signbit(value));
    }
    if (!ScaledMagnitude(value, 14, q))
        return nullptr;
    return PutTrimmed(p, q, std::signbit(value));
}

namespace {
// The quick form where it is exact, the general one otherwise.
template <typename T>
void AppendNumber(std::string& out, T value, int decimals)
{
    char buffer[FileNumberRoom];
    if (const char* end = PutFileNumber(buffer, value, decimals))
        out.append(buffer, static_cast<std::size_t>(end - buffer));
    else
        out += FormatFileNumber(value, decimals).toStdString();
}
}  // namespace

void AppendFileNumber(std::string& out, double value, int decimals)
{
    AppendNumber(out, value, decimals);
}

char* DatafileNumbersDetail::PutFileNumberExact(char* p, float value, int decimals)
{
    if (!std::isfinite(value))
        return nullptr;
    // As FormatFileNumber(float): from the shortest single-precision text.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = 0.0;
    std::from_chars(buffer, r.ptr, widened);
    return PutFileNumber(p, widened, decimals);
}

void AppendFileNumber(std::string& out, float value, int decimals)
{
    AppendNumber(out, value, decimals);
}

void AppendFileInteger(std::string& out, std::int64_t value)
{
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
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
