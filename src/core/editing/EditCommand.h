#pragma once
#include "core/editing/EditFocus.h"

#include <QUndoCommand>
#include <memory>

class FolderHistory;
struct clsFolder;

// One undoable edit of a folder. It holds only what it changes; the first redo makes the edit through the
// core routines, later undos and redos put the old or the new values back. Either way the history then tells
// the views what to show (EditFocus); a command never touches a window.
class EditCommand : public QUndoCommand {
public:
    EditCommand(FolderHistory& history, std::shared_ptr<clsFolder> folder, const QString& text);

    // Makes the edit (the history does so just before it keeps the step); false when it changed nothing.
    bool Make();
    // Qt's undo stack calls redo() when the step is kept (nothing more to do then) and on every redo.
    void redo() final;
    void undo() final;

    const std::shared_ptr<clsFolder>& Folder() const { return folder; }
    // Whether the edit can be made as asked (the rows, groups and records it names are there); a step that
    // cannot is never kept.
    virtual bool CanDo() const = 0;

protected:
    // The edit itself. Sets `after`; may make the command obsolete when it turned out to change nothing.
    virtual void Do() = 0;
    // Puts the values of before (after false) or after the edit back.
    virtual void Put(bool after) = 0;

    FolderHistory& history;
    std::shared_ptr<clsFolder> folder;
    // What is shown before the edit (the selection when the command was made) and after it.
    EditFocus before;
    EditFocus after;

private:
    bool made = false;
    bool kept = false;
};
