#include "editing/EditHistory.h"

#include "app/NodeKeys.h"
#include "app/Workspace.h"
#include "model/FolderState.h"
#include "model/clsFolder.h"

#include <QAction>
#include <QUndoCommand>
#include <QUndoStack>

class EditHistory::Step : public QUndoCommand {
public:
    struct Folder {
        int TreeId = 0;
        FolderState Before;
        FolderState After;
    };

    Step(EditHistory& history, const QString& text) : QUndoCommand(text), history(history) {}

    std::vector<Folder> Folders;
    QString KeyBefore, KeyAfter;
    int RowBefore = 0, RowAfter = 0;

    void undo() override { PutBack(false); }
    void redo() override
    {
        if (first) {  // the command itself made the change
            first = false;
            return;
        }
        PutBack(true);
    }

private:
    void PutBack(bool after)
    {
        std::shared_ptr<clsFolder> shown;
        for (const auto& f : Folders) {
            const auto folder = history.FolderById(f.TreeId);
            if (!folder)
                continue;
            RestoreFolderState(*folder, after ? f.After : f.Before);
            if (!shown)
                shown = folder;
        }
        if (shown && history.Restored)
            history.Restored(shown, after ? KeyAfter : KeyBefore, after ? RowAfter : RowBefore);
    }

    EditHistory& history;
    bool first = true;
};

EditHistory::EditHistory(Workspace& workspace, QObject* parent) : QObject(parent), ws(workspace)
{
    undoAction = new QAction(QStringLiteral("&Undo"), this);
    undoAction->setObjectName(QStringLiteral("mnuEditUndo"));
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undoAction, &QAction::triggered, this, &EditHistory::Undo);
    redoAction = new QAction(QStringLiteral("&Redo"), this);
    redoAction->setObjectName(QStringLiteral("mnuEditRedo"));
    redoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(redoAction, &QAction::triggered, this, &EditHistory::Redo);
    RefreshActions();
}

EditHistory::~EditHistory() = default;

std::shared_ptr<clsFolder> EditHistory::FolderById(int treeId) const
{
    for (const auto& folder : ws.OpenFolders)
        if (folder->iTreeID == treeId)
            return folder;
    return nullptr;
}

QUndoStack* EditHistory::Stack(int treeId) const
{
    const auto it = stacks.find(treeId);
    return it == stacks.end() ? nullptr : it->second.get();
}

QUndoStack* EditHistory::StackFor(const clsFolder& folder)
{
    auto& stack = stacks[folder.iTreeID];
    if (!stack) {
        stack = std::make_unique<QUndoStack>();
        // A folder that was never saved, or changed since, has no step that matches its file.
        if (!folder.File || !folder.File->DataSaved)
            stack->resetClean();
        connect(stack.get(), &QUndoStack::indexChanged, this, &EditHistory::RefreshActions);
    }
    return stack.get();
}

bool EditHistory::Record(const QString& text, const std::vector<int>& treeIds, const std::function<bool()>& change)
{
    auto step = std::make_unique<Step>(*this, text);
    std::vector<std::shared_ptr<clsFolder>> folders;
    for (int id : treeIds) {
        auto folder = FolderById(id);
        if (!folder)
            continue;
        folders.push_back(folder);
        step->Folders.push_back({id, CaptureFolderState(*folder), {}});
    }
    if (folders.empty())
        return change();
    QUndoStack* stack = StackFor(*folders.front());
    // Changes made outside these steps (a regrouping, a download) since the save leave no saved step.
    if (stack->isClean() && !folders.front()->File->DataSaved)
        stack->resetClean();
    // Undoing shows a node of the folder whose step it is, so that Redo, which works on the shown folder, finds it.
    step->KeyBefore = NodeKeys::NumberField(ws.CurrentNodeKey, 1) == treeIds.front()
                          ? ws.CurrentNodeKey
                          : NodeKeys::FolderKey(treeIds.front());
    step->RowBefore = ws.CurrentRow;
    if (!change())
        return false;
    for (auto& f : step->Folders)
        if (const auto folder = FolderById(f.TreeId))
            f.After = CaptureFolderState(*folder);
    step->KeyAfter = ws.CurrentNodeKey;
    step->RowAfter = ws.CurrentRow;
    stack->push(step.release());
    RefreshActions();
    return true;
}

void EditHistory::Undo()
{
    if (!ws.CurrentFolder)
        return;
    const auto folder = ws.CurrentFolder;
    QUndoStack* stack = Stack(folder->iTreeID);
    if (!stack || !stack->canUndo())
        return;
    if (stack->isClean() && !folder->File->DataSaved)
        stack->resetClean();
    stack->undo();
    UpdateSaved(*folder);
    RefreshActions();
}

void EditHistory::Redo()
{
    if (!ws.CurrentFolder)
        return;
    const auto folder = ws.CurrentFolder;
    QUndoStack* stack = Stack(folder->iTreeID);
    if (!stack || !stack->canRedo())
        return;
    if (stack->isClean() && !folder->File->DataSaved)
        stack->resetClean();
    stack->redo();
    UpdateSaved(*folder);
    RefreshActions();
}

void EditHistory::UpdateSaved(const clsFolder& folder)
{
    if (!folder.File)
        return;
    bool saved = true;
    for (const auto& other : ws.OpenFolders) {
        if (other->File != folder.File)
            continue;
        const QUndoStack* stack = Stack(other->iTreeID);
        if (stack && !stack->isClean())
            saved = false;
    }
    folder.File->DataSaved = saved;
}

void EditHistory::Saved(const std::shared_ptr<clsFile>& file)
{
    for (const auto& folder : ws.OpenFolders)
        if (folder->File == file)
            if (QUndoStack* stack = Stack(folder->iTreeID))
                stack->setClean();
}

void EditHistory::Forget(int treeId)
{
    stacks.erase(treeId);
    RefreshActions();
}

void EditHistory::ForgetAll()
{
    stacks.clear();
    RefreshActions();
}

void EditHistory::RefreshActions()
{
    const QUndoStack* stack = ws.CurrentFolder ? Stack(ws.CurrentFolder->iTreeID) : nullptr;
    undoAction->setEnabled(stack && stack->canUndo());
    redoAction->setEnabled(stack && stack->canRedo());
}
