#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// Fast forms of the datafile number text for the large parts of a file (interval records). Each gives
// exactly what FormatFileNumber and ParseFileNumber give; they only avoid temporary texts.

// Appends FormatFileNumber(value, decimals) to out.
void AppendFileNumber(std::string& out, double value, int decimals);
// Appends FormatFileNumber(value, decimals) of a single-precision value.
void AppendFileNumber(std::string& out, float value, int decimals);
// Appends an integer as plain decimal digits with a leading "-" when negative.
void AppendFileInteger(std::string& out, std::int64_t value);
// Appends a "printed number": a leading blank (or "-"), the digits and one trailing blank.
void AppendPrintedNumber(std::string& out, std::int64_t value);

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
}  // namespace DatafileNumbersDetail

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
    const double v = static_cast<double>(mantissa) / DatafileNumbersDetail::Pow10Double[decimals];
    value = negative ? -v : v;
    return p;
}

