/*
 * Brings the window to the place an edit touched, after the tree and folder name have been brought
 * up to date. The focus supplies a node key, a row and whether the tree changed; the key's kind
 * then decides between a group, a location or snapshot, and a heading. A view already in front is
 * redrawn in place, and any other node is selected through GroupMenus.
 */
#include "gui/editing/EditViews.h"

#include "core/app/NodeKeys.h"
#include "core/app/ViewKinds.h"
#include "core/app/Workspace.h"
#include "core/editing/EditFocus.h"
#include "gui/editing/GroupMenus.h"
#include "gui/navigation/LocationViews.h"
#include "gui/navigation/TreeManager.h"
#include "gui/app/Shell.h"

#include <QTreeWidget>

#include <algorithm>

EditViews::EditViews(Workspace& workspace, Shell& mainWindow, GroupMenus& groupMenus)
    : QObject(&mainWindow.Window()), ws(workspace), main(mainWindow), menus(groupMenus)
{
}

void EditViews::Show(const std::shared_ptr<clsFolder>& folder, const EditFocus& focus)
{
    // A folder that is no longer open has no nodes to show, so nothing happens.
    if (!folder || FolderFromNode(ws.OpenFolders, folder->iTreeID) <= 0)
        return;
    // Must come before the lookups below, which need the rebuilt nodes.
    if (focus.TreeChanged)
        ws.RequestTree(folder, true);
    if (QTreeWidgetItem* node = main.Tree().GetNodeFromKey(NodeKeys::FolderKey(folder->iTreeID)))
        node->setText(0, folder->Name);
    const QString& key = focus.NodeKey;
    QTreeWidgetItem* node = key.isEmpty() ? nullptr : main.Tree().GetNodeFromKey(key);
    // No key, or a key without a node, falls back to the home page.
    if (!node) {
        main.ShowHomePage();
        main.DoCaption();
        return;
    }
    const NodeKind kind = NodeKindOf(NodeKeys::KindOf(key));
    if (kind == NodeKind::Group) {
        const int g = NodeKeys::NumberField(key, 3).value_or(0);
        // The group object is compared as well as the key, since after a deletion another group
        // can stand at the same number.
        const bool shown = !focus.TreeChanged && ws.CurrentNodeKey == key && ws.CurrentFolder == folder &&
                           g >= 1 && g <= folder->Groups.Count() && ws.CurrentGroup == folder->Groups.Item(g);
        // Selecting the node draws its display at the row; a group shown already is drawn again.
        if (!shown) {
            menus.SelectNode(key, focus.Row);
        } else if (ws.CurrentGroup) {
            // Keeps the row inside the group: row 5 of 3 measurements becomes 3. The inner max
            // keeps the upper bound at 1 for an empty group, because std::clamp needs low <= high.
            ws.CurrentRow = std::clamp(focus.Row, 1, std::max(ws.CurrentGroup->Measurements.Count(), 1));
            menus.Redisplay();
        }
    } else if (kind == NodeKind::Location || kind == NodeKind::Snapshot) {
        const bool shown = !focus.TreeChanged && ws.CurrentNodeKey == key && ws.CurrentFolder == folder;
        LocationViews& views = main.Locations();
        // The view shown stays (a location's chart is not swapped for its table); another node draws its own.
        if (shown && ws.CurrentView == ViewKind::LocationChart)
            views.ShowLocationChart();
        else if (shown && ws.CurrentView == ViewKind::LocationTable)
            views.ShowLocationTable();
        else if (shown && ws.CurrentView == ViewKind::Snapshot)
            views.ShowOctaveSnapshot();
        else
            menus.SelectNode(key);
        main.Relayout();
    } else {
        // A heading or the folder: selected, with the home page in front.
        if (ws.CurrentNodeKey != key || ws.CurrentFolder != folder)
            menus.SelectNode(key);
        main.TreeView().setCurrentItem(node);
        ws.CurrentView = ViewKind::Home;
        main.Relayout();
    }
    main.DoCaption();
}
