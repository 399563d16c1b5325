/*
 * Keeps one meter's decoded logs in a map by log number and serves list rows, fingerprints, names
 * and folder entries from it. TakeLog must have stored a number before the per-log methods are
 * asked for it, since their at() lookups throw std::out_of_range otherwise. The measurement is
 * built anew from header, body and entry for each row and fingerprint.
 */
#include "core/instrument/kelpa/clsKelpa.h"

#include "core/app/Workspace.h"
#include "core/instrument/download/DownloadedLogs.h"
#include "core/instrument/download/DriverSupport.h"
#include "core/instrument/download/LogBuilding.h"

QString clsKelpa::UnexpectedErrorMessage(const QString& what) const
{
    return QStringLiteral("ERROR  - 0: ") + what;
}

void clsKelpa::ClearLogs()
{
    logs_.clear();
    harm_ = true;
}

int clsKelpa::BodyLength(const QByteArray& header) const
{
    // The body overlaps the last four of the 56 header bytes: a Length of 188 gives 188 - 52 = 136
    // bytes.
    return ParseKelpaHeader(header).Length - 52;
}

MeterDriverBase::LogVerdict clsKelpa::TakeLog(int logNumber, const QByteArray& header, const QByteArray& body)
{
    KelpaLogRead log = DecodeKelpaLog(header, body, groupBy_);
    // Done before the plausibility check, so a rejected log still tells the kind of meter; an
    // unknown model code leaves harm_ unchanged.
    if (const auto isHarm = KelpaIsHarmCode(log.Header.ModelCode))
        harm_ = *isHarm;
    if (!KelpaLogProblem(log.Header, log.Body).isEmpty())
        return {LogVerdict::Kind::Implausible, log.Body.Name, {}};
    // A number read again replaces its earlier log.
    logs_.insert_or_assign(logNumber, std::move(log));
    return {};
}

void clsKelpa::FillList()
{
    auto& list = windows_.Selection;
    list.SetMeterLabel(QString());
    list.HideMenuItems(harm_ ? std::vector<int>{2, 3, 4} : std::vector<int>{1, 2, 4});
    PrepareList();
    QString label;
    for (int j : kept_) {
        const LogListEntry& e = logs_.at(j).Entry;
        // Only the first kept log supplies the label, which the edition may then override; with no
        // logs kept it stays empty.
        if (j == kept_.front())
            label = e.ModeText != QLatin1String("HARM") ? e.ModeText + QStringLiteral(" - ") + e.ModelText
                                                        : QStringLiteral("Dovreth-HAV ") + e.ModelText;
        if (ws_.App.Edition == EditionId::Nimbry)
            label = QStringLiteral("HAV - ZP350");
        else if (ws_.App.Edition == EditionId::Wenlow)
            label = QStringLiteral("Torlin");
        else if (label == QLatin1String("Dovreth-HAV KT520H"))
            label = QStringLiteral("HAV KT520H");
        list.SetMeterLabel(label);
        const KelpaLogRead& log = logs_.at(j);
        list.AddRow(MakeRow(j, e, false, *MakeKelpaMeasurement(log.Header, log.Body, log.Entry)));
    }
}

QString clsKelpa::Fingerprint(int logNumber) const
{
    const KelpaLogRead& log = logs_.at(logNumber);
    return LogFingerprint(*MakeKelpaMeasurement(log.Header, log.Body, log.Entry));
}

QString clsKelpa::LogName(int logNumber) const
{
    return logs_.at(logNumber).Body.Name;
}

QString clsKelpa::FolderName() const
{
    return KelpaFolderPrefix(ws_.App.Edition);
}

void clsKelpa::AddLog(clsFolder& folder, int logNumber, bool combine)
{
    AddKelpaLog(folder, logs_.at(logNumber), groupBy_, combine);
}
