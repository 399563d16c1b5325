#pragma once
#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

// The single-byte code page of the datafiles (Windows-1252). The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number, so every byte survives a
// read and a write unchanged.
QString DecodeCp1252(std::string_view bytes);
// DecodeCp1252 of a single byte, without taking memory.
QString DecodeCp1252Char(char byte);
// Characters the code page cannot hold are written as "?".
inline void AppendCp1252(std::string& out, const QString& text);
// Writes the text's bytes at p, at most text.size() of them, and returns their end.
char* PutCp1252(char* p, const QString& text);
// PutCp1252 with carriage returns and line feeds written as blanks.
char* PutCp1252Blanking(char* p, const QString& text);
QByteArray EncodeCp1252(const QString& text);

namespace Cp1252Detail {
void AppendFrom(std::string& out, const QString& text, qsizetype from);
}

inline void AppendCp1252(std::string& out, const QString& text)
{
    // Characters of the Latin-1 range outside 0x80 to 0x9F are their own byte.
    const qsizetype n = text.size();
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i].unicode();
        if (c >= 0x80 && (c < 0xA0 || c > 0xFF)) {
            Cp1252Detail::AppendFrom(out, text, i);
            return;
        }
        out.push_back(static_cast<char>(c));
    }
}
