#pragma once
#include "datafiles/DatafileInput.h"
#include "datafiles/DatafileOutput.h"
#include "model/clsDate.h"
#include "model/clsTime.h"

#include <QString>
#include <functional>
#include <memory>

struct Workspace;
struct clsFile;
struct clsFolder;

// The parts both datafile kinds share: header, locations, octave snapshots, dates and times, and the
// steps that finish a folder that was read.
namespace DatafileRecords {

// The file header: the folder count and the grouping key ("Employee" when the header has no "/").
struct Header {
    std::int64_t Folders = 0;
    QString GroupBy;
};
Header ReadHeader(DatafileInput& in);
void WriteHeader(DatafileOutput& out, int folders, const QString& groupBy);

inline void ReadDate(DatafileInput& in, clsDate& date)
{
    date.Day = in.ReadInteger<std::int16_t>();
    date.Month = in.ReadInteger<std::int16_t>();
    date.Year = in.ReadInteger<std::int16_t>();
}
void WriteDate(DatafileOutput& out, const clsDate& date);
// Hour and minute.
inline void ReadTime(DatafileInput& in, clsTime& time)
{
    time.Hour = in.ReadInteger<std::int32_t>();
    time.Minute = in.ReadInteger<std::int16_t>();
}
void WriteTime(DatafileOutput& out, const clsTime& time);

void ReadLocations(DatafileInput& in, clsFolder& folder);
void WriteLocations(DatafileOutput& out, const clsFolder& folder);

// numericNames: the name line is read as a number and kept as that number's text (measurement datafiles).
void ReadOctaves(DatafileInput& in, clsFolder& folder, bool numericNames);
void WriteOctaves(DatafileOutput& out, const clsFolder& folder);

// Sorts each group's measurements (unless the reader has sorted them), gives the folder its tree id, builds
// its nodes and opens it.
void FinishFolder(Workspace& ws, const std::shared_ptr<clsFolder>& folder, bool measurementsSorted = false);

// The stored form of a label that has a default: the default is written as an empty line and read back.
QString LabelToFile(const QString& value, const QString& defaultName);
QString LabelFromFile(const QString& value, const QString& defaultName);

// A file's identity among the open folders: the time of opening, made unique among the open files.
QString NewFileId(Workspace& ws);

}  // namespace DatafileRecords

class QFile;
namespace DatafileRecords {
// Opens a datafile for reading; false when it is missing, a folder or unreadable.
bool OpenForReading(QFile& file);
// The error to report when OpenForReading failed.
DatafileError OpenFailure(const QFile& file);

// Reads a datafile's folders with one layout's reader; a failure is reported to the user.
using FolderReader = std::function<void(Workspace& ws, const std::shared_ptr<clsFile>& file, DatafileInput& in)>;
bool ReadReportingFailure(Workspace& ws, const std::shared_ptr<clsFile>& file, QIODevice& input, const FolderReader& read);
// The same, from the file record's File_Name.
bool ReadReportingFailure(Workspace& ws, const std::shared_ptr<clsFile>& file, const FolderReader& read);
}  // namespace DatafileRecords
