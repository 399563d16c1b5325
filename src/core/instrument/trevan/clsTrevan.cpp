#include "core/instrument/trevan/clsTrevan.h"

#include "core/app/Workspace.h"
#include "core/instrument/download/DownloadedLogs.h"
#include "core/instrument/download/DriverSupport.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/download/LogBuilding.h"
#include "core/instrument/trevan/TrevanLog.h"
#include "core/instrument/download/clsStringBuffer.h"

#include <algorithm>
#include <map>

QString clsTrevan::UnexpectedErrorMessage(const QString& what) const
{
    return QStringLiteral("Download ERROR  - 0: ") + what + QStringLiteral(" - Please retry or call support.");
}

QString clsTrevan::Capture()
{
    int count = 0;
    QString error;
    switch (FetchCount(count, error)) {
    case Step::Cancelled: return {};
    case Step::Failed: return error;
    case Step::Lost: ConnectionLost(0, 0, false); return {};
    case Step::Ok: break;
    }
    if (count <= 0)
        return QStringLiteral("0");

    BeginJournal('B');
    const QString groupBy = ws_.Prefs.GroupBy;
    // The files read in full that may become measurements, by their number on the meter.
    std::map<int, TrevanLogRead> logs;
    bool zephraSeen = false;
    for (int j = 1; j <= count; ++j) {
        QByteArray header;
        Step step = FetchHeader(j - 1, 156, header, error);
        const TrevanHeader h = ParseTrevanHeader(header);
        const std::int32_t length = h.Length - 152;
        clsStringBuffer buffer;
        if (step == Step::Ok) {
            windows_.Progress.ShowBar(length);
            step = FetchBody(j - 1, 152, length, buffer,
                             [&] { windows_.Progress.UpdateProgress(buffer.getLength()); }, error);
        }
        if (step == Step::Lost) {
            windows_.Progress.HideBar();
            ConnectionLost(j, count, !logs.empty());
            if (logs.empty())
                return {};
            break;
        }
        if (step != Step::Ok)
            return step == Step::Failed ? error : QString();
        const QByteArray body = buffer.getString();
        windows_.Progress.HideBar();

        TrevanLogRead log = DecodeTrevanLog(header, body, groupBy);
        const TrevanBody& split = log.Body;
        const int d = h.Start[3], mo = h.Start[4], y = h.Start[5], hr = h.Start[2], mi = h.Start[1], s = h.Start[0];
        if (split.Result == TrevanBody::Outcome::WrongFooterLength) {
            ws_.Prompt().ShowMessage(
                QStringLiteral("strData (File Footer) is incorrect length(220) for file on date/time %1/%2/%3 - "
                               "%4:%5:%6- %7. Transfer is aborted")
                    .arg(d).arg(mo).arg(y).arg(hr).arg(mi).arg(s).arg(length),
                ws_.App.AppTitle, Prompter::Icon::None);
            ws_.Prompt().ShowMessage(QStringLiteral("Reported file length is - %1\nTimeinterval Enabled = %2")
                                         .arg(h.Length)
                                         .arg(h.TimeInterval),
                                     ws_.App.AppTitle, Prompter::Icon::None);
            return QStringLiteral("ERROR - File %1 has a footer of the wrong length (%2 bytes). Transfer is aborted")
                .arg(j)
                .arg(length);
        }
        if (split.Result == TrevanBody::Outcome::TooShort) {
            const QString name = length >= kTrevanFooterSize ? TrevanFileName(body.left(kTrevanFooterSize)) : QString();
            LogListEntry stamp;
            FillStampTexts(stamp, s, mi, hr, d, mo, y);
            return QStringLiteral("ERROR - File %1%2 of %3 %4 is too short to hold one interval record while the "
                                  "time interval is enabled (%5 bytes of data, at least %6 needed). Transfer is aborted")
                .arg(j)
                .arg(name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name))
                .arg(stamp.DateText, stamp.TimeText)
                .arg(std::max(0, length))
                .arg(kTrevanIntervalSize + kTrevanFooterSize);
        }
        if (!TrevanLogProblem(log.Header, log.Body).isEmpty()) {
            Reject(j, log.Entry.Name);
            continue;
        }
        JournalLog(j, header, body);
        if (IsZephraModel(h.Model))
            zephraSeen = true;
        logs.emplace(j, std::move(log));
    }
    ReportRejected();
    if (logs.empty())
        return {};

    const auto fingerprintOf = [&logs](int j) {
        const TrevanLogRead& log = logs.at(j);
        return LogFingerprint(*MakeTrevanMeasurement(log.Header, log.Body, log.Entry, j));
    };
    auto& list = windows_.Selection;
    list.SetMeterLabel(logs.begin()->second.Entry.ModelText);
    list.HideMenuItems({3, 4});
    PrepareList();
    for (const auto& [j, log] : logs)
        list.AddRow(MakeRow(j, log.Entry, true, *MakeTrevanMeasurement(log.Header, log.Body, log.Entry, j)));

    std::vector<int> ticked;
    if (!RunSelection(ticked, count))
        return {};
    ticked.erase(std::remove_if(ticked.begin(), ticked.end(), [&logs](int j) { return !logs.count(j); }),
                 ticked.end());

    windows_.Progress.SetLabel(QStringLiteral("Capturing Logs..."));
    windows_.Progress.ShowWindow();
    const bool combine = ws_.CombineLogs;
    BuildFolder(
        true, TrevanFolderPrefix(zephraSeen), ticked, fingerprintOf, [&logs](int j) { return logs.at(j).Entry.Name; },
        [&logs, &groupBy, combine](clsFolder& folder, int j) { AddTrevanLog(folder, logs.at(j), j, groupBy, combine); });
    return {};
}
