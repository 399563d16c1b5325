#pragma once
#include "core/instrument/firmware/clsVersion.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

// The outcome texts of the version check, as the firmware window shows them.
namespace FirmwareTexts {
inline const QString NotConnected = QStringLiteral("Please make sure that you are connected to the internet.");
inline const QString NoListFile = QStringLiteral("Could not find firmware update file.  Please contact your supplier.");
inline const QString KindNotListed = QStringLiteral("Could not find latest firmware for your device.");
inline const QString NotSupported = QStringLiteral("Your firmware version does not support this function.");
inline const QString InvalidList =
    QStringLiteral("The server's version list is not valid: it names no version number this instrument could report.");
inline const QString AlreadyNewest = QStringLiteral("The currently installed firmare is the latest version.");
inline const QString NewerExists =
    QStringLiteral("A newer firmware version exists than is currently installed and will be updated to ");
}  // namespace FirmwareTexts

// A firmware version as a person reads it: when the whole-number part is above 100, that number divided by 100
// in the locale's decimal notation (123 gives "1.23", 250 gives "2.5"); otherwise the text unchanged.
QString FormatVersion(const QString& text, const QLocale& locale);

// The version list's name for the meter kind of an identification's DeviceProduct: "*142" gives "brisa",
// "*143" "trevan", anything else "kelpa".
QString MeterKindName(const QString& deviceProduct);

// One meter kind of the version list with its published images, in list order.
struct FirmwareKind {
    QString Name;
    std::vector<clsVersion> Versions;
};

// Reads a version list: a root element whose child elements are meter kinds with a "name" attribute, each
// holding "version" elements with "number", "minimum" and "location". No value when the document is not
// well-formed XML or has no root element.
std::optional<std::vector<FirmwareKind>> ReadVersionList(const QByteArray& document);

// A version number of the list as the meter reports its own: a whole number from 0 to 2147483647 in plain
// digits; no value for anything else.
std::optional<qint64> ListedVersionNumber(const QString& text);

// The image to offer for an installed version: among the versions whose minimum is empty or not above the
// installed one, the first with the highest number. An entry whose number (or minimum, when given) is not a
// version number the meter could report is never offered.
std::optional<clsVersion> ChooseVersion(const std::vector<clsVersion>& versions, const QString& currentVersion);

struct VersionCheckResult {
    QString Outcome;                  // the text of the box
    bool UpdateOffered = false;       // Update may be pressed
    bool Failed = false;              // the list could not be had or used: the outcome is an error
    std::optional<clsVersion> Chosen; // the image chosen, when one was
};

// The version check on a fetched list for a meter kind and installed version.
VersionCheckResult CheckVersionList(const QByteArray& document, const QString& kindName,
                                    const QString& currentVersion, const QLocale& locale);
