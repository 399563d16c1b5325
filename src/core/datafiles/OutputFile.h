#pragma once
#include "core/datafiles/OutputTarget.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

// The one way the programs write a document (report, table, workbook, picture): by the rule of
// ResolveOutputTarget, into a temporary file beside the file written, which is renamed over it only when complete,
// so a failed write never leaves a partial file or damages the one that was there. A new file gets the mode the
// umask gives (0644 usually), a replaced one keeps its own. For "-" the bytes go to standard output once complete
// (the temporary file is then in the temporary folder), so a PDF or workbook can be piped too.
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Resolves path and makes the temporary file; false with error naming the path when nothing may or can be
    // written there.
    bool Open(const QString& path, QString& error, bool allowStandardOutput = true);
    // The temporary file, open for writing, for a writer that takes a device.
    QFile& Device() { return temporary_; }
    // The temporary file's name, for a writer that opens a file by name (it is closed by then).
    QString TemporaryPath() const { return temporary_.fileName(); }
    void CloseDevice() { temporary_.close(); }
    bool ToStandardOutput() const { return target_.StandardOutput; }

    // Puts the complete temporary file in place (or copies it to standard output); false with error when that
    // fails, and the temporary file is removed either way.
    bool Commit(QString& error);

private:
    QString shown_;
    OutputTarget target_;
    QTemporaryFile temporary_;
};

// Writes bytes to path as an OutputFile does; false with error naming the path when that fails.
bool WriteOutputFile(const QString& path, const QByteArray& bytes, QString& error, bool allowStandardOutput = true);

// The mode a new file gets: 0666 less the process's umask.
unsigned NewFileMode();
