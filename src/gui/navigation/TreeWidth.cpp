#include "gui/navigation/TreeWidth.h"

#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

int TreeWidthForNames(const QTreeWidget& tree, int windowWidth)
{
    // The tree view's own measure (public through the item view), which includes each node's indentation.
    const int names = static_cast<const QAbstractItemView&>(tree).sizeHintForColumn(0);
    if (names <= 0)
        return 0;
    const int scrollBar = tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &tree);
    const int margin = tree.fontMetrics().averageCharWidth() * 2;
    const int wanted = names + 2 * tree.frameWidth() + scrollBar + margin;
    return std::min(wanted, std::max(windowWidth / 2, 0));
}
