// Feeds arbitrary bytes to the firmware version list reader and the version check made on it.
#include "instrument/FirmwareVersionList.h"

#include <QByteArray>
#include <QLocale>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray document(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    static const QString kinds[] = {"kelpa", "trevan", "brisa", "TREVAN"};
    const QString current = QString::number(data[0] * 3);
    const VersionCheckResult result = CheckVersionList(document, kinds[data[0] % 4], current, QLocale::c());
    if (result.Chosen)
        (void)FormatVersion(result.Chosen->Version, QLocale::c());
    return 0;
}
