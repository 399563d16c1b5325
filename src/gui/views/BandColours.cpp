/*
 * Turns a band level into the colour and symbol that stand for it, and paints alarm cells with
 * both. The int and points versions first find the band and then use the same switch, so a band
 * looks alike however it was reached. The delegate reads the level from the cell's model data.
 */
#include "views/BandColours.h"

#include "views/CalcGrid.h"

#include <QPainter>

namespace BandColours {

QColor ForLevel(BandLevel level)
{
    switch (level) {
    case BandLevel::Ok: return Green;
    case BandLevel::Alert: return Yellow;
    case BandLevel::Warning: return Orange;
    case BandLevel::Danger: return Red;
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
    // None has no symbol, so without this return the joined text would start with a stray space.
    if (level == BandLevel::None)
        return {};
    return SymbolForLevel(level) + QLatin1Char(' ') + BandCaption(level);
}

QString SymbolFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

QColor ForPoints(int groupMode, long long points) { return ForLevel(PointsBand(groupMode, points)); }

}  // namespace BandColours

void AlarmCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int level = index.data(CalcGridModel::AlarmLevelRole).toInt();
    const QColor colour = BandColours::ForLevel(level);
    if (!colour.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The view goes on to paint other cells with this painter, so the font and pen must not stay
    // changed.
    painter->save();
    painter->fillRect(option.rect, colour);
    const int inset = std::max(1, CalcGrid::TwipsToPixels(10, option.widget));
    const QRect box = option.rect.adjusted(inset, inset, -inset, -inset);
    painter->fillRect(box, colour);
    QFont font(BandColours::SymbolFontFamily());
    // Three quarters of the box height, but at least 8 pixels: a 20-pixel box gives 15, an 8-pixel
    // box 8 and not 6.
    font.setPixelSize(std::max(8, box.height() * 3 / 4));
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(box, Qt::AlignCenter, BandColours::SymbolForLevel(level));
    painter->restore();
}
