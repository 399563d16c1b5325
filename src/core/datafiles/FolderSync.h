#pragma once
#include <QString>

// A file renamed into place keeps its new name only once the folder that holds it is written too: its own sync
// does not write the folder. After every rename over a target (datafiles, reports, workbooks, the download
// journal) the folder is synced, so a power cut right after a save finds the new file, not the old one or none.
// False when the folder could not be opened or synced (the file itself is already complete).
bool SyncFolder(const QString& folder);
// The folder that holds `path`.
bool SyncFolderOf(const QString& path);
