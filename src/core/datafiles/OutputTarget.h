#pragma once
#include <QByteArray>
#include <QString>

// Where a document the programs write goes: one rule for reports, tables and workbooks alike, as datafile
// saves follow it. A symbolic link is followed and its target gets the new file (the link stays a link); a
// FIFO, device, socket or folder is refused, never opened, so a write neither blocks nor replaces it; "-"
// stands for standard output where the caller allows it.
struct OutputTarget {
    // The path was "-": the bytes go to standard output.
    bool StandardOutput = false;
    // The file to write, absolute: the path, or the file its symbolic links lead to. The writer puts a
    // temporary file in this file's folder and renames it over the file.
    QString Path;
    // Why nothing may be written there, naming the path; empty when the target can be written.
    QString Error;
};

// The target of path; allowStandardOutput: whether "-" means standard output (otherwise a file named "-").
OutputTarget ResolveOutputTarget(const QString& path, bool allowStandardOutput = true);

// Writes bytes to standard output, all of them; false when that fails.
bool WriteStandardOutput(const QByteArray& bytes);
