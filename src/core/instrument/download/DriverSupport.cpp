/*
 * Helpers for turning what a meter sends into texts, codes and folder contents. For each ticked
 * log a driver calls ChooseGroup, then NextMeasurementNumber on the group it got, and then adds
 * the measurement. FinishDownloadFolder closes the run once all of them are in.
 */
#include "core/instrument/download/DriverSupport.h"

#include "core/app/Workspace.h"
#include "core/instrument/download/LogListEntry.h"
#include "core/folders/Grouping.h"

// Pads to at least two digits but does not shorten: 7 gives "07" and 124 stays "124".
QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

void FillStampTexts(LogListEntry& e, int second, int minute, int hour, int day, int month, int year)
{
    e.DateText = TwoDigits(day) + QLatin1Char('/') + TwoDigits(month) + QLatin1Char('/') + TwoDigits(year);
    e.TimeText = TwoDigits(hour) + QLatin1Char(':') + TwoDigits(minute) + QLatin1Char(':') + TwoDigits(second);
    // Fixed width with the year first, so sorting the text sorts by time. 5 March 24 at 14:07:09
    // gives "20240305140709"; this needs a year below 100.
    e.SortKey = QStringLiteral("20") + TwoDigits(year) + TwoDigits(month) + TwoDigits(day) + TwoDigits(hour) +
                TwoDigits(minute) + TwoDigits(second);
}

QString MeterText(const QByteArray& bytes)
{
    // Windows-1252: Latin-1 except 0x80-0x9F.
    static constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        // Plain char may be signed, in which case 0x92 would be negative and miss the range test.
        // As unsigned it picks entry 0x12 of the table.
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b <= 0x9F ? QChar(high[b - 0x80]) : QChar(b));
    }
    return text;
}

QString KelpaFolderPrefix(EditionId edition)
{
    // There is no default label, so a compiler can warn when an edition is added without a case
    // here.
    switch (edition) {
    case EditionId::Halmere: return QStringLiteral("Mirrel ");
    case EditionId::Wenlow: return QStringLiteral("Torlin ");
    case EditionId::Ostrel: return QStringLiteral("Pemba ");
    case EditionId::Nimbry: return QStringLiteral("Nimbry Zephra ");
    case EditionId::Dovreth: return QStringLiteral("Mendle100 ");
    case EditionId::Pellam:
    case EditionId::Fenwold: break;
    }
    return QStringLiteral("Kelpa ");
}

std::int32_t MapRange(std::int32_t range)
{
    // Any value but 0 becomes 3, negative ones included.
    return range == 0 ? 0 : 3;
}

std::int32_t MapUnits(std::int32_t units)
{
    // 1 and 2 both come out as 2; other values pass unchanged.
    return units == 1 ? 2 : units;
}

// With combineLogs, returns the first group that has the same name, type and units; otherwise adds
// a new one. Integration is not compared, so a shared group keeps that of the log it was made for.
std::shared_ptr<clsGroup> ChooseGroup(clsFolder& folder, const QString& name, std::int16_t type, std::int16_t units,
                                      std::int16_t integration, bool combineLogs, bool isTrevan)
{
    bool otherUnitsFirst = false;
    if (combineLogs) {
        for (const auto& g : folder.Groups) {
            if (g->Name != name || g->iMeasurementType != type)
                continue;
            if (g->Units == units)
                return g;
            otherUnitsFirst = true;
        }
    }
    QString groupName = name;
    // A free name is sought when logs are not combined or a group of that name and type has other
    // units. If "05/03/24" is taken, the new group becomes "05/03/24 (1)", then "(2)" and so on.
    // When combining finds no group of that name and type, the plain name is used without this
    // check.
    if (!combineLogs || otherUnitsFirst) {
        auto taken = [&folder](const QString& n) {
            for (const auto& g : folder.Groups)
                if (g->Name == n)
                    return true;
            return false;
        };
        for (int counter = 1; taken(groupName); ++counter)
            groupName = name + QStringLiteral(" (") + QString::number(counter) + QLatin1Char(')');
    }
    auto group = std::make_shared<clsGroup>();
    group->Name = groupName;
    group->IsTrevan = isTrevan;
    group->Number = 1;
    group->iIntegration = integration;
    group->Units = units;
    group->iMeasurementType = type;
    folder.Groups.Add(group);
    return group;
}

std::int32_t NextMeasurementNumber(const clsGroup& group)
{
    // An empty group gives 1. Gaps are not filled: 1, 2 and 5 lead to 6.
    std::int32_t highest = 0;
    for (const auto& m : group.Measurements)
        highest = std::max(highest, m->Number);
    return highest + 1;
}

void FinishDownloadFolder(Workspace& ws, const std::shared_ptr<clsFolder>& folder, bool merged)
{
    ws.CurrentFolder = folder;
    // Looked up by pointer, so the folder should already be in OpenFolders when this runs.
    ws.CurrentFolderIndex = ws.OpenFolders.IndexOf(folder.get());
    SortGroups(*folder);
    for (const auto& g : folder->Groups)
        SortMeasurements(g->Measurements);
    folder->bViewAllModes = false;
    // Marks the folder as holding unsaved data.
    folder->File->DataSaved = false;
    // Requested last, when the order of groups and measurements and the flags are settled.
    ws.RequestTree(folder, merged);
}
