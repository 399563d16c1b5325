#pragma once
#include <QString>
#include <cstdint>

// Small number texts written straight into a string's buffer: the table fills ask for hundreds of
// thousands of them, and building each from pieces costs several allocations.
namespace DigitText {

// Writes `value` in decimal at `out` and returns the end. Values 0 to 9 get a leading zero ("07"); any
// other value is written as it is ("-5", "123").
inline char16_t* TwoDigits(char16_t* out, std::int64_t value)
{
    if (value >= 0 && value < 10) {
        *out++ = u'0';
        *out++ = static_cast<char16_t>(u'0' + value);
        return out;
    }
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (value < 0)
        *out++ = u'-';
    char16_t digits[20];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

// "a<sep>b" or "a<sep>b<sep>c", each part as TwoDigits writes it.
inline QString Joined(char16_t separator, std::int64_t a, std::int64_t b)
{
    char16_t buffer[48];
    char16_t* end = TwoDigits(buffer, a);
    *end++ = separator;
    end = TwoDigits(end, b);
    return QString(reinterpret_cast<const QChar*>(buffer), end - buffer);
}

inline QString Joined(char16_t separator, std::int64_t a, std::int64_t b, std::int64_t c)
{
    char16_t buffer[72];
    char16_t* end = TwoDigits(buffer, a);
    *end++ = separator;
    end = TwoDigits(end, b);
    *end++ = separator;
    end = TwoDigits(end, c);
    return QString(reinterpret_cast<const QChar*>(buffer), end - buffer);
}

}  // namespace DigitText
