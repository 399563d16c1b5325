/*
 * Derives the enabled state of the two save actions from the DataSaved flags of the open folders,
 * and applies it to those the window has.
 */
#include "gui/navigation/SaveState.h"

#include "core/app/Workspace.h"

#include <QAction>
#include <QWidget>

bool ShownFolderHasChanges(const Workspace& ws)
{
    // Folder indexes start at 1; 0 or an index past Count falls through to the check over all open
    // folders.
    if (ws.CurrentFolderIndex >= 1 && ws.CurrentFolderIndex <= ws.OpenFolders.Count())
        return !ws.OpenFolders.Item(ws.CurrentFolderIndex)->File->DataSaved;
    for (const auto& folder : ws.OpenFolders)
        if (!folder->File->DataSaved)
            return true;
    return false;
}

void EnableSave(QWidget& window, const Workspace& ws)
{
    const bool changes = ShownFolderHasChanges(ws);
    for (const char* name : {"mnuFileSave", "tbSave"})
        if (auto* action = window.findChild<QAction*>(QLatin1String(name)))
            action->setEnabled(changes);
}
