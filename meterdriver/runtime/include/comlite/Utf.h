// Conversions between the runtime's UTF-16 texts and the UTF-8 the rest of the system uses.
#pragma once

#include "comlite/ComBase.h"

#include <string>
#include <string_view>

namespace comlite {

// Unpaired surrogates become U+FFFD.
inline std::string ToUtf8(const OLECHAR* text, std::size_t length)
{
    std::string out;
    // One byte per unit is exact for ASCII; other text can need up to three bytes a unit and makes
    // the string grow.
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        char32_t c = text[i];
        // The bound is tested before the next unit is read, so a high surrogate in last place
        // falls through to the replacement below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // The low half is used up here; otherwise the next pass would see it as unpaired.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC becomes E2 82 AC: four bits, then six, then six.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A zero-terminated text (a BSTR's length is its own; see BstrToUtf8).
inline std::string ToUtf8(const OLECHAR* text)
{
    if (!text)
        return {};
    std::size_t n = 0;
    while (text[n])
        ++n;
    return ToUtf8(text, n);
}

// The stored length is used instead of a search for the terminator, so embedded zeros survive;
// null gives an empty string.
inline std::string BstrToUtf8(BSTR text) { return text ? ToUtf8(text, SysStringLen(text)) : std::string(); }

// Malformed sequences become U+FFFD.
inline std::u16string ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // Stays in force for a byte that cannot start a sequence (80 to BF, F8 to FF): extra
        // remains 0 and ok becomes false.
        char32_t c = 0xFFFD;
        std::size_t extra = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            extra = 3;
        }
        ++i;
        bool ok = b < 0x80 || extra > 0;
        for (std::size_t k = 0; k < extra && ok; ++k) {
            // The byte that breaks a sequence is not consumed but decoded afresh on the next pass:
            // E2 82 41 gives U+FFFD, then "A".
            if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
            ++i;
        }
        if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c >= 0x10000) {
            // 0x1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give D83D
            // DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// A new BSTR holding the UTF-8 text; the caller frees it with SysFreeString.
inline BSTR AllocBstr(std::string_view text)
{
    const std::u16string wide = ToUtf16(text);
    // The length counts UTF-16 units, not the bytes of the UTF-8 input.
    return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// Owns a BSTR for the length of a scope.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::string_view text) : value_(AllocBstr(text)) {}
    // A copy would free the same string a second time.
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(value_); }
    // Lent only: the pointer dies with this object or at the next Out().
    BSTR Get() const { return value_; }
    // For calls that hand back a BSTR through a pointer. The old string is freed first, so it is
    // lost even if the call then stores nothing.
    BSTR* Out()
    {
        SysFreeString(value_);
        value_ = nullptr;
        return &value_;
    }
    std::string Utf8() const { return BstrToUtf8(value_); }

private:
    BSTR value_ = nullptr;
};

} // namespace comlite
