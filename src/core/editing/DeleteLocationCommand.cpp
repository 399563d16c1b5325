/*
 * Removes one location through DeleteLocation, then replays the step by taking the same object out
 * of, or putting it back at, position j.
 */
#include "core/editing/DeleteLocationCommand.h"

#include "core/app/NodeKeys.h"
#include "core/folders/LocationEditing.h"
#include "core/model/clsFolder.h"

DeleteLocationCommand::DeleteLocationCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, int position)
    : EditCommand(history, std::move(folder), QStringLiteral("Delete location")), j(position)
{
}

bool DeleteLocationCommand::CanDo() const
{
    return folder->Locations && j >= 1 && j <= folder->Locations->Count();
}

void DeleteLocationCommand::Do()
{
    // Taken before DeleteLocation drops it from the list, as undo inserts this very object again.
    location = folder->Locations->Item(j);
    DeleteLocation(*folder, j);
    after = {folder->Locations->IsEmpty() ? QString() : NodeKeys::LocationsKey(folder->iTreeID), 0, true};
}

void DeleteLocationCommand::Put(bool after)
{
    if (after)
        folder->Locations->Remove(j);
    else
        folder->Locations->Insert(j, location);
}
