#pragma once
#include <QString>
#include <optional>
#include <utility>
#include <vector>

struct Application;

// Where the exposure register lives: an SQLite file, or a database on a PostgreSQL server.
struct RegisterAddress {
    bool Postgres = false;
    QString FilePath;  // SQLite: the database file
    // PostgreSQL: an empty password leaves it to libpq (PGPASSWORD, ~/.pgpass); an empty host means libpq's
    // default (the local Unix socket); a host beginning with "/" is a socket folder.
    QString User;
    QString Password;
    QString Host;
    int Port = 5432;
    QString Database;
    // PostgreSQL: the standard libpq parameters the address gives after "?" (sslmode, sslrootcert,
    // connect_timeout, application_name, keepalives...), in their order; see ParseRegisterAddress.
    std::vector<std::pair<QString, QString>> Parameters;

    // The address as a person may see it: the file path, or the URL with the password left out.
    QString DisplayText() const;
};

// Reads "postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME[?KEY=VALUE&...]" (also "postgres://";
// "?host=/socket/folder" names a Unix socket folder) or a file path (made absolute). The parameters taken are
// libpq's sslmode, sslrootcert, sslcert, sslkey, sslcrl, connect_timeout, application_name, keepalives,
// keepalives_idle, keepalives_interval, keepalives_count and tcp_user_timeout. An empty text, or a URL without
// a database name, with a port out of range, or with a parameter not taken or of a value it cannot have, gives
// no value and the reason in `error`.
std::optional<RegisterAddress> ParseRegisterAddress(const QString& text, QString* error = nullptr);

// The connect options for Qt's PostgreSQL driver ("key='value';..."): the address' parameters over the
// register's defaults, which bound the wait for a server that stops answering (connect_timeout 10 s, TCP
// keepalives after 30 s idle every 10 s, 3 lost, tcp_user_timeout 60 s).
QString RegisterConnectOptions(const RegisterAddress& address);

// Why the address cannot be used as it asks, checked before connecting: sslmode verify-ca or verify-full
// (from the address or PGSSLMODE) with no root certificate to check the server against (sslrootcert,
// PGSSLROOTCERT or ~/.postgresql/root.crt). Empty when there is nothing against it.
QString RegisterTlsProblem(const RegisterAddress& address);

// The register file when nothing else is chosen: register.sqlite in the user's data folder of the edition
// (${XDG_DATA_HOME:-~/.local/share}/APPNAME/register.sqlite).
QString DefaultRegisterFile(const QString& appName);

// The stored preference RegisterDatabase of the "Preferences" section ("" when not set), and writing it.
// A password is never written: the URL is stored without it.
QString StoredRegisterDatabase(const QString& appName);
void StoreRegisterDatabase(const QString& appName, const QString& text);

// The register to use: `commandLine` (the --db of tremora-cli) when given, else the environment variable
// TREMORA_REGISTER, else the preference, else the default file. A preference that holds a password is not
// used as it stands: the password is dropped and `warning` says where a password belongs.
std::optional<RegisterAddress> ChooseRegisterAddress(const QString& appName, const QString& commandLine,
                                                     QString* error, QString* warning = nullptr);

// The minimum number of days above the action value in the last 12 months that puts an employee on the
// health-surveillance list: the preference SurveillanceDays (default 2, at least 1).
int StoredSurveillanceDays(const QString& appName);
void StoreSurveillanceDays(const QString& appName, int days);

// The preference AddDownloadsToRegister: every downloaded folder is added to the register when it is saved.
bool StoredAddDownloadsToRegister(const QString& appName);
void StoreAddDownloadsToRegister(const QString& appName, bool on);
