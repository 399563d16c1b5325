/*
 * Keeps an undo stack for each edited folder and derives the file's DataSaved flag from them.
 * Push, Undo and Redo share one order: note changes made outside, run the command, recompute
 * DataSaved, then emit StateChanged. The command itself reports through Notify, so Edited arrives
 * before DataSaved is brought up to date and StateChanged after it.
 */
#include "core/editing/FolderHistory.h"

#include "core/app/Workspace.h"
#include "core/editing/EditCommand.h"
#include "core/model/clsFolder.h"

#include <QUndoStack>

FolderHistory::FolderHistory(Workspace& workspace, QObject* parent) : QObject(parent), ws(workspace) {}

// Defined here because the header only forward-declares QUndoStack, and deleting the stacks needs
// the complete type.
FolderHistory::~FolderHistory() = default;

std::shared_ptr<clsFolder> FolderHistory::FolderById(int treeId) const
{
    for (const auto& folder : ws.OpenFolders)
        if (folder->iTreeID == treeId)
            return folder;
    return nullptr;
}

QUndoStack* FolderHistory::Stack(int treeId) const
{
    const auto it = stacks.find(treeId);
    return it == stacks.end() ? nullptr : it->second.get();
}

// Creates the stack on first use. A new stack is clean, so undoing a folder's first step can make
// its file count as saved again.
QUndoStack* FolderHistory::StackFor(const clsFolder& folder)
{
    auto& stack = stacks[folder.iTreeID];
    if (!stack)
        stack = std::make_unique<QUndoStack>();
    return stack.get();
}

void FolderHistory::ForgetCleanWhenChangedOutside(QUndoStack& stack, const clsFolder& folder)
{
    // Must run before the command and before UpdateSaved, which overwrites DataSaved from the
    // stacks. After resetClean no step counts as clean until the next Saved, so undoing back to
    // this point leaves the file unsaved.
    if (stack.isClean() && folder.File && !folder.File->DataSaved)
        stack.resetClean();
}

bool FolderHistory::Push(EditCommand* command)
{
    // Takes ownership at once, so each early return deletes the command.
    std::unique_ptr<EditCommand> owned(command);
    // CanDo has to pass first, as commands such as DeleteLocationCommand index their lists in Do
    // without checking again.
    if (!owned || !owned->Folder() || !owned->CanDo())
        return false;
    const auto folder = owned->Folder();
    QUndoStack* stack = StackFor(*folder);
    ForgetCleanWhenChangedOutside(*stack, *folder);
    // The edit is made before the step goes onto the stack, so an edit that changes nothing leaves the
    // steps undone before it in place.
    if (!owned->Make())
        return false;
    // QUndoStack::push calls redo(), which only marks the step as kept because Make has already
    // run. It also deletes the steps undone before.
    stack->push(owned.release());
    UpdateSaved(*folder);
    emit StateChanged();
    return true;
}

bool FolderHistory::CanUndo(int treeId) const
{
    const QUndoStack* stack = Stack(treeId);
    return stack && stack->canUndo();
}

bool FolderHistory::CanRedo(int treeId) const
{
    const QUndoStack* stack = Stack(treeId);
    return stack && stack->canRedo();
}

bool FolderHistory::Undo(int treeId)
{
    const auto folder = FolderById(treeId);
    QUndoStack* stack = Stack(treeId);
    // Needs both the open folder and its stack; either can be absent, as a folder has no stack
    // before its first Push.
    if (!folder || !stack || !stack->canUndo())
        return false;
    ForgetCleanWhenChangedOutside(*stack, *folder);
    stack->undo();
    UpdateSaved(*folder);
    emit StateChanged();
    return true;
}

bool FolderHistory::Redo(int treeId)
{
    const auto folder = FolderById(treeId);
    QUndoStack* stack = Stack(treeId);
    if (!folder || !stack || !stack->canRedo())
        return false;
    ForgetCleanWhenChangedOutside(*stack, *folder);
    stack->redo();
    UpdateSaved(*folder);
    emit StateChanged();
    return true;
}

// Several open folders can share one file, so one folder at an unsaved step is enough: if A is
// clean and B is one step past its save, DataSaved is false.
void FolderHistory::UpdateSaved(const clsFolder& folder)
{
    if (!folder.File)
        return;
    bool saved = true;
    for (const auto& other : ws.OpenFolders) {
        if (other->File != folder.File)
            continue;
        const QUndoStack* stack = Stack(other->iTreeID);
        if (stack && !stack->isClean())  // a folder without steps was not edited since it was read or saved
            saved = false;
    }
    folder.File->DataSaved = saved;
}

void FolderHistory::Saved(const std::shared_ptr<clsFile>& file)
{
    if (file)
        file->DataSaved = true;
    // Marks the current step and not the newest: saving after two of five steps were undone makes
    // step 3 the clean one.
    for (const auto& folder : ws.OpenFolders)
        if (folder->File == file)
            if (QUndoStack* stack = Stack(folder->iTreeID))
                stack->setClean();
    emit StateChanged();
}

void FolderHistory::Forget(int treeId)
{
    // Destroying the stack deletes its commands, which releases the folder and the removed objects
    // they held.
    stacks.erase(treeId);
    emit StateChanged();
}

void FolderHistory::ForgetAll()
{
    stacks.clear();
    emit StateChanged();
}

void FolderHistory::Notify(const std::shared_ptr<clsFolder>& folder, const EditFocus& focus)
{
    emit Edited(folder, focus);
}
