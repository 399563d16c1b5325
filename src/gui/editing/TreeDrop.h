#pragma once
#include <QObject>
#include <QPoint>
#include <QString>

class EditHistory;
class GroupMenus;
class QTimer;
class QTreeWidgetItem;
class Shell;
struct Workspace;

// Dragging measurement rows from the Calculator table onto a group node of the tree: the drag itself, the
// drop-target highlight, the auto-scroll timer near the tree's top and bottom edges, and the drop, which
// copies the rows into the group (or a fitting one) as one undoable step.
class TreeDrop : public QObject {
    Q_OBJECT
public:
    TreeDrop(Workspace& ws, Shell& main, GroupMenus& menus, EditHistory& history);

    // The format of the dragged rows (the rows themselves are the table's selection).
    static QString MimeType();

    // Starts the drag of the table's selected rows and returns when it ends.
    void StartDrag();

    // The node drawn as the drop target; nullptr when none.
    QTreeWidgetItem* DropHighlight() const;
    QTimer* treeScrollTimer() const { return timer; }
    // -1 up, 1 down, 0 none: where the timer scrolls.
    int ScrollDirection() const { return direction; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DragOver(const QPoint& pos);
    void Tick();
    void Drop();
    void Highlight(QTreeWidgetItem* node);
    void ClearHighlight();
    int Px(double twips) const;

    Workspace& ws;
    Shell& main;
    GroupMenus& menus;
    EditHistory& history;
    QTimer* timer = nullptr;
    QObject* viewport = nullptr;  // the tree's, whose drag events are watched
    QPoint lastPos;
    QTreeWidgetItem* lastNode = nullptr;
    QString highlightKey;
    int direction = 0;
};
