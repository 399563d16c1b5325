#include "datafiles/Cp1252.h"

namespace {

// Unicode of the bytes 0x80 to 0x9F.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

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
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(HighControls[b - 0x80]) : QChar(static_cast<char16_t>(b));
    }
    return text;
}

void AppendCp1252(std::string& out, const QString& text)
{
    const qsizetype n = text.size();
    out.reserve(out.size() + static_cast<std::size_t>(n));
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        // A character outside the basic plane is one character to the reader, so one "?" stands for the pair.
        if (in[i].isHighSurrogate() && i + 1 < n && in[i + 1].isLowSurrogate())
            ++i;
        out.push_back(EncodeChar(c));
    }
}

QByteArray EncodeCp1252(const QString& text)
{
    std::string out;
    AppendCp1252(out, text);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}
