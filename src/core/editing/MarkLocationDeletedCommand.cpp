/*
 * Marks the location at position j as deleted but leaves it in the collection, so the same j finds
 * it again in Put. Do saves the earlier mark first, and Put writes back either that or "D".
 */
#include "core/editing/MarkLocationDeletedCommand.h"

#include "core/app/NodeKeys.h"
#include "core/folders/LocationEditing.h"
#include "core/model/clsFolder.h"

MarkLocationDeletedCommand::MarkLocationDeletedCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                                                       int position)
    : EditCommand(history, std::move(folder), QStringLiteral("Delete location")), j(position)
{
}

bool MarkLocationDeletedCommand::CanDo() const
{
    // Locations can be null, and positions count from 1.
    return folder->Locations && j >= 1 && j <= folder->Locations->Count();
}

void MarkLocationDeletedCommand::Do()
{
    markBefore = folder->Locations->Item(j)->Delete;
    MarkLocationDeleted(*folder, j);
    before = {NodeKeys::LocationsKey(folder->iTreeID), 0, true};
    after = {QString(), 0, true};
}

void MarkLocationDeletedCommand::Put(bool isAfter)
{
    folder->Locations->Item(j)->Delete = isAfter ? QStringLiteral("D") : markBefore;
}
