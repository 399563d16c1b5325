/*
 * Takes the meter's files one by one, decodes and checks them, and holds the good ones in memory
 * until they are listed and added to a folder. TakeLog fills logs_ by file number, and the list,
 * name, fingerprint and folder steps read from it afterwards. Those steps use at(), which throws
 * for a number that was not stored, so they may be asked only about accepted files. ClearLogs
 * empties this state.
 */
#include "core/instrument/trevan/clsTrevan.h"

#include "core/app/Workspace.h"
#include "core/instrument/download/DownloadedLogs.h"
#include "core/instrument/download/DriverSupport.h"
#include "core/instrument/download/LogBuilding.h"

#include <algorithm>

QString clsTrevan::UnexpectedErrorMessage(const QString& what) const
{
    return QStringLiteral("Download ERROR  - 0: ") + what + QStringLiteral(" - Please retry or call support.");
}

// Both members are reset together; otherwise a Zephra file from an earlier read could still affect
// the folder name.
void clsTrevan::ClearLogs()
{
    logs_.clear();
    zephraSeen_ = false;
}

// Subtracts 152, not the 156 header bytes, because the body starts at offset 152: a reported
// length of 804 leaves 652. A reported length under 152 gives a negative result.
int clsTrevan::BodyLength(const QByteArray& header) const
{
    return ParseTrevanHeader(header).Length - 152;
}

MeterDriverBase::LogVerdict clsTrevan::TakeLog(int logNumber, const QByteArray& header, const QByteArray& body)
{
    const TrevanHeader h = ParseTrevanHeader(header);
    const int length = BodyLength(header);
    TrevanLogRead log = DecodeTrevanLog(header, body, groupBy_);
    // The split result is checked before plausibility, since a failed split leaves no footer to
    // judge. Both split failures are fatal, while an implausible file is only reported by name and
    // not stored.
    if (log.Body.Result == TrevanBody::Outcome::WrongFooterLength)
        return {LogVerdict::Kind::Fatal, {}, WrongFooterLength(logNumber, h, length)};
    if (log.Body.Result == TrevanBody::Outcome::TooShort)
        return {LogVerdict::Kind::Fatal, {}, TooShort(logNumber, h, body, length)};
    if (!TrevanLogProblem(log.Header, log.Body).isEmpty())
        return {LogVerdict::Kind::Implausible, log.Entry.Name, {}};
    // Set only after every check has passed, so a rejected file does not influence the folder
    // name.
    if (IsZephraModel(h.Model))
        zephraSeen_ = true;
    // A file number taken again replaces the earlier entry.
    logs_.insert_or_assign(logNumber, std::move(log));
    return {};
}

// Shows two messages in turn, then returns the failure. The first reports the body length, the
// second the full file length, which is 152 greater.
InstrumentResult clsTrevan::WrongFooterLength(int logNumber, const TrevanHeader& h, int length)
{
    // The stamp is stored from second to year, so it is picked apart here into day, month, year,
    // hour, minute, second for the message.
    const int d = h.Start[3], mo = h.Start[4], y = h.Start[5], hr = h.Start[2], mi = h.Start[1], s = h.Start[0];
    ws_.Prompt().ShowMessage(QStringLiteral("strData (File Footer) is incorrect length(220) for file on date/time "
                                            "%1/%2/%3 - %4:%5:%6- %7. Transfer is aborted")
                                 .arg(d).arg(mo).arg(y).arg(hr).arg(mi).arg(s).arg(length),
                             ws_.App.AppTitle, Prompter::Icon::None);
    ws_.Prompt().ShowMessage(
        QStringLiteral("Reported file length is - %1\nTimeinterval Enabled = %2").arg(h.Length).arg(h.TimeInterval),
        ws_.App.AppTitle, Prompter::Icon::None);
    return InstrumentResult::Of(
        InstrumentStatus::ProtocolError,
        QStringLiteral("File %1 has a footer of the wrong length (%2 bytes). Transfer is aborted").arg(logNumber).arg(length));
}

InstrumentResult clsTrevan::TooShort(int logNumber, const TrevanHeader& h, const QByteArray& body, int length) const
{
    // No split exists at this point, so the first 220 bytes are read as if they were the footer.
    // This suits a body of 220 to 363 bytes that has no record in front; a shorter one is reported
    // without a name.
    const QString name = length >= kTrevanFooterSize ? TrevanFileName(body.left(kTrevanFooterSize)) : QString();
    LogListEntry stamp;
    FillStampTexts(stamp, h.Start[0], h.Start[1], h.Start[2], h.Start[3], h.Start[4], h.Start[5]);
    return InstrumentResult::Of(
        InstrumentStatus::ProtocolError,
        QStringLiteral("File %1%2 of %3 %4 is too short to hold one interval record while the time interval is "
                       "enabled (%5 bytes of data, at least %6 needed). Transfer is aborted")
            .arg(logNumber)
            .arg(name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name))
            .arg(stamp.DateText, stamp.TimeText)
            .arg(std::max(0, length))
            .arg(kTrevanIntervalSize + kTrevanFooterSize));
}

void clsTrevan::FillList()
{
    auto& list = windows_.Selection;
    // Needs at least one kept file, as front() on an empty list is undefined. The label follows
    // the first kept file even if later ones differ in model.
    list.SetMeterLabel(logs_.at(kept_.front()).Entry.ModelText);
    list.HideMenuItems({3, 4});
    PrepareList();
    for (int j : kept_) {
        const TrevanLogRead& log = logs_.at(j);
        // The measurement is a temporary built for this row; AddLog works from the stored log
        // again.
        list.AddRow(MakeRow(j, log.Entry, true, *MakeTrevanMeasurement(log.Header, log.Body, log.Entry, j)));
    }
}

QString clsTrevan::Fingerprint(int logNumber) const
{
    const TrevanLogRead& log = logs_.at(logNumber);
    return LogFingerprint(*MakeTrevanMeasurement(log.Header, log.Body, log.Entry, logNumber));
}

QString clsTrevan::LogName(int logNumber) const
{
    return logs_.at(logNumber).Entry.Name;
}

QString clsTrevan::FolderName() const
{
    return TrevanFolderPrefix(zephraSeen_);
}

void clsTrevan::AddLog(clsFolder& folder, int logNumber, bool combine)
{
    AddTrevanLog(folder, logs_.at(logNumber), logNumber, groupBy_, combine);
}
