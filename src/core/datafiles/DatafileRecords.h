#pragma once
#include "core/datafiles/DatafileInput.h"
#include "core/datafiles/DatafileOutput.h"
#include "core/model/clsDate.h"
#include "core/model/clsTime.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

// A layout's looks at the bytes ahead, with which the records both layouts share check their counts against the
// records that follow them: whether the folder's group count and its groups (or, none, its end) stand there in
// the written form; whether the next folder record in that form, or the end of the file, does.
struct FollowingRecords {
    std::function<bool(DatafileInput&)> GroupsNext;
    std::function<bool(DatafileInput&)> FolderNext;
};

void ReadLocations(DatafileInput& in, clsFolder& folder, const FollowingRecords& next);
void WriteLocations(DatafileOutput& out, const clsFolder& folder);

// numericNames: the name line is read as a number and kept as that number's text (measurement datafiles).
void ReadOctaves(DatafileInput& in, clsFolder& folder, bool numericNames, const FollowingRecords& next);
void WriteOctaves(DatafileOutput& out, const clsFolder& folder);

// Sorts each group's measurements (unless the reader has sorted them), gives the folder its tree id, builds
// its nodes and opens it.
void FinishFolder(Workspace& ws, const std::shared_ptr<clsFolder>& folder, bool measurementsSorted = false);

// Before a save replaces the file: when the writer had to write texts with nearest letters (out.ChangedTexts),
// asks whether to save them so, naming the characters and the texts. True to go on (nothing to ask, or Yes).
bool AgreeToNearestLetters(Workspace& ws, const DatafileOutput& out, const clsFile& file);

// The stored form of a label that has a default: the default is written as an empty line and read back.
QString LabelToFile(const QString& value, const QString& defaultName);
QString LabelFromFile(const QString& value, const QString& defaultName);

// A file's identity among the open folders: the time of opening, made unique among the open files.
QString NewFileId(Workspace& ws);

}  // namespace DatafileRecords

class QFile;
namespace DatafileRecords {
// Opens a datafile for reading, without waiting on whatever stands at the path: only a regular file (symbolic
// links followed) that this computer's memory could hold is opened; otherwise the failure.
std::optional<DatafileError> OpenForReading(QFile& file);

// Throws the count mismatch when nothing but blanks is left where record `found` + 1 of `expected` should
// begin (countOffset: where the count stands).
void ExpectRecord(DatafileInput& in, std::int64_t countOffset, const char* what, std::int64_t expected, std::int64_t found);

// The mismatch of a folder count lower than the folder records in the file: the records after the counted
// ones are read with readFolder, only to count them.
template <typename ReadFolder>
DatafileError FolderCountMismatch(DatafileInput& in, std::int64_t expected, ReadFolder&& readFolder)
{
    std::int64_t found = expected;
    try {
        while (!in.OnlyBlanksLeft()) {
            readFolder();
            ++found;
        }
    } catch (...) {
        return DatafileError::CountMismatch(0, QT_TRANSLATE_NOOP("DatafileError", "folder count"), expected,
                                            DatafileError::MoreRecordsAfter(found));
    }
    return DatafileError::CountMismatch(0, QT_TRANSLATE_NOOP("DatafileError", "folder count"), expected,
                                        QString::number(found));
}

// Reads a datafile's folders with one layout's reader, which appends each folder it has read whole to `read`
// (its measurements sorted); a failure is reported to the user. The folders read open, also those before a
// failure, unless the file contradicts itself.
using FolderReader = std::function<void(Workspace& ws, const std::shared_ptr<clsFile>& file, DatafileInput& in,
                                        std::vector<std::shared_ptr<clsFolder>>& read)>;
bool ReadReportingFailure(Workspace& ws, const std::shared_ptr<clsFile>& file, QIODevice& input, const FolderReader& read);
// The same, from the file record's File_Name.
bool ReadReportingFailure(Workspace& ws, const std::shared_ptr<clsFile>& file, const FolderReader& read);
// Reports a write failure of the file.
void ReportWriteFailure(Workspace& ws, const DatafileError& error, const clsFile& file);
}  // namespace DatafileRecords
