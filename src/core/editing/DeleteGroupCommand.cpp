/*
 * Deletes a group by its 1-based position through DeleteGroup and turns the position that call
 * returns into the node to show. DeleteRowsCommand shares the focus rule for the case where a
 * group goes with its rows.
 */
#include "core/editing/DeleteGroupCommand.h"

#include "core/app/NodeKeys.h"
#include "core/folders/GroupEditing.h"
#include "core/model/clsFolder.h"

DeleteGroupCommand::DeleteGroupCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, int group)
    : StructureCommand(history, std::move(folder), QStringLiteral("Delete group")), g(group)
{
}

bool DeleteGroupCommand::CanDo() const { return g >= 1 && g <= folder->Groups.Count(); }

EditFocus DeleteGroupCommand::FocusAfterDelete(const clsFolder& folder, int next)
{
    // Checked against the list as it is after the deletion: with 2 groups left, a next of 0 or 3
    // gives the home page.
    if (next < 1 || next > folder.Groups.Count())
        return {QString(), 0, true};
    return {NodeKeys::GroupKey(folder.iTreeID, folder.Groups.Item(next)->iMeasurementType, next), 1, true};
}

bool DeleteGroupCommand::Edit()
{
    const int next = DeleteGroup(*folder, g);
    if (next < 0)
        return false;
    after = FocusAfterDelete(*folder, next);
    return true;
}
