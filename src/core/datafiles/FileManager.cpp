/*
 * Chooses the reader or writer for a datafile from the extension of its name and two flags on its
 * clsFile. Opening turns the extension into IsTrevan and IsOldStyle, saving goes by the flags
 * already set, and renaming changes them once the open folders are known to fit the new kind.
 * Folders belong to one file when their FileId is equal, so saving or renaming through one folder
 * concerns them all.
 */
#include "core/datafiles/FileManager.h"

#include "core/app/Workspace.h"
#include "core/datafiles/DatafileRecords.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementBase.h"

#include <QCoreApplication>
#include <QFileInfo>

DatafileKind DatafileKindOfName(const QString& path)
{
    // The name after the last separator: "old.cd8 backup/day.cd5" is a measurement datafile.
    const QString name = QFileInfo(path).fileName();
    // The last dot counts: "day.cd5.bak" has the extension "bak" and is of no datafile kind.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return DatafileKind::None;
    const QString extension = name.mid(dot + 1).toLower();
    if (extension == QLatin1String("cd8"))
        return DatafileKind::Log;
    if (extension == QLatin1String("cd5"))
        return DatafileKind::Measurements;
    if (extension == QLatin1String("cd3"))
        return DatafileKind::LegacyLocations;
    return DatafileKind::None;
}

bool OpenDatafile(Workspace& ws, const QString& path)
{
    auto file = std::make_shared<clsFile>();
    file->File_Name = path;
    file->DataSaved = true;
    // The kind comes from the name alone, before anything is read.
    const DatafileKind kind = DatafileKindOfName(path);
    if (kind == DatafileKind::None)
        return false;
    // Both flags false means a ".cd5" layout. A ".cd3" file goes to the measurement reader too,
    // with IsOldStyle set, so the flags must stand before the reader is called.
    file->IsTrevan = kind == DatafileKind::Log;
    file->IsOldStyle = kind == DatafileKind::LegacyLocations;
    file->FileId = DatafileRecords::NewFileId(ws);
    if (file->IsTrevan)
        return ReadLogDatafile(ws, file);
    return ReadMeasurementDatafile(ws, file);
}

bool SaveDatafile(Workspace& ws, int folderIndex)
{
    if (folderIndex < 1 || folderIndex > ws.OpenFolders.Count())
        return false;
    const auto& folder = ws.OpenFolders.Item(folderIndex);
    const QString groupBy = folder->GroupBy;
    const std::shared_ptr<clsFile> file = folder->File;

    // The file is written as a whole, so an open folder left out here would be missing from the
    // new file.
    Collection<clsFolder> folders;
    for (const auto& other : ws.OpenFolders)
        if (other->File->FileId == file->FileId)
            folders.Add(other);
    for (const auto& other : folders) {
        // One groupBy is passed to the writer for all the folders, so they must agree. The check
        // runs before any writing starts.
        if (other->GroupBy != groupBy) {
            ws.Prompt().ShowMessage(QCoreApplication::translate("FileManager",
                                                                "All other folders in the file must be "
                                                                "grouped in the same way as this folder (%1)")
                                        .arg(groupBy),
                                    QCoreApplication::translate("FileManager", "Save error"), Prompter::Icon::Warning);
            return false;
        }
    }
    if (file->IsTrevan)
        return WriteLogDatafile(ws, folders, file, groupBy);
    return WriteMeasurementDatafile(ws, folders, file, groupBy);
}

bool SetDatafileName(Workspace& ws, int folderIndex, const QString& path)
{
    if (folderIndex < 1 || folderIndex > ws.OpenFolders.Count())
        return false;
    const std::shared_ptr<clsFile> file = ws.OpenFolders.Item(folderIndex)->File;
    // What the folders of the file hold, deleted items aside (they are not written).
    bool logs = false;
    bool measurements = false;
    for (const auto& folder : ws.OpenFolders) {
        if (folder->File->FileId != file->FileId)
            continue;
        // A group marked "D" takes its measurements with it, even those not marked themselves.
        for (const auto& group : folder->Groups) {
            if (group->Delete == QLatin1String("D"))
                continue;
            for (const auto& m : group->Measurements)
                if (m->Delete != QLatin1String("D"))
                    (m->IsLog() ? logs : measurements) = true;
        }
    }
    const DatafileKind kind = DatafileKindOfName(path);
    const bool logName = kind == DatafileKind::Log;
    const bool measurementName = kind == DatafileKind::Measurements;
    const bool legacyName = kind == DatafileKind::LegacyLocations;
    // The first refusal that applies is the one shown. Mixed contents are tested before the single
    // kinds; otherwise a ".cd8" name would be answered with advice to use ".cd5", which would then
    // be refused as well. Folders with nothing left to write pass under any of the three
    // extensions.
    QString refusal;
    if (!logName && !measurementName && !legacyName)
        refusal = QCoreApplication::translate("FileManager", "the name is of no datafile kind; name it %1")
                      .arg(logs ? QStringLiteral(".cd8") : QStringLiteral(".cd5"));
    else if (logs && measurements)
        refusal = QCoreApplication::translate(
            "FileManager", "the folders hold both logs and measurements, which no one datafile kind can hold");
    else if (logName && measurements)
        refusal =
            QCoreApplication::translate("FileManager", "a log datafile (.cd8) cannot hold measurements; name it .cd5");
    else if (!logName && logs)
        refusal = QCoreApplication::translate("FileManager", "only a log datafile (.cd8) can hold logs; name it .cd8");
    else if (legacyName && measurements && !file->IsOldStyle)
        refusal = QCoreApplication::translate(
            "FileManager", "a legacy location datafile (.cd3) cannot hold all the measurements' fields; name it .cd5");
    if (!refusal.isEmpty()) {
        ws.Prompt().ShowMessage(QCoreApplication::translate("FileManager", "Cannot save %1: %2").arg(path, refusal),
                                ws.App.AppTitle, Prompter::Icon::Warning);
        return false;
    }
    // Name and flags change together, so the next SaveDatafile writes the layout that the name
    // promises. Nothing is written to disk here.
    file->File_Name = path;
    file->IsTrevan = logName;
    file->IsOldStyle = legacyName;
    return true;
}
