/*
 * Swaps an open folder for one grouped by another key. Do notes the measurement numbers, has
 * RegroupOpenFolder build the replacement and records the numbers that differ. Put places the
 * chosen folder object in the open list, restores those numbers and corrects the selection.
 * `folder` follows whichever object is in the list.
 */
#include "core/editing/RegroupCommand.h"

#include "core/app/NodeKeys.h"
#include "core/app/Workspace.h"
#include "core/folders/Regrouping.h"
#include "core/model/clsFolder.h"

#include <unordered_map>

RegroupCommand::RegroupCommand(FolderHistory& history, Workspace& workspace, std::shared_ptr<clsFolder> folder,
                               const QString& key)
    : EditCommand(history, std::move(folder), QStringLiteral("Group folder by ") + key), ws(workspace), groupBy(key)
{
}

int RegroupCommand::Position() const { return FolderFromNode(ws.OpenFolders, folder->iTreeID); }

bool RegroupCommand::CanDo() const { return Position() > 0 && folder->GroupBy != groupBy; }

void RegroupCommand::Do()
{
    folderBefore = folder;
    // Numbers are taken before regrouping because the shared measurements are renumbered in place.
    // One that goes from 5 to 2 is recorded as 5 before and 2 after.
    std::unordered_map<const clsMeasurementBase*, std::int32_t> was;
    for (const auto& group : folder->Groups)
        for (const auto& m : group->Measurements)
            was.emplace(m.get(), m->Number);
    if (!RegroupOpenFolder(ws, Position(), groupBy)) {
        setObsolete(true);
        return;
    }
    folderAfter = ws.OpenFolders.Item(Position());
    for (const auto& group : folderAfter->Groups)
        for (const auto& m : group->Measurements)
            if (const auto it = was.find(m.get()); it != was.end() && it->second != m->Number)
                numbers.push_back({m, it->second, m->Number});
    folder = folderAfter;
    after = {NodeKeys::FolderKey(folder->iTreeID), 0, true};
    before.NodeKey = after.NodeKey;  // the group nodes of the other grouping are not there to show
}

void RegroupCommand::Put(bool isAfter)
{
    // Looked up while `folder` is still the object in the list, which the next lines replace.
    const int position = Position();
    const auto& placed = isAfter ? folderAfter : folderBefore;
    ws.OpenFolders.Replace(position, placed);
    for (const Number& n : numbers)
        n.Measurement->Number = isAfter ? n.After : n.Before;
    // The selection must not point into the folder object that was taken out.
    if (ws.CurrentFolder == folderBefore || ws.CurrentFolder == folderAfter) {
        ws.CurrentFolder = placed;
        // The current group belongs to the folder object taken out, so no group or row stays
        // selected.
        ws.CurrentGroup.reset();
        ws.CurrentItemIndex = 0;
        ws.CurrentRow = 0;
    }
    folder = placed;
}
