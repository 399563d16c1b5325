#include "gui/register/RegisterCommands.h"

#include "core/app/Workspace.h"
#include "core/register/RegisterEntries.h"
#include "gui/register/RegisterPage.h"
#include "core/register/RegisterTables.h"

#include <QAction>
#include <QFileInfo>

namespace {

// A file made in this session by a download (or New) carries a number as its id; a file that was opened carries
// the time it was opened.
bool MadeInThisSession(const clsFolder& folder)
{
    bool numeric = false;
    folder.File->FileId.toLongLong(&numeric);
    return numeric;
}

// The question when a datafile added before now holds some of its measurements under other names: both names and
// how many, for each correction.
QString CorrectionsQuestion(const std::vector<RegisterStore::Correction>& corrections)
{
    const auto line = [](const RegisterStore::Correction& c) {
        return QStringLiteral("%1 of %2 (%3) now under %4")
            .arg(c.Count == 1 ? QStringLiteral("1 measurement") : QStringLiteral("%1 measurements").arg(c.Count),
                 c.From, KindName(c.Kind).toLower(), c.To);
    };
    if (corrections.size() == 1) {
        const auto& c = corrections.front();
        return QStringLiteral(
                   "This datafile was added before. It now names %3 for %1 that the register holds from it "
                   "under %2.\n\nReassign %4 from %2 to %3?")
            .arg(c.Count == 1 ? QStringLiteral("1 measurement") : QStringLiteral("%1 measurements").arg(c.Count),
                 c.From, c.To, c.Count == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    }
    QStringList lines;
    for (const auto& c : corrections)
        lines << QStringLiteral("- ") + line(c);
    return QStringLiteral(
               "This datafile was added before, and it now holds measurements that the register has from "
               "it under other names:\n%1\n\nReassign them to the names the datafile gives?")
        .arg(lines.join(QLatin1Char('\n')));
}

}  // namespace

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
    const QString source =
        folder.File->File_Name.isEmpty() ? folder.Name : QFileInfo(folder.File->File_Name).absoluteFilePath();
    AddRegisterEntries(ws.Prefs, folder, source, extract);
    auto result = store->Add(extract.Entries);
    if (!result) {
        ws.Prompt().ShowMessage(store->LastError(), ws.App.AppTitle, Prompter::Icon::Critical);
        return;
    }
    bool leftAsTheyAre = false;
    if (!result->Corrections.empty()) {
        if (ws.Prompt().Ask(CorrectionsQuestion(result->Corrections), ws.App.AppTitle, Prompter::Buttons::YesNo,
                            Prompter::Icon::Question) == Prompter::Answer::Yes) {
            const auto again = store->Add(extract.Entries, RegisterStore::AddOptions{true});
            if (!again) {
                ws.Prompt().ShowMessage(store->LastError(), ws.App.AppTitle, Prompter::Icon::Critical);
                return;
            }
            // The first add held everything else: what this one added and reassigned is the rest.
            result->Added += again->Added;
            result->Reassigned = again->Reassigned;
            result->Corrections.clear();
        } else {
            leftAsTheyAre = true;
        }
    }
    QString text = QStringLiteral("%1 added to the register, %2 already held").arg(result->Added).arg(result->Held);
    if (result->Reassigned > 0)
        text += QStringLiteral(", %1 reassigned").arg(result->Reassigned);
    if (leftAsTheyAre) {
        int count = 0;
        for (const auto& c : result->Corrections)
            count += c.Count;
        text += count == 1 ? QStringLiteral("; 1 held under another name left as it is")
                           : QStringLiteral("; %1 held under other names left as they are").arg(count);
    }
    if (result->Unassigned > 0)
        text +=
            result->Unassigned == 1
                ? QStringLiteral("; 1 under a meter's placeholder name, listed as unassigned")
                : QStringLiteral("; %1 under a meter's placeholder name, listed as unassigned").arg(result->Unassigned);
    if (result->Cut > 0)
        text += QStringLiteral("; %1 with a name, tool or location longer than %2 characters, cut to %2 and marked …")
                    .arg(result->Cut)
                    .arg(RegisterStore::MaxTextLength);
    if (extract.Skipped > 0)
        text += QStringLiteral("; %1 not added (not hand-arm or whole-body, deleted, excluded or unreadable)")
                    .arg(extract.Skipped);
    ws.Prompt().ShowMessage(text + QLatin1Char('.'), ws.App.AppTitle, Prompter::Icon::Information);
    if (page && page->isVisible())
        page->Refresh();
}

void RegisterCommands::FolderSaved(const clsFolder& saved)
{
    if (!StoredAddDownloadsToRegister(ws.App.AppName))
        return;
    // Every folder written with it: they share its file record.
    for (const auto& folder : ws.OpenFolders)
        if (folder->File == saved.File && MadeInThisSession(*folder))
            AddFolder(*folder);
}
