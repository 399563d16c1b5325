#pragma once
#include <QString>

struct Workspace;

// A failure while reading or writing a datafile: a number and a description, shown to the user as
// "number: description". Thrown inside the readers and writers and caught at their entry points.
struct DatafileError {
    int Number = 0;
    QString Description;

    static DatafileError FileNotFound() { return {53, QStringLiteral("File not found")}; }
    static DatafileError PastEnd() { return {62, QStringLiteral("Input past end of file")}; }
    static DatafileError TypeMismatch() { return {13, QStringLiteral("Type mismatch")}; }
    static DatafileError AccessError() { return {75, QStringLiteral("Path/File access error")}; }
    static DatafileError PermissionDenied() { return {70, QStringLiteral("Permission denied")}; }
    static DatafileError BadFileName() { return {52, QStringLiteral("Bad file name or number")}; }
    static DatafileError DeviceError() { return {57, QStringLiteral("Device I/O error")}; }
    static DatafileError DiskFull() { return {61, QStringLiteral("Disk full")}; }

    QString Text() const { return QString::number(Number) + QStringLiteral(": ") + Description; }
};

// Shows the error with an error icon under the program's title.
void ReportDatafileError(Workspace& ws, const DatafileError& error);
