#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

class Prompter;
class JournalLock;
struct Workspace;
struct clsFolder;

// The recovery journal of downloads. Every log read from a meter is written to a journal file (and forced to
// the disk) before it can enter a folder, so a crash or a power cut before the user saves loses nothing. A
// journal belongs to one download; once its logs are in a folder it follows that folder and is removed when the
// folder is saved, or closed without saving by the user's choice (Settle). A journal left behind by a program
// that ended without either is offered back at the next start (OfferRecovery).
//
// A journal file holds lines of JSON: first the download (family, meter serial number, when), then one line per
// log read (its number on the meter, its header and body bytes in base64 and the SHA-256 of the two), then, once
// the user chose, the numbers of the logs that entered the folder. A log that fails its check is never recovered
// and never lost: the journal is kept aside (never deleted) and the user is told which logs and where it is. Each journal is locked by the program that writes it, so a second
// program running at the same time never offers another's live download.
class DownloadJournal {
public:
    // The journals live in folder (made when first needed); see DefaultFolder.
    explicit DownloadJournal(QString folder);
    ~DownloadJournal();
    DownloadJournal(const DownloadJournal&) = delete;
    DownloadJournal& operator=(const DownloadJournal&) = delete;

    // $XDG_STATE_HOME/tremora when XDG_STATE_HOME is set, otherwise the program's local data folder; the
    // journals are in its "download-journal" folder.
    static QString DefaultFolder();
    QString Folder() const { return folder_; }

    // One log as the meter gave it.
    struct Log {
        int Number = 0;  // on the meter, from 1
        QByteArray Header;
        QByteArray Body;
    };

    // Starts the journal of a download from a meter of family 'A' or 'B'. A journal that cannot be written is
    // reported through the prompter once (per program run) and the download goes on without it.
    void Begin(char family, const QString& meterSerial, const QDateTime& when, Prompter& prompter);
    // Appends one log and forces it to the disk.
    void Append(const Log& log, Prompter& prompter);
    // The logs with these numbers entered folder: the journal follows the folder from now on. With no numbers
    // (nothing entered a folder) the journal is removed.
    void Keep(const std::vector<int>& numbers, const std::shared_ptr<clsFolder>& folder);
    // The download ended without a folder: its journal is removed.
    void Discard();
    // Removes the journals of folders that were saved or are no longer open.
    void Settle(const Workspace& ws);

    // A log of a journal that cannot be recovered: its number on the meter (0 when the damage hides it) and why.
    struct DamagedLog {
        int Number = 0;
        QString Reason;
    };
    // A journal left behind by a program that did not end as it should.
    struct Pending {
        QString Path;
        char Family = 0;
        QString MeterSerial;
        QDateTime When;         // invalid when the journal's date is damaged
        std::vector<Log> Logs;  // the logs to recover, in the order they were read
        std::vector<DamagedLog> Damaged;
        QString HeadProblem;    // not empty: the first line cannot be read, so nothing in the journal can be
    };
    // The journals of this folder that no running program holds, oldest first. Unreadable journal files are
    // left where they are.
    std::vector<Pending> FindPending() const;
    // Takes over a pending journal for the folder its logs now form.
    void Adopt(const Pending& pending, const std::shared_ptr<clsFolder>& folder);
    // Removes a pending journal (the user declined to recover it).
    static void Remove(const Pending& pending);
    // Keeps a copy of a pending journal beside it, where it is never offered or removed again
    // ("<name>.damaged", "<name>-1.damaged", ...); its path, empty when it could not be kept.
    static QString KeepAside(const Pending& pending);

    // The journals this program holds (the current download's and those following folders).
    int Held() const { return static_cast<int>(held_.size()); }

private:
    struct Entry;
    bool Write(const QByteArray& line, Prompter& prompter);
    void Fail(const QString& reason, Prompter& prompter);
    void Drop(Entry& entry);

    QString folder_;
    std::vector<std::unique_ptr<Entry>> held_;
    Entry* current_ = nullptr;
    bool reported_ = false;
};

// At start: offers each journal left behind ("3 logs downloaded on 14/03/24 at 10:17 were not saved. Recover
// them?"); on Yes its logs form a folder as the download did (grouping key, Combine Logs, name), which the
// journal then follows; on No the journal is removed. Returns the number of folders made.
int OfferRecovery(Workspace& ws, DownloadJournal& journal);
