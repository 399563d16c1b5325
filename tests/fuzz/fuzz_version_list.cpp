// Feeds arbitrary bytes to the firmware version list reader and the version check made on it, and the chosen
// image's address to the check of where an image may come from.
#include "core/instrument/firmware/FirmwareServer.h"
#include "core/instrument/firmware/FirmwareVersionList.h"

#include <QByteArray>
#include <QLocale>
#include <QUrl>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray document(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    static const QString kinds[] = {"kelpa", "trevan", "brisa", "TREVAN"};
    const QString current = QString::number(data[0] * 3);
    const VersionCheckResult result = CheckVersionList(document, kinds[data[0] % 4], current, QLocale::c());
    if (result.Chosen) {
        (void)FormatVersion(result.Chosen->Version, QLocale::c());
        // Only a version the meter could report is ever offered.
        if (result.UpdateOffered && !ListedVersionNumber(result.Chosen->Version))
            std::abort();
        const QUrl list(QStringLiteral("https://firmware.example/fwversions/version.xml"));
        const QUrl image = list.resolved(QUrl(result.Chosen->Location));
        // Nothing but the list's own server, or a trusted host, is let through, and never plain HTTP.
        const bool allowed = FirmwareAddressAllowed(image, list, {QStringLiteral("mirror.example")});
        const QString host = image.host().toLower();
        if (allowed && (image.scheme().toLower() != QLatin1String("https") ||
                        (host != QLatin1String("firmware.example") && host != QLatin1String("mirror.example"))))
            std::abort();
    }
    return 0;
}
