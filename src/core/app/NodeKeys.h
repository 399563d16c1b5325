#pragma once
#include "core/model/Collection.h"

#include <QString>
#include <optional>

struct clsFolder;

// The keys of the data tree's nodes: a kind letter, "/", the folder's tree id, and for some kinds further
// numbers, each after a "/". Kinds: I folder, H grouping heading, T measurement type, E group, L locations
// heading, R location, O snapshots heading, S snapshot.
namespace NodeKeys {
QString FolderKey(int treeId);
QString HeadingKey(int treeId);
QString TypeKey(int treeId, int measurementType);
QString GroupKey(int treeId, int measurementType, int groupPosition);
QString LocationsKey(int treeId);
QString LocationKey(int treeId, int locationPosition);
QString OctavesKey(int treeId);
QString SnapshotKey(int treeId, int snapshotPosition);

// The first field of the key ("I", "H", ...); empty for an empty key.
QString KindOf(const QString& key);
// Field n (0 = the kind letter) read as a whole decimal number; none when absent or not a number.
std::optional<int> NumberField(const QString& key, int n);

// The text and image key of the type node of a measurement type (1 to 5); empty outside that range.
QString TypeText(int measurementType);
QString TypeImage(int measurementType);
}  // namespace NodeKeys

// Position (from 1) in the open folders of the folder with this tree id, or 0.
int FolderFromNode(const Collection<clsFolder>& openFolders, int treeId);

// Position in the open folders of the folder whose tree id is the key's second field, or -1 when the key
// has no second field or no open folder has that id.
int FolderIndexFromKey(const Collection<clsFolder>& openFolders, const QString& key);
