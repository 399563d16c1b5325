#include "core/register/RegisterAddress.h"

#include "core/app/PreferencesStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString DatabaseKey = QStringLiteral("Preferences/RegisterDatabase");
const QString SurveillanceKey = QStringLiteral("Preferences/SurveillanceDays");
const QString AddDownloadsKey = QStringLiteral("Preferences/AddDownloadsToRegister");

bool IsPostgresUrl(const QString& text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

}  // namespace

QString RegisterAddress::DisplayText() const
{
    if (!Postgres)
        return FilePath;
    const auto encoded = [](const QString& t) { return QString::fromLatin1(QUrl::toPercentEncoding(t)); };
    const bool socket = Host.startsWith(QLatin1Char('/'));
    QString text = QStringLiteral("postgresql://");
    if (!User.isEmpty())
        text += encoded(User) + QLatin1Char('@');
    if (!socket)
        text += Host;
    if (Port != 5432)
        text += QLatin1Char(':') + QString::number(Port);
    text += QLatin1Char('/') + encoded(Database);
    if (socket)
        text += QStringLiteral("?host=") + encoded(Host);
    return text;
}

std::optional<RegisterAddress> ParseRegisterAddress(const QString& input, QString* error)
{
    const QString text = input.trimmed();
    if (text.isEmpty()) {
        SetError(error, QStringLiteral("No register database given."));
        return std::nullopt;
    }
    RegisterAddress a;
    if (!IsPostgresUrl(text)) {
        a.FilePath = QFileInfo(text).absoluteFilePath();
        return a;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        SetError(error, QStringLiteral("The register address is not a valid URL."));
        return std::nullopt;
    }
    a.Postgres = true;
    a.User = url.userName(QUrl::FullyDecoded);
    a.Password = url.password(QUrl::FullyDecoded);
    a.Host = url.host(QUrl::FullyDecoded);
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("host")))
        a.Host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    a.Port = url.port(5432);
    if (a.Port < 1 || a.Port > 65535) {
        SetError(error, QStringLiteral("The register address has a port out of range."));
        return std::nullopt;
    }
    a.Database = url.path(QUrl::FullyDecoded).mid(1);
    if (a.Database.isEmpty() || a.Database.contains(QLatin1Char('/'))) {
        SetError(error, QStringLiteral("The register address names no database: postgresql://USER@HOST[:PORT]/DBNAME"));
        return std::nullopt;
    }
    return a;
}

QString DefaultRegisterFile(const QString& appName)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QLatin1Char('/') + appName + QStringLiteral("/register.sqlite");
}

QString StoredRegisterDatabase(const QString& appName)
{
    return OpenSettingsStore(appName)->value(DatabaseKey).toString().trimmed();
}

void StoreRegisterDatabase(const QString& appName, const QString& text)
{
    QString stored = text.trimmed();
    if (IsPostgresUrl(stored)) {
        // The password stays out of the settings file: the URL is stored as it is shown.
        if (const auto a = ParseRegisterAddress(stored))
            stored = a->DisplayText();
    }
    OpenSettingsStore(appName)->setValue(DatabaseKey, stored);
}

std::optional<RegisterAddress> ChooseRegisterAddress(const QString& appName, const QString& commandLine,
                                                     QString* error, QString* warning)
{
    if (!commandLine.trimmed().isEmpty())
        return ParseRegisterAddress(commandLine, error);
    const QString environment = qEnvironmentVariable("TREMORA_REGISTER").trimmed();
    if (!environment.isEmpty())
        return ParseRegisterAddress(environment, error);
    const QString preference = StoredRegisterDatabase(appName);
    if (!preference.isEmpty()) {
        auto a = ParseRegisterAddress(preference, error);
        if (a && !a->Password.isEmpty()) {
            a->Password.clear();
            if (warning)
                *warning = QStringLiteral("The register address in the settings holds a password, which is not "
                                          "used from there: give it in PGPASSWORD or ~/.pgpass.");
        }
        return a;
    }
    RegisterAddress a;
    a.FilePath = DefaultRegisterFile(appName);
    return a;
}

int StoredSurveillanceDays(const QString& appName)
{
    bool ok = false;
    const int days = OpenSettingsStore(appName)->value(SurveillanceKey, 2).toString().toInt(&ok);
    return ok && days >= 1 ? days : 2;
}

void StoreSurveillanceDays(const QString& appName, int days)
{
    OpenSettingsStore(appName)->setValue(SurveillanceKey, QString::number(std::max(1, days)));
}

bool StoredAddDownloadsToRegister(const QString& appName)
{
    const QString v = OpenSettingsStore(appName)->value(AddDownloadsKey, QStringLiteral("False")).toString();
    bool numeric = false;
    const int n = v.toInt(&numeric);
    return numeric ? n != 0 : v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

void StoreAddDownloadsToRegister(const QString& appName, bool on)
{
    OpenSettingsStore(appName)->setValue(AddDownloadsKey, on ? QStringLiteral("True") : QStringLiteral("False"));
}
