#include "core/instrument/download/DownloadedLogs.h"

#include "core/assessment/ExposureCalculations.h"
#include "core/assessment/ValueFormat.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsFolder.h"
#include "core/model/clsMeasurementData.h"

#include <algorithm>
#include <cmath>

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

QString LogDurationText(const clsMeasurementBase& m)
{
    const qint64 seconds = std::llround(std::max(MeasuredHours(m), 0.0) * 3600.0);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString LogValuesText(const Preferences& prefs, const clsMeasurementBase& m, const QLocale& locale)
{
    // Only hand-arm and whole-body logs have an A(8): the values of the other modes (a velocity, a
    // displacement) are for their own views.
    const double magnitude = ExposureMagnitude(m);
    const auto points = ExposurePointsExact(prefs, m, ExposureHours(m));
    if (!points || !std::isfinite(magnitude) || magnitude <= 0.0)
        return {};
    const QString a = QStringLiteral("a %1 m/s\u00B2").arg(FormatTwoDecimals(magnitude, locale));
    const auto whole = WholeExposurePoints(*points);
    return QStringLiteral("%1, A(8) %2 m/s\u00B2, %3 points")
        .arg(a, FormatTwoDecimals(PartialExposureA8(m), locale), whole ? locale.toString(*whole) : QString());
}
