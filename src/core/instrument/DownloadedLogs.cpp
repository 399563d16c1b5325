/*
 * Builds a set of text keys from a folder's measurements, so that a log can be looked up by meter
 * and start time. DownloadedLogKeys walks the groups, takes each serial from SerialOf and joins it
 * to a time stamp through DownloadedLogKey.
 */
#include "instrument/DownloadedLogs.h"

#include "model/clsA8MeasurementData.h"
#include "model/clsFolder.h"
#include "model/clsMeasurementData.h"

namespace {

QString Two(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// The serial is a number in one measurement type and text in the other; a measurement of neither
// type gives an empty string, which DownloadedLogKeys skips.
QString SerialOf(const clsMeasurementBase& m)
{
    if (const auto* a8 = dynamic_cast<const clsA8MeasurementData*>(&m))
        return QString::number(a8->SerialNumber);
    if (const auto* kelpa = dynamic_cast<const clsMeasurementData*>(&m))
        return kelpa->SerialNumber;
    return {};
}

}  // namespace

QString DownloadedLogKey(const QString& serialNumber, const QString& sortKey)
{
    return serialNumber.trimmed() + QLatin1Char('|') + sortKey.trimmed();
}

QSet<QString> DownloadedLogKeys(const clsFolder& folder)
{
    QSet<QString> keys;
    for (const auto& group : folder.Groups) {
        if (!group || group->Delete == QLatin1String("D"))
            continue;
        for (const auto& m : group->Measurements) {
            if (!m || m->Delete == QLatin1String("D"))
                continue;
            const QString serial = SerialOf(*m);
            if (serial.trimmed().isEmpty())
                continue;
            // Meters store two-digit years; a four-digit year entered by hand compares by its last two digits.
            const QString stamp = QStringLiteral("20") + Two(m->StartDate.Year % 100) + Two(m->StartDate.Month) +
                                  Two(m->StartDate.Day) + Two(m->StartTime.Hour) + Two(m->StartTime.Minute) +
                                  Two(m->StartTime.Second);
            // Serial 1234 started on 7 April 2023 at 09:05:30 gives "1234|20230407090530"; equal
            // keys collapse into one.
            keys.insert(DownloadedLogKey(serial, stamp));
        }
    }
    return keys;
}
