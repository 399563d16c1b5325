#pragma once
#include <QString>

// What the views show after an edit was made, undone or redone: the node (empty for the home page), the
// measurement row of a group node, and whether the folder's nodes must be built again first.
struct EditFocus {
    QString NodeKey;
    int Row = 0;
    bool TreeChanged = false;
};
