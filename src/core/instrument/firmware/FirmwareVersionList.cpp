/*
 * Judges a version list, given as XML, for one meter kind and installed version. CheckVersionList
 * drives the steps: ReadVersionList turns the document into kinds with their images as plain text,
 * ChooseVersion picks the highest one the installed version may take, and comparing the two
 * numbers decides whether an update is offered. Numbers stay text until ListedVersionNumber checks
 * them, so a malformed entry costs only itself and not the whole list.
 */
#include "core/instrument/firmware/FirmwareVersionList.h"

#include "core/model/FileNumber.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

QString FormatVersion(const QString& text, const QLocale& locale)
{
    const double whole = std::trunc(ParseFileNumber(text));
    // The negated test also returns the text unchanged for NaN. 100 is returned as it stands,
    // while 101 becomes 1.01.
    if (!(whole > 100))
        return text;
    QLocale shown(locale);
    shown.setNumberOptions(shown.numberOptions() | QLocale::OmitGroupSeparator);
    // Two decimals, as the meter's own display and the summary show a version: 1.20, not 1.2.
    return shown.toString(whole / 100.0, 'f', 2);
}

QString MeterKindName(const QString& deviceProduct)
{
    if (deviceProduct == QLatin1String("*142"))
        return QStringLiteral("brisa");
    if (deviceProduct == QLatin1String("*143"))
        return QStringLiteral("trevan");
    return QStringLiteral("kelpa");
}

std::optional<std::vector<FirmwareKind>> ReadVersionList(const QByteArray& document)
{
    std::vector<FirmwareKind> kinds;
    QXmlStreamReader reader(document);
    bool hasRoot = false;
    // The root is 1, a kind 2, its version elements 3 and their fields 4. Other elements at depth
    // 3 or below are only counted, so unknown ones are skipped with their contents.
    int depth = 0;
    // Inside a "version" element of a kind (depth 3), which of its fields were already read: the first wins.
    clsVersion* version = nullptr;
    bool seen[3] = {false, false, false};
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (depth == 1) {
                hasRoot = true;
            } else if (depth == 2) {
                version = nullptr;
                kinds.push_back({reader.attributes().value(QLatin1String("name")).toString(), {}});
            } else if (depth == 3 && reader.name() == QLatin1String("version")) {
                kinds.back().Versions.push_back({kinds.back().Name, {}, {}, {}});
                // Taken anew after each push_back, which may move the earlier elements and leave
                // an old pointer dangling.
                version = &kinds.back().Versions.back();
                seen[0] = seen[1] = seen[2] = false;
            } else if (depth == 4 && version) {
                QString* field = nullptr;
                int index = -1;
                if (reader.name() == QLatin1String("number")) {
                    field = &version->Version;
                    index = 0;
                } else if (reader.name() == QLatin1String("minimum")) {
                    field = &version->MinVersionRequirement;
                    index = 1;
                } else if (reader.name() == QLatin1String("location")) {
                    field = &version->Location;
                    index = 2;
                }
                if (field) {
                    // Reads through the element's end.
                    const QString text =
                        reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                    // readElementText has already consumed the end tag, so the end-element branch
                    // never sees it; without this step the next field would count as depth 5 and
                    // be ignored.
                    --depth;
                    // A flag rather than a test for empty text: an empty first minimum followed by
                    // one of 150 stays empty, meaning no minimum.
                    if (!seen[index]) {
                        *field = text;
                        seen[index] = true;
                    }
                }
            }
        } else if (reader.isEndElement()) {
            if (depth == 3)
                version = nullptr;
            --depth;
        }
    }
    // An error part-way, such as a truncated document, discards the kinds already read. A root
    // with no children is accepted and gives an empty vector.
    if (reader.hasError() || !hasRoot)
        return std::nullopt;
    return kinds;
}

std::optional<qint64> ListedVersionNumber(const QString& text)
{
    // The meter reports its version as a 32-bit number; ten digits at most.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    // Ten digits reach at most 9999999999, which fits 64 bits, so the range test can wait until
    // after the loop.
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > 2147483647)
        return std::nullopt;
    return value;
}

std::optional<clsVersion> ChooseVersion(const std::vector<clsVersion>& versions, const QString& currentVersion)
{
    const double current = ParseFileNumber(currentVersion);
    std::optional<clsVersion> chosen;
    qint64 chosenNumber = 0;
    for (const clsVersion& v : versions) {
        const std::optional<qint64> number = ListedVersionNumber(v.Version);
        if (!number)
            continue;
        if (!v.MinVersionRequirement.isEmpty()) {
            const std::optional<qint64> minimum = ListedVersionNumber(v.MinVersionRequirement);
            if (!minimum || double(*minimum) > current)
                continue;
        }
        // Strictly greater, so the earlier of two equal numbers stays. With 120 installed and a
        // list of 130, 150 (minimum 125) and 130, the 150 is skipped and the first 130 is chosen.
        if (!chosen || *number > chosenNumber) {
            chosen = v;
            chosenNumber = *number;
        }
    }
    return chosen;
}

VersionCheckResult CheckVersionList(const QByteArray& document, const QString& kindName,
                                    const QString& currentVersion, const QLocale& locale)
{
    VersionCheckResult result;
    const std::optional<std::vector<FirmwareKind>> kinds = ReadVersionList(document);
    if (!kinds) {
        result.Outcome = FirmwareTexts::NoListFile;
        result.Failed = true;
        return result;
    }
    const FirmwareKind* kind = nullptr;
    for (const FirmwareKind& k : *kinds)
        if (k.Name.compare(kindName, Qt::CaseInsensitive) == 0) {
            kind = &k;
            break;
        }
    if (!kind) {
        result.Outcome = FirmwareTexts::KindNotListed;
        return result;
    }
    // May be older than the installed version, since ChooseVersion holds only the minimum against
    // it; Chosen is then set although no update is offered.
    result.Chosen = ChooseVersion(kind->Versions, currentVersion);
    const bool anyNumber = std::any_of(kind->Versions.begin(), kind->Versions.end(),
                                       [](const clsVersion& v) { return ListedVersionNumber(v.Version).has_value(); });
    // Tested before the missing choice, which such a list would also cause. A kind with no
    // versions at all falls through to NotSupported.
    if (!kind->Versions.empty() && !anyNumber) {
        // Not a matter of the installed version: the list itself names nothing a meter could report.
        result.Outcome = FirmwareTexts::InvalidList;
        result.Failed = true;
    } else if (!result.Chosen) {
        result.Outcome = FirmwareTexts::NotSupported;
    } else if (ParseFileNumber(currentVersion) < double(*ListedVersionNumber(result.Chosen->Version))) {
        result.Outcome = FirmwareTexts::NewerExists + FormatVersion(result.Chosen->Version, locale);
        result.UpdateOffered = true;
    } else {
        result.Outcome = FirmwareTexts::AlreadyNewest;
    }
    return result;
}
