// The File commands of the main window: New, Open, Save, Save As, Close, Close All, and the caption.
#include "gui/window/frmMain.h"

#include "core/app/NodeKeys.h"
#include "core/app/SuggestedNames.h"
#include "core/datafiles/FileManager.h"
#include "core/app/Workspace.h"
#include "gui/editing/EditHistory.h"
#include "core/instrument/journal/DownloadJournal.h"
#include "gui/navigation/SaveState.h"
#include "gui/navigation/TreeManager.h"
#include "gui/register/RegisterCommands.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTreeWidget>


void frmMain::NewCommand()
{
    ++newFolderCount;
    const QString name = QStringLiteral("New %1").arg(newFolderCount);
    const int id = tree->CreateTree(name, ws.Prefs.GroupBy);
    if (id < 0)
        return;
    auto folder = std::make_shared<clsFolder>();
    folder->iTreeID = static_cast<std::int16_t>(id);
    folder->Name = name;
    folder->bViewAllModes = true;
    folder->GroupBy = ws.Prefs.GroupBy;
    folder->File->DataSaved = false;
    folder->File->FileId = QString::number(ws.TakeNextTreeId());
    ws.OpenFolders.Add(folder);
    EnableSave(*this, ws);
    SelectFolderNode(*folder);
}

void frmMain::SelectFolderNode(const clsFolder& folder)
{
    // Selecting the node runs the node click: the new folder is the one the next command acts on.
    if (QTreeWidgetItem* node = tree->GetNodeFromKey(NodeKeys::FolderKey(folder.iTreeID))) {
        tvTreeView->setCurrentItem(node);
        tvTreeView->scrollToItem(node);
    }
}

void frmMain::OpenCommand()
{
    const QString filter = ws.App.BrandName +
                           QStringLiteral(" Linear Vibration Data Files (*.cd3,*.cd5, *.cd8) (*.cd3 *.cd5 *.cd8)");
    const auto path = ws.Prompt().OpenFileName(LookupText(ws.App, 1034), ws.Prefs.DataPath, filter);
    if (!path)
        return;
    OpenPath(*path);
}

bool frmMain::OpenPath(const QString& path)
{
    const int before = ws.OpenFolders.Count();
    if (OpenDatafile(ws, path)) {
        AddRecentFile(QFileInfo(path).absoluteFilePath());
        // The file just opened is selected (its first folder), as the user expects of an Open.
        if (ws.OpenFolders.Count() > before)
            SelectFolderNode(*ws.OpenFolders.Item(before + 1));
        return true;
    }
    return false;
}

bool frmMain::AskFileName(int position)
{
    const auto& folder = ws.OpenFolders.Item(position);
    const QString filter = folder->IsTrevan
                               ? ws.App.BrandName + QStringLiteral(" Trevan Linear Vibration Data Files (*.cd8)")
                               : ws.App.BrandName + QStringLiteral(" Linear Vibration Data Files (*.cd5)");
    // The dialog starts beside the folder's datafile, under its name; a folder never saved is named after
    // itself (a download after its meter and time) in the data folder.
    const QString extension = folder->File->IsTrevan     ? QStringLiteral("cd8")
                              : folder->File->IsOldStyle ? QStringLiteral("cd3")
                                                         : QStringLiteral("cd5");
    const QString suggested = folder->File->File_Name.isEmpty()
                                  ? SuggestedNames::FileName(folder->Name, QDate(), extension)
                                  : QFileInfo(folder->File->File_Name).fileName();
    const auto path = ws.Prompt().SaveFileName(LookupText(ws.App, 1036),
                                               SuggestedNames::DialogFolder(folder.get(), ws.Prefs.DataPath), filter,
                                               suggested);
    if (!path || path->isEmpty())
        return false;
    // The reader chooses the layout by the name: a name of no datafile kind gets the folder's own, so the file
    // can be opened again; a name of another kind is written in that kind's layout where it can hold the data.
    QString name = *path;
    if (DatafileKindOfName(name) == DatafileKind::None)
        name += folder->File->IsTrevan ? QStringLiteral(".cd8")
                                       : folder->File->IsOldStyle ? QStringLiteral(".cd3") : QStringLiteral(".cd5");
    return SetDatafileName(ws, position, name);
}

// The folder must have its file name by now, which FileCommand sees to through AskFileName. The
// undo history, the recent files and the register hear of the save only after the write succeeded,
// so a failed one leaves all three as they were.
bool frmMain::SaveFolder(int position)
{
    if (!SaveDatafile(ws, position))
        return false;
    history->Saved(ws.OpenFolders.Item(position)->File);
    AddRecentFile(QFileInfo(ws.OpenFolders.Item(position)->File->File_Name).absoluteFilePath());
    registerCommands->FolderSaved(*ws.OpenFolders.Item(position));
    return true;
}

bool frmMain::FileCommand(FileAction action)
{
    // Whatever the command ends with, the journals of downloads saved or closed by the user's choice go.
    const auto settleJournal = qScopeGuard([this] { Journal().Settle(ws); });
    bool done = false;
    switch (action) {
    case FileAction::Save: done = SaveCommand(); break;
    case FileAction::SaveAs: done = SaveAsCommand(); break;
    case FileAction::Close: done = CloseCommand(); break;
    case FileAction::CloseAll: done = CloseAllCommand(); break;
    }
    UpdateMenus();
    return done;
}

int frmMain::CommandFolder(bool closing)
{
    const QList<QTreeWidgetItem*> selected = tvTreeView->selectedItems();
    if (!selected.isEmpty()) {
        const int position = FolderIndexFromKey(ws.OpenFolders, TreeManager::KeyOf(selected.first()));
        // A node of no open folder leaves nothing to act on.
        ws.CurrentFolderIndex = std::max(position, 0);
        ws.CurrentFolder = position > 0 ? ws.OpenFolders.Item(position) : nullptr;
    }
    if (ws.CurrentFolderIndex < 1 || ws.CurrentFolderIndex > ws.OpenFolders.Count()) {
        ws.CurrentFolderIndex = 0;
        ws.Prompt().ShowMessage(QStringLiteral("Please select a folder to ") +
                                    (closing ? QStringLiteral("close") : QStringLiteral("save")),
                                ws.App.AppTitle, Prompter::Icon::Information);
        return 0;
    }
    return ws.CurrentFolderIndex;
}

bool frmMain::SaveCommand()
{
    const int position = CommandFolder(false);
    if (position == 0)
        return false;
    if (ws.OpenFolders.Item(position)->File->File_Name.isEmpty() && !AskFileName(position))
        return false;
    if (!SaveFolder(position))
        return false;
    DoCaption();
    return true;
}

bool frmMain::SaveAsCommand()
{
    const int position = CommandFolder(false);
    if (position == 0 || !AskFileName(position) || !SaveFolder(position))
        return false;
    DoCaption();
    return true;
}

bool frmMain::SaveBeforeClosing(int position, const QString& title)
{
    const auto& folder = ws.OpenFolders.Item(position);
    if (folder->File->DataSaved)
        return true;
    // Close All asks folder by folder, so the question names the one it is about.
    const auto answer = ws.Prompt().Ask(QStringLiteral("Your data in '") + folder->Name +
                                            QStringLiteral("' has not been saved. Do you want to save now?"),
                                        title, Prompter::Buttons::YesNoCancel, Prompter::Icon::Question);
    if (answer == Prompter::Answer::Cancel)
        return false;
    if (answer != Prompter::Answer::Yes)
        return true;
    // A folder that was never saved has no file yet: ask for one, as Save does.
    if (folder->File->File_Name.isEmpty() && !AskFileName(position))
        return false;
    return SaveFolder(position);
}

void frmMain::ClearCurrentNode()
{
    ws.CurrentItemIndex = 0;
    ws.CurrentGroup.reset();
    ws.CurrentRow = 0;
    ws.CurrentOctave.reset();
    ws.CurrentNodeKind = NodeKind::None;
    ws.CurrentNodeKey.clear();
}

bool frmMain::CloseCommand()
{
    const int position = CommandFolder(true);
    if (position == 0 || !SaveBeforeClosing(position, QStringLiteral("Close File")))
        return false;
    QString folderKey;
    for (const QString& key : tree->Keys())
        if (FolderIndexFromKey(ws.OpenFolders, key) == position) {
            folderKey = key;
            break;
        }
    if (folderKey.isEmpty() || !tree->RemoveNode(folderKey)) {
        ws.Prompt().ShowMessage(QStringLiteral("Error. System error failed to delete node from tree"),
                                ws.App.AppTitle, Prompter::Icon::None);
        return false;
    }
    history->Forget(ws.OpenFolders.Item(position)->iTreeID);
    ws.OpenFolders.Remove(position);
    ws.CurrentFolderIndex = ws.OpenFolders.Count() > 0 ? 1 : 0;
    ws.CurrentFolder = ws.OpenFolders.Count() > 0 ? ws.OpenFolders.Item(1) : nullptr;
    ClearCurrentNode();
    tvTreeView->clearSelection();
    // The caption must not go on naming the file that was closed.
    DoCaption();
    return true;
}

bool frmMain::CloseAllCommand()
{
    for (int position = 1; position <= ws.OpenFolders.Count(); ++position)
        if (!SaveBeforeClosing(position, QStringLiteral("Close All Files")))
            return false;
    ws.OpenFolders.Clear();
    history->ForgetAll();
    tree->Clear();
    ws.CurrentFolderIndex = 0;
    ws.CurrentFolder.reset();
    ClearCurrentNode();
    return true;
}

void frmMain::DoCaption()
{
    // An index out of range, such as 0 after the last folder is closed, gives null here and leads
    // to the "Untitled" caption, which a folder without a file name gets too.
    const std::shared_ptr<clsFolder> shown =
        ws.CurrentFolderIndex >= 1 && ws.CurrentFolderIndex <= ws.OpenFolders.Count()
            ? ws.OpenFolders.Item(ws.CurrentFolderIndex)
            : nullptr;
    // "[*]" shows as "*" while the folder shown has changes that are not saved.
    if (shown && !shown->File->File_Name.isEmpty())
        setWindowTitle(shown->File->File_Name + QStringLiteral("[*] - ") + ws.App.AppTitle);
    else
        setWindowTitle(ws.App.AppTitle + QStringLiteral(" - Untitled[*]"));
    // Qt shows the mark only where the title holds "[*]", so both titles above carry it. A new
    // folder reads "Untitled*"; with no folder the mark stays off.
    setWindowModified(shown && !shown->File->DataSaved);
    EnableSave(*this, ws);
}
