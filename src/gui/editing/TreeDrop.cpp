/*
 * Drags rows from the calculator table to a group node of the tree inside one program run.
 * StartDrag blocks while the drag runs, and the event filter on the tree's viewport passes moves
 * to DragOver and the release to Drop. DragOver leaves the last position and the scroll direction
 * for Tick, which the timer calls while the pointer stays near an edge. The chosen node travels
 * from hover to drop as highlightKey, and ws.DragActive tells the filter and Drop that the drag is
 * the program's own.
 */
#include "gui/editing/TreeDrop.h"
#include "core/app/ViewKinds.h"

#include "core/app/NodeKeys.h"
#include "core/app/Workspace.h"
#include "core/editing/DragCommand.h"
#include "gui/editing/EditHistory.h"
#include "gui/editing/GroupMenus.h"
#include "core/folders/MeasurementPaste.h"
#include "core/model/clsFolder.h"
#include "gui/navigation/TreeManager.h"
#include "gui/app/Shell.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/MeasurementDisplay.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

TreeDrop::TreeDrop(Workspace& workspace, Shell& mainWindow, GroupMenus& groupMenus, EditHistory& editHistory)
    : QObject(&mainWindow.Window()), ws(workspace), main(mainWindow), menus(groupMenus), history(editHistory)
{
    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("treeScrollTimer"));
    timer->setInterval(200);
    connect(timer, &QTimer::timeout, this, &TreeDrop::Tick);
    QTreeWidget& tv = main.TreeView();
    tv.setAcceptDrops(true);
    tv.viewport()->setAcceptDrops(true);
    viewport = tv.viewport();
    viewport->installEventFilter(this);
    // The display is made when a group is first shown.
    main.WhenDisplayMade(this, [this](MeasurementDisplay& display) {
        display.gridCalculator(MeasurementDisplay::TabCalculator)->StartRowDrag = [this] { StartDrag(); };
    });
}

QString TreeDrop::MimeType() { return QStringLiteral("application/x-tremora-measurement-rows"); }

// 1440 twips make an inch. At 96 dpi, 100 twips give 6.67, rounded to 7 pixels, and 200 give
// 13.33, rounded to 13.
int TreeDrop::Px(double twips) const { return qRound(twips * main.Window().logicalDpiY() / 1440.0); }

void TreeDrop::StartDrag()
{
    // The current node's key becomes the payload, so a group node must be the current one.
    if (!ws.CurrentGroup || ws.CurrentNodeKind != NodeKind::Group)
        return;
    auto* drag = new QDrag(main.Display().gridCalculator(MeasurementDisplay::TabCalculator));
    auto* data = new QMimeData;
    data->setData(MimeType(), ws.CurrentNodeKey.toUtf8());
    drag->setMimeData(data);
    ws.DragActive = true;
    // Returns only when the drag has ended, so the filter, Tick and Drop all run inside this call.
    // The lines after it also tidy up a drag that was cancelled or released elsewhere, where Drop
    // never ran.
    drag->exec(Qt::CopyAction);
    ws.DragActive = false;
    timer->stop();
    ClearHighlight();
}

QTreeWidgetItem* TreeDrop::DropHighlight() const
{
    // The highlighted node is looked up by key each time, so no stored item pointer is followed
    // after the tree has changed.
    return highlightKey.isEmpty() ? nullptr : main.Tree().GetNodeFromKey(highlightKey);
}

void TreeDrop::Highlight(QTreeWidgetItem* node)
{
    if (DropHighlight() == node)
        return;
    // Must come before the new key is stored, because it finds the old node through highlightKey
    // and then empties it.
    ClearHighlight();
    if (!node)
        return;
    const QPalette& p = main.TreeView().palette();
    node->setBackground(0, p.brush(QPalette::Highlight));
    node->setForeground(0, p.brush(QPalette::HighlightedText));
    highlightKey = TreeManager::KeyOf(node);
}

void TreeDrop::ClearHighlight()
{
    if (QTreeWidgetItem* node = DropHighlight()) {
        // An empty brush gives the item back its default colours.
        node->setBackground(0, QBrush());
        node->setForeground(0, QBrush());
    }
    highlightKey.clear();
}

bool TreeDrop::eventFilter(QObject* watched, QEvent* event)
{
    // Compared by address only: the window may be part-destroyed when its last events arrive.
    if (watched != viewport)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (!e->mimeData()->hasFormat(MimeType()))
            return false;  // files dropped onto the window are opened by the window
        // The right format without a running drag of this program is refused, and the event is
        // swallowed so that the tree does not handle it.
        if (!ws.DragActive) {
            e->ignore();
            return true;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        DragOver(e->position().toPoint());
        return true;
    }
    case QEvent::DragLeave:
        // Only the scrolling stops here. The highlight is removed by the next DragOver or at the
        // end of StartDrag.
        timer->stop();
        return false;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (!e->mimeData()->hasFormat(MimeType()))
            return false;
        e->setDropAction(Qt::CopyAction);
        e->accept();
        Drop();
        return true;
    }
    default:
        return false;
    }
}

void TreeDrop::DragOver(const QPoint& pos)
{
    lastPos = pos;
    const int height = main.TreeView().viewport()->height();
    // With a viewport 400 pixels high at 96 dpi, y from 1 to 6 scrolls up and y from 388 to 399
    // scrolls down.
    if (pos.y() > 0 && pos.y() < Px(100))
        direction = -1;
    else if (pos.y() > height - Px(200) && pos.y() < height)
        direction = 1;
    else
        direction = 0;
    // A running timer is not started again, since that would restart its 200 ms and steady mouse
    // movement could hold off Tick for good.
    if (direction != 0) {
        if (!timer->isActive())
            timer->start();
    } else {
        timer->stop();
    }
    QTreeWidgetItem* node = main.TreeView().itemAt(pos);
    // lastNode is only compared, never followed.
    if (node == lastNode)
        return;
    ClearHighlight();
    lastNode = node;
    if (node && !TreeManager::KeyOf(node).startsWith(QLatin1Char('I')))
        Highlight(node);
}

void TreeDrop::Tick()
{
    // Scrolling moves other nodes under a resting pointer, so the node is looked up again at
    // lastPos. A group becomes the target. Another node loses the highlight and is opened if
    // collapsed, which brings its children within reach.
    QTreeWidget& tv = main.TreeView();
    QTreeWidgetItem* node = tv.itemAt(lastPos);
    if (node && NodeKindOf(NodeKeys::KindOf(TreeManager::KeyOf(node))) == NodeKind::Group) {
        Highlight(node);
    } else {
        ClearHighlight();
        if (node && !node->isExpanded())
            node->setExpanded(true);
    }
    if (direction != 0)
        tv.verticalScrollBar()->triggerAction(direction < 0 ? QAbstractSlider::SliderSingleStepSub
                                                            : QAbstractSlider::SliderSingleStepAdd);
}

void TreeDrop::Drop()
{
    timer->stop();
    lastNode = nullptr;
    if (!ws.DragActive) {
        ClearHighlight();
        return;
    }
    ws.DragActive = false;
    // Copied first, because ClearHighlight empties highlightKey.
    const QString key = highlightKey;
    ClearHighlight();
    if (key.isEmpty()) {
        ws.Prompt().ShowMessage(QStringLiteral("Error. Cannot copy - Invalid measurements selected"), ws.App.AppTitle,
                                Prompter::Icon::Information);
        return;
    }
    // A node of another kind can be highlighted while hovering, but a drop on it ends here without
    // a message.
    if (NodeKindOf(NodeKeys::KindOf(key)) != NodeKind::Group || !ws.CurrentFolder || !ws.CurrentGroup)
        return;
    const int position = FolderIndexFromKey(ws.OpenFolders, key);
    // Positions in OpenFolders count from 1, so zero or less means that no open folder matches the
    // key.
    if (position <= 0)
        return;
    const auto target = ws.OpenFolders.Item(position);

    // The rows marked and the source remembered before the dropped-on group is selected.
    const std::vector<int> rows = menus.SelectedRows();
    if (rows.empty())
        return;
    MarkCopyRange(ws, rows.front(), rows.back());
    ws.CopySourceFolderIndex = ws.CurrentFolderIndex;
    ws.CopySourceGroupIndex = ws.CurrentItemIndex;
    ws.CopySourceRow = ws.CurrentRow;
    // Taken before SelectNode, which can change the current folder and group. The command needs
    // the source as it was at the drop.
    const auto sourceFolder = ws.CurrentFolder;
    const auto source = ws.CurrentGroup;
    menus.SelectNode(key);
    const int g = NodeKeys::NumberField(key, 3).value_or(0);
    if (history.Push(new DragCommand(history.Folders(), ws, sourceFolder, source, target, g, rows)))
        main.TreeView().setFocus();
}
