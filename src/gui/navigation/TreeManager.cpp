/*
 * Builds the navigation tree and keeps a map from string keys to its items, so that the rest of
 * the program can address nodes by key. AddNode is the one place where items are made and
 * registered; CreateTree, BuildTree and ViewAllModes go through it, and it reports trouble by
 * throwing Failure. Removal takes keys out of the map before the items are deleted, so a lookup
 * does not return a dead item. Methods that change the tree's structure hold a BusyScope while
 * they work.
 */
#include "gui/navigation/TreeManager.h"

#include "core/app/NodeKeys.h"
#include "gui/app/SvgIcon.h"
#include "core/app/Workspace.h"
#include "core/model/clsFolder.h"

#include <QCollator>
#include <QSet>
#include <QTreeWidget>
#include <algorithm>

// Q_INIT_RESOURCE declares an outside symbol and must not be used inside a namespace, hence this
// function stands at file level.
static void InitTreeResources() { Q_INIT_RESOURCE(gui); }

namespace {

// A snapshot's node: when it was recorded and its name, since meters number their snapshots "1", "2", ...
// and the numbers alone do not tell the snapshots of two days apart.
QString SnapshotNodeText(const clsOctave& snapshot)
{
    // A snapshot without a date (entered by hand) keeps its name alone.
    if (snapshot.xDate.Day == 0 && snapshot.xDate.Month == 0)
        return snapshot.Name;
    QString text = snapshot.xDate.FormDate() + QLatin1Char(' ') + snapshot.Time.FormTime(false);
    // A blank name leaves the date and time alone, without trailing blanks.
    if (!snapshot.Name.trimmed().isEmpty())
        text += QStringLiteral("  ") + snapshot.Name.trimmed();
    return text;
}
// Data kept on column 0 of a node: its key, its image key, and whether its children are held in
// sorted order.
constexpr int KeyRole = Qt::UserRole;
constexpr int ImageRole = Qt::UserRole + 1;
constexpr int SortedRole = Qt::UserRole + 2;

// Error numbers and texts of the node collection.
constexpr int ErrKeyNotUnique = 35602;
constexpr int ErrElementNotFound = 35601;
}  // namespace

// A counter rather than a flag, because the scopes nest: BuildTree calls RemoveChildren, which
// calls itself. The count returns to its old value when the outermost scope ends, also when a
// Failure is thrown through it.
class TreeManager::BusyScope {
public:
    explicit BusyScope(TreeManager& t) : tree(t) { ++tree.busy_; }
    ~BusyScope() { --tree.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TreeManager& tree;
};

TreeManager::TreeManager(Workspace& workspace, QTreeWidget& tree) : ws(workspace), tv(tree)
{
    ws.Tree = this;
}

TreeManager::~TreeManager()
{
    // Another manager may have registered itself since; its pointer is left in place.
    if (ws.Tree == this)
        ws.Tree = nullptr;
}

QString TreeManager::KeyOf(const QTreeWidgetItem* node) { return node ? node->data(0, KeyRole).toString() : QString(); }

QString TreeManager::ImageKeyOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, ImageRole).toString() : QString();
}

QIcon TreeManager::TreeImage(const QString& imageKey)
{
    static const QStringList keys{
        QStringLiteral("Octaves"),  QStringLiteral("Measurement"), QStringLiteral("Record"),
        QStringLiteral("Tool"),     QStringLiteral("Locations"),   QStringLiteral("Instrument"),
        QStringLiteral("Employee"), QStringLiteral("Octave"),      QStringLiteral("HAV"),
        QStringLiteral("wbv"),      QStringLiteral("OctaveBands"), QStringLiteral("Date"),
        QStringLiteral("Location"), QStringLiteral("Custom"),      QStringLiteral("Single"),
        QStringLiteral("VDV")};
    // The comparison is case-sensitive, and an unlisted key gives a null icon without looking for
    // a picture.
    if (!keys.contains(imageKey))
        return {};
    InitTreeResources();
    return SvgIcon(QStringLiteral(":/tree/%1.svg").arg(imageKey));
}

QTreeWidgetItem* TreeManager::GetNodeFromKey(const QString& key) const { return nodes.value(key, nullptr); }

int TreeManager::NodeCount() const { return static_cast<int>(nodes.size()); }

QStringList TreeManager::Keys() const
{
    // Walks the items rather than the map, so the keys come in the order of the view, a parent
    // before its children.
    QStringList keys;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
        keys << KeyOf(node);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (int i = 0; i < tv.topLevelItemCount(); ++i)
        walk(tv.topLevelItem(i));
    return keys;
}

QTreeWidgetItem* TreeManager::AddNode(const QString& relativeKey, const QString& key, const QString& text,
                                      const QString& imageKey)
{
    // Both checks come before the item is made, so a failed call leaves the view and the map as
    // they were.
    if (nodes.contains(key))
        throw Failure{ErrKeyNotUnique, QStringLiteral("Key is not unique in collection")};
    QTreeWidgetItem* parent = nullptr;
    if (!relativeKey.isEmpty()) {
        parent = GetNodeFromKey(relativeKey);
        if (!parent)
            throw Failure{ErrElementNotFound, QStringLiteral("Element not found")};
    }
    auto* node = new QTreeWidgetItem;
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    node->setData(0, ImageRole, imageKey);
    // One picture per image key: reading the picture file for every node made building a large tree slow.
    auto icon = icons.constFind(imageKey);
    // The null icon of an unknown image key is cached as well.
    if (icon == icons.cend())
        icon = icons.insert(imageKey, TreeImage(imageKey));
    node->setIcon(0, *icon);
    if (!parent) {
        tv.addTopLevelItem(node);
    } else if (parent->data(0, SortedRole).toBool()) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        int at = 0;
        // Stops at the first child that sorts after the text, so equal texts keep their order of
        // arrival: "b" added to "A", "B", "C" goes to position 2, after "B".
        while (at < parent->childCount() && collator.compare(parent->child(at)->text(0), text) <= 0)
            ++at;
        parent->insertChild(at, node);
    } else {
        parent->addChild(node);
    }
    nodes.insert(key, node);
    return node;
}

void TreeManager::SetSorted(QTreeWidgetItem* node)
{
    // The mark outlasts this call: AddNode reads it and inserts later children in their sorted
    // place instead of at the end.
    node->setData(0, SortedRole, true);
    QList<QTreeWidgetItem*> children = node->takeChildren();
    // Taking nodes out of the view forgets their expansion; remember it for the node and below.
    QSet<QString> expanded;
    std::function<void(QTreeWidgetItem*)> note = [&](QTreeWidgetItem* n) {
        if (n->isExpanded())
            expanded.insert(KeyOf(n));
        for (int i = 0; i < n->childCount(); ++i)
            note(n->child(i));
    };
    for (auto* child : children)
        note(child);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort is stable, so children whose texts compare equal, such as "a" and "A", keep their
    // order.
    std::stable_sort(children.begin(), children.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return collator.compare(a->text(0), b->text(0)) < 0;
    });
    node->addChildren(children);
    // Expansion belongs to the view, so it can be set again once the children are back in it, not
    // before.
    std::function<void(QTreeWidgetItem*)> restore = [&](QTreeWidgetItem* n) {
        n->setExpanded(expanded.contains(KeyOf(n)));
        for (int i = 0; i < n->childCount(); ++i)
            restore(n->child(i));
    };
    for (auto* child : children)
        restore(child);
}

// Drops the keys of a node and all below it from the map but deletes no item. It reads the keys
// from the items, so it must run before they are deleted.
void TreeManager::Forget(QTreeWidgetItem* node)
{
    for (int i = 0; i < node->childCount(); ++i)
        Forget(node->child(i));
    nodes.remove(KeyOf(node));
}

void TreeManager::ReportFailure(const Failure& failure) const
{
    // A duplicate key, for example, reads "35602: Key is not unique in collection", with the
    // closing line below it.
    ws.Prompt().ShowMessage(QStringLiteral("%1: %2\r\nFailed to create tree.").arg(failure.Number).arg(failure.Description),
                            QStringLiteral("Error"), Prompter::Icon::Critical);
}

void TreeManager::NotifyChanged()
{
    if (TreeChanged)
        TreeChanged();
}

// Makes the nodes of a new, empty folder and returns its tree id, or -1 after reporting a failure.
int TreeManager::CreateTree(const QString& strFolderName, const QString& strGroupBy)
{
    BusyScope scope(*this);
    try {
        const int id = ws.TakeNextTreeId();
        QTreeWidgetItem* folderNode = AddNode({}, NodeKeys::FolderKey(id), strFolderName, QStringLiteral("Instrument"));
        folderNode->setExpanded(true);
        // The grouping word serves twice: "Tool" gives the caption "Tools" and the image key
        // "Tool".
        QTreeWidgetItem* heading = AddNode(NodeKeys::FolderKey(id), NodeKeys::HeadingKey(id),
                                           strGroupBy + QLatin1Char('s'), strGroupBy);
        heading->setExpanded(true);
        // Type 5 gets no node here, as in ViewAllModes; BuildTree adds it once a group has that
        // type. The sort below decides the order shown.
        for (int m : {4, 1, 3, 2})
            AddNode(NodeKeys::HeadingKey(id), NodeKeys::TypeKey(id, m), NodeKeys::TypeText(m), NodeKeys::TypeImage(m));
        SetSorted(heading);
        NotifyChanged();
        return id;
    } catch (const Failure& failure) {
        ReportFailure(failure);
        return -1;
    }
}

void TreeManager::BuildTree(const std::shared_ptr<clsFolder>& objFolder, bool bRebuildMode)
{
    if (!objFolder)
        return;
    BusyScope scope(*this);
    const clsFolder& folder = *objFolder;
    const int id = folder.iTreeID;
    try {
        QSet<QString> expanded;
        if (bRebuildMode) {
            // Expansion is noted by key because the items themselves are about to be deleted. The
            // folder's own node stays, which keeps its place among the folders; if it does not
            // exist, adding the heading below fails with 35601.
            for (auto it = nodes.cbegin(); it != nodes.cend(); ++it)
                if (it.value()->isExpanded())
                    expanded.insert(it.key());
            RemoveChildren(NodeKeys::FolderKey(id));
        } else {
            AddNode({}, NodeKeys::FolderKey(id), folder.Name, QStringLiteral("Instrument"))->setExpanded(true);
        }
        AddNode(NodeKeys::FolderKey(id), NodeKeys::HeadingKey(id), folder.GroupBy + QLatin1Char('s'), folder.GroupBy)
            ->setExpanded(true);
        for (int m = 1; m <= 5; ++m) {
            bool typeAdded = false;
            // The key carries the group's position in the whole collection, not within its type:
            // groups of types 1, 2, 1 get the numbers 1 and 3 under type 1, and 2 under type 2.
            for (int g = 1; g <= folder.Groups.Count(); ++g) {
                const auto& group = folder.Groups.Item(g);
                if (group->iMeasurementType != m)
                    continue;
                if (!typeAdded) {
                    AddNode(NodeKeys::HeadingKey(id), NodeKeys::TypeKey(id, m), NodeKeys::TypeText(m),
                            NodeKeys::TypeImage(m));
                    typeAdded = true;
                }
                AddNode(NodeKeys::TypeKey(id, m), NodeKeys::GroupKey(id, m, g), group->Name,
                        QStringLiteral("Measurement"));
            }
        }
        // Locations and snapshots marked deleted stay in their collections until the file is saved without
        // them; they get no node, and the others keep their positions in their keys.
        const QLatin1String deleted("D");
        bool headingAdded = false;
        for (int j = 1; folder.Locations && j <= folder.Locations->Count(); ++j) {
            if (folder.Locations->Item(j)->Delete == deleted)
                continue;
            // Made at the first entry that is not deleted, so a collection with nothing left to
            // show gets no heading.
            if (!headingAdded)
                AddNode(NodeKeys::FolderKey(id), NodeKeys::LocationsKey(id), QStringLiteral("Locations"),
                        QStringLiteral("Locations"));
            headingAdded = true;
            AddNode(NodeKeys::LocationsKey(id), NodeKeys::LocationKey(id, j), folder.Locations->Item(j)->Name,
                    QStringLiteral("Location"));
        }
        headingAdded = false;
        for (int k = 1; folder.Octaves && k <= folder.Octaves->Count(); ++k) {
            if (folder.Octaves->Item(k)->Delete == deleted)
                continue;
            if (!headingAdded)
                AddNode(NodeKeys::FolderKey(id), NodeKeys::OctavesKey(id), QStringLiteral("Octave Bands"),
                        QStringLiteral("Octaves"));
            headingAdded = true;
            AddNode(NodeKeys::OctavesKey(id), NodeKeys::SnapshotKey(id, k), SnapshotNodeText(*folder.Octaves->Item(k)),
                    QStringLiteral("Octave"));
        }
        // Keys whose nodes did not come back are passed over.
        if (bRebuildMode)
            for (const QString& key : expanded)
                if (QTreeWidgetItem* node = GetNodeFromKey(key))
                    node->setExpanded(true);
    } catch (const Failure& failure) {
        ReportFailure(failure);
    }
    // Sent after a failure too, since part of the tree may have changed by then.
    NotifyChanged();
}

// Shows or hides the type nodes without groups. BuildTree makes type nodes just for types that
// have groups, and a rebuild replaces the heading together with its sorted mark, so empty types
// and sorting have to be asked for again after it.
void TreeManager::ViewAllModes(bool bViewAllModes)
{
    const auto& folder = ws.CurrentFolder;
    if (!folder)
        return;
    BusyScope scope(*this);
    const int id = folder->iTreeID;
    for (int m = 1; m <= 5; ++m) {
        QTreeWidgetItem* node = GetNodeFromKey(NodeKeys::TypeKey(id, m));
        // A type node that has groups stays whichever way the choice goes.
        if (node && node->childCount() == 0 && !bViewAllModes) {
            RemoveNode(NodeKeys::TypeKey(id, m));
        } else if (!node && bViewAllModes && m != 5) {
            try {
                AddNode(NodeKeys::HeadingKey(id), NodeKeys::TypeKey(id, m), NodeKeys::TypeText(m),
                        NodeKeys::TypeImage(m));
            } catch (const Failure&) {
                // Failures here are ignored; the next type is tried.
            }
        }
    }
    if (QTreeWidgetItem* heading = GetNodeFromKey(NodeKeys::HeadingKey(id)))
        SetSorted(heading);
    folder->bViewAllModes = bViewAllModes;
}

// Empties a node but keeps the node itself. False means that a key, here or below, was not in the
// map.
bool TreeManager::RemoveChildren(const QString& key)
{
    QTreeWidgetItem* node = GetNodeFromKey(key);
    if (!node)
        return false;
    BusyScope scope(*this);
    bool ok = true;
    // Taking a child moves the next one to position 0, so the loop runs until none is left. Its
    // subtree goes first, then its key, then the item, which belongs to the caller once taken.
    while (node->childCount() > 0) {
        QTreeWidgetItem* first = node->child(0);
        if (!RemoveChildren(KeyOf(first)))
            ok = false;
        nodes.remove(KeyOf(first));
        delete node->takeChild(0);
    }
    return ok;
}

bool TreeManager::RemoveNode(const QString& key)
{
    QTreeWidgetItem* node = GetNodeFromKey(key);
    if (!node)
        return false;
    BusyScope scope(*this);
    // Deleting the item deletes its children and takes it out of the view, so the keys of the
    // whole subtree have to go first.
    Forget(node);
    delete node;
    return true;
}

void TreeManager::Clear()
{
    BusyScope scope(*this);
    // The map is emptied first, so a lookup made while the view deletes its items finds nothing.
    nodes.clear();
    tv.clear();
}
