/*
 * Edits the log details of one measurement and, when its grouping value changes, its place among
 * the groups. Edit captures the measurement and its old details before EditLogInformation
 * overwrites them. PutMore writes the five fields back after StructureCommand has put the
 * structure back.
 */
#include "core/editing/LogInformationCommand.h"

#include "core/app/NodeKeys.h"
#include "core/model/clsFolder.h"

LogInformationCommand::LogInformationCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, int group,
                                             int r, const LogDetails& details)
    : StructureCommand(history, std::move(folder), QStringLiteral("Edit log information")), g(group), row(r),
      detailsAfter(details)
{
}

bool LogInformationCommand::CanDo() const
{
    return g >= 1 && g <= folder->Groups.Count() && row >= 1 &&
           row <= folder->Groups.Item(g)->Measurements.Count();
}

bool LogInformationCommand::Edit()
{
    const auto group = folder->Groups.Item(g);
    // Kept by pointer, since the edit can move the measurement to another group, where g and row
    // no longer find it.
    measurement = group->Measurements.Item(row);
    detailsBefore = LogDetailsOf(*measurement);
    const auto place = EditLogInformation(*folder, g, row, detailsAfter);
    if (!place)
        return false;
    const auto shown = folder->Groups.Item(place->first);
    // Uses the returned position, as groups may have been added, removed or sorted.
    after = {NodeKeys::GroupKey(folder->iTreeID, shown->iMeasurementType, place->first), place->second, false};
    return true;
}

void LogInformationCommand::PutMore(bool isAfter)
{
    const LogDetails& d = isAfter ? detailsAfter : detailsBefore;
    measurement->UserRecord = d.Record;
    measurement->Employee = d.Employee;
    measurement->Tool = d.Tool;
    measurement->Location = d.Location;
    measurement->StartDate = d.Date;
}
