/*
 * Sorts alarm numbers and exposure points into severity bands and names the bands.
 */
#include "core/assessment/BandLevel.h"

BandLevel AlarmBand(int level)
{
    // The cast relies on the enumerators having the alarm's own numbers, hence the range check
    // first.
    return level >= 0 && level <= 3 ? static_cast<BandLevel>(level) : BandLevel::None;
}

BandLevel PointsBand(int groupMode, long long points)
{
    if (points < 100)
        return BandLevel::Ok;
    // The mode matters only from 100 points up: 450 is Danger in mode 1 but Warning in the others.
    const long long red = groupMode == 1 ? 400 : 529;
    return points >= red ? BandLevel::Danger : BandLevel::Warning;
}

QString BandCaption(BandLevel level)
{
    switch (level) {
    case BandLevel::Ok: return QStringLiteral("OK");
    case BandLevel::Alert: return QStringLiteral("Alert");
    case BandLevel::Warning: return QStringLiteral("Warning");
    case BandLevel::Danger: return QStringLiteral("Danger");
    default: return {};
    }
}

QStringList BandLegendCaptions()
{
    return {BandCaption(BandLevel::Ok), BandCaption(BandLevel::Alert), BandCaption(BandLevel::Warning),
            BandCaption(BandLevel::Danger)};
}
