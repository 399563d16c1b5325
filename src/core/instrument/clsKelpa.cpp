/*
 * Reads every log from the meter, lets the user pick among them, and builds a measurement for each
 * ticked log in a folder. Headers, bodies and list entries are kept side by side under the log's
 * number, so a ticked number leads straight to all three. The folder is chosen only after the
 * selection is accepted, so in Capture a failed read or a cancel leaves folder_ as it was.
 */
#include "instrument/clsKelpa.h"

#include "app/Workspace.h"
#include "instrument/DriverSupport.h"
#include "instrument/InstrumentLink.h"
#include "instrument/KelpaLog.h"
#include "instrument/clsStringBuffer.h"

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
    case Step::Ok: break;
    }
    if (count <= 0)
        return QStringLiteral("0");

    // One slot more than there are logs: slot 0 stays unused so that log number j indexes all
    // three vectors, while the Fetch calls take j - 1.
    std::vector<KelpaHeader> headers(static_cast<size_t>(count) + 1);
    std::vector<KelpaBody> bodies(static_cast<size_t>(count) + 1);
    std::vector<LogListEntry> entries(static_cast<size_t>(count) + 1);
    // The last log with a known model code decides; a code that KelpaIsHarmCode does not know
    // leaves the value as it stands.
    bool harm = true;
    for (int j = 1; j <= count; ++j) {
        QByteArray header;
        Step step = FetchHeader(j - 1, 56, header, error);
        if (step != Step::Ok)
            return step == Step::Failed ? error : QString();
        const KelpaHeader h = ParseKelpaHeader(header);
        clsStringBuffer body;
        // Length includes the 52 bytes before the body, so a Length of 188 asks for 136 bytes.
        step = FetchBody(j - 1, 52, h.Length - 52, body, {}, error);
        if (step != Step::Ok)
            return step == Step::Failed ? error : QString();
        const auto jj = static_cast<size_t>(j);
        headers[jj] = h;
        bodies[jj] = ParseKelpaBody(body.getString().left(136));
        entries[jj] = MakeKelpaEntry(h, bodies[jj], ws_.Prefs.GroupBy);
        if (const auto isHarm = KelpaIsHarmCode(h.ModelCode))
            harm = *isHarm;
    }

    auto& list = windows_.Selection;
    list.SetMeterLabel(QString());
    // Items 2 and 4 are hidden either way; harm decides whether 3 or 1 goes with them.
    list.HideMenuItems(harm ? std::vector<int>{2, 3, 4} : std::vector<int>{1, 2, 4});
    PrepareList();
    QString label;
    for (int j = 1; j <= count; ++j) {
        const LogListEntry& e = entries[static_cast<size_t>(j)];
        // Only log 1 shapes the label, and the edition may then replace it. Running the checks
        // again for later rows gives the same text.
        if (j == 1)
            label = e.ModeText != QLatin1String("HARM") ? e.ModeText + QStringLiteral(" - ") + e.ModelText
                                                        : QStringLiteral("Dovreth-HAV ") + e.ModelText;
        if (ws_.App.Edition == EditionId::Nimbry)
            label = QStringLiteral("HAV - ZP350");
        else if (ws_.App.Edition == EditionId::Wenlow)
            label = QStringLiteral("Torlin");
        else if (label == QLatin1String("Dovreth-HAV KT520H"))
            label = QStringLiteral("HAV KT520H");
        list.SetMeterLabel(label);
        list.AddRow(MakeRow(j, e, false));
    }

    std::vector<int> ticked;
    // This must come before the grouping below, because an accepted selection sets the CombineLogs
    // flag that ChooseGroup is given.
    if (!RunSelection(ticked, count))
        return {};

    windows_.Progress.SetLabel(QStringLiteral("Capturing Logs..."));
    windows_.Progress.ShowWindow();
    bool merged = false;
    folder_ = ChooseFolder(false, KelpaFolderPrefix(ws_.App.Edition), merged);
    const QString groupBy = ws_.Prefs.GroupBy;
    for (int j : ticked) {
        const auto jj = static_cast<size_t>(j);
        const LogListEntry& e = entries[jj];
        // A log without a group text falls back to the name of the preference itself, so the group
        // name is not left empty on its account.
        const QString name = groupBy == QLatin1String("Date") ? e.DateText
                             : e.GroupText.isEmpty()          ? groupBy
                                                              : e.GroupText;
        const std::int16_t type = KelpaMeasurementType(e.ModeText);
        auto group = ChooseGroup(*folder_, name, type, static_cast<std::int16_t>(headers[jj].Units),
                                 static_cast<std::int16_t>(headers[jj].Integration), ws_.CombineLogs, false);
        auto m = MakeKelpaMeasurement(headers[jj], bodies[jj], e);
        m->Number = NextMeasurementNumber(*group);
        group->Measurements.Add(m);
    }
    // Comes after the loop because it sorts the groups and measurements added there.
    FinishDownloadFolder(ws_, folder_, merged);
    return {};
}
