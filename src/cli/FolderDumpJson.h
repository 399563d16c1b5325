#pragma once
#include "core/model/Collection.h"

#include <QByteArray>
#include <functional>

struct clsFolder;

// The folders of a datafile in the published interchange form of `tremora-cli dump --format json`
// (docs/dump-format.md, docs/dump-format.schema.json): "format": "tremora-folder", "version": 1, keys in a fixed
// order, dates and times in ISO 8601, every measured figure beside a "<key>_unit" key naming its unit, and nothing
// of the program's window state or the time the file was opened, so that the same datafile always gives the same
// bytes. The text is handed to `write` in pieces of some tens of kilobytes as the folders are walked.
void WriteFolderDumpJson(const Collection<clsFolder>& folders, const std::function<void(const QByteArray&)>& write);
