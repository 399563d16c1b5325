// The band cells of the calculator grids (declared in BandColours.h): kept apart from the colours, which the
// printed reports share, so that the reports need none of the grid's code.
#include "gui/views/BandColours.h"

#include "gui/views/CalcGrid.h"

#include <QPainter>
#include <algorithm>

void BandCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const BandLevel level = AlarmBand(index.data(CalcGridModel::AlarmLevelRole).toInt());
    if (level == BandLevel::None)
        return;
    const QString symbol = BandColours::SymbolForLevel(level);
    option->text = option->text.isEmpty() ? symbol : symbol + QLatin1Char(' ') + option->text;
    // The cell's own text colour also when the theme gives selected or inactive cells another one.
    const QColor text = index.data(Qt::ForegroundRole).value<QColor>();
    if (text.isValid())
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            option->palette.setColor(group, QPalette::Text, text);
}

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
    painter->setPen(BandColours::TextColourOn(colour));
    painter->drawText(box, Qt::AlignCenter, BandColours::SymbolForLevel(level));
    painter->restore();
}
