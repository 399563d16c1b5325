/*
 * Toggles the Include flag of several measurements as one step. Do records each flag before and
 * after the toggle, and Put writes a recorded value back instead of toggling again.
 */
#include "core/editing/IncludeCommand.h"

#include "core/folders/GroupEditing.h"
#include "core/model/clsFolder.h"

// The title follows the first measurement, read here before the body moves the pointers out.
IncludeCommand::IncludeCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder,
                               std::vector<std::shared_ptr<clsMeasurementBase>> measurements)
    : EditCommand(history, std::move(folder),
                  !measurements.empty() && measurements.front()->Include == QLatin1String("Y")
                      ? QStringLiteral("Exclude measurement")
                      : QStringLiteral("Include measurement"))
{
    // Null entries are dropped, so Do and Put can dereference each row unchecked.
    for (auto& m : measurements)
        if (m)
            rows.push_back({std::move(m), {}, {}});
}

void IncludeCommand::Do()
{
    for (Row& row : rows) {
        row.Before = row.Measurement->Include;
        ToggleInclude(*folder, *row.Measurement);
        row.After = row.Measurement->Include;
    }
}

void IncludeCommand::Put(bool after)
{
    for (const Row& row : rows)
        row.Measurement->Include = after ? row.After : row.Before;
}
