#pragma once
#include "core/model/Collection.h"

#include <QByteArray>
#include <functional>

struct clsFolder;

// A complete description of folders as JSON text, keyed by the records' property names: every property of
// the folders, their groups, measurements (interval records included), locations and snapshots, and the file
// record; deleted items are included with their "Delete" mark. The same text as
// QJsonDocument(FoldersToJson(folders)).toJson(QJsonDocument::Indented) (tools/testdata), handed to
// `write` piece by piece (some tens of kilobytes) as the folders are walked: only one measurement's values
// and one interval record are held beyond the piece.
void WriteFoldersJson(const Collection<clsFolder>& folders, const std::function<void(const QByteArray&)>& write);
