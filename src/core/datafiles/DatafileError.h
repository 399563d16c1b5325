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

    static DatafileError FileNotFound()
    {
        return {53, Tr(QT_TRANSLATE_NOOP("DatafileError", "File not found")),
                Tr(QT_TRANSLATE_NOOP("DatafileError", "the file does not exist"))};
    }
    static DatafileError PastEnd()
    {
        return {62, Tr(QT_TRANSLATE_NOOP("DatafileError", "Input past end of file")),
                Tr(QT_TRANSLATE_NOOP("DatafileError", "the file ends before its last record is complete"))};
    }
    static DatafileError TypeMismatch()
    {
        return {13, Tr(QT_TRANSLATE_NOOP("DatafileError", "Type mismatch")),
                Tr(QT_TRANSLATE_NOOP("DatafileError", "a count or number is not what the layout expects"))};
    }
    static DatafileError AccessError()
    {
        return {75, Tr(QT_TRANSLATE_NOOP("DatafileError", "Path/File access error")),
                Tr(QT_TRANSLATE_NOOP("DatafileError", "the path cannot be used as a file"))};
    }
    static DatafileError PermissionDenied()
    {
        return {70, Tr(QT_TRANSLATE_NOOP("DatafileError", "Permission denied")),
                Tr(QT_TRANSLATE_NOOP("DatafileError", "permission denied"))};
    }
    static DatafileError BadFileName()
    {
        return {52, Tr(QT_TRANSLATE_NOOP("DatafileError", "Bad file name or number")),
                Tr(QT_TRANSLATE_NOOP("DatafileError", "no file name was given"))};
    }
    static DatafileError DeviceError()
    {
        return {57, Tr(QT_TRANSLATE_NOOP("DatafileError", "Device I/O error")),
                Tr(QT_TRANSLATE_NOOP("DatafileError", "the device reported an input/output error"))};
    }
    static DatafileError DiskFull()
    {
        return {61, Tr(QT_TRANSLATE_NOOP("DatafileError", "Disk full")),
                Tr(QT_TRANSLATE_NOOP("DatafileError", "the disk is full"))};
    }
    static DatafileError OutOfMemory()
    {
        return {7, Tr(QT_TRANSLATE_NOOP("DatafileError", "Out of memory")),
                Tr(QT_TRANSLATE_NOOP("DatafileError", "there is not enough memory"))};
    }
    // The path names something other than a regular file (kind: "a folder", "a FIFO", ...).
    static DatafileError NotRegularFile(const QString& kind)
    {
        return {75, Tr(QT_TRANSLATE_NOOP("DatafileError", "Path/File access error")),
                Tr(QT_TRANSLATE_NOOP("DatafileError", "it is %1, not a regular file")).arg(kind)};
    }
    // A line longer than any field of a datafile.
    static DatafileError LineTooLong()
    {
        return {62, Tr(QT_TRANSLATE_NOOP("DatafileError", "Input past end of file")),
                Tr(QT_TRANSLATE_NOOP("DatafileError", "a line is longer than any field of a datafile"))};
    }
    // A text field longer than the reader takes.
    static DatafileError TextTooLong()
    {
        return {75, Tr(QT_TRANSLATE_NOOP("DatafileError", "Path/File access error")),
                Tr(QT_TRANSLATE_NOOP("DatafileError", "a text is longer than a datafile field can hold"))};
    }
    // A file larger than this computer's memory could hold once read.
    static DatafileError TooLarge()
    {
        return {7, Tr(QT_TRANSLATE_NOOP("DatafileError", "Out of memory")),
                Tr(QT_TRANSLATE_NOOP("DatafileError", "the file is larger than this computer's memory can hold"))};
    }
    // A count that disagrees with the records after it, found at offset (the count's own line). what: the
    // count's name, marked QT_TRANSLATE_NOOP("DatafileError", ...) where it is given.
    static DatafileError CountMismatch(std::int64_t offset, const char* what, std::int64_t expected,
                                       const QString& found)
    {
        DatafileError e{13, Tr(QT_TRANSLATE_NOOP("DatafileError", "Type mismatch")),
                        Tr(QT_TRANSLATE_NOOP("DatafileError", "%1 expected %2, found %3"))
                            .arg(Tr(what), QString::number(expected), found),
                        offset};
        e.Contradiction = true;
        return e;
    }
    // What CountMismatch found when records go on past the count and the rest cannot be counted.
    static QString MoreRecordsAfter(std::int64_t found)
    {
        return Tr(QT_TRANSLATE_NOOP("DatafileError", "more records after %1")).arg(found);
    }
    // A text of this file's in the user's language (context "DatafileError"). The number and its description
    // are those of the old error codes; the words are the user's to read, not a file's.
    static QString Tr(const char* text);

    QString Text() const { return QString::number(Number) + QStringLiteral(": ") + Description; }
};

// Shows the error with an error icon under the program's title: "Cannot open|save PATH: [line N: ]cause
// (number: description)". line: the line at which the fault was found, 0 when not known.
void ReportDatafileError(Workspace& ws, const DatafileError& error, const QString& path, bool saving, std::int64_t line = 0);

// What kind of thing stands at path when it is not a regular file ("a folder", "a character device", ...);
// empty for a regular file or a path where nothing stands. Symbolic links are followed.
QString NonRegularKind(const QString& path);
