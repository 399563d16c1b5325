#pragma once
#include "core/app/TreeBuilder.h"

#include <QHash>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
struct Workspace;

// Builds and maintains the data tree's nodes: one folder node per open folder with its grouping heading, type
// and group nodes, and the locations and snapshots headings with their nodes. Every node carries its key.
class TreeManager : public TreeBuilder {
public:
    TreeManager(Workspace& ws, QTreeWidget& tree);
    ~TreeManager() override;

    // Called after the tree was created or rebuilt (the main window refreshes its menus and layout).
    std::function<void()> TreeChanged;

    // Nodes of a new, empty folder; returns its tree id, or -1 when the nodes could not be made.
    int CreateTree(const QString& strFolderName, const QString& strGroupBy);
    void BuildTree(const std::shared_ptr<clsFolder>& objFolder, bool bRebuildMode) override;
    // Adds (true) or removes (false) the type nodes without groups of the current folder; VDV is never added.
    void ViewAllModes(bool bViewAllModes);

    QTreeWidgetItem* GetNodeFromKey(const QString& key) const;
    // Removes every descendant of the node with that key, depth first; false when a removal failed.
    bool RemoveChildren(const QString& key);
    // Removes the node and everything below it.
    bool RemoveNode(const QString& key);
    void Clear();
    int NodeCount() const;
    // True while nodes are being added or removed (selection changes then are not the user's).
    bool Busy() const { return busy_ > 0; }

    static QString KeyOf(const QTreeWidgetItem* node);
    static QString ImageKeyOf(const QTreeWidgetItem* node);
    // The keys of all nodes, depth first in display order.
    QStringList Keys() const;
    // The image list: the picture of an image key (a null icon for a key not in the list).
    static QIcon TreeImage(const QString& imageKey);

private:
    struct Failure {
        int Number;
        QString Description;
    };
    class BusyScope;

    // Adds a node as the last child of relativeKey (top level when empty); throws Failure.
    QTreeWidgetItem* AddNode(const QString& relativeKey, const QString& key, const QString& text,
                             const QString& imageKey);
    void SetSorted(QTreeWidgetItem* node);
    void Forget(QTreeWidgetItem* node);
    void ReportFailure(const Failure& failure) const;
    void NotifyChanged();

    Workspace& ws;
    QTreeWidget& tv;
    QHash<QString, QTreeWidgetItem*> nodes;
    QHash<QString, QIcon> icons;  // TreeImage of each image key used so far
    int busy_ = 0;
};
