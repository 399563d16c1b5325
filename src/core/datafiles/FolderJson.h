#pragma once
#include "model/Collection.h"

#include <QJsonArray>
#include <QJsonObject>

struct clsFolder;

// A complete description of folders as JSON, keyed by the records' property names: every property of the
// folders, their groups, measurements (interval records included), locations and snapshots, and the file
// record. Deleted items are included with their "Delete" mark.
QJsonObject FolderToJson(const clsFolder& folder);
QJsonArray FoldersToJson(const Collection<clsFolder>& folders);
