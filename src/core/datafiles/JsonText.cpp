#include "core/datafiles/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Qt's own text for strings this file does not write itself (any character beyond ASCII, where Qt's
// handling of unpaired surrogates is its own).
void AppendStringAsQtDoes(std::string& out, const QString& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);  // ["..."]
    out.append(array.constData() + 1, static_cast<std::size_t>(array.size() - 2));
}

char HexDigit(unsigned v) { return static_cast<char>(v < 10 ? '0' + v : 'a' + v - 10); }

}  // namespace

void AppendJsonString(std::string& out, const QString& text)
{
    const std::size_t start = out.size();
    out += '"';
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= 0x80) {
            out.resize(start);
            AppendStringAsQtDoes(out, text);
            return;
        }
        if (c >= 0x20 && c != '"' && c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        out += '\\';
        switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '\b': out += 'b'; break;
        case '\f': out += 'f'; break;
        case '\n': out += 'n'; break;
        case '\r': out += 'r'; break;
        case '\t': out += 't'; break;
        default:
            out += "u00";
            out += HexDigit(c >> 4);
            out += HexDigit(c & 0xf);
        }
    }
    out += '"';
}

void AppendJsonInteger(std::string& out, qint64 value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendJsonDouble(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Qt keeps an integral double within 2^53 as an integer (-0.0 too, as 0).
    if (std::fabs(value) <= 9007199254740992.0 && std::trunc(value) == value) {
        AppendJsonInteger(out, static_cast<qint64>(value));
        return;
    }
    // The shortest digits that read back the same, as d[.ddd]e(+|-)x...
    char sci[40];
    const char* p = sci;
    const char* const end = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    char digits[24];
    int count = 0;
    digits[count++] = *p++;
    if (*p == '.')
        for (++p; *p != 'e'; ++p)
            digits[count++] = *p;
    ++p;  // 'e'
    int exponent = 0;
    std::from_chars(*p == '+' ? p + 1 : p, end, exponent);
    // Qt chooses the shorter of the plain and the exponent form, the plain one when they are as long.
    const int point = exponent + 1;  // digits before the decimal point
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + exponentDigits;
    const int plainLength = point <= 0 ? 2 - point + count : (point >= count ? point : count + 1);
    if (plainLength <= scientificLength) {
        if (point <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-point), '0');
            out.append(digits, static_cast<std::size_t>(count));
        } else if (point >= count) {
            out.append(digits, static_cast<std::size_t>(count));
            out.append(static_cast<std::size_t>(point - count), '0');
        } else {
            out.append(digits, static_cast<std::size_t>(point));
            out += '.';
            out.append(digits + point, static_cast<std::size_t>(count - point));
        }
        return;
    }
    out += digits[0];
    if (count > 1) {
        out += '.';
        out.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10)
        out += '0';
    AppendJsonInteger(out, magnitude);
}
