#include "gui/app/DialogWidth.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>
#include <algorithm>

namespace DialogWidth {

int ForTitle(const QString& title, const QWidget* window)
{
    QFont font = window ? window->font() : QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Room for the window icon and the close, maximise and minimise buttons, each about a line and a half
    // square, and the frame's margins.
    const int button = metrics.height() * 3 / 2 + 8;
    return metrics.horizontalAdvance(title) + 4 * button + 2 * metrics.averageCharWidth() + 16;
}

int ForLineEdit(const QLineEdit* edit, const QString& text, int minimumChars)
{
    const QFontMetrics metrics(edit->font());
    const int textWidth = std::max(metrics.horizontalAdvance(text),
                                   metrics.averageCharWidth() * std::max(0, minimumChars));
    // The frame and the text margins the style puts around the text, and the cursor's room.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QMargins margins = edit->textMargins();
    const QSize contents(textWidth + margins.left() + margins.right() + 2 * 2 + 2, metrics.height());
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width();
}

}  // namespace DialogWidth
