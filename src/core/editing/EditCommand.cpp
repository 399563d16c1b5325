#include "core/editing/EditCommand.h"

#include "core/app/NodeKeys.h"
#include "core/app/Workspace.h"
#include "core/editing/FolderHistory.h"

EditCommand::EditCommand(FolderHistory& editHistory, std::shared_ptr<clsFolder> editedFolder, const QString& text)
    : QUndoCommand(text), history(editHistory), folder(std::move(editedFolder))
{
    const Workspace& ws = history.Ws();
    // Undoing shows a node of this folder, so that Redo, which works on the shown folder, finds the step.
    const bool here = folder && NodeKeys::NumberField(ws.CurrentNodeKey, 1) == folder->iTreeID;
    before.NodeKey = here ? ws.CurrentNodeKey : (folder ? NodeKeys::FolderKey(folder->iTreeID) : QString());
    before.Row = here ? ws.CurrentRow : 0;
}

bool EditCommand::Make()
{
    after = before;
    Do();
    before.TreeChanged = after.TreeChanged;
    made = !isObsolete();
    if (made)
        history.Notify(folder, after);
    return made;
}

void EditCommand::redo()
{
    if (!made) {
        Make();
        return;
    }
    if (!kept) {  // pushed right after Make: the edit is there already
        kept = true;
        return;
    }
    Put(true);
    history.Notify(folder, after);
}

void EditCommand::undo()
{
    Put(false);
    history.Notify(folder, before);
}
