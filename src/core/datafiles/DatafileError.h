#pragma once
#include <QString>
#include <cstdint>

struct Workspace;

// A failure while reading or writing a datafile: a number and a description ("number: description"), the
// cause in words for the user, and where in the file it was found. Thrown inside the readers and writers and
// caught at their entry points.
struct DatafileError {
    int Number = 0;
    QString Description;
    // What went wrong, in words ("the disk is full"); empty: the description stands for itself.
    QString Cause;
    // The byte offset in the file at which the fault was found; -1: not known or not a matter of the contents.
    std::int64_t Offset = -1;
    // The file contradicts itself (a count that disagrees with the records that follow): nothing of it opens.
    bool Contradiction = false;

    static DatafileError FileNotFound() { return {53, QStringLiteral("File not found"), QStringLiteral("the file does not exist")}; }
    static DatafileError PastEnd() { return {62, QStringLiteral("Input past end of file"), QStringLiteral("the file ends before its last record is complete")}; }
    static DatafileError TypeMismatch() { return {13, QStringLiteral("Type mismatch"), QStringLiteral("a count or number is not what the layout expects")}; }
    static DatafileError AccessError() { return {75, QStringLiteral("Path/File access error"), QStringLiteral("the path cannot be used as a file")}; }
    static DatafileError PermissionDenied() { return {70, QStringLiteral("Permission denied"), QStringLiteral("permission denied")}; }
    static DatafileError BadFileName() { return {52, QStringLiteral("Bad file name or number"), QStringLiteral("no file name was given")}; }
    static DatafileError DeviceError() { return {57, QStringLiteral("Device I/O error"), QStringLiteral("the device reported an input/output error")}; }
    static DatafileError DiskFull() { return {61, QStringLiteral("Disk full"), QStringLiteral("the disk is full")}; }
    static DatafileError OutOfMemory() { return {7, QStringLiteral("Out of memory"), QStringLiteral("there is not enough memory")}; }
    // The path names something other than a regular file (kind: "a folder", "a FIFO", ...).
    static DatafileError NotRegularFile(const QString& kind)
    {
        return {75, QStringLiteral("Path/File access error"), QStringLiteral("it is ") + kind + QStringLiteral(", not a regular file")};
    }
    // A line longer than any field of a datafile.
    static DatafileError LineTooLong() { return {62, QStringLiteral("Input past end of file"), QStringLiteral("a line is longer than any field of a datafile")}; }
    // A text field longer than the reader takes.
    static DatafileError TextTooLong() { return {75, QStringLiteral("Path/File access error"), QStringLiteral("a text is longer than a datafile field can hold")}; }
    // A file larger than this computer's memory could hold once read.
    static DatafileError TooLarge() { return {7, QStringLiteral("Out of memory"), QStringLiteral("the file is larger than this computer's memory can hold")}; }
    // A count that disagrees with the records after it, found at offset (the count's own line).
    static DatafileError CountMismatch(std::int64_t offset, const QString& what, std::int64_t expected, const QString& found)
    {
        DatafileError e{13, QStringLiteral("Type mismatch"),
                        what + QStringLiteral(" expected ") + QString::number(expected) + QStringLiteral(", found ") + found,
                        offset};
        e.Contradiction = true;
        return e;
    }

    QString Text() const { return QString::number(Number) + QStringLiteral(": ") + Description; }
};

// Shows the error with an error icon under the program's title: "Cannot open|save PATH: [line N: ]cause
// (number: description)". line: the line at which the fault was found, 0 when not known.
void ReportDatafileError(Workspace& ws, const DatafileError& error, const QString& path, bool saving, std::int64_t line = 0);

// What kind of thing stands at path when it is not a regular file ("a folder", "a character device", ...);
// empty for a regular file or a path where nothing stands. Symbolic links are followed.
QString NonRegularKind(const QString& path);
