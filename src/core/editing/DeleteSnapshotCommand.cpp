/*
 * Removes one snapshot through DeleteSnapshot and keeps the object, so that undo can insert the
 * same one at position k.
 */
#include "core/editing/DeleteSnapshotCommand.h"

#include "core/folders/LocationEditing.h"
#include "core/model/clsFolder.h"

DeleteSnapshotCommand::DeleteSnapshotCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, int position)
    : EditCommand(history, std::move(folder), QStringLiteral("Delete snapshot")), k(position)
{
}

bool DeleteSnapshotCommand::CanDo() const { return folder->Octaves && k >= 1 && k <= folder->Octaves->Count(); }

void DeleteSnapshotCommand::Do()
{
    snapshot = folder->Octaves->Item(k);
    DeleteSnapshot(*folder, k);
    after = {QString(), 0, true};
}

void DeleteSnapshotCommand::Put(bool after)
{
    // The parameter hides the member `after`; here it is the direction, true for redo, and not the
    // focus.
    if (after)
        folder->Octaves->Remove(k);
    else
        folder->Octaves->Insert(k, snapshot);
}
