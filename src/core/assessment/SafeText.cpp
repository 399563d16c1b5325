#include "core/assessment/SafeText.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool StartsFormula(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
           first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
}

// A signed number as the program writes one: digits with "." or "," as decimal or group separators (either
// locale), blanks or no-break spaces between groups, an optional exponent. Nothing a spreadsheet could take
// for an operator or a function.
bool IsNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-](?:[0-9]|[.,][0-9])[0-9.,\\x{00A0}\\x{202F} ]*(?:[eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch() && !text.back().isSpace();
}

}  // namespace

QString SpreadsheetCell(const QString& text, CellContent content)
{
    if (!StartsFormula(text))
        return text;
    if (content == CellContent::TextOrNumber && IsNumber(text))
        return text;
    return QLatin1Char('\'') + text;
}

QString SpreadsheetText(const QString& tabSeparated)
{
    // Split on LF only: a CR before it stays at the end of the line's last cell and is put back as it was.
    QStringList lines = tabSeparated.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const bool crlf = line.endsWith(QLatin1Char('\r'));
        if (crlf)
            line.chop(1);
        QStringList cells = line.split(QLatin1Char('\t'));
        for (QString& cell : cells)
            cell = SpreadsheetCell(cell, CellContent::TextOrNumber);
        line = cells.join(QLatin1Char('\t')) + (crlf ? QStringLiteral("\r") : QString());
    }
    return lines.join(QLatin1Char('\n'));
}

QString VisibleControls(const QString& text, bool keepLayout)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0);
        const bool layout = u == u'\t' || u == u'\n' || u == u'\r';
        if (control && !(keepLayout && layout))
            out += QStringLiteral("\\x%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}
