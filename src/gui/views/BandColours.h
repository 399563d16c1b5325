#pragma once
#include "core/assessment/BandLevel.h"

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
// The text of a measurement left out of the totals, on screen and on paper: grey, so it reads as not counted.
QColor MutedText();
// The text colour that reads on a background whatever the desktop's theme: black or white, whichever has the
// higher contrast ratio with it (black on the green, yellow and orange bands, and on the red one, where white
// would give only 4:1).
QColor TextColourOn(const QColor& background);
// The relative luminance of a colour as the web accessibility guidelines define it (0 black to 1 white).
double RelativeLuminance(const QColor& colour);
// The contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
// The colour of an exposure points cell: below 100 green; from 100 orange; red from 400 for a hand-arm
// group (mode 1) and from 529 for any other group.
QColor ForPoints(int groupMode, long long points);
}  // namespace BandColours

// Draws a band cell of a calculator grid with its band's symbol before its text, so the band is told by more
// than its colour; other cells as the style draws them.
class BandCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Paints an alarm cell: its band colour and, 10 twips inside each edge, the band's box with its symbol.
class AlarmCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
