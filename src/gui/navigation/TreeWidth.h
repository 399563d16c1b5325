#pragma once

class QTreeWidget;

// The width the data tree needs to show every shown node's name whole (its indentation, icon and text, the
// frame and a vertical scroll bar), but not more than half of `windowWidth`.
int TreeWidthForNames(const QTreeWidget& tree, int windowWidth);
