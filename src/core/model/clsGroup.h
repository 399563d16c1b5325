#pragma once
#include "core/model/Collection.h"
#include "core/model/clsMeasurementBase.h"

#include <QString>
#include <cstdint>

// The measurements of a folder that share one grouping value and one measurement type.
struct clsGroup {
    QString Name;
    std::int32_t Number = 0;
    QString Note;
    std::int16_t iMeasurementType = 0;
    std::int16_t iIntegration = 0;
    std::int16_t Units = 0;
    QString Delete;
    bool IsTrevan = false;
    // Either all clsMeasurementData or all clsA8MeasurementData.
    Collection<clsMeasurementBase> Measurements;

    // Copies number, name, note, integration, units and delete mark (not the type nor IsTrevan), and with
    // bWithMeasurements deep copies of the measurements, all of the class of the other group's first.
    void Copy(const clsGroup& objGroup, bool bWithMeasurements);
};
