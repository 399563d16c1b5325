/*
 * Puts the measurements of a folder into the exposure register and reports the outcome, and
 * supplies the two menu actions and the register page that go with it. An add goes from AddFolder
 * to Add, which gathers the measurements in the window's thread and leaves the reading and storing
 * to the register's worker. When the register holds some of them under other names, the user is
 * asked and a second pass reuses the entries of the first. Because the window keeps drawing during
 * these waits, a flag refuses overlapping adds, and a guarded pointer tells whether this object
 * outlived the wait.
 */
#include "gui/register/RegisterCommands.h"

#include "core/app/Workspace.h"
#include "core/register/RegisterEntries.h"
#include "gui/register/RegisterPage.h"
#include "gui/register/RegisterPageSettings.h"
#include "gui/register/RegisterWorker.h"
#include "core/register/RegisterTables.h"

#include <QAction>
#include <QFileInfo>
#include <QPointer>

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
    // The texts go into the pattern in a single arg call, so a name that itself contains something
    // like %1 is not taken for a place to fill in.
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
        // The action stays enabled without a folder shown, so a missing one is answered with a
        // message here.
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
        // The view area becomes the page's parent and so its owner, which is why nothing here
        // deletes it. It starts hidden: code that asks for the page does not thereby bring it to
        // the front.
        page = new RegisterPage(ws, session, viewArea);
        page->hide();
    }
    return *page;
}

// What one pass of an add brings back from the register's thread. The entries travel with it so
// that a second pass, once the user has agreed to the corrections, can store the same ones.
struct RegisterCommands::AddReply : RegisterReply {
    RegisterStore::AddResult Result;
    std::shared_ptr<const std::vector<RegisterEntry>> Entries;  // made from the folder's measurements
    int Skipped = 0;  // of the measurements, not for the register
};

// Makes one pass and returns when the register has answered. With entries null, the folder's
// measurements are read into entries first; with entries given, that step is left out and Skipped
// stays 0. The corrections flag decides whether measurements held under other names are moved or
// merely reported in the result.
RegisterCommands::AddReply RegisterCommands::Add(RegisterWorker& worker, const clsFolder& folder,
                                                 std::shared_ptr<const std::vector<RegisterEntry>> entries,
                                                 bool corrections)
{
    // The source recorded with the entries is the datafile's full path, or the folder's name while
    // it has no file.
    const QString source =
        folder.File->File_Name.isEmpty() ? folder.Name : QFileInfo(folder.File->File_Name).absoluteFilePath();
    // Gathered here, read in the register's thread: the progress bar, shown at once and modal over the window,
    // keeps the measurements from being edited meanwhile.
    auto measurements = entries ? decltype(RegisterMeasurements(folder)){} : RegisterMeasurements(folder);
    RegisterJob job;
    job.ProgressAfterMs = 0;
    job.Repeatable = true;
    return worker.Wait<AddReply>(
        viewArea->window(), QStringLiteral("Adding the measurements of %1 to the register…").arg(folder.Name),
        [prefs = ws.Prefs, measurements = std::move(measurements), source, entries,
         corrections](RegisterStore* store, const RegisterWorker::Progress& progress) {
            // From here on the code runs in the register's thread, on values captured by copy or
            // move: it must not reach for the folder or the window.
            AddReply reply;
            reply.Entries = entries;
            if (!reply.Entries) {
                RegisterExtract extract;
                AddRegisterEntries(prefs, measurements, source, extract);
                reply.Skipped = extract.Skipped;
                reply.Entries = std::make_shared<const std::vector<RegisterEntry>>(std::move(extract.Entries));
            }
            RegisterStore::AddOptions options;
            options.ApplyCorrections = corrections;
            options.Progress = progress;
            // No result means that nothing was stored; whether that was a cancel or an error is
            // read from the store at once, before another call can change it.
            if (const auto result = store->Add(*reply.Entries, options)) {
                reply.Ok = true;
                reply.Result = *result;
            } else {
                // A cancelled add rolled back: nothing of it is held.
                reply.Cancelled = store->WasCancelled();
                reply.Error = store->LastError();
            }
            return reply;
        },
        job);
}

// Runs the whole exchange for one folder: a first pass, a password question if the server asks for
// one, the question about corrections with its second pass, and one closing message. FolderSaved
// comes here directly as well, so the check of the flag cannot be left to the disabled menu
// action.
void RegisterCommands::AddFolder(const clsFolder& folder)
{
    if (adding) {
        ws.Prompt().ShowMessage(
            QStringLiteral("An add to the register is running: add %1 when it has ended.").arg(folder.Name),
            ws.App.AppTitle, Prompter::Icon::Information);
        return;
    }
    RegisterWorker* worker = session.Worker();
    if (!worker)
        return;
    // This object may be destroyed while an add or the password question keeps the window running.
    // After each of those waits the pointer is tested before a member is touched.
    const QPointer<RegisterCommands> alive(this);
    adding = true;
    add->setEnabled(false);
    // Ends the state in which a second add is refused. Each way out that still has the object has
    // to go through it, or the menu action would stay disabled.
    const auto done = [&] {
        if (alive) {
            adding = false;
            add->setEnabled(true);
        }
    };
    AddReply result = Add(*worker, folder, nullptr, false);
    // The password the server asks for, once, then the add again.
    if (alive && !result.Ok && result.NeedsPassword && session.AskPassword(viewArea->window(), PasswordQuestion(result.Error)))
        result = Add(*worker, folder, nullptr, false);
    if (!alive)
        return;
    if (!result.Ok) {
        done();
        if (result.Cancelled)
            ws.Prompt().ShowMessage(QStringLiteral("The add was cancelled: nothing of it is in the register."),
                                    ws.App.AppTitle, Prompter::Icon::Information);
        else
            ws.Prompt().ShowMessage(result.Error, ws.App.AppTitle, Prompter::Icon::Critical);
        // The server gone: the page's figures are marked as the last read, and it keeps trying.
        if (result.Disconnected && page && page->isVisible())
            page->Refresh();
        return;
    }
    // Told before the question below, because the first pass is already stored whatever the user
    // answers.
    session.Changed();
    bool leftAsTheyAre = false;
    if (!result.Result.Corrections.empty()) {
        if (ws.Prompt().Ask(CorrectionsQuestion(result.Result.Corrections), ws.App.AppTitle, Prompter::Buttons::YesNo,
                            Prompter::Icon::Question) == Prompter::Answer::Yes) {
            // Passing the entries of the first pass spares reading the measurements again and
            // stores just what the question was about. Skipped therefore has to be taken from the
            // first result.
            const AddReply again = Add(*worker, folder, result.Entries, true);
            if (!alive)
                return;
            if (!again.Ok) {
                done();
                ws.Prompt().ShowMessage(
                    again.Cancelled ? QStringLiteral("The reassigning was cancelled: the register holds those "
                                                     "measurements as it did.")
                                    : again.Error,
                    ws.App.AppTitle, again.Cancelled ? Prompter::Icon::Information : Prompter::Icon::Critical);
                if (page && page->isVisible())
                    page->Refresh();
                return;
            }
            session.Changed();
            // The first add held everything else: what this one added and reassigned is the rest.
            result.Result.Added += again.Result.Added;
            // Added is summed over both passes, while Held stays the first pass's count. With 12
            // added at first, then 1 added and 3 reassigned, the message says 13 added and 3
            // reassigned.
            result.Result.Reassigned = again.Result.Reassigned;
            result.Result.Corrections.clear();
        } else {
            leftAsTheyAre = true;
        }
    }
    // The flag is cleared before the closing message, so another add can start while that message
    // is open.
    done();
    const RegisterStore::AddResult& added = result.Result;
    QString text = QStringLiteral("%1 added to the register, %2 already held").arg(added.Added).arg(added.Held);
    if (added.Reassigned > 0)
        text += QStringLiteral(", %1 reassigned").arg(added.Reassigned);
    // A correction stands for a group of measurements, so their counts are summed: groups of 2 and
    // 3 read as 5 left as they are.
    if (leftAsTheyAre) {
        int count = 0;
        for (const auto& c : added.Corrections)
            count += c.Count;
        text += count == 1 ? QStringLiteral("; 1 held under another name left as it is")
                           : QStringLiteral("; %1 held under other names left as they are").arg(count);
    }
    if (added.Unassigned > 0)
        text +=
            added.Unassigned == 1
                ? QStringLiteral("; 1 under a meter's placeholder name, listed as unassigned")
                : QStringLiteral("; %1 under a meter's placeholder name, listed as unassigned").arg(added.Unassigned);
    if (added.Cut > 0)
        text += QStringLiteral("; %1 with a name, tool or location longer than %2 characters, cut to %2 and marked …")
                    .arg(added.Cut)
                    .arg(RegisterStore::MaxTextLength);
    if (result.Skipped > 0)
        text += QStringLiteral("; %1 not added (not hand-arm or whole-body, deleted, excluded or unreadable)")
                    .arg(result.Skipped);
    ws.Prompt().ShowMessage(text + QLatin1Char('.'), ws.App.AppTitle, Prompter::Icon::Information);
    // A page that was not made, or is not in front, is left alone here.
    if (page && page->isVisible())
        page->Refresh();
}

// Adds after a save, if the stored option says so. The option is read at each save, so ticking it
// on the page takes effect without a restart. Folders share a file record when they were written
// together, hence the comparison by record and not by name.
void RegisterCommands::FolderSaved(const clsFolder& saved)
{
    if (!StoredAddDownloadsToRegister(ws.App.AppName))
        return;
    // Every folder written with it: they share its file record.
    for (const auto& folder : ws.OpenFolders)
        if (folder->File == saved.File && MadeInThisSession(*folder))
            AddFolder(*folder);
}
