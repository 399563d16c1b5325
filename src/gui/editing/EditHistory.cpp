/*
 * Puts Undo and Redo on the menus and keeps them in step with the folder shown. Each action looks
 * up the current folder in the workspace when it fires and passes that folder's tree id to the
 * shared history, which keeps the stacks. The history's StateChanged signal leads back to
 * RefreshActions, which sets the enabling and captions.
 */
#include "gui/editing/EditHistory.h"

#include "core/app/Workspace.h"
#include "core/editing/EditCommand.h"
#include "core/editing/FolderHistory.h"

#include <QAction>
#include <QUndoStack>

EditHistory::EditHistory(Workspace& workspace, QObject* parent)
    : QObject(parent), ws(workspace), history(std::make_unique<FolderHistory>(workspace))
{
    undoAction = new QAction(QStringLiteral("&Undo"), this);
    undoAction->setObjectName(QStringLiteral("mnuEditUndo"));
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undoAction, &QAction::triggered, this, &EditHistory::Undo);
    redoAction = new QAction(QStringLiteral("&Redo"), this);
    redoAction->setObjectName(QStringLiteral("mnuEditRedo"));
    redoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    connect(redoAction, &QAction::triggered, this, &EditHistory::Redo);
    connect(history.get(), &FolderHistory::StateChanged, this, &EditHistory::RefreshActions);
    // Sets the first state directly, as no signal has arrived yet.
    RefreshActions();
}

// Defined here because the header only forward-declares FolderHistory, and unique_ptr needs the
// full type to delete it.
EditHistory::~EditHistory() = default;

bool EditHistory::Push(EditCommand* command) { return history->Push(command); }

void EditHistory::Saved(const std::shared_ptr<clsFile>& file) { history->Saved(file); }

void EditHistory::Forget(int treeId) { history->Forget(treeId); }

void EditHistory::ForgetAll() { history->ForgetAll(); }

QUndoStack* EditHistory::Stack(int treeId) const { return history->Stack(treeId); }

void EditHistory::Undo()
{
    if (ws.CurrentFolder)
        history->Undo(ws.CurrentFolder->iTreeID);
}

void EditHistory::Redo()
{
    if (ws.CurrentFolder)
        history->Redo(ws.CurrentFolder->iTreeID);
}

void EditHistory::RefreshActions()
{
    // With no folder shown, -1 is passed as the id.
    const int id = ws.CurrentFolder ? ws.CurrentFolder->iTreeID : -1;
    const bool canUndo = history->CanUndo(id);
    const bool canRedo = history->CanRedo(id);
    undoAction->setEnabled(canUndo);
    redoAction->setEnabled(canRedo);
    // The items name the step they take back or make again ("Undo Rename group").
    const QUndoStack* stack = history->Stack(id);
    // Doubles each ampersand so that a menu shows it instead of taking it as a mnemonic: "Rename
    // R&D" becomes "Rename R&&D".
    const auto step = [](const QString& text) { return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")); };
    undoAction->setText(canUndo && stack ? QStringLiteral("&Undo %1").arg(step(stack->undoText())) : QStringLiteral("&Undo"));
    redoAction->setText(canRedo && stack ? QStringLiteral("&Redo %1").arg(step(stack->redoText())) : QStringLiteral("&Redo"));
}
