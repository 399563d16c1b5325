#pragma once
#include <QString>

// The exposure time typed into "Edit Exposure Time" as hours and minutes, checked before it is taken: hours
// and minutes as "HH:MM" (one or two digits each), minutes 0 to 59, from 00:00 to 24:00 (a working day
// cannot hold more). An entry outside that is refused with a message that says what is allowed; nothing
// rolls over into the hours.
struct ExposureEntry {
    bool Accepted = false;
    int Hours = 0;
    int Minutes = 0;
    QString Problem;  // why it was refused, for the dialog to show; empty when accepted
};

ExposureEntry CheckExposureEntry(const QString& text);
