#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

struct Application;

// The edition's firmware server when nothing else is configured.
QString DefaultFirmwareServer(const Application& app);

// The preference FirmwareServer of the "Preferences" section in the user's settings store of appName ("" when
// not set). Read when an update starts, never written.
QString StoredFirmwareServer(const QString& appName);

// The preference TrustedFirmwareHosts of the "Preferences" section: host names, separated by commas or blanks,
// from which a firmware image may be fetched besides the version list's own server (empty when not set).
QStringList StoredTrustedFirmwareHosts(const QString& appName);

// The firmware server's address: the environment variable TREMORA_FIRMWARE_SERVER when set, else the
// preference FirmwareServer when not empty, else the edition's default. The address is taken as written: plain
// HTTP only when it says "http://".
QUrl FirmwareServerAddress(const Application& app, const QString& preference);

// Whether an image (or a redirection) at url may be fetched for the version list at listUrl: the same scheme,
// host and port as the list, or a host of trustedHosts (lower case); never plain HTTP when the list came over
// HTTPS, and nothing but HTTP and HTTPS.
bool FirmwareAddressAllowed(const QUrl& url, const QUrl& listUrl, const QStringList& trustedHosts);

// The version list below a server address: its path followed by "/fwversions/version.xml".
QUrl VersionListUrl(const QUrl& server);
