#pragma once
#include "core/model/Collection.h"

#include <QIODevice>
#include <QString>
#include <memory>

struct Workspace;
struct clsFile;
struct clsFolder;

// Opening and saving datafiles: measurement datafiles (".cd5"), legacy location datafiles (".cd3") and log
// datafiles (".cd8"). Every routine reports its own failure to the user and returns false.

// The kind a datafile is by its name: the extension of the file name (not of a folder on the path), in any
// letter case: ".cd8" a log datafile, ".cd5" a measurement datafile, ".cd3" a legacy location datafile.
enum class DatafileKind { None, Log, Measurements, LegacyLocations };
DatafileKind DatafileKindOfName(const QString& path);

// Opens the datafile at path by its kind (DatafileKindOfName) and appends its folders to ws.OpenFolders. False for a path of no datafile kind (silently) or when reading
// failed (folders completed before the failure stay open).
bool OpenDatafile(Workspace& ws, const QString& path);

// Writes the datafile of the folder at folderIndex (from 1) of ws.OpenFolders, with every open folder of the
// same file, to the file's File_Name. The old file is replaced only by a complete new one.
bool SaveDatafile(Workspace& ws, int folderIndex);

// Points the file of the folder at folderIndex (with every open folder of the same file) at path, in the layout
// the name calls for (DatafileKindOfName). Refused with a message, changing nothing, when the name is of no datafile kind or
// its layout cannot hold the folders' data (logs only in a log datafile, measurements not in one; a legacy
// location datafile only for a file that is one already or holds no measurements).
bool SetDatafileName(Workspace& ws, int folderIndex, const QString& path);

// Reads the measurement or legacy location datafile file->File_Name (IsOldStyle chooses the layout).
bool ReadMeasurementDatafile(Workspace& ws, const std::shared_ptr<clsFile>& file);
// The same from a device that is already open (tests and fuzzing read from memory). The measurements are read
// on up to otherCores further cores; -1: a large file's on the machine's second core.
bool ReadMeasurementDatafile(Workspace& ws, const std::shared_ptr<clsFile>& file, QIODevice& input,
                             int otherCores = -1);

// Writes the folders as a measurement datafile (without the extended fields when file->IsOldStyle).
bool WriteMeasurementDatafile(Workspace& ws, const Collection<clsFolder>& folders,
                              const std::shared_ptr<clsFile>& file, const QString& groupBy);

// Reads the log datafile file->File_Name.
bool ReadLogDatafile(Workspace& ws, const std::shared_ptr<clsFile>& file);
bool ReadLogDatafile(Workspace& ws, const std::shared_ptr<clsFile>& file, QIODevice& input);

// Writes the folders as a log datafile to file->File_Name.
bool WriteLogDatafile(Workspace& ws, const Collection<clsFolder>& folders, const std::shared_ptr<clsFile>& file,
                      const QString& groupBy);
