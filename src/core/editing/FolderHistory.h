#pragma once
#include "core/editing/EditFocus.h"

#include <QObject>
#include <map>
#include <memory>

class EditCommand;
class QUndoStack;
struct Workspace;
struct clsFile;
struct clsFolder;

// The edit history: one undo stack per open folder, keyed by the folder's tree id. A folder's file counts as
// saved while every open folder of that file stands at the step that was saved last (the stack's clean index).
class FolderHistory : public QObject {
    Q_OBJECT
public:
    explicit FolderHistory(Workspace& ws, QObject* parent = nullptr);
    ~FolderHistory() override;

    Workspace& Ws() const { return ws; }

    // Makes the command's edit and keeps it as the newest step of its folder (dropping the steps undone
    // before). False, and the command deleted, when the edit cannot be made or changed nothing.
    bool Push(EditCommand* command);
    bool CanUndo(int treeId) const;
    bool CanRedo(int treeId) const;
    bool Undo(int treeId);
    bool Redo(int treeId);

    // The stack of a folder (nullptr while it has none).
    QUndoStack* Stack(int treeId) const;
    // The datafile was written: the present step of each of its open folders is the saved one.
    void Saved(const std::shared_ptr<clsFile>& file);
    // A folder was closed (or all were): its steps go.
    void Forget(int treeId);
    void ForgetAll();

    // Called by the commands: the folder was edited, and this is what to show.
    void Notify(const std::shared_ptr<clsFolder>& folder, const EditFocus& focus);

signals:
    // A command changed the folder (made, undone or redone); the views show `focus`.
    void Edited(const std::shared_ptr<clsFolder>& folder, const EditFocus& focus);
    // A step was added, undone or redone, or a history went: the actions and the saved state follow.
    void StateChanged();

private:
    std::shared_ptr<clsFolder> FolderById(int treeId) const;
    QUndoStack* StackFor(const clsFolder& folder);
    // Changes made outside the history (a download, a regrouping) since the save leave no step that matches
    // the file.
    void ForgetCleanWhenChangedOutside(QUndoStack& stack, const clsFolder& folder);
    void UpdateSaved(const clsFolder& folder);

    Workspace& ws;
    std::map<int, std::unique_ptr<QUndoStack>> stacks;
};
