#pragma once
#include <QObject>
#include <memory>

class EditCommand;
class FolderHistory;
class QAction;
class QUndoStack;
struct Workspace;
struct clsFile;

// Edit, "&Undo" (Ctrl+Z) and "&Redo" (Ctrl+Shift+Z) over the folders' edit history (FolderHistory, one stack
// per open folder): they act on the stack of the folder shown and are enabled by it.
class EditHistory : public QObject {
    Q_OBJECT
public:
    explicit EditHistory(Workspace& ws, QObject* parent = nullptr);
    ~EditHistory() override;

    QAction* UndoAction() const { return undoAction; }
    QAction* RedoAction() const { return redoAction; }
    FolderHistory& Folders() const { return *history; }

    // Makes the command's edit as the newest step of its folder; false when it could not be made.
    bool Push(EditCommand* command);
    // The datafile was written; a folder was closed, or all were.
    void Saved(const std::shared_ptr<clsFile>& file);
    void Forget(int treeId);
    void ForgetAll();
    // The stack of a folder (nullptr while it has none).
    QUndoStack* Stack(int treeId) const;
    // Enables the actions for the shown folder's stack.
    void RefreshActions();

private:
    void Undo();
    void Redo();

    Workspace& ws;
    std::unique_ptr<FolderHistory> history;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
};
