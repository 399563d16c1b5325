#include "gui/views/TextWidths.h"

#include <QFontMetricsF>

#include <cmath>

namespace {

// The signs a number, a date or a time is written with, besides its digits (the locales' decimal points, group
// separators and minus signs among them); a sign's place in this list is its part of a shape.
constexpr char16_t Signs[] = {u'.', u',', u'-', u':', u'/', u' ', u'+', u'%', u'(', u')', u'\'', u'\u00A0', u'\u202F',
                              u'\u2212'};
constexpr int SignCount = static_cast<int>(sizeof Signs / sizeof Signs[0]);
constexpr int LongestShape = 16;  // four bits a character

int SignIndex(char16_t c)
{
    for (int i = 0; i < SignCount; ++i)
        if (Signs[i] == c)
            return i;
    return -1;
}

// Whether texts of digits and signs are as wide as their shapes in this font: the digits have one advance, and
// no pair of a digit with a digit or a sign is kerned.
bool DigitsKeepTheirShape(const QFont& font)
{
    const QFontMetricsF metrics(font);
    auto advance = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    auto same = [](qreal a, qreal b) { return std::abs(a - b) < 1e-6; };
    QString characters;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        characters.append(QChar(d));
    for (const char16_t s : Signs)
        characters.append(QChar(s));
    const qreal digit = advance(QStringLiteral("0"));
    for (int d = 1; d < 10; ++d)
        if (!same(advance(characters.mid(d, 1)), digit))
            return false;
    for (int a = 0; a < characters.size(); ++a)
        for (int b = 0; b < characters.size(); ++b) {
            if (a >= 10 && b >= 10)
                continue;  // two signs are the same in a text and its shape
            const QString pair = characters.mid(a, 1) + characters.mid(b, 1);
            if (!same(advance(pair), advance(characters.mid(a, 1)) + advance(characters.mid(b, 1))))
                return false;
        }
    return true;
}

// The verdict for a font, found once for the fonts the grids use (they share one).
bool FontMeasuresByShape(const QFont& font)
{
    static QHash<QString, bool> known;
    const QString key = font.key();
    auto it = known.constFind(key);
    if (it == known.cend())
        it = known.insert(key, DigitsKeepTheirShape(font));
    return *it;
}

}  // namespace

TextWidths::TextWidths(const QFont& font) : font_(font), metrics_(font), byShape_(FontMeasuresByShape(font)) {}

std::optional<quint64> TextWidths::ShapeOf(QStringView text)
{
    if (text.isEmpty() || text.size() > LongestShape)
        return std::nullopt;
    quint64 shape = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        int part = 0;
        if (c >= u'0' && c <= u'9') {
            part = 1;
        } else {
            const int sign = SignIndex(c);
            if (sign < 0)
                return std::nullopt;
            part = sign + 2;
        }
        shape = (shape << 4) | static_cast<quint64>(part);
    }
    return shape;
}

int TextWidths::Width(const QString& text)
{
    constexpr qsizetype MostKept = 100000;
    if (byShape_) {
        if (const std::optional<quint64> shape = ShapeOf(text)) {
            auto it = shapes_.constFind(*shape);
            if (it == shapes_.cend())
                it = shapes_.insert(*shape, metrics_.horizontalAdvance(text));
            return *it;
        }
    }
    auto it = texts_.constFind(text);
    if (it == texts_.cend()) {
        if (texts_.size() >= MostKept)
            texts_.clear();
        it = texts_.insert(text, metrics_.horizontalAdvance(text));
    }
    return *it;
}
