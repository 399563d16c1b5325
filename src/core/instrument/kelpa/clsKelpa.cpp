#include "core/instrument/kelpa/clsKelpa.h"

#include "core/app/Workspace.h"
#include "core/instrument/download/DownloadedLogs.h"
#include "core/instrument/download/DriverSupport.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/kelpa/KelpaLog.h"
#include "core/instrument/download/LogBuilding.h"
#include "core/instrument/download/clsStringBuffer.h"

#include <algorithm>
#include <map>

QString clsKelpa::UnexpectedErrorMessage(const QString& what) const
{
    return QStringLiteral("ERROR  - 0: ") + what;
}

QString clsKelpa::Capture()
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

    BeginJournal('A');
    const QString groupBy = ws_.Prefs.GroupBy;
    // The logs read in full that may become measurements, by their number on the meter.
    std::map<int, KelpaLogRead> logs;
    bool harm = true;
    for (int j = 1; j <= count; ++j) {
        QByteArray header;
        Step step = FetchHeader(j - 1, 56, header, error);
        clsStringBuffer body;
        if (step == Step::Ok)
            step = FetchBody(j - 1, 52, ParseKelpaHeader(header).Length - 52, body, {}, error);
        if (step == Step::Lost) {
            ConnectionLost(j, count, !logs.empty());
            if (logs.empty())
                return {};
            break;
        }
        if (step != Step::Ok)
            return step == Step::Failed ? error : QString();
        KelpaLogRead log = DecodeKelpaLog(header, body.getString(), groupBy);
        if (const auto isHarm = KelpaIsHarmCode(log.Header.ModelCode))
            harm = *isHarm;
        if (!KelpaLogProblem(log.Header, log.Body).isEmpty()) {
            Reject(j, log.Body.Name);
            continue;
        }
        JournalLog(j, header, body.getString());
        logs.emplace(j, std::move(log));
    }
    ReportRejected();
    if (logs.empty())
        return {};

    const auto fingerprintOf = [&logs](int j) {
        const KelpaLogRead& log = logs.at(j);
        return LogFingerprint(*MakeKelpaMeasurement(log.Header, log.Body, log.Entry));
    };
    auto& list = windows_.Selection;
    list.SetMeterLabel(QString());
    list.HideMenuItems(harm ? std::vector<int>{2, 3, 4} : std::vector<int>{1, 2, 4});
    PrepareList();
    QString label;
    for (const auto& [j, log] : logs) {
        const LogListEntry& e = log.Entry;
        if (j == logs.begin()->first)
            label = e.ModeText != QLatin1String("HARM") ? e.ModeText + QStringLiteral(" - ") + e.ModelText
                                                        : QStringLiteral("Dovreth-HAV ") + e.ModelText;
        if (ws_.App.Edition == EditionId::Nimbry)
            label = QStringLiteral("HAV - ZP350");
        else if (ws_.App.Edition == EditionId::Wenlow)
            label = QStringLiteral("Torlin");
        else if (label == QLatin1String("Dovreth-HAV KT520H"))
            label = QStringLiteral("HAV KT520H");
        list.SetMeterLabel(label);
        list.AddRow(MakeRow(j, e, false, *MakeKelpaMeasurement(log.Header, log.Body, e)));
    }

    std::vector<int> ticked;
    if (!RunSelection(ticked, count))
        return {};
    ticked.erase(std::remove_if(ticked.begin(), ticked.end(), [&logs](int j) { return !logs.count(j); }),
                 ticked.end());

    windows_.Progress.SetLabel(QStringLiteral("Capturing Logs..."));
    windows_.Progress.ShowWindow();
    const bool combine = ws_.CombineLogs;
    BuildFolder(
        false, KelpaFolderPrefix(ws_.App.Edition), ticked, fingerprintOf,
        [&logs](int j) { return logs.at(j).Body.Name; },
        [&logs, &groupBy, combine](clsFolder& folder, int j) { AddKelpaLog(folder, logs.at(j), groupBy, combine); });
    return {};
}
