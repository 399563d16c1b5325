#include "core/instrument/download/DownloadedLogs.h"

#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"

namespace {

QString Two(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// yymmddhhmm(ss): meters store two-digit years; a four-digit year entered by hand compares by its last two digits.
QString Start(const clsMeasurementBase& m, bool seconds)
{
    QString text = Two(m.StartDate.Year % 100) + Two(m.StartDate.Month) + Two(m.StartDate.Day) +
                   Two(m.StartTime.Hour) + Two(m.StartTime.Minute);
    if (seconds)
        text += Two(m.StartTime.Second);
    return text;
}

// All the fingerprints a measurement answers to: one for a second-family log; for a first-family log one per
// label that may still carry its name (the tool and the record label, empty for the default texts).
QStringList Fingerprints(const clsMeasurementBase& m)
{
    if (const auto* log = dynamic_cast<const clsA8MeasurementData*>(&m)) {
        return {QStringLiteral("B|%1|%2|%3|%4|%5")
                    .arg(log->Model)
                    .arg(log->SerialNumber)
                    .arg(Start(m, false))
                    .arg(log->ElapsedTime)
                    .arg(log->FileNameStr())};
    }
    const auto* kelpa = dynamic_cast<const clsMeasurementData*>(&m);
    if (!kelpa || kelpa->SerialNumber.trimmed().isEmpty())
        return {};
    const int period = kelpa->MeasurePeriod.Hour * 3600 + kelpa->MeasurePeriod.Minute * 60 + kelpa->MeasurePeriod.Second;
    const QString common = QStringLiteral("A|%1|%2|%3|%4|")
                               .arg(kelpa->Instrument.trimmed(), kelpa->SerialNumber.trimmed(), Start(m, true))
                               .arg(period);
    const QString record = m.UserRecord == QLatin1String("Record") ? QString() : m.UserRecord;
    const QString tool = m.Tool == QLatin1String("Tool") ? QString() : m.Tool;
    QStringList all{common + record};
    if (tool != record)
        all << common + tool;
    return all;
}

}  // namespace

QString LogFingerprint(const clsMeasurementBase& m)
{
    return Fingerprints(m).value(0);
}

QSet<QString> FolderFingerprints(const clsFolder& folder)
{
    QSet<QString> known;
    for (const auto& group : folder.Groups) {
        if (!group || group->Delete == QLatin1String("D"))
            continue;
        for (const auto& m : group->Measurements)
            if (m && m->Delete != QLatin1String("D"))
                for (const QString& fingerprint : Fingerprints(*m))
                    known.insert(fingerprint);
    }
    return known;
}
