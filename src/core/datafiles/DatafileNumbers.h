#pragma once
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Fast forms of the datafile number text for the large parts of a file (interval records). Each gives
// exactly what FormatFileNumber and ParseFileNumber give; they only avoid temporary texts.

// The most bytes PutFileNumber writes at its pointer: its text and scratch bytes after it.
constexpr std::size_t FileNumberRoom = 48;
// Writes FormatFileNumber(value, decimals) at p and returns the end of the text when the value is finite and
// rounds to fewer than 2^63 units of its last decimal (decimals at most 16, or below 1 for the 14-decimal form
// without trailing zeros). Otherwise returns nullptr and the general form must write it. Bytes after the text,
// up to p + FileNumberRoom, may be overwritten.
inline char* PutFileNumber(char* p, double value, int decimals);
inline char* PutFileNumber(char* p, float value, int decimals);

// Appends FormatFileNumber(value, decimals) to out.
void AppendFileNumber(std::string& out, double value, int decimals);
// Appends FormatFileNumber(value, decimals) of a single-precision value.
void AppendFileNumber(std::string& out, float value, int decimals);
// Appends an integer as plain decimal digits with a leading "-" when negative.
void AppendFileInteger(std::string& out, std::int64_t value);

// ParseFileNumber of the bytes.
double ParseFileNumberBytes(std::string_view text);
// Reads a plain number ([-]digits[.digits], at most 15 digits) from p and returns where it ends; returns p
// itself when the text there is not of that plain form (then ParseFileNumberBytes reads it).
inline const char* ParseSimpleNumber(const char* p, const char* end, double& value);

// True when the text, blanks aside, is a number and nothing else (what a count field must hold).
bool IsNumberText(std::string_view text);



namespace DatafileNumbersDetail {
constexpr double Pow10Double[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t SmallPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// "00" to "99" back to back.
inline constexpr auto DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The eight decimal digits of v (below 10^8) as the values 0 to 9, one per byte, the first digit in the
// lowest byte. The digits are split in halves, quarters and single digits in all lanes of the word at
// once; each quotient comes from a multiplication and shift that is exact for the lane's range (x / 100 as
// x * 5243 >> 19 below 43,699, x / 10 as x * 103 >> 10 below 179), and no lane's product reaches the bits
// the mask keeps of another lane.
inline std::uint64_t EightDigitValues(std::uint64_t v)
{
    const std::uint64_t high = v / 10000;
    const std::uint64_t fours = high | ((v - high * 10000) << 32);
    const std::uint64_t hundreds = ((fours * 5243) >> 19) & 0x0000007F0000007Full;
    const std::uint64_t twos = hundreds | ((fours - hundreds * 100) << 16);
    const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000Full;
    return tens | ((twos - tens * 10) << 8);
}

// Stores eight digit values at p as text, the first digit first.
inline void StoreDigits(char* p, std::uint64_t values)
{
    std::uint64_t text = values + 0x3030303030303030ull;
    if constexpr (std::endian::native == std::endian::big)
        text = __builtin_bswap64(text);
    std::memcpy(p, &text, 8);
}

// The digits of a whole number of two or more digits.
char* PutLongWhole(char* p, std::uint64_t whole);
// PutFileNumber from the exact binary value.
char* PutFileNumberExact(char* p, double value, int decimals);
}  // namespace DatafileNumbersDetail

namespace DatafileNumbersDetail {
// q units of 10^-decimals (1 to 8 decimals, q below 2^33), all decimals shown.
inline char* PutRounded(char* p, std::uint64_t q, int decimals, bool negative)
{
    const std::uint64_t whole = q / SmallPow10[decimals];
    if (q != 0 && negative)
        *p++ = '-';
    if (whole < 10)
        *p++ = static_cast<char>('0' + whole);
    else
        p = PutLongWhole(p, whole);
    *p++ = '.';
    const std::uint64_t fraction = q - whole * SmallPow10[decimals];
    if (decimals == 4) {
        const std::uint64_t high = (fraction * 5243) >> 19;  // fraction / 100
        std::memcpy(p, &DigitPairs[high * 2], 2);
        std::memcpy(p + 2, &DigitPairs[(fraction - high * 100) * 2], 2);
    } else {
        StoreDigits(p, EightDigitValues(fraction * SmallPow10[8 - decimals]));
    }
    return p + decimals;
}

// PutFileNumber of a single-precision value from the double nearest to its shortest text.
char* PutFileNumberExact(char* p, float value, int decimals);
}  // namespace DatafileNumbersDetail

inline char* PutFileNumber(char* p, double value, int decimals)
{
    using namespace DatafileNumbersDetail;
    if (decimals >= 1 && decimals <= 8) {
        // t is the product |value| * 10^decimals rounded once; below 2^32 it lies within 2^-22 (half a unit
        // in the last place there) of the exact product. When t's fraction is more than 2^-20 away from one
        // half, the exact product is on the same side of t's whole part plus one half as t, and not below
        // the whole part minus one half: rounding t gives the exact product's rounding. NaN fails the first
        // test; near a half the exact routine decides.
        const double t = std::fabs(value) * Pow10Double[decimals];
        if (t < 4294967296.0) {
            const auto n = static_cast<std::int64_t>(t);
            const double fraction = t - static_cast<double>(n);  // exact: the bits of t below its units
            if (std::fabs(fraction - 0.5) > 0x1p-20)
                return PutRounded(p, static_cast<std::uint64_t>(n) + (fraction > 0.5 ? 1 : 0), decimals,
                                  std::signbit(value));
        }
    }
    return PutFileNumberExact(p, value, decimals);
}

// FormatFileNumber(value, decimals) of a single-precision value, as PutFileNumber of a double.
inline char* PutFileNumber(char* p, float value, int decimals)
{
    using namespace DatafileNumbersDetail;
    if (decimals >= 1 && decimals <= 8) {
        // The text is that of d, the double nearest to the value's shortest text s. Here t = |value| *
        // 10^decimals is exact (24 bits times at most 5^8 < 2^19, and a power of two). s lies within half a
        // single-precision unit of the value (at most 2^-24 |value| for normal values) and d within 2^-53 |s|
        // of s, so d * 10^decimals lies within 2^-23 t of t (subnormal values: far less than 2^-60). When
        // t's fraction is further than that from one half, d rounds as t does (as for doubles above).
        const double t = std::fabs(static_cast<double>(value)) * Pow10Double[decimals];
        if (t < 4294967296.0) {
            const auto n = static_cast<std::int64_t>(t);
            const double fraction = t - static_cast<double>(n);
            if (std::fabs(fraction - 0.5) > t * 0x1p-23 + 0x1p-60)
                return PutRounded(p, static_cast<std::uint64_t>(n) + (fraction > 0.5 ? 1 : 0), decimals,
                                  std::signbit(value));
        }
    }
    return PutFileNumberExact(p, value, decimals);
}

inline const char* ParseSimpleNumber(const char* p, const char* end, double& value)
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
        if constexpr (std::endian::native == std::endian::little) {
            // Four digits at a time while four are there.
            while (end - p >= 4) {
                std::uint32_t word;
                std::memcpy(&word, p, 4);
                if (((word & 0xF0F0F0F0u) | (((word + 0x06060606u) & 0xF0F0F0F0u) >> 4)) != 0x33333333u)
                    break;
                word -= 0x30303030u;
                mantissa = mantissa * 10000 + (word & 0xFF) * 1000 + ((word >> 8) & 0xFF) * 100 +
                           ((word >> 16) & 0xFF) * 10 + (word >> 24);
                p += 4;
            }
        }
        while (p < end && static_cast<unsigned char>(*p - '0') < 10) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            ++p;
        }
        decimals = p - fractionStart;
        digits += decimals;
    }
    if (digits == 0 || digits > 15)
        return start;
    const double whole = static_cast<double>(mantissa);
    const double v = decimals == 0 ? whole : whole / DatafileNumbersDetail::Pow10Double[decimals];
    value = negative ? -v : v;
    return p;
}

