/*
 * Converts text between QString and the single-byte code page, reading through tables and writing
 * through a range test backed by a table search. Both writers and AppendFrom share the template
 * Put, which takes ASCII in blocks of eight where SSE2 is present and everything else one
 * character at a time. The header's AppendCp1252 copies plain characters itself and enters here at
 * the first one that needs the table. No character yields more than one byte, so text.size() bytes
 * of room are enough.
 */
#include "core/datafiles/Cp1252.h"

#include <array>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Unicode of the bytes 0x80 to 0x9F.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Each byte's character, for texts of one character.
constexpr auto SingleChars = [] {
    std::array<char16_t, 256> chars{};
    for (std::size_t b = 0; b < 256; ++b)
        chars[b] = (b >= 0x80 && b < 0xA0) ? HighControls[b - 0x80] : static_cast<char16_t>(b);
    return chars;
}();

// The table search also covers U+0080 to U+009F: U+0081 sits at index 1 and gives byte 0x81, while
// U+0080 is not in the table, its place being taken by U+20AC, and gives "?".
char EncodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

QString DecodeCp1252(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    // Each byte gives exactly one character, so the loop fills every element left uninitialized
    // here.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(HighControls[b - 0x80]) : QChar(static_cast<char16_t>(b));
    }
    return text;
}

namespace {

template <bool Blanking>
char* Put(char* p, const QChar* in, qsizetype i, qsizetype n)
{
#ifdef __SSE2__
    // Eight characters at a time while they are ASCII.
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    for (; n - i >= 8; i += 8, p += 8) {
        __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // A full mask means all eight characters are below 0x80. Otherwise the block is left
        // unwritten, and the loop below carries on from the same i and p to the end of the text.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(chars, high), zero)) != 0xFFFF)
            break;
        if constexpr (Blanking) {
            const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi16(chars, _mm_set1_epi16('\r')),
                                                _mm_cmpeq_epi16(chars, _mm_set1_epi16('\n')));
            chars = _mm_or_si128(_mm_andnot_si128(breaks, chars), _mm_and_si128(breaks, _mm_set1_epi16(' ')));
        }
        // Packing leaves values below 0x80 unchanged, and only the low eight bytes are stored, so
        // the write stays within the room for these characters.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(chars, chars));
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = in[i].unicode();
        if (c < 0x80) {
            *p++ = Blanking && (c == '\r' || c == '\n') ? ' ' : static_cast<char>(c);
            continue;
        }
        // A character outside the basic plane is one character to the reader, so one "?" stands for the pair.
        if (in[i].isHighSurrogate() && i + 1 < n && in[i + 1].isLowSurrogate())
            ++i;
        *p++ = EncodeChar(c);
    }
    return p;
}

}  // namespace

char* PutCp1252(char* p, const QString& text)
{
    return Put<false>(p, text.constData(), 0, text.size());
}

char* PutCp1252Blanking(char* p, const QString& text)
{
    return Put<true>(p, text.constData(), 0, text.size());
}

void Cp1252Detail::AppendFrom(std::string& out, const QString& text, qsizetype from)
{
    const std::size_t start = out.size();
    // Room for the worst case, cut to the bytes written: "a" and a surrogate pair take three
    // places here and end as two bytes, "a?".
    out.resize(start + static_cast<std::size_t>(text.size() - from));
    out.resize(static_cast<std::size_t>(Put<false>(out.data() + start, text.constData(), from, text.size()) - out.data()));
}

QByteArray EncodeCp1252(const QString& text)
{
    std::string out;
    AppendCp1252(out, text);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

// The text is not null-terminated: in the table the character after "A" is "B". The unsigned cast
// keeps bytes from 0x80 up from becoming negative indexes.
QString DecodeCp1252Char(char byte)
{
    // Refers to the constant table: copies share it without counting references or taking memory.
    return QString::fromRawData(reinterpret_cast<const QChar*>(&SingleChars[static_cast<unsigned char>(byte)]), 1);
}
