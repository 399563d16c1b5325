/*
 * Turns band levels into colours, symbols and printed text, and picks a readable text colour by
 * computed contrast. The overloads taking a number, and ForPoints, first convert it to a
 * BandLevel, so each mapping is kept in a single switch.
 */
#include "gui/views/BandColours.h"

#include <algorithm>
#include <cmath>

namespace BandColours {

QColor MutedText()
{
    return QColor(90, 90, 90);
}

QColor ForLevel(BandLevel level)
{
    switch (level) {
    case BandLevel::Ok: return Green;
    case BandLevel::Alert: return Yellow;
    case BandLevel::Warning: return Orange;
    case BandLevel::Danger: return Red;
    // Callers test isValid() on this to tell that a cell has no band.
    default: return {};
    }
}

QColor ForLevel(int level) { return ForLevel(AlarmBand(level)); }

QString SymbolForLevel(BandLevel level)
{
    switch (level) {
    case BandLevel::Ok:
    case BandLevel::Alert: return QString(QChar(0x2611));  // ballot box with check
    case BandLevel::Warning: return QString(QChar(0x2717));  // ballot X
    case BandLevel::Danger: return QString(QChar(0x2612));  // ballot box with X
    default: return {};
    }
}

QString SymbolForLevel(int level) { return SymbolForLevel(AlarmBand(level)); }

QString PrintedBand(BandLevel level)
{
    // Without this, None would print at least the separating blank.
    if (level == BandLevel::None)
        return {};
    return SymbolForLevel(level) + QLatin1Char(' ') + BandCaption(level);
}

QString SymbolFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

double RelativeLuminance(const QColor& colour)
{
    const auto channel = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Taking the larger over the smaller makes the argument order irrelevant, and 0.05 keeps the
    // divisor above zero for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColourOn(const QColor& background)
{
    const QColor black(Qt::black), white(Qt::white);
    // On pure red, luminance 0.2126, black gives 0.2626 / 0.05 = 5.25 and white 1.05 / 0.2626 =
    // 4.0, so black wins; a tie also goes to black.
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

QColor ForPoints(int groupMode, long long points) { return ForLevel(PointsBand(groupMode, points)); }

}  // namespace BandColours
