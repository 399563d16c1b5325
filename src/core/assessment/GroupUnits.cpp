/*
 * Settles on one unit for a whole group, then words the note shown when that choice meant
 * converting; the note depends on the Converted flag set with the unit.
 */
#include "core/assessment/GroupUnits.h"

#include "core/app/Preferences.h"
#include "core/assessment/ValueFormat.h"
#include "core/model/clsGroup.h"

GroupUnits UnitsOfGroup(const Preferences& prefs, const clsGroup& group)
{
    GroupUnits shown;
    if (group.Measurements.IsEmpty())
        return shown;
    shown.Units = group.Measurements.Item(1)->Units;
    // Leaving here keeps Converted false, so a log group with mixed units gets no note either.
    if (group.IsTrevan)
        return shown;
    for (const auto& m : group.Measurements)
        if (m->Units != shown.Units)
            shown.Converted = true;
    if (!shown.Converted)
        return shown;
    // "Metric" is what the Settings hold until the user picks another unit.
    const int chosen = DisplayUnitsCode(prefs.DisplayUnits, prefs.dBReferenceValue);
    // Code 0 or below keeps the first measurement's unit.
    if (chosen > 0)
        shown.Units = chosen;
    return shown;
}

QString ConversionNote(const GroupUnits& units, int metric, bool bLogGroup)
{
    if (!units.Converted)
        return {};
    return QStringLiteral("Values converted to %1 for this group (its measurements were taken in different units).")
        .arg(ShownUnitText(metric, units.Units, bLogGroup));
}
