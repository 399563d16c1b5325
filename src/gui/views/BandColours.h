#pragma once
#include "views/BandLevel.h"

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>

// How the screen and the printed page show a band level: its colour and its symbol. The one place where a
// level becomes a colour; nothing turns a colour back into a level.
namespace BandColours {
inline const QColor Green{150, 255, 150};
inline const QColor Yellow{255, 255, 0};
inline const QColor Orange{255, 128, 0};
inline const QColor Red{255, 0, 0};

// Ok green, Alert yellow, Warning orange, Danger red; invalid for None.
QColor ForLevel(BandLevel level);
// The same for an alarm level 0 to 3.
QColor ForLevel(int level);
// The symbol shown on a level's box: a ticked box for green and yellow, a cross for orange, a crossed box
// for red.
QString SymbolForLevel(BandLevel level);
QString SymbolForLevel(int level);
// A band as the printed page shows it, where no colour tells Ok and Alert apart: the symbol and the band's
// name ("☑ Alert").
QString PrintedBand(BandLevel level);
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
