#pragma once
#include "core/model/Collection.h"

#include <QJsonArray>
#include <QJsonObject>

struct clsFolder;

// A complete description of folders as JSON objects, keyed by the records' property names: every property of
// the folders, their groups, measurements (interval records included), locations and snapshots, and the file
// record. Deleted items are included with their "Delete" mark. For the tests, which compare folders through it
// and check the streamed text of WriteFoldersJson (core/datafiles/FolderJson.h) against it.
QJsonObject FolderToJson(const clsFolder& folder);
QJsonArray FoldersToJson(const Collection<clsFolder>& folders);
