#pragma once
#include "core/instrument/download/DriverWindows.h"
#include "core/instrument/download/LogListEntry.h"
#include "core/instrument/download/LogPlausibility.h"
#include "core/instrument/transport/InstrumentResult.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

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

// How the reading of the logs ended: Done (also after a cancel or a lost line, which DownloadData tells apart by
// AbortRequested and the lost line's message), NoLogs when the meter holds none, or Failed with the failure.
struct CaptureResult {
    enum class Outcome { Done, NoLogs, Failed };
    Outcome End = Outcome::Done;
    InstrumentResult Failure;

    static CaptureResult Failing(const InstrumentResult& failure) { return {Outcome::Failed, failure}; }
};

// What a meter family's logs are on the wire.
struct MeterFamily {
    char JournalFamily = 'A';  // the download journal's family letter
    bool IsTrevan = false;     // the folder's family
    int HeaderSize = 0;        // bytes of a log's header (LOG_HEADER)
    int BodyOffset = 0;        // where the log's body starts (LOG_DATA)
    bool ShowsBar = false;     // the progress window's bar follows the body's blocks
};

// The download both meter families share: count, then for each log its header and body, each log read in full
// into the journal, the selection window's list, and the chosen logs built into a folder (Capture). Each family
// says what its logs are (MeterFamily) and fills in the hooks: what a log's body length is, what a log read in
// full becomes, the list's label and rows, a log's fingerprint and name, and how a log enters a folder.
class MeterDriverBase {
public:
    virtual ~MeterDriverBase() = default;

    // Runs the whole download and reports to the user; true when it ended without a message.
    bool DownloadData();
    // Capture, with an unexpected failure inside it turned into a Failed result.
    CaptureResult CaptureLogs();

    // The folder the last run filled or made (empty before a run reached the building step).
    std::shared_ptr<clsFolder> Folder() const { return folder_; }

protected:
    // Shows the progress window with "Initialising...".
    MeterDriverBase(InstrumentLink& link, DriverWindows& windows, const MeterFamily& family);

    // What the family made of a log read in full: kept (into the journal and the list), left out as impossible
    // (named in one message with its Name), or the end of the download with Failure.
    struct LogVerdict {
        enum class Kind { Kept, Implausible, Fatal };
        Kind Verdict = Kind::Kept;
        QString Name;
        InstrumentResult Failure;
    };

    // The family's hooks. Forgets the logs of an earlier run.
    virtual void ClearLogs() = 0;
    // The body's length in bytes, from the log's header.
    virtual int BodyLength(const QByteArray& header) const = 0;
    // Decodes and checks log logNumber (from 1); keeps what a kept log needs later.
    virtual LogVerdict TakeLog(int logNumber, const QByteArray& header, const QByteArray& body) = 0;
    // The selection window's meter label, hidden menu items and rows (PrepareList and MakeRow) for the kept logs
    // (kept_).
    virtual void FillList() = 0;
    // A kept log's fingerprint (LogFingerprint of its measurement) and name.
    virtual QString Fingerprint(int logNumber) const = 0;
    virtual QString LogName(int logNumber) const = 0;
    // The name a new folder of these logs starts with.
    virtual QString FolderName() const = 0;
    // Builds a kept log into the folder.
    virtual void AddLog(clsFolder& folder, int logNumber, bool combine) = 0;
    // The message of an unexpected failure inside DownloadData.
    virtual QString UnexpectedErrorMessage(const QString& what) const = 0;

    // The skeleton: the listing, the reading of every log, the selection and the building.
    CaptureResult Capture();

    enum class Step { Ok, Cancelled, Failed, Lost };
    // The step an exchange's result makes: Lost when it failed because the line went.
    Step StepOf(const InstrumentResult& reply, InstrumentResult& error) const;
    // LOG_COUNT: the count as a 16-bit integer.
    Step FetchCount(int& count, InstrumentResult& error);
    // LOG_HEADER for log index (0-based): headerSize bytes from the fourth byte of a reply of at least
    // headerSize + 4 bytes.
    Step FetchHeader(int index, int headerSize, QByteArray& header, InstrumentResult& error);
    // LOG_DATA blocks of at most 255 bytes from offset on, `remaining` bytes in all, appended to buffer;
    // onBlock runs after each block.
    Step FetchBody(int index, int offset, int remaining, clsStringBuffer& buffer, const std::function<void()>& onBlock,
                   InstrumentResult& error);
    // Header and body of log logNumber (from 1), the bar shown over the body when the family has one.
    Step FetchLog(int logNumber, QByteArray& header, QByteArray& body, InstrumentResult& error);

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
    // folder already holds; finishes the folder and hands the journal to it.
    void BuildFolder(const std::vector<int>& ticked);
    // Names the ticked logs the folder already held, in the meter's order.
    void ReportAlreadyHeld();

    InstrumentLink& link_;
    Workspace& ws_;
    DriverWindows& windows_;
    const MeterFamily family_;
    QString groupBy_;         // the grouping preference when the download began
    std::vector<int> kept_;   // the numbers of the logs TakeLog kept, in the meter's order
    std::shared_ptr<clsFolder> folder_;
    int logCount_ = 0;  // from the last LOG_COUNT reply
    DownloadReport report_;
    QString lostText_;  // a lost line before any log was read: the closing message
    bool messageShown_ = false;
    QSet<QString> known_;  // fingerprints of the current folder when the list was made
};
