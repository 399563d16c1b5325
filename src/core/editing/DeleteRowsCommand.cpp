/*
 * Deletes chosen rows of a group through DeleteMeasurementRows and then picks the focus: a row
 * near the deleted ones, or the next group when the whole group went.
 */
#include "core/editing/DeleteRowsCommand.h"

#include "core/app/NodeKeys.h"
#include "core/editing/DeleteGroupCommand.h"
#include "core/folders/GroupEditing.h"
#include "core/model/clsFolder.h"

#include <algorithm>

// The base class is initialised before the members, so chosen.size() is still read from the full
// vector before rows takes it over.
DeleteRowsCommand::DeleteRowsCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, int group,
                                     std::vector<int> chosen)
    : StructureCommand(history, std::move(folder),
                       chosen.size() == 1 ? QStringLiteral("Delete measurement") : QStringLiteral("Delete measurements")),
      g(group), rows(std::move(chosen))
{
}

bool DeleteRowsCommand::CanDo() const
{
    if (g < 1 || g > folder->Groups.Count() || rows.empty())
        return false;
    const int n = folder->Groups.Item(g)->Measurements.Count();
    return std::all_of(rows.begin(), rows.end(), [n](int r) { return r >= 1 && r <= n; });
}

bool DeleteRowsCommand::Edit()
{
    const auto group = folder->Groups.Item(g);
    const auto result = DeleteMeasurementRows(*folder, g, rows);
    if (!result.Done)
        return false;
    // The group is no longer at position g here, so its node key must not be used.
    if (result.GroupDeleted) {
        after = DeleteGroupCommand::FocusAfterDelete(*folder, result.NextGroup);
        return true;
    }
    // The row that moved up into the first gap is shown, or the last one left: deleting rows 3 and
    // 4 of 4 gives min(3, 2) = 2.
    const int first = *std::min_element(rows.begin(), rows.end());
    after = {NodeKeys::GroupKey(folder->iTreeID, group->iMeasurementType, g),
             std::min(first, group->Measurements.Count()), false};
    return true;
}
