#pragma once
#include "core/model/Collection.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <functional>

struct clsFolder;

// A complete description of folders as JSON, keyed by the records' property names: every property of the
// folders, their groups, measurements (interval records included), locations and snapshots, and the file
// record. Deleted items are included with their "Delete" mark.
QJsonObject FolderToJson(const clsFolder& folder);
QJsonArray FoldersToJson(const Collection<clsFolder>& folders);

// The same JSON text as QJsonDocument(FoldersToJson(folders)).toJson(QJsonDocument::Indented), handed to
// `write` piece by piece (some tens of kilobytes) as the folders are walked: only one measurement's values
// and one interval record are held beyond the piece.
void WriteFoldersJson(const Collection<clsFolder>& folders, const std::function<void(const QByteArray&)>& write);
