#include "core/editing/PasteCommand.h"

#include "core/app/NodeKeys.h"
#include "core/app/Workspace.h"
#include "core/folders/MeasurementPaste.h"
#include "core/model/clsFolder.h"

PasteCommand::PasteCommand(FolderHistory& history, Workspace& workspace, std::shared_ptr<clsFolder> targetFolder)
    : StructureCommand(history, std::move(targetFolder), QStringLiteral("Paste measurements")), ws(workspace)
{
}

PasteCommand* PasteCommand::Make(FolderHistory& history, Workspace& ws, std::vector<int> rows)
{
    if (!ws.CurrentFolder || !ws.CurrentGroup)
        return nullptr;
    auto command = std::unique_ptr<PasteCommand>(new PasteCommand(history, ws, ws.CurrentFolder));
    command->target = ws.CurrentGroup;
    command->sourceFolder = CopySourceFolder(ws);
    command->source = CopySourceGroup(ws);
    command->rows = std::move(rows);
    const bool otherSource = command->sourceFolder && command->sourceFolder != command->folder;
    command->adoption.Before(*command->folder);
    if (otherSource)
        command->sourceAdoption.Before(*command->sourceFolder);
    const bool saved = command->folder->File->DataSaved;
    const bool sourceSaved = otherSource && command->sourceFolder->File->DataSaved;
    const bool allowed = CheckPasteMeasurements(ws);
    command->adoption.After(*command->folder);
    if (otherSource)
        command->sourceAdoption.After(*command->sourceFolder);
    if (!allowed) {
        // A refused paste leaves both sides as they were, the adoption of an empty side included.
        command->adoption.Put(*command->folder, false);
        command->folder->File->DataSaved = saved;
        if (otherSource) {
            command->sourceAdoption.Put(*command->sourceFolder, false);
            command->sourceFolder->File->DataSaved = sourceSaved;
        }
        return nullptr;
    }
    command->adopted = !command->adoption.Unchanged() || (otherSource && !command->sourceAdoption.Unchanged());
    // The adoption is part of the step, which marks the target unsaved when it is kept.
    command->folder->File->DataSaved = saved;
    return command.release();
}

bool PasteCommand::Edit()
{
    const int typeBefore = before.NodeKey.isEmpty() ? 0 : NodeKeys::NumberField(before.NodeKey, 2).value_or(0);
    if (!PasteSelectedMeasurements(ws, *source, *folder, *target, rows) && !adopted)
        return false;
    const int g = folder->Groups.IndexOf(target.get());
    // An empty group that took the source's type moves to another type node: its key changed.
    after = {NodeKeys::GroupKey(folder->iTreeID, target->iMeasurementType, g), std::max(before.Row, 1),
             target->iMeasurementType != typeBefore};
    return true;
}

void PasteCommand::Put(bool isAfter)
{
    // The adoption came before the copies: undone after them, redone before them.
    if (!isAfter)
        change.Put(*folder, false);
    adoption.Put(*folder, isAfter);
    if (sourceFolder && sourceFolder != folder && !sourceAdoption.Unchanged()) {
        sourceAdoption.Put(*sourceFolder, isAfter);
        sourceFolder->File->DataSaved = false;
    }
    if (isAfter)
        change.Put(*folder, true);
}
