/*
 * Takes and restores snapshots of a folder. Both directions pass the groups through CopyGroups, so
 * folder and snapshot hold separate clsGroup objects. The file's own flag is captured as false
 * when the folder has no File, and is then not restored either.
 */
#include "model/FolderState.h"

#include "model/clsFolder.h"

namespace {
Collection<clsGroup> CopyGroups(const Collection<clsGroup>& groups)
{
    Collection<clsGroup> copies;
    copies.Reserve(static_cast<std::size_t>(groups.Count()));
    for (const auto& group : groups) {
        auto copy = std::make_shared<clsGroup>();
        copy->Copy(*group, true);
        // Assigned after Copy, so the source's values stand whatever Copy leaves in these two
        // fields.
        copy->iMeasurementType = group->iMeasurementType;
        copy->IsTrevan = group->IsTrevan;
        copies.Add(copy);
    }
    return copies;
}
}  // namespace

FolderState CaptureFolderState(const clsFolder& folder)
{
    FolderState state;
    state.Name = folder.Name;
    state.GroupBy = folder.GroupBy;
    state.IsTrevan = folder.IsTrevan;
    state.FileIsTrevan = folder.File && folder.File->IsTrevan;
    state.bViewAllModes = folder.bViewAllModes;
    state.Groups = CopyGroups(folder.Groups);
    return state;
}

void RestoreFolderState(clsFolder& folder, const FolderState& state)
{
    folder.Name = state.Name;
    folder.GroupBy = state.GroupBy;
    folder.IsTrevan = state.IsTrevan;
    if (folder.File)
        folder.File->IsTrevan = state.FileIsTrevan;
    folder.bViewAllModes = state.bViewAllModes;
    folder.Groups = CopyGroups(state.Groups);
}
