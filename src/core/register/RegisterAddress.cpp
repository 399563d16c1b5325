#include "core/register/RegisterAddress.h"

#include "core/app/PreferencesStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <vector>

namespace {

const QString DatabaseKey = QStringLiteral("Preferences/RegisterDatabase");
const QString SurveillanceKey = QStringLiteral("Preferences/SurveillanceDays");
const QString AddDownloadsKey = QStringLiteral("Preferences/AddDownloadsToRegister");

// The scheme alone separates a server address from a file path, in either spelling and any letter
// case.
bool IsPostgresUrl(const QString& text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// Lets callers that need no message pass null.
void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

enum class ValueKind { Text, Whole, SslMode };

// The libpq parameters an address may give. Secrets (password, sslpassword) and parameters that would change
// where or as whom the program connects behind the address' back are not among them.
const std::vector<std::pair<QString, ValueKind>>& TakenParameters()
{
    static const std::vector<std::pair<QString, ValueKind>> taken{
        {QStringLiteral("sslmode"), ValueKind::SslMode},
        {QStringLiteral("sslrootcert"), ValueKind::Text},
        {QStringLiteral("sslcert"), ValueKind::Text},
        {QStringLiteral("sslkey"), ValueKind::Text},
        {QStringLiteral("sslcrl"), ValueKind::Text},
        {QStringLiteral("connect_timeout"), ValueKind::Whole},
        {QStringLiteral("application_name"), ValueKind::Text},
        {QStringLiteral("keepalives"), ValueKind::Whole},
        {QStringLiteral("keepalives_idle"), ValueKind::Whole},
        {QStringLiteral("keepalives_interval"), ValueKind::Whole},
        {QStringLiteral("keepalives_count"), ValueKind::Whole},
        {QStringLiteral("tcp_user_timeout"), ValueKind::Whole},
    };
    return taken;
}

// A value libpq reads as one value: single-quoted, with backslashes and quotes escaped.
QString Quoted(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

QString ParameterOf(const RegisterAddress& a, const QString& key)
{
    for (const auto& [k, v] : a.Parameters)
        if (k == key)
            return v;
    return {};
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
    QStringList query;
    if (socket)
        query << QStringLiteral("host=") + encoded(Host);
    for (const auto& [key, value] : Parameters)
        query << key + QLatin1Char('=') + encoded(value);
    if (!query.isEmpty())
        text += QLatin1Char('?') + query.join(QLatin1Char('&'));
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
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host")) {
            a.Host = value;
            continue;
        }
        const auto& taken = TakenParameters();
        // (A structured binding is not captured by a lambda with every compiler the project builds with.)
        const QString& name = key;
        const auto found = std::find_if(taken.begin(), taken.end(), [&](const auto& t) { return t.first == name; });
        if (found == taken.end()) {
            SetError(error, QStringLiteral("The register address has the parameter \"%1\", which is not taken (taken: "
                                           "host, sslmode, sslrootcert, sslcert, sslkey, sslcrl, connect_timeout, "
                                           "application_name, keepalives, keepalives_idle, keepalives_interval, "
                                           "keepalives_count, tcp_user_timeout).")
                                .arg(key));
            return std::nullopt;
        }
        // Qt's driver joins the options with ";" and libpq reads a line: neither may be part of a value.
        const bool plain = std::none_of(value.begin(), value.end(),
                                        [](QChar c) { return c == QLatin1Char(';') || c.category() == QChar::Other_Control; });
        bool whole = false;
        const int number = value.toInt(&whole);
        static const QStringList modes{QStringLiteral("disable"),   QStringLiteral("allow"),
                                       QStringLiteral("prefer"),    QStringLiteral("require"),
                                       QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
        const bool good = !value.isEmpty() && plain &&
                          (found->second == ValueKind::Text || (found->second == ValueKind::Whole && whole && number >= 0) ||
                           (found->second == ValueKind::SslMode && modes.contains(value)));
        if (!good) {
            SetError(error, found->second == ValueKind::SslMode
                                ? QStringLiteral("The register address has sslmode=%1: it takes disable, allow, "
                                                 "prefer, require, verify-ca or verify-full.")
                                      .arg(value)
                                : QStringLiteral("The register address has a value %1 cannot have.").arg(key));
            return std::nullopt;
        }
        a.Parameters.emplace_back(key, value);
    }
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

QString RegisterConnectOptions(const RegisterAddress& address)
{
    std::vector<std::pair<QString, QString>> options{
        {QStringLiteral("connect_timeout"), QStringLiteral("10")},
        {QStringLiteral("keepalives"), QStringLiteral("1")},
        {QStringLiteral("keepalives_idle"), QStringLiteral("30")},
        {QStringLiteral("keepalives_interval"), QStringLiteral("10")},
        {QStringLiteral("keepalives_count"), QStringLiteral("3")},
        {QStringLiteral("tcp_user_timeout"), QStringLiteral("60000")},
    };
    for (const auto& [key, value] : address.Parameters) {
        const QString& name = key;
        const auto given = std::find_if(options.begin(), options.end(), [&](const auto& o) { return o.first == name; });
        if (given != options.end())
            given->second = value;
        else
            options.emplace_back(key, value);
    }
    QStringList parts;
    for (const auto& [key, value] : options)
        parts << key + QLatin1Char('=') + Quoted(value);
    return parts.join(QLatin1Char(';'));
}

QString RegisterTlsProblem(const RegisterAddress& address)
{
    if (!address.Postgres)
        return {};
    QString mode = ParameterOf(address, QStringLiteral("sslmode"));
    if (mode.isEmpty())
        mode = qEnvironmentVariable("PGSSLMODE");
    if (mode != QLatin1String("verify-ca") && mode != QLatin1String("verify-full"))
        return {};
    QString root = ParameterOf(address, QStringLiteral("sslrootcert"));
    if (root.isEmpty())
        root = qEnvironmentVariable("PGSSLROOTCERT");
    if (root == QLatin1String("system"))  // the system's trusted roots, by libpq's own reading
        return {};
    if (root.isEmpty()) {
        const QString home = qEnvironmentVariable("HOME");
        root = (home.isEmpty() ? QDir::homePath() : home) + QStringLiteral("/.postgresql/root.crt");
    }
    if (QFileInfo(root).isFile())
        return {};
    return QStringLiteral("The register address asks for sslmode=%1, which checks the server's certificate against "
                          "a root certificate, and there is none: %2 does not exist. Give the root certificate with "
                          "sslrootcert=FILE in the address.")
        .arg(mode, root);
}

QString DefaultRegisterFile(const QString& appName)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Qt returns an empty text when it can determine no location.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QLatin1Char('/') + appName + QStringLiteral("/register.sqlite");
}

QString StoredRegisterDatabase(const QString& appName)
{
    return OpenSettingsStore(appName)->value(DatabaseKey).toString().trimmed();
}

// Blank text may be stored and makes ChooseRegisterAddress fall through to the default file.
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

// The first source that is not blank wins: command line, environment, settings, then the default
// file. If its text does not parse, the error is returned and the next source is not tried, so a
// typing mistake does not silently open another database.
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

// A missing, non-numeric or below-1 value reads as 2.
int StoredSurveillanceDays(const QString& appName)
{
    bool ok = false;
    const int days = OpenSettingsStore(appName)->value(SurveillanceKey, 2).toString().toInt(&ok);
    return ok && days >= 1 ? days : 2;
}

void StoreSurveillanceDays(const QString& appName, int days)
{
    // Raised to at least 1 because StoredSurveillanceDays would read a smaller value as 2.
    OpenSettingsStore(appName)->setValue(SurveillanceKey, QString::number(std::max(1, days)));
}

// Accepts numbers as well as words: 0 is off and other whole numbers are on, while of the words
// just True, in any letter case, is on.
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
