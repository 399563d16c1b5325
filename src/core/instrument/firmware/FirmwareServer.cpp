#include "core/instrument/firmware/FirmwareServer.h"

#include "core/app/Application.h"
#include "core/app/PreferencesStore.h"

#include <QRegularExpression>

QString DefaultFirmwareServer(const Application& app)
{
    // A host under the domain reserved for examples: a site points the program at its real server (or a mirror)
    // with the preference or the environment variable.
    return QStringLiteral("https://firmware.%1.example").arg(app.Info().Name.toLower());
}

QString StoredFirmwareServer(const QString& appName)
{
    const std::unique_ptr<QSettings> store = OpenSettingsStore(appName);
    return store->value(QStringLiteral("Preferences/FirmwareServer")).toString();
}

QStringList StoredTrustedFirmwareHosts(const QString& appName)
{
    const std::unique_ptr<QSettings> store = OpenSettingsStore(appName);
    // A list written by QSettings comes back as a list; a hand-written one as one text.
    const QString hosts = store->value(QStringLiteral("Preferences/TrustedFirmwareHosts")).toStringList().join(QLatin1Char(','));
    QStringList result;
    for (const QString& host : hosts.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
        result << host.toLower();
    return result;
}

QUrl FirmwareServerAddress(const Application& app, const QString& preference)
{
    QString address = qEnvironmentVariable("TREMORA_FIRMWARE_SERVER").trimmed();
    if (address.isEmpty())
        address = preference.trimmed();
    if (address.isEmpty())
        address = DefaultFirmwareServer(app);
    return QUrl(address, QUrl::StrictMode);
}

bool FirmwareAddressAllowed(const QUrl& url, const QUrl& listUrl, const QStringList& trustedHosts)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    if (scheme == QLatin1String("http") && listUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return false;
    // The port of an address, the scheme's own when none is written.
    auto portOf = [](const QUrl& u) {
        return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    const QString host = url.host().toLower();
    if (scheme == listUrl.scheme().toLower() && host == listUrl.host().toLower() && portOf(url) == portOf(listUrl))
        return true;
    return !host.isEmpty() && trustedHosts.contains(host);
}

QUrl VersionListUrl(const QUrl& server)
{
    QUrl url(server);
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/fwversions/version.xml"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}
