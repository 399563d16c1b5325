/*
 * Keeps one date preference in the program's settings store, where a missing entry stands for
 * today, and words a count with its noun.
 */
#include "gui/register/RegisterPageSettings.h"

#include "core/app/PreferencesStore.h"

namespace {

const QString AsOfKey = QStringLiteral("Preferences/SurveillanceAsOf");

}  // namespace

QDate StoredSurveillanceAsOf(const QString& appName, const QDate& today)
{
    const QDate stored = QDate::fromString(OpenSettingsStore(appName)->value(AsOfKey).toString(), Qt::ISODate);
    return stored.isValid() ? stored : today;
}

void StoreSurveillanceAsOf(const QString& appName, const QDate& asOf, const QDate& today)
{
    const auto store = OpenSettingsStore(appName);
    // An invalid date is treated like today: the entry is removed rather than an empty text
    // written.
    if (!asOf.isValid() || asOf == today)
        store->remove(AsOfKey);
    else
        store->setValue(AsOfKey, asOf.toString(Qt::ISODate));
}

QString CountText(qint64 count, const QString& one, const QString& many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}
