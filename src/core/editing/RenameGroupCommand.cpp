/*
 * Renames a group along with the grouping value of its measurements. Do saves the old name and one
 * value per row before RenameGroup overwrites them. Put calls RenameGroup again for redo and
 * writes the saved texts back for undo.
 */
#include "core/editing/RenameGroupCommand.h"

#include "core/app/NodeKeys.h"
#include "core/folders/GroupEditing.h"
#include "core/folders/Grouping.h"
#include "core/model/clsFolder.h"

RenameGroupCommand::RenameGroupCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, int group,
                                       const QString& newName)
    : EditCommand(history, std::move(folder), QStringLiteral("Rename group")), g(group), name(newName)
{
}

bool RenameGroupCommand::CanDo() const
{
    if (name.isEmpty() || g < 1 || g > folder->Groups.Count())
        return false;
    // Passing g leaves this group out of the search for a clash.
    return !GroupNameTaken(*folder, name, folder->Groups.Item(g)->iMeasurementType, g);
}

void RenameGroupCommand::Do()
{
    group = folder->Groups.Item(g);
    nameBefore = group->Name;
    valuesBefore.reserve(static_cast<std::size_t>(group->Measurements.Count()));
    for (const auto& m : group->Measurements)
        valuesBefore.push_back(GroupingValue(*m, folder->GroupBy));
    RenameGroup(*folder, g, name);
    after.TreeChanged = true;  // the node's text
}

void RenameGroupCommand::Put(bool after)
{
    if (after) {
        RenameGroup(*folder, folder->Groups.IndexOf(group.get()), name);
        return;
    }
    group->Name = nameBefore;
    // Grouped by date, the rename changed no measurement, so the name is all there is to restore.
    if (folder->GroupBy == QLatin1String("Date"))
        return;
    // Values are matched by row, so the rows must stand in the order Do saw.
    int i = 0;
    for (const auto& m : group->Measurements)
        SetGroupingValue(*m, folder->GroupBy, valuesBefore[static_cast<std::size_t>(i++)]);
}
