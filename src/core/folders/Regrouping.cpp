/*
 * Rebuilds a folder's groups under another grouping and swaps the result into the open folders.
 * RegroupFolder copies the folder's fields, then places each measurement in a matching new group
 * or in one it makes on the spot, and numbers and sorts at the end. RegroupOpenFolder wraps it
 * with the position checks, the swap, the selection and the tree request. Old and new folder share
 * the measurement objects, so renumbering shows in both.
 */
#include "core/folders/Regrouping.h"

#include "core/app/Workspace.h"
#include "core/folders/Grouping.h"
#include "core/model/clsFolder.h"
#include "core/model/clsGroup.h"
#include "core/model/clsMeasurementBase.h"

#include <algorithm>

std::shared_ptr<clsFolder> RegroupFolder(const clsFolder& oldFolder, const QString& groupBy)
{
    auto folder = std::make_shared<clsFolder>();
    folder->iTreeID = oldFolder.iTreeID;
    folder->File = oldFolder.File;
    folder->Locations = oldFolder.Locations;
    folder->Octaves = oldFolder.Octaves;
    folder->Name = oldFolder.Name;
    folder->InsName = oldFolder.InsName;
    folder->InsSerial = oldFolder.InsSerial;
    folder->InsType = oldFolder.InsType;
    folder->bViewAllModes = oldFolder.bViewAllModes;
    folder->IsTrevan = oldFolder.IsTrevan;
    folder->Delete = oldFolder.Delete;
    folder->Time = oldFolder.Time;
    folder->xDate = oldFolder.xDate;
    // Set before the loop, because FindGroupForMeasurement gets only the folder and the
    // measurement.
    folder->GroupBy = groupBy;

    for (const auto& oldGroup : oldFolder.Groups) {
        for (const auto& measurement : oldGroup->Measurements) {
            int position = FindGroupForMeasurement(*folder, *measurement);
            if (position < 0) {
                // One above the highest number so far: the first group gets 1, and after 1 and 2
                // comes 3.
                std::int32_t highest = 0;
                for (const auto& g : folder->Groups)
                    highest = std::max(highest, g->Number);
                auto group = std::make_shared<clsGroup>();
                group->Number = highest + 1;
                // The first measurement to need a group passes on its old group's settings.
                group->IsTrevan = oldGroup->IsTrevan;
                group->iIntegration = oldGroup->iIntegration;
                group->Units = oldGroup->Units;
                group->iMeasurementType = oldGroup->iMeasurementType;
                group->Name = GroupingValue(*measurement, groupBy);
                folder->Groups.Add(group);
                // Positions count from 1, so after Add the count is the new group's position.
                position = folder->Groups.Count();
            }
            folder->Groups.Item(position)->Measurements.Add(measurement);
        }
    }

    SortGroups(*folder);
    for (const auto& group : folder->Groups) {
        // Numbers restart at 1 in each group and follow the order of adding, as this runs before
        // SortMeasurements.
        std::int32_t n = 0;
        for (const auto& measurement : group->Measurements)
            measurement->Number = ++n;
    }
    for (const auto& group : folder->Groups)
        SortMeasurements(group->Measurements);
    return folder;
}

bool RegroupOpenFolder(Workspace& ws, int position, const QString& groupBy)
{
    if (position < 1 || position > ws.OpenFolders.Count())
        return false;
    // Holding the old folder here keeps it alive after Replace, for the comparison below.
    const auto oldFolder = ws.OpenFolders.Item(position);
    if (oldFolder->GroupBy == groupBy)
        return false;
    auto folder = RegroupFolder(*oldFolder, groupBy);
    ws.OpenFolders.Replace(position, folder);
    // The selection must not keep pointing into the folder object that was replaced.
    if (ws.CurrentFolder == oldFolder) {
        ws.CurrentFolder = folder;
        // The old group is not part of the new folder, so no group, item or row stays selected.
        ws.CurrentGroup.reset();
        ws.CurrentItemIndex = 0;
        ws.CurrentRow = 0;
    }
    folder->File->DataSaved = false;
    ws.RequestTree(folder, true);
    return true;
}
