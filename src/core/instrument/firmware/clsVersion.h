#pragma once
#include <QString>

// One published firmware image of the version list, as text.
struct clsVersion {
    QString Instrument;             // the name of the list entry it belongs to
    QString Version;                // its "number"
    QString MinVersionRequirement;  // its "minimum": the lowest installed version that may take it ("" for none)
    QString Location;               // its "location": the image's address
};
