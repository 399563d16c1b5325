/*
 * Records the difference an edit makes to a folder's groups and rows, and can put either side
 * back. Before must run ahead of the edit and After behind it; Put can then be called in turn for
 * undo and redo. Groups and rows are compared by pointer and held by shared pointers, so deleted
 * ones stay alive here and return as the same objects.
 */
#include "core/editing/FolderStructureChange.h"

#include "core/model/clsFolder.h"

#include <algorithm>

// Numbers[i] belongs to Members[i]. The numbers are copied because the rows are shared, and an
// edit that renumbers them would change the "before" side too.
FolderStructureChange::GroupState FolderStructureChange::StateOf(const std::shared_ptr<clsGroup>& group)
{
    GroupState s;
    s.Group = group;
    s.Settings = {group->Name,         group->Number, group->iMeasurementType, group->iIntegration,
                  group->Units, group->IsTrevan};
    s.Members.assign(group->Measurements.begin(), group->Measurements.end());
    s.Numbers.reserve(s.Members.size());
    for (const auto& m : s.Members)
        s.Numbers.push_back(m->Number);
    return s;
}

FolderStructureChange::FolderSettings FolderStructureChange::SettingsOf(const clsFolder& folder)
{
    // Without a file its flag reads as false, which Put matches by skipping it.
    return {folder.Name, folder.IsTrevan, folder.File && folder.File->IsTrevan, folder.bViewAllModes};
}

void FolderStructureChange::PutSettings(clsGroup& group, const GroupSettings& s)
{
    group.Name = s.Name;
    group.Number = s.Number;
    group.iMeasurementType = s.iMeasurementType;
    group.iIntegration = s.iIntegration;
    group.Units = s.Units;
    group.IsTrevan = s.IsTrevan;
}

void FolderStructureChange::Before(const clsFolder& folder)
{
    captured.clear();
    captured.reserve(static_cast<std::size_t>(folder.Groups.Count()));
    for (const auto& group : folder.Groups)
        captured.push_back(StateOf(group));
    groupsBefore.assign(folder.Groups.begin(), folder.Groups.end());
    folderBefore = SettingsOf(folder);
}

void FolderStructureChange::After(const clsFolder& folder)
{
    groupsAfter.assign(folder.Groups.begin(), folder.Groups.end());
    // Differs when a group was added, removed or only moved, since the pointers are compared in
    // order.
    groupsChanged = groupsAfter != groupsBefore;
    folderAfter = SettingsOf(folder);
    rows.clear();
    settings.clear();
    numbers.clear();
    // Compares a group's earlier state with its present one. Groups the edit removed are included,
    // as `captured` still holds them.
    auto lookAt = [&](const GroupState& was) {
        const GroupState now = StateOf(was.Group);
        if (now.Settings != was.Settings)
            settings.push_back({was.Group, was.Settings, now.Settings});
        if (now.Members != was.Members) {
            // Both row lists are kept whole together with their numbers: deleting b from a, b, c
            // stores {a, b, c} with {1, 2, 3} and {a, c} with {1, 2}.
            rows.push_back({was.Group, was.Members, now.Members, was.Numbers, now.Numbers});
        } else if (now.Numbers != was.Numbers) {
            // The same rows in the same order, so single numbers suffice: 1, 2, 3 turned into 1,
            // 3, 2 stores two entries.
            for (std::size_t i = 0; i < now.Numbers.size(); ++i)
                if (now.Numbers[i] != was.Numbers[i])
                    numbers.push_back({now.Members[i], was.Numbers[i], now.Numbers[i]});
        }
    };
    for (const GroupState& was : captured)
        lookAt(was);
    // Groups the edit made: before it they had no rows and did not belong to the folder.
    for (const auto& group : groupsAfter) {
        const bool known = std::any_of(captured.begin(), captured.end(),
                                       [&](const GroupState& s) { return s.Group == group; });
        if (!known) {
            // The present settings serve as the old ones, so no settings change is recorded. Only
            // the rows differ, from none to the present ones: undo empties the group and redo
            // fills it again.
            GroupState empty = StateOf(group);
            empty.Members.clear();
            empty.Numbers.clear();
            lookAt(empty);
        }
    }
    captured.clear();
    captured.shrink_to_fit();
    groupsBefore.shrink_to_fit();
    if (!groupsChanged) {  // the order itself needs keeping only when it changed
        groupsBefore.clear();
        groupsBefore.shrink_to_fit();
        groupsAfter.clear();
        groupsAfter.shrink_to_fit();
    }
}

bool FolderStructureChange::ChangesNodes() const
{
    // Changed rows and numbers are left out on purpose; Unchanged counts them as well.
    return groupsChanged || !settings.empty() || !(folderBefore == folderAfter);
}

bool FolderStructureChange::Unchanged() const
{
    return !groupsChanged && rows.empty() && settings.empty() && numbers.empty() && folderBefore == folderAfter;
}

// Writes stored values and not offsets, so it does not depend on the present order or numbers.
void FolderStructureChange::Put(clsFolder& folder, bool after) const
{
    if (groupsChanged) {
        folder.Groups.Clear();
        for (const auto& group : after ? groupsAfter : groupsBefore)
            folder.Groups.Add(group);
    }
    // Reaches groups through the stored pointers, so those no longer in the folder are restored
    // too. A row moved from A as number 3 to B as number 1 is in both groups' changes, but each
    // side lists it only in the group that holds it then: undo gives it 3 and redo 1.
    for (const RowsChange& change : rows) {
        auto& list = change.Group->Measurements;
        // Rows dropped here stay alive through the stored lists.
        list.Clear();
        const Rows& members = after ? change.After : change.Before;
        const auto& numbersNow = after ? change.NumbersAfter : change.NumbersBefore;
        list.Reserve(members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            members[i]->Number = numbersNow[i];
            list.Add(members[i]);
        }
    }
    for (const NumberChange& change : numbers)
        change.Measurement->Number = after ? change.After : change.Before;
    for (const SettingsChange& change : settings)
        PutSettings(*change.Group, after ? change.After : change.Before);
    // Written on each call, whether or not the edit changed them; both copies are equal if it did
    // not.
    const FolderSettings& s = after ? folderAfter : folderBefore;
    folder.Name = s.Name;
    folder.IsTrevan = s.IsTrevan;
    if (folder.File)
        folder.File->IsTrevan = s.FileIsTrevan;
    folder.bViewAllModes = s.bViewAllModes;
}
