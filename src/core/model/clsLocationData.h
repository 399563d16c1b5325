#pragma once
#include "core/model/clsDate.h"
#include "core/model/clsTime.h"

#include <QString>
#include <cstdint>

// One reading at a location.
struct clsLocationData {
    std::int16_t Number = 0;
    clsTime SampleTime;
    clsDate SampleDate;
    float Value = 0;
    QString Detector;
    QString Filter;
    QString xType;  // "ACC", "VEL" or "DIS"
    QString Overload;
    QString ValueType;
    QString Include;  // "N" leaves the reading out of the chart
    QString Delete;
};
