#include "datafiles/FileManager.h"

#include "app/Workspace.h"
#include "datafiles/DatafileRecords.h"
#include "model/clsFolder.h"

bool OpenDatafile(Workspace& ws, const QString& path)
{
    auto file = std::make_shared<clsFile>();
    file->File_Name = path;
    file->DataSaved = true;
    // The kind comes from the path alone, before anything is read.
    if (path.contains(QLatin1String(".cd8"))) {
        file->IsTrevan = true;
    } else if (path.contains(QLatin1String(".cd5"))) {
    } else if (path.contains(QLatin1String(".cd3"))) {
        file->IsOldStyle = true;
    } else {
        return false;
    }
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

    Collection<clsFolder> folders;
    for (const auto& other : ws.OpenFolders)
        if (other->File->FileId == file->FileId)
            folders.Add(other);
    for (const auto& other : folders) {
        if (other->GroupBy != groupBy) {
            ws.Prompt().ShowMessage(
                QStringLiteral("All other folders in the file must be grouped in the same way as this folder (") +
                    groupBy + QLatin1Char(')'),
                QStringLiteral("Save error"), Prompter::Icon::Warning);
            return false;
        }
    }
    if (file->IsTrevan)
        return WriteLogDatafile(ws, folders, file, groupBy);
    return WriteMeasurementDatafile(ws, folders, file, groupBy);
}
