/*
 * Holds the download sequence that both meter drivers share, while the derived driver supplies the
 * family's parts, such as body length, judging a log, filling the list and building a measurement.
 * DownloadData wraps the whole run and turns its outcome into at most one closing message. Capture
 * fetches the count, reads and checks each log, lets the user choose, and then builds the folder.
 * The list of kept log numbers, the report, and the flags for a lost line or a message already
 * shown carry state between these steps.
 */
#include "core/instrument/download/MeterDriverBase.h"

#include "core/app/Workspace.h"
#include "core/instrument/transport/ByteCodecs.h"
#include "core/instrument/journal/DownloadJournal.h"
#include "core/instrument/download/DownloadedLogs.h"
#include "core/instrument/download/DriverSupport.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/download/LogBuilding.h"
#include "core/instrument/download/clsStringBuffer.h"

#include <algorithm>
#include <exception>

MeterDriverBase::MeterDriverBase(InstrumentLink& link, DriverWindows& windows, const MeterFamily& family)
    : link_(link), ws_(link.ws()), windows_(windows), family_(family)
{
    windows_.Progress.SetLabel(LookupText(ws_.App, 3003));
    windows_.Progress.ShowWindow();
}

// Returns true only when no message was needed here and none was shown on the way, so a download
// that rejected some logs returns false even though the others were added.
bool MeterDriverBase::DownloadData()
{
    if (windows_.UpdateStatusText)
        windows_.UpdateStatusText(QStringLiteral(" "));
    QString message;
    try {
        const CaptureResult result = CaptureLogs();
        // The order sets which cause is named. A lost line comes before an abort, and an abort
        // before a failure, so the user sees a single message for the run.
        if (!lostText_.isEmpty())
            message = lostText_;
        else if (ws_.AbortRequested)
            message = QStringLiteral("Download function aborted");
        else if (result.End == CaptureResult::Outcome::Failed)
            message = QStringLiteral("Error Downloading Data:\n- ") + InstrumentFailureDetail(result.Failure);
        else if (result.End == CaptureResult::Outcome::NoLogs)
            message = QStringLiteral("No log files exist on this instrument");
    } catch (const std::exception& e) {
        message = UnexpectedErrorMessage(QString::fromLocal8Bit(e.what()));
    }
    // A download that built no folder keeps no journal.
    if (windows_.Journal)
        windows_.Journal->Discard();
    // Copied on each path, so the caller also learns what was read before a failure.
    if (windows_.Report)
        *windows_.Report = report_;
    // The window and the port are released before the message, so neither stays in use while it
    // waits for the user.
    windows_.Progress.Unload();
    link_.ClosePort();
    if (message.isEmpty())
        return !messageShown_;
    ws_.Prompt().ShowMessage(message, ws_.App.AppTitle, Prompter::Icon::Warning);
    return false;
}

// Catches what Capture throws, so that the selection window is unloaded after a failure as well as
// after a normal end.
CaptureResult MeterDriverBase::CaptureLogs()
{
    CaptureResult result;
    try {
        windows_.Progress.SetLabel(QStringLiteral("Acquiring list of logs..."));
        result = Capture();
    } catch (const std::exception& e) {
        // Shown as a failure numbered 0, as a port's would be.
        result = CaptureResult::Failing(InstrumentResult::PortFailure(0, QString::fromLocal8Bit(e.what())));
    }
    windows_.Selection.Unload();
    return result;
}

// Returns a plain result for cancellation, for a lost line and when all logs were rejected;
// DownloadData then finds the reason in AbortRequested, lostText_ or messageShown_.
CaptureResult MeterDriverBase::Capture()
{
    int count = 0;
    InstrumentResult error;
    switch (FetchCount(count, error)) {
    case Step::Cancelled: return {};
    case Step::Failed: return CaptureResult::Failing(error);
    case Step::Lost: ConnectionLost(0, 0, false); return {};
    case Step::Ok: break;
    }
    if (count <= 0)
        return {CaptureResult::Outcome::NoLogs, {}};

    // The state of this run is reset after the count is known and before the first log, so the
    // journal and the lists start out empty together.
    BeginJournal(family_.JournalFamily);
    groupBy_ = ws_.Prefs.GroupBy;
    kept_.clear();
    ClearLogs();
    for (int j = 1; j <= count; ++j) {
        QByteArray header;
        QByteArray body;
        const Step step = FetchLog(j, header, body, error);
        if (step == Step::Lost) {
            // With logs already kept, a lost line only ends the reading: if it breaks at log 3 of
            // 5 with log 2 kept, that log is still offered for selection. With none kept there is
            // nothing to choose from.
            ConnectionLost(j, count, !kept_.empty());
            if (kept_.empty())
                return {};
            break;
        }
        if (step != Step::Ok)
            return step == Step::Failed ? CaptureResult::Failing(error) : CaptureResult{};
        const LogVerdict verdict = TakeLog(j, header, body);
        if (verdict.Verdict == LogVerdict::Kind::Fatal)
            return CaptureResult::Failing(verdict.Failure);
        if (verdict.Verdict == LogVerdict::Kind::Implausible) {
            // A rejected log is noted and the loop goes on; it reaches neither the journal nor
            // kept_.
            Reject(j, verdict.Name);
            continue;
        }
        // Journalled before it counts as kept, so a log offered to the user has already been
        // handed to the journal.
        JournalLog(j, header, body);
        kept_.push_back(j);
    }
    ReportRejected();
    if (kept_.empty())
        return {};

    FillList();
    std::vector<int> ticked;
    if (!RunSelection(ticked, count))
        return {};
    // RunSelection only checks that a number lies within the meter's count, so numbers of logs
    // that were not kept are removed here. The binary search relies on kept_ being ascending,
    // which the loop over j guarantees. The ticked order is preserved.
    ticked.erase(std::remove_if(ticked.begin(), ticked.end(),
                                [this](int j) { return !std::binary_search(kept_.begin(), kept_.end(), j); }),
                 ticked.end());

    windows_.Progress.SetLabel(QStringLiteral("Capturing Logs..."));
    windows_.Progress.ShowWindow();
    BuildFolder(ticked);
    return {};
}

// Cancellation is tested first so that it is not reported as a fault. The error is written only
// for Failed; for the other steps the caller must not read it.
MeterDriverBase::Step MeterDriverBase::StepOf(const InstrumentResult& reply, InstrumentResult& error) const
{
    if (reply.Status == InstrumentStatus::Cancelled)
        return Step::Cancelled;
    if (reply.Ok())
        return Step::Ok;
    if (link_.ConnectionLost())
        return Step::Lost;
    error = reply;
    return Step::Failed;
}

MeterDriverBase::Step MeterDriverBase::FetchCount(int& count, InstrumentResult& error)
{
    const InstrumentResult reply = link_.SendCommand(MakeFrame(MeterCommand::LOG_COUNT), 8);
    const Step step = StepOf(reply, error);
    if (step != Step::Ok)
        return step;
    // Only the low 16 bits count, as a signed number: a value of 65535 becomes -1, which Capture
    // treats as no logs.
    count = static_cast<std::int16_t>(LongAt(reply.Bytes, 3));
    logCount_ = count;
    ws_.InstrumentResponded = true;
    return Step::Ok;
}

MeterDriverBase::Step MeterDriverBase::FetchHeader(int index, int headerSize, QByteArray& header,
                                                   InstrumentResult& error)
{
    // The meter counts logs from 0 and the window from 1.
    windows_.Progress.ReadingLog(index + 1, logCount_);
    const InstrumentResult reply =
        link_.SendCommand(MakeFrame(MeterCommand::LOG_HEADER, LongToBytes(index)), headerSize + 4);
    const Step step = StepOf(reply, error);
    if (step == Step::Ok)
        header = reply.Bytes.mid(3, headerSize);
    return step;
}

// Reads a log's data in blocks of at most 255 bytes. From offset 152, 600 bytes arrive as 255 at
// 152, 255 at 407 and 90 at 662. A length of 0 or less sends no command and returns Ok.
MeterDriverBase::Step MeterDriverBase::FetchBody(int index, int offset, int remaining, clsStringBuffer& buffer,
                                                 const std::function<void()>& onBlock, InstrumentResult& error)
{
    while (remaining > 0) {
        const int block = std::min(remaining, 255);
        const InstrumentResult reply = link_.SendCommand(
            MakeFrame(MeterCommand::LOG_DATA, LongToBytes(index) + LongToBytes(offset)), block + 4);
        const Step step = StepOf(reply, error);
        if (step != Step::Ok)
            return step;
        // Exactly the block's bytes after the three leading ones: bytes beyond them (a longer reply) would
        // shift every later field of the log.
        buffer.append(reply.Bytes.mid(3, block));
        offset += block;
        remaining -= block;
        // Called after the append, so a callback that asks the buffer for its length sees the new
        // block.
        if (onBlock)
            onBlock();
    }
    return Step::Ok;
}

// Reads the header first because the body's length can only be worked out from it; when the header
// fails, the body stays empty and the header's step is returned.
MeterDriverBase::Step MeterDriverBase::FetchLog(int logNumber, QByteArray& header, QByteArray& body,
                                                InstrumentResult& error)
{
    Step step = FetchHeader(logNumber - 1, family_.HeaderSize, header, error);
    clsStringBuffer buffer;
    if (step == Step::Ok) {
        const int length = BodyLength(header);
        std::function<void()> onBlock;
        if (family_.ShowsBar) {
            windows_.Progress.ShowBar(length);
            // Captures the buffer by reference, which holds because FetchBody calls it only while
            // the buffer is alive.
            onBlock = [&] { windows_.Progress.UpdateProgress(buffer.getLength()); };
        }
        step = FetchBody(logNumber - 1, family_.BodyOffset, length, buffer, onBlock, error);
    }
    // A failed or cancelled read ends the download with the bar as it was; a lost line or a whole body hide it.
    if (family_.ShowsBar && (step == Step::Ok || step == Step::Lost))
        windows_.Progress.HideBar();
    // After a failed read this holds the blocks received so far, so callers must look at the step
    // before using the body.
    body = buffer.getString();
    return step;
}

void MeterDriverBase::PrepareList()
{
    // Columns of width 0 stay in the list without being seen. TimeOrder is one of them: rows are
    // sorted by its year-first key, since the visible dd/mm/yy text would sort by day.
    windows_.Selection.SetColumns({QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("File Name"),
                                   QStringLiteral("Mode"), QStringLiteral("Employee"), QStringLiteral("Record"),
                                   QStringLiteral("Tool"), QStringLiteral("Location"), QStringLiteral("TimeOrder"),
                                   QStringLiteral("Duration"), QStringLiteral("Values"), QStringLiteral("Serial No.")},
                                  {0.13, 0.11, 0.15, 0.08, 0, 0, 0, 0, 0, 0.11, 0.3, 0.12});
    windows_.Selection.MarkLogHeader(ws_.Prefs.GroupBy);
    windows_.Selection.SortAscending(QStringLiteral("TimeOrder"));
}

// The sub-item indexes must match the column order in PrepareList, where Date is the row's text
// and Time is sub-item 1. Indexes 4 to 7 stay empty here.
LogRow MeterDriverBase::MakeRow(int logNumber, const LogListEntry& e, bool withTag, const clsMeasurementBase& m)
{
    const QString fingerprint = LogFingerprint(m);
    LogRow row;
    row.Key = QStringLiteral("k") + QString::number(logNumber);
    row.Text = e.DateText;
    row.SubItems[1] = e.TimeText;
    row.SubItems[2] = e.Name;
    row.SubItems[3] = e.ModeText;
    row.SubItems[8] = e.SortKey;
    row.SubItems[9] = LogDurationText(m);
    row.SubItems[10] = LogValuesText(ws_.Prefs, m, ws_.App.Locale);
    row.SubItems[11] = e.SerialNumber;
    row.Tag = withTag ? logNumber : 0;
    // An empty fingerprint identifies nothing, so such a log is not marked.
    row.AlreadyDownloaded = !fingerprint.isEmpty() && known_.contains(fingerprint);
    return row;
}

// Shows the list and translates the ticked keys back to log numbers. Returns false when the user
// cancelled or ticked nothing, with AbortRequested set so that DownloadData reports the abort.
bool MeterDriverBase::RunSelection(std::vector<int>& ticked, int logCount)
{
    windows_.Selection.SetCaption(QStringLiteral("Select the Measurement(s) you wish to download and click OK"));
    windows_.Progress.HideWindow();
    const LogSelection choice =
        windows_.Selection.RunModal(ws_.MergeFolders, ws_.CombineLogs, ws_.CurrentFolder != nullptr);
    if (choice.Accepted && !choice.TickedKeys.empty()) {
        // The boxes are remembered only on acceptance; ChooseFolder and BuildFolder read them from
        // the workspace afterwards.
        ws_.MergeFolders = choice.MergeFolders;
        ws_.CombineLogs = choice.CombineLogs;
        ws_.AbortRequested = false;
    } else {
        ws_.AbortRequested = true;
    }
    if (ws_.AbortRequested)
        return false;
    ticked.clear();
    for (const QString& key : choice.TickedKeys) {
        bool ok = false;
        // The key is "k" and the number, so "k12" gives 12. Keys of another form or outside 1 to
        // logCount are skipped.
        const int j = key.mid(1).toInt(&ok);
        if (key.startsWith(QLatin1Char('k')) && ok && j >= 1 && j <= logCount)
            ticked.push_back(j);
    }
    return true;
}

// Merges into the current folder when the user asked for it and the folder can take this family;
// otherwise a new folder is opened. The caller needs merged to know whether it may remove the
// folder again.
std::shared_ptr<clsFolder> MeterDriverBase::ChooseFolder(bool isTrevan, const QString& newName, bool& merged)
{
    const auto& current = ws_.CurrentFolder;
    // A folder of the other family that holds groups cannot take these logs.
    if (ws_.MergeFolders && current && !(current->IsTrevan != isTrevan && current->Groups.Count() > 0)) {
        // Changes something only for a folder without groups, which may switch family.
        current->IsTrevan = isTrevan;
        merged = true;
        return current;
    }
    merged = false;
    return NewDownloadFolder(ws_, isTrevan, newName);
}

// Must run before the list is filled, because MakeRow compares each log with known_.
void MeterDriverBase::BeginJournal(char family)
{
    // What the current folder holds, for the list's marks.
    known_ = ws_.CurrentFolder ? FolderFingerprints(*ws_.CurrentFolder) : QSet<QString>{};
    if (windows_.Journal)
        windows_.Journal->Begin(family, link_.DeviceSerialNumber, ws_.Now().Now(), ws_.Prompt());
}

void MeterDriverBase::JournalLog(int logNumber, const QByteArray& header, const QByteArray& body)
{
    // Rejected logs are counted in Reject, so LogsRead covers both kinds.
    ++report_.LogsRead;
    if (windows_.Journal)
        windows_.Journal->Append({logNumber, header, body}, ws_.Prompt());
}

void MeterDriverBase::Reject(int logNumber, const QString& name)
{
    ++report_.LogsRead;
    report_.Rejected.push_back({logNumber, name});
}

// Without kept logs the text is left in lostText_ for DownloadData to show at the end. Otherwise
// it is shown at once, before the selection window opens, and messageShown_ makes the download
// return false. A logNumber of 0 means that the count itself could not be read.
void MeterDriverBase::ConnectionLost(int logNumber, int logCount, bool logsRead)
{
    report_.ConnectionLost = true;
    QString text = logNumber < 1
                       ? QStringLiteral("The connection to the meter was lost while reading the list of logs")
                       : QStringLiteral("The connection to the meter was lost while reading log %1 of %2")
                             .arg(logNumber)
                             .arg(logCount);
    text += logNumber > 2   ? QStringLiteral("; logs 1 to %1 were downloaded.").arg(logNumber - 1)
            : logNumber == 2 ? QStringLiteral("; log 1 was downloaded.")
                             : QStringLiteral("; no logs were downloaded.");
    if (!logsRead) {
        lostText_ = text;
        return;
    }
    messageShown_ = true;
    ws_.Prompt().ShowMessage(text, ws_.App.AppTitle, Prompter::Icon::Warning);
}

// Shown once for all rejected logs, before the selection, so the user knows why they are absent
// from the list.
void MeterDriverBase::ReportRejected()
{
    if (report_.Rejected.empty())
        return;
    messageShown_ = true;
    ws_.Prompt().ShowMessage(ImplausibleLogsMessage(report_.Rejected), ws_.App.AppTitle, Prompter::Icon::Warning);
}

// Adds the ticked logs to the chosen folder, skips those it already holds, and records both in the
// report.
void MeterDriverBase::BuildFolder(const std::vector<int>& ticked)
{
    bool merged = false;
    folder_ = ChooseFolder(family_.IsTrevan, FolderName(), merged);
    // Taken from the folder chosen here and not from known_: a log marked as already downloaded
    // can still go into a new folder.
    QSet<QString> held = FolderFingerprints(*folder_);
    std::vector<int> added;
    const bool combine = ws_.CombineLogs;
    for (int j : ticked) {
        const QString fingerprint = Fingerprint(j);
        if (!fingerprint.isEmpty() && held.contains(fingerprint)) {
            report_.AlreadyHeld.push_back({j, LogName(j)});
            continue;
        }
        AddLog(*folder_, j, combine);
        // Also catches repeats within this download: the second of two ticked logs with the same
        // fingerprint is reported as already held. An empty entry does no harm, since the test
        // above ignores empty fingerprints.
        held.insert(fingerprint);
        added.push_back(j);
    }
    report_.LogsAdded = static_cast<int>(added.size());
    // A new folder was already appended to the open folders, so it has to be taken out again when
    // it received nothing. A merged folder belongs to the user and stays.
    if (added.empty() && !merged) {
        ws_.OpenFolders.Remove(ws_.OpenFolders.IndexOf(folder_.get()));
        folder_.reset();
    }
    // A merged folder that gained nothing skips the closing steps.
    if (!added.empty())
        FinishDownloadFolder(ws_, folder_, merged);
    if (windows_.Journal)
        windows_.Journal->Keep(added, folder_);
    ReportAlreadyHeld();
}

// Does not set messageShown_: leaving out logs the folder already holds still counts as a
// completed download.
void MeterDriverBase::ReportAlreadyHeld()
{
    if (!report_.AlreadyHeld.empty()) {
        // Named in the meter's order, whatever order the list was sorted in.
        std::vector<RejectedLog> logs = report_.AlreadyHeld;
        std::sort(logs.begin(), logs.end(), [](const RejectedLog& a, const RejectedLog& b) { return a.Number < b.Number; });
        const auto named = [&logs](size_t i) {
            return logs[i].Name.isEmpty() ? QString::number(logs[i].Number)
                                          : QStringLiteral("%1 (%2)").arg(logs[i].Number).arg(logs[i].Name);
        };
        QString list;
        for (size_t i = 0; i < logs.size(); ++i)
            list += (i == 0 ? QString() : i + 1 == logs.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) +
                    named(i);
        ws_.Prompt().ShowMessage(logs.size() == 1
                                     ? QStringLiteral("Log %1 is already in the folder; it was not added again.").arg(list)
                                     : QStringLiteral("Logs %1 are already in the folder; they were not added again.")
                                           .arg(list),
                                 ws_.App.AppTitle, Prompter::Icon::Information);
    }
}
