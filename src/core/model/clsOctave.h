#pragma once
#include "core/model/clsDate.h"
#include "core/model/clsTime.h"

#include <QString>

// One octave-band snapshot: levels in the ten bands from 16 Hz to 8 kHz.
struct clsOctave {
    QString Name;
    clsDate xDate;
    clsTime Time;
    float Oct16 = 0, Oct31 = 0, Oct63 = 0, Oct125 = 0, Oct250 = 0, Oct500 = 0, Oct1k = 0, Oct2k = 0, Oct4k = 0,
          Oct8k = 0;
    QString xType;  // "ACC", "VEL" or "DIS"
    QString Filter;
    QString Range;  // "HI" or "LO"
    QString Note;
    QString Delete;
};
