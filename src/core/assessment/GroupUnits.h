#pragma once
#include <QString>

struct Preferences;
struct clsGroup;

// The one unit a table of a group shows its values and totals in. A group whose measurements were taken in
// different units (an employee's day measured with a meter set to m/s² and one set to g) cannot show them side
// by side, nor add them up, each in its own unit: every value is converted to the group's unit instead.
struct GroupUnits {
    int Units = 0;           // the unit code (0 m/s², 1 ft/s², 2 g, 3 and 4 dB) every value is shown in
    bool Converted = false;  // some measurement of the group was taken in another unit
};

// The measurements' own unit when they all agree; otherwise the criteria's display units of the Settings where
// the user chose other than the default, and the first measurement's unit where not. A log group shows its
// values as the meter gave them and is never converted.
GroupUnits UnitsOfGroup(const Preferences& prefs, const clsGroup& group);

// The note under a converted table: "Values converted to g for this group (its measurements were taken in
// different units)."; empty when nothing was converted.
QString ConversionNote(const GroupUnits& units, int metric, bool bLogGroup);
