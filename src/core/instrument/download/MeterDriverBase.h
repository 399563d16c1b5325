#pragma once
#include "core/instrument/download/DriverWindows.h"
#include "core/instrument/download/LogListEntry.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "core/instrument/download/LogPlausibility.h"

#include <QSet>
#include <functional>

class InstrumentLink;
class clsStringBuffer;
struct Workspace;
struct clsFolder;

// What became of the logs of one download, beyond the folder: for callers that must act on it (the command line
// writes nothing when a log was rejected).
struct DownloadReport {
    std::vector<RejectedLog> Rejected;     // read, but holding values no measurement can have
    std::vector<RejectedLog> AlreadyHeld;  // chosen, but the folder already held them
    bool ConnectionLost = false;           // the line went while the logs were read
    int LogsRead = 0;                      // logs read in full before the end or the loss
    int LogsAdded = 0;                     // measurements that entered the folder
};

// What the two meter-family drivers share: the exchanges of listing and fetching, the selection window's list,
// the folder choice and the download's closing message.
class MeterDriverBase {
public:
    virtual ~MeterDriverBase() = default;

    // Runs the whole download and reports to the user; true when it ended without a message.
    bool DownloadData();
    // "" on success (and after a cancel), "0" when the meter holds no logs, otherwise a text beginning "ERROR".
    QString CaptureLogs();

    // The folder the last run filled or made (empty before a run reached the building step).
    std::shared_ptr<clsFolder> Folder() const { return folder_; }

protected:
    // Shows the progress window with "Initialising...".
    MeterDriverBase(InstrumentLink& link, DriverWindows& windows);

    // The family's listing, selection and building; CaptureLogs wraps it.
    virtual QString Capture() = 0;
    // The message of an unexpected failure inside DownloadData.
    virtual QString UnexpectedErrorMessage(const QString& what) const = 0;

    enum class Step { Ok, Cancelled, Failed, Lost };
    // LOG_COUNT: the count as a 16-bit integer.
    Step FetchCount(int& count, QString& error);
    // LOG_HEADER for log index (0-based): headerSize bytes from the fourth byte of a reply of at least
    // headerSize + 4 bytes.
    Step FetchHeader(int index, int headerSize, QByteArray& header, QString& error);
    // LOG_DATA blocks of at most 255 bytes from offset on, `remaining` bytes in all, appended to buffer;
    // onBlock runs after each block.
    Step FetchBody(int index, int offset, int remaining, clsStringBuffer& buffer, const std::function<void()>& onBlock,
                   QString& error);

    // Sets up the list's columns, marks the grouping column and sorts on "TimeOrder".
    void PrepareList();
    // A row of the list for a log and the measurement made of it: its start, duration, main values and the
    // meter's serial number; the measurement's fingerprint marks the logs the current folder already holds.
    LogRow MakeRow(int logNumber, const LogListEntry& entry, bool withTag, const clsMeasurementBase& measurement);
    // Runs the selection window; false when the user cancelled. Sets MergeFolders and CombineLogs on OK.
    bool RunSelection(std::vector<int>& ticked, int logCount);
    // The current folder when the logs may merge into it (mergeableAsTrevan: the family of this driver), else a
    // new folder appended to OpenFolders.
    std::shared_ptr<clsFolder> ChooseFolder(bool isTrevan, const QString& newName, bool& merged);

    // The journal of this download (after the count): family 'A' or 'B'.
    void BeginJournal(char family);
    // A log read in full and found possible: into the journal before anything else happens to it.
    void JournalLog(int logNumber, const QByteArray& header, const QByteArray& body);
    // A log read in full but impossible: left out, and named in one message before the selection.
    void Reject(int logNumber, const QString& name);
    // The line went while reading log logNumber (0: the count) of logCount. With logs read before it the
    // message is shown at once and the download goes on with them; without, DownloadData shows it.
    void ConnectionLost(int logNumber, int logCount, bool logsRead);
    // Shows the message naming the rejected logs, if any.
    void ReportRejected();
    // Builds the ticked logs (in list order) into the chosen folder, leaving out those whose fingerprint the
    // folder already holds; finishes the folder and hands the journal to it. add builds log j into the folder.
    void BuildFolder(bool isTrevan, const QString& newName, const std::vector<int>& ticked,
                     const std::function<QString(int)>& fingerprintOf, const std::function<QString(int)>& nameOf,
                     const std::function<void(clsFolder&, int)>& add);

    InstrumentLink& link_;
    Workspace& ws_;
    DriverWindows& windows_;
    std::shared_ptr<clsFolder> folder_;
    int logCount_ = 0;  // from the last LOG_COUNT reply
    DownloadReport report_;
    QString lostText_;  // a lost line before any log was read: the closing message
    bool messageShown_ = false;
    QSet<QString> known_;  // fingerprints of the current folder when the list was made
};
