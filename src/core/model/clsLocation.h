#pragma once
#include "core/model/Collection.h"
#include "core/model/clsLocationData.h"

#include <QString>
#include <cstdint>

// A legacy location survey: a named measuring point with a series of single readings.
struct clsLocation {
    QString Name;
    std::int16_t Number = 0;
    QString Note;
    QString Delete;
    Collection<clsLocationData> LocationDatas;
};
