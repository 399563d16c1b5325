#pragma once
#include <QColor>
#include <QString>
#include <QStyledItemDelegate>

// The severity colours of points cells and machine alarms.
namespace BandColours {
inline const QColor Green{150, 255, 150};
inline const QColor Yellow{255, 255, 0};
inline const QColor Orange{255, 128, 0};
inline const QColor Red{255, 0, 0};

// Alarm level 0 green, 1 yellow, 2 orange, 3 red; invalid for any other level.
QColor ForLevel(int level);
// The symbol shown on a level's box: a ticked box for green and yellow, a cross for orange, a crossed box
// for red.
QString SymbolForLevel(int level);
// The font of the symbols (DejaVu Sans carries the ballot-box and cross characters).
QString SymbolFontFamily();
// The colour of an exposure points cell: below 100 green; from 100 orange; red from 400 for a hand-arm
// group (mode 1) and from 529 for any other group.
QColor ForPoints(int groupMode, long long points);
}  // namespace BandColours

// Paints an alarm cell: its band colour and, 10 twips inside each edge, the band's box with its symbol.
class AlarmCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
