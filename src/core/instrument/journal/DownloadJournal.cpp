#include "core/instrument/journal/DownloadJournal.h"

#include "core/app/Workspace.h"
#include "core/datafiles/FolderSync.h"
#include "core/instrument/download/DriverSupport.h"
#include "core/instrument/download/LogBuilding.h"
#include "core/instrument/download/LogPlausibility.h"
#include "core/model/Timestamp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kSuffix = QStringLiteral(".journal");
// A journal file is a few hundred kilobytes at most (logs of at most a few megabytes are unusual); anything far
// larger is not one of ours.
constexpr qint64 kLargestJournal = 256LL * 1024 * 1024;

// Forces the file's data, and the folder's entry for it, to the disk.
bool SyncFile(QFile& file)
{
    return file.flush() && ::fsync(file.handle()) == 0;
}

// The check a log line carries: SHA-256 of the header and the body, in hex.
QString LogCheck(const QByteArray& header, const QByteArray& body)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(header);
    hash.addData(body);
    return QString::fromLatin1(hash.result().toHex());
}

// Base64 as it was written, or nothing: a lenient decoder would turn damaged text into other bytes.
std::optional<QByteArray> StrictBase64(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

QString LockPath(const QString& journalPath)
{
    return journalPath + QStringLiteral(".lock");
}

}  // namespace

// An exclusive lock on a journal's lock file, held while the descriptor is open. The system releases it when
// the program ends in any way (a crash included), so a lock that can be taken belongs to no running program.
class JournalLock {
public:
    explicit JournalLock(QString path) : path_(std::move(path)) {}
    ~JournalLock() { unlock(); }
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;

    bool tryLock()
    {
        if (fd_ >= 0)
            return true;
        fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return false;
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        return true;
    }
    void unlock()
    {
        if (fd_ < 0)
            return;
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }

private:
    QString path_;
    int fd_ = -1;
};

struct DownloadJournal::Entry {
    QString Path;
    std::unique_ptr<JournalLock> Lock;
    std::unique_ptr<QFile> File;        // open while the download writes
    std::weak_ptr<clsFolder> Folder;    // the folder the logs entered, once they did
    bool Following = false;
};

DownloadJournal::DownloadJournal(QString folder) : folder_(std::move(folder)) {}

DownloadJournal::~DownloadJournal()
{
    // Journals still held stay on the disk: their folders were neither saved nor closed. Only the locks go.
    for (auto& entry : held_)
        if (entry->Lock)
            entry->Lock->unlock();
}

QString DownloadJournal::DefaultFolder()
{
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    const QString base = !state.isEmpty() ? QDir(state).filePath(QStringLiteral("tremora"))
                                          : QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return QDir(base).filePath(QStringLiteral("download-journal"));
}

void DownloadJournal::Fail(const QString& reason, Prompter& prompter)
{
    if (current_) {
        Entry* failed = current_;
        current_ = nullptr;
        Drop(*failed);
    }
    if (reported_)
        return;
    reported_ = true;
    prompter.ShowMessage(QStringLiteral("The downloaded logs cannot be kept in a recovery journal in %1 (%2). The "
                                        "download goes on; the logs are safe once you save them.")
                             .arg(QDir::toNativeSeparators(folder_), reason),
                         QStringLiteral("Recovery journal"), Prompter::Icon::Warning);
}

bool DownloadJournal::Write(const QByteArray& line, Prompter& prompter)
{
    if (!current_ || !current_->File)
        return false;
    QFile& file = *current_->File;
    // The reason is the system's own: a sync that fails leaves no error in the file object, whose text would
    // then read "Unknown error".
    QString reason;
    if (file.write(line + '\n') != line.size() + 1 || !file.flush())
        reason = file.errorString();
    else if (::fsync(file.handle()) != 0)
        reason = errno == ENOSPC || errno == EDQUOT ? QStringLiteral("the disk is full")
                                                   : QString::fromLocal8Bit(std::strerror(errno));
    if (!reason.isEmpty()) {
        Fail(reason, prompter);
        return false;
    }
    return true;
}

void DownloadJournal::Begin(char family, const QString& meterSerial, const QDateTime& when, Prompter& prompter)
{
    Discard();
    if (!QDir().mkpath(folder_)) {
        Fail(QStringLiteral("the folder cannot be made"), prompter);
        return;
    }
    auto entry = std::make_unique<Entry>();
    // A name of its own for every download, even two in the same millisecond.
    const QString stem = when.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    for (int n = 0;; ++n) {
        entry->Path = QDir(folder_).filePath(stem + (n ? QStringLiteral("-%1").arg(n) : QString()) + kSuffix);
        if (!QFile::exists(entry->Path) && !QFile::exists(LockPath(entry->Path)))
            break;
    }
    entry->Lock = std::make_unique<JournalLock>(LockPath(entry->Path));
    if (!entry->Lock->tryLock()) {
        Fail(QStringLiteral("its lock file cannot be made"), prompter);
        return;
    }
    entry->File = std::make_unique<QFile>(entry->Path);
    if (!entry->File->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        const QString reason = entry->File->errorString();
        entry->Lock->unlock();
        QFile::remove(LockPath(entry->Path));
        Fail(reason, prompter);
        return;
    }
    // Measurements of named people: readable by the user alone, as the lock file is.
    entry->File->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    current_ = entry.get();
    held_.push_back(std::move(entry));
    const QJsonObject head{{"journal", 1},
                           {"family", QString(QLatin1Char(family))},
                           {"serial", meterSerial},
                           {"when", when.toString(Qt::ISODate)}};
    if (Write(QJsonDocument(head).toJson(QJsonDocument::Compact), prompter))
        SyncFolder(folder_);
}

void DownloadJournal::Append(const Log& log, Prompter& prompter)
{
    if (!current_)
        return;
    const QJsonObject line{{"log", log.Number},
                           {"header", QString::fromLatin1(log.Header.toBase64())},
                           {"body", QString::fromLatin1(log.Body.toBase64())},
                           {"sha256", LogCheck(log.Header, log.Body)}};
    Write(QJsonDocument(line).toJson(QJsonDocument::Compact), prompter);
}

void DownloadJournal::Keep(const std::vector<int>& numbers, const std::shared_ptr<clsFolder>& folder)
{
    if (!current_)
        return;
    Entry* entry = current_;
    current_ = nullptr;
    if (numbers.empty() || !folder) {
        Drop(*entry);
        return;
    }
    QJsonArray kept;
    for (int n : numbers)
        kept.append(n);
    QFile& file = *entry->File;
    const QByteArray line = QJsonDocument(QJsonObject{{"kept", kept}}).toJson(QJsonDocument::Compact) + '\n';
    // Should this line not reach the disk, recovery offers every log read: more than was kept, nothing lost.
    if (file.write(line) == line.size())
        SyncFile(file);
    file.close();
    entry->File.reset();
    entry->Folder = folder;
    entry->Following = true;
}

void DownloadJournal::Discard()
{
    if (!current_)
        return;
    Entry* entry = current_;
    current_ = nullptr;
    Drop(*entry);
}

void DownloadJournal::Drop(Entry& entry)
{
    if (entry.File)
        entry.File->close();
    QFile::remove(entry.Path);
    QFile::remove(LockPath(entry.Path));
    if (entry.Lock)
        entry.Lock->unlock();
    held_.erase(std::remove_if(held_.begin(), held_.end(), [&entry](const auto& e) { return e.get() == &entry; }),
                held_.end());
}

void DownloadJournal::Settle(const Workspace& ws)
{
    std::vector<Entry*> done;
    for (const auto& entry : held_) {
        if (!entry->Following)
            continue;
        const auto folder = entry->Folder.lock();
        const bool open = folder && ws.OpenFolders.IndexOf(folder.get()) >= 1;
        if (!open || folder->File->DataSaved)
            done.push_back(entry.get());
    }
    for (Entry* entry : done)
        Drop(*entry);
}

std::vector<DownloadJournal::Pending> DownloadJournal::FindPending() const
{
    std::vector<Pending> found;
    const QFileInfoList files =
        QDir(folder_).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        const QString path = info.absoluteFilePath();
        if (std::any_of(held_.begin(), held_.end(), [&path](const auto& e) { return QFileInfo(e->Path) == QFileInfo(path); }))
            continue;
        // Held by a program that is running: not ours to offer.
        JournalLock lock(LockPath(path));
        if (!lock.tryLock())
            continue;
        lock.unlock();
        if (info.size() > kLargestJournal)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        Pending pending;
        pending.Path = path;
        std::vector<int> kept;
        bool keptGiven = false;
        bool headRead = false;
        std::vector<QByteArray> lines;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (!line.isEmpty())
                lines.push_back(line);
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool last = i + 1 == lines.size();
            QJsonParseError parsed{};
            const QJsonDocument document = QJsonDocument::fromJson(lines[i], &parsed);
            const QJsonObject o = document.object();
            if (!headRead) {
                const QString family = o.value(QLatin1String("family")).toString();
                if (parsed.error != QJsonParseError::NoError || !document.isObject() ||
                    o.value(QLatin1String("journal")).toInt() != 1) {
                    pending.HeadProblem = QStringLiteral("its first line is damaged");
                    break;
                }
                if (family != QLatin1String("A") && family != QLatin1String("B")) {
                    pending.HeadProblem = QStringLiteral("it names no meter family this program knows");
                    break;
                }
                pending.Family = family[0].toLatin1();
                pending.MeterSerial = o.value(QLatin1String("serial")).toString();
                pending.When = QDateTime::fromString(o.value(QLatin1String("when")).toString(), Qt::ISODate);
                headRead = true;
                continue;
            }
            if (parsed.error != QJsonParseError::NoError || !document.isObject()) {
                // The last line may be cut short by the stop while it was written; what came before it stands.
                pending.Damaged.push_back({0, last ? QStringLiteral("cut short when the program stopped")
                                                   : QStringLiteral("a damaged line of the journal")});
                continue;
            }
            if (o.contains(QLatin1String("log"))) {
                const int number = o.value(QLatin1String("log")).toInt();
                const auto header = StrictBase64(o.value(QLatin1String("header")));
                const auto body = StrictBase64(o.value(QLatin1String("body")));
                const QJsonValue check = o.value(QLatin1String("sha256"));
                if (number < 1) {
                    pending.Damaged.push_back({0, QStringLiteral("a damaged line of the journal")});
                } else if (!header || !body) {
                    pending.Damaged.push_back({number, QStringLiteral("its bytes are damaged in the journal")});
                } else if (!check.isUndefined() && check.toString() != LogCheck(*header, *body)) {
                    // Journals written before the check was kept have none; theirs are judged by their values.
                    pending.Damaged.push_back({number, QStringLiteral("it fails its check in the journal")});
                } else {
                    pending.Logs.push_back({number, *header, *body});
                }
            } else if (o.contains(QLatin1String("kept"))) {
                keptGiven = true;
                kept.clear();
                for (const QJsonValue& v : o.value(QLatin1String("kept")).toArray())
                    kept.push_back(v.toInt());
            }
        }
        if (!headRead && pending.HeadProblem.isEmpty())
            pending.HeadProblem = QStringLiteral("it is empty");
        if (keptGiven) {
            const auto notKept = [&kept](int number) {
                return number != 0 && std::find(kept.begin(), kept.end(), number) == kept.end();
            };
            pending.Logs.erase(std::remove_if(pending.Logs.begin(), pending.Logs.end(),
                                              [&](const Log& log) { return notKept(log.Number); }),
                               pending.Logs.end());
            pending.Damaged.erase(std::remove_if(pending.Damaged.begin(), pending.Damaged.end(),
                                                 [&](const DamagedLog& d) { return notKept(d.Number); }),
                                  pending.Damaged.end());
        }
        found.push_back(std::move(pending));
    }
    std::stable_sort(found.begin(), found.end(), [](const Pending& a, const Pending& b) { return a.When < b.When; });
    return found;
}

void DownloadJournal::Adopt(const Pending& pending, const std::shared_ptr<clsFolder>& folder)
{
    auto entry = std::make_unique<Entry>();
    entry->Path = pending.Path;
    entry->Lock = std::make_unique<JournalLock>(LockPath(pending.Path));
    entry->Lock->tryLock();
    entry->Folder = folder;
    entry->Following = true;
    held_.push_back(std::move(entry));
}

void DownloadJournal::Remove(const Pending& pending)
{
    QFile::remove(pending.Path);
    QFile::remove(LockPath(pending.Path));
}

QString DownloadJournal::KeepAside(const Pending& pending)
{
    const QFileInfo info(pending.Path);
    const QString stem = info.completeBaseName();
    for (int n = 0; n < 1000; ++n) {
        const QString kept =
            info.dir().filePath(stem + (n ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".damaged"));
        if (QFileInfo::exists(kept))
            continue;
        if (!QFile::copy(pending.Path, kept))
            return {};
        QFile copy(kept);
        if (copy.open(QIODevice::ReadWrite))
            SyncFile(copy);
        SyncFolderOf(kept);
        return kept;
    }
    return {};
}

namespace {

// Builds the logs of a journal into a new folder, as the download did; the folder, or none when no log is left.
// A log whose values no measurement can have is left out and added to `damaged`, as a download leaves it out.
std::shared_ptr<clsFolder> RecoverFolder(Workspace& ws, const DownloadJournal::Pending& pending,
                                         std::vector<DownloadJournal::DamagedLog>& damaged)
{
    const QString impossible = QStringLiteral("it holds values no measurement can have");
    const QString groupBy = ws.Prefs.GroupBy;
    struct Ordered {
        QString SortKey;
        std::function<void(clsFolder&)> Add;
    };
    std::vector<Ordered> logs;
    bool zephraSeen = false;
    for (const auto& raw : pending.Logs) {
        if (pending.Family == 'A') {
            KelpaLogRead log = DecodeKelpaLog(raw.Header, raw.Body, groupBy);
            if (!KelpaLogProblem(log.Header, log.Body).isEmpty()) {
                damaged.push_back({raw.Number, impossible});
                continue;
            }
            const QString key = log.Entry.SortKey;
            logs.push_back({key, [log = std::move(log), groupBy, &ws](clsFolder& f) {
                                AddKelpaLog(f, log, groupBy, ws.CombineLogs);
                            }});
        } else {
            // The journal holds the body as the meter sent it, as long as its header says: a shorter one is damaged
            // (and a header stating more than was read would have its missing records made up).
            if (qint64(ParseTrevanHeader(raw.Header).Length) - 152 > raw.Body.size()) {
                damaged.push_back({raw.Number, QStringLiteral("its body is shorter than its header says")});
                continue;
            }
            TrevanLogRead log = DecodeTrevanLog(raw.Header, raw.Body, groupBy);
            if (log.Body.Result != TrevanBody::Outcome::Ok || !TrevanLogProblem(log.Header, log.Body).isEmpty()) {
                damaged.push_back({raw.Number, impossible});
                continue;
            }
            zephraSeen = zephraSeen || IsZephraModel(log.Header.Model);
            const QString key = log.Entry.SortKey;
            const int number = raw.Number;
            logs.push_back({key, [log = std::move(log), number, groupBy, &ws](clsFolder& f) {
                                AddTrevanLog(f, log, number, groupBy, ws.CombineLogs);
                            }});
        }
    }
    if (logs.empty())
        return nullptr;
    // In the order of the selection list: by start.
    std::stable_sort(logs.begin(), logs.end(), [](const Ordered& a, const Ordered& b) { return a.SortKey < b.SortKey; });
    const bool trevan = pending.Family == 'B';
    const QString prefix = trevan ? TrevanFolderPrefix(zephraSeen) : KelpaFolderPrefix(ws.App.Edition);
    auto folder = NewDownloadFolder(ws, trevan, prefix);
    // Named after the download it recovers, as that download would have named it; a journal whose date cannot
    // be read keeps the name of now.
    if (pending.When.isValid())
        folder->Name = prefix + TimestampText(pending.When);
    for (const auto& log : logs)
        log.Add(*folder);
    FinishDownloadFolder(ws, folder, false);
    return folder;
}


// "Log 2 (it fails its check in the journal); log 3 (...)" for the message that lists what was not recovered.
QString DamagedText(const std::vector<DownloadJournal::DamagedLog>& damaged)
{
    QStringList parts;
    for (const auto& d : damaged)
        parts << (d.Number > 0 ? QStringLiteral("log %1 (%2)").arg(d.Number).arg(d.Reason) : d.Reason);
    QString text = parts.join(QStringLiteral("; "));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

// "on 14/03/24 at 10:17", or what is said when the journal's date is damaged.
QString WhenText(const QDateTime& when)
{
    if (!when.isValid())
        return QStringLiteral("at a time that cannot be read");
    const QDateTime local = when.toLocalTime();
    return QStringLiteral("on %1 at %2")
        .arg(local.toString(QStringLiteral("dd/MM/yy")), local.toString(QStringLiteral("HH:mm")));
}

QString KeptText(const QString& kept)
{
    return kept.isEmpty() ? QStringLiteral("A copy of the journal could not be kept; the journal stays where it is.")
                          : QStringLiteral("The journal is kept as %1.").arg(QDir::toNativeSeparators(kept));
}

}  // namespace

int OfferRecovery(Workspace& ws, DownloadJournal& journal)
{
    int made = 0;
    for (const auto& pending : journal.FindPending()) {
        const QString title = QStringLiteral("Recovery journal");
        if (!pending.HeadProblem.isEmpty()) {
            // Nothing in it can be read back; it is kept for whoever can, never deleted.
            const QString kept = DownloadJournal::KeepAside(pending);
            if (!kept.isEmpty())
                DownloadJournal::Remove(pending);
            ws.Prompt().ShowMessage(
                QStringLiteral("A recovery journal of downloaded logs cannot be read (%1), so its logs cannot be "
                               "recovered. %2")
                    .arg(pending.HeadProblem, KeptText(kept.isEmpty() ? QString() : kept)),
                title, Prompter::Icon::Warning);
            continue;
        }
        std::vector<DownloadJournal::DamagedLog> damaged = pending.Damaged;
        const int count = static_cast<int>(pending.Logs.size());
        const QString when = WhenText(pending.When);
        std::shared_ptr<clsFolder> folder;
        bool declined = false;
        if (count > 0) {
            const QString text =
                count == 1 ? QStringLiteral("1 log downloaded %1 was not saved. Recover it?").arg(when)
                           : QStringLiteral("%1 logs downloaded %2 were not saved. Recover them?").arg(count).arg(when);
            const auto answer =
                ws.Prompt().Ask(text, ws.App.AppTitle, Prompter::Buttons::YesNo, Prompter::Icon::Question);
            declined = answer != Prompter::Answer::Yes;
            if (!declined)
                folder = RecoverFolder(ws, pending, damaged);
        }
        // Logs that could not be recovered are never deleted with the journal: a copy of it stays.
        const QString kept = damaged.empty() ? QString() : DownloadJournal::KeepAside(pending);
        if (folder) {
            journal.Adopt(pending, folder);
            ++made;
        } else if (damaged.empty() || !kept.isEmpty()) {
            DownloadJournal::Remove(pending);
        }
        if (!damaged.empty())
            ws.Prompt().ShowMessage(QStringLiteral("%1 of the logs downloaded %2 could not be recovered: %3. %4")
                                        .arg(damaged.size() == 1 ? QStringLiteral("One") : QString::number(damaged.size()))
                                        .arg(when, DamagedText(damaged), KeptText(kept)),
                                    title, Prompter::Icon::Warning);
    }
    return made;
}
