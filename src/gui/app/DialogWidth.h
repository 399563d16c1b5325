#pragma once
#include <QString>

class QLineEdit;
class QWidget;

// Widths that keep a dialog's title and its fields whole. The window manager draws the title in its own,
// usually bold, font beside an icon and three buttons, and cuts the middle out of a title that does not fit
// ("Edit Log...mation"); a line edit's own size hint is about seventeen characters wide whatever it holds.
namespace DialogWidth {

// The narrowest window (pixels) whose title bar shows title whole.
int ForTitle(const QString& title, const QWidget* window);

// The width a line edit needs to show text whole, and never less than minimumChars average characters.
int ForLineEdit(const QLineEdit* edit, const QString& text, int minimumChars = 30);

}  // namespace DialogWidth
