#pragma once

class QWidget;
struct Workspace;

// File, Save and the toolbar's Save (`mnuFileSave`, `tbSave`) are enabled while the folder shown has changes
// that are not saved; with no folder shown, while any open folder has.
bool ShownFolderHasChanges(const Workspace& ws);
void EnableSave(QWidget& window, const Workspace& ws);
