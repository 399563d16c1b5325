/*
 * Connects two menu actions and the saving of files with the exposure register. Both ways of
 * adding end in AddFolder, which extracts a folder's entries, hands them to the store of the
 * shared session and reports the counts. The register page works on the same session and is
 * refreshed after an addition if it is showing.
 */
#include "register/RegisterCommands.h"

#include "app/Workspace.h"
#include "register/RegisterEntries.h"
#include "register/RegisterPage.h"

#include <QAction>
#include <QFileInfo>

namespace {

// A file made in this session by a download (or New) carries a number as its id; a file that was opened
// carries the time it was opened.
bool MadeInThisSession(const clsFolder& folder)
{
    // Only the success flag matters here; the number itself is dropped.
    bool numeric = false;
    folder.File->FileId.toLongLong(&numeric);
    return numeric;
}

}  // namespace

// The view area becomes the parent, so this object and its actions go when it goes. The workspace
// is held by reference and must outlive them.
RegisterCommands::RegisterCommands(Workspace& workspace, QWidget* area, std::function<void()> showPage)
    : QObject(area), ws(workspace), viewArea(area), session(workspace)
{
    add = new QAction(QStringLiteral("Add to &Register"), this);
    add->setObjectName(QStringLiteral("mnuFileAddToRegister"));
    add->setStatusTip(QStringLiteral("Adds the measurements of the shown folder to the exposure register"));
    connect(add, &QAction::triggered, this, [this] {
        if (!ws.CurrentFolder) {
            ws.Prompt().ShowMessage(QStringLiteral("Please select a folder to add to the register"), ws.App.AppTitle,
                                    Prompter::Icon::Information);
            return;
        }
        AddFolder(*ws.CurrentFolder);
    });
    show = new QAction(QStringLiteral("Exposure &Register"), this);
    show->setObjectName(QStringLiteral("mnuViewRegister"));
    connect(show, &QAction::triggered, this, [showPage = std::move(showPage)] { showPage(); });
}

RegisterCommands::~RegisterCommands() = default;

// The view area owns the page. It starts hidden, and showing it is left to the callback given to
// the constructor.
RegisterPage& RegisterCommands::Page()
{
    if (!page) {
        page = new RegisterPage(ws, session, viewArea);
        page->hide();
    }
    return *page;
}

void RegisterCommands::AddFolder(const clsFolder& folder)
{
    RegisterStore* store = session.Store();
    if (!store)
        return;
    RegisterExtract extract;
    // A folder with a file is recorded under the absolute path, one without under its own name.
    const QString source =
        folder.File->File_Name.isEmpty() ? folder.Name : QFileInfo(folder.File->File_Name).absoluteFilePath();
    AddRegisterEntries(ws.Prefs, folder, source, extract);
    // An empty result means the store failed, and its last error is shown; otherwise 7 added and 5
    // held read "7 added to the register, 5 already held".
    const auto result = store->Add(extract.Entries);
    if (!result) {
        ws.Prompt().ShowMessage(store->LastError(), ws.App.AppTitle, Prompter::Icon::Critical);
        return;
    }
    QString text = QStringLiteral("%1 added to the register, %2 already held").arg(result->Added).arg(result->Held);
    if (extract.Skipped > 0)
        text += QStringLiteral("; %1 not added (not hand-arm or whole-body, deleted, excluded or unreadable)")
                    .arg(extract.Skipped);
    ws.Prompt().ShowMessage(text + QLatin1Char('.'), ws.App.AppTitle, Prompter::Icon::Information);
    // A page that is hidden is not reloaded here and keeps its former rows until its next Refresh.
    if (page && page->isVisible())
        page->Refresh();
}

// The option is read from the settings at each save, so a change on the page takes effect at once.
// Folders match when they point to the same file record, and each match goes through AddFolder
// with its own message.
void RegisterCommands::FolderSaved(const clsFolder& saved)
{
    if (!StoredAddDownloadsToRegister(ws.App.AppName))
        return;
    // Every folder written with it: they share its file record.
    for (const auto& folder : ws.OpenFolders)
        if (folder->File == saved.File && MadeInThisSession(*folder))
            AddFolder(*folder);
}
