#pragma once
#include <QString>
#include <optional>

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

    // The address as a person may see it: the file path, or the URL with the password left out.
    QString DisplayText() const;
};

// Reads "postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME" (also "postgres://"; "?host=/socket/folder" names a
// Unix socket folder) or a file path (made absolute). An empty text, or a URL without a database name or with
// a port out of range, gives no value and the reason in `error`.
std::optional<RegisterAddress> ParseRegisterAddress(const QString& text, QString* error = nullptr);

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
