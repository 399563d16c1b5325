#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QUndoStack;
struct Workspace;
struct clsFile;
struct clsFolder;

// Undo and redo of the editing commands, one stack per open folder (keyed by the folder's tree id, which a
// regrouped folder keeps). Each step keeps the states of the folders it changed before and after, and the
// node and row that were selected, and puts them back. The file's saved flag follows: stepping back to where
// the file was last saved marks it saved again.
class EditHistory : public QObject {
    Q_OBJECT
public:
    explicit EditHistory(Workspace& ws, QObject* parent = nullptr);
    ~EditHistory() override;

    // Edit, "&Undo" (Ctrl+Z) and "&Redo" (Ctrl+Shift+Z) for the current folder.
    QAction* UndoAction() const { return undoAction; }
    QAction* RedoAction() const { return redoAction; }

    // After an undo or redo: the folder's states were put back; show the node with this key and the row.
    std::function<void(const std::shared_ptr<clsFolder>& folder, const QString& nodeKey, int row)> Restored;

    // Runs one editing command: `change` changes the folders (by tree id; the first is the folder whose
    // stack keeps the step) and refreshes the windows, returning false when it changed nothing. A step is
    // kept only when it changed something.
    bool Record(const QString& text, const std::vector<int>& treeIds, const std::function<bool()>& change);

    // The datafile was written: the present step of each of its folders is the saved one.
    void Saved(const std::shared_ptr<clsFile>& file);
    // The folder was closed (or all were): its steps go.
    void Forget(int treeId);
    void ForgetAll();

    // The stack of a folder (nullptr while it has none).
    QUndoStack* Stack(int treeId) const;
    // Enables the actions for the current folder's stack.
    void RefreshActions();

private:
    class Step;
    QUndoStack* StackFor(const clsFolder& folder);
    std::shared_ptr<clsFolder> FolderById(int treeId) const;
    void Undo();
    void Redo();
    // The file is saved when every open folder of it stands at its saved step.
    void UpdateSaved(const clsFolder& folder);

    Workspace& ws;
    std::map<int, std::unique_ptr<QUndoStack>> stacks;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
};
