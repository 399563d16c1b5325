#include "views/BandColours.h"

#include "views/CalcGrid.h"

#include <QPainter>

namespace BandColours {

QColor ForLevel(int level)
{
    switch (level) {
    case 0:
        return Green;
    case 1:
        return Yellow;
    case 2:
        return Orange;
    case 3:
        return Red;
    default:
        return {};
    }
}

QString SymbolForLevel(int level)
{
    switch (level) {
    case 0:
    case 1:
        return QString(QChar(0x2611));  // ballot box with check
    case 2:
        return QString(QChar(0x2717));  // ballot X
    case 3:
        return QString(QChar(0x2612));  // ballot box with X
    default:
        return {};
    }
}

QString SymbolFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

QColor ForPoints(int groupMode, long long points)
{
    if (points < 100)
        return Green;
    const long long redFrom = groupMode == 1 ? 400 : 529;
    return points < redFrom ? Orange : Red;
}

}  // namespace BandColours

void AlarmCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int level = index.data(CalcGridModel::AlarmLevelRole).toInt();
    const QColor colour = BandColours::ForLevel(level);
    if (!colour.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->fillRect(option.rect, colour);
    const int inset = std::max(1, CalcGrid::TwipsToPixels(10, option.widget));
    const QRect box = option.rect.adjusted(inset, inset, -inset, -inset);
    painter->fillRect(box, colour);
    QFont font(BandColours::SymbolFontFamily());
    font.setPixelSize(std::max(8, box.height() * 3 / 4));
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(box, Qt::AlignCenter, BandColours::SymbolForLevel(level));
    painter->restore();
}
