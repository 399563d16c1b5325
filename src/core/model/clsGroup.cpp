/*
 * Duplicates a group, choosing the measurement class once for the whole group and leaving the deep
 * copying to that class's own Copy.
 */
#include "core/model/clsGroup.h"

#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsMeasurementData.h"

void clsGroup::Copy(const clsGroup& objGroup, bool bWithMeasurements)
{
    Number = objGroup.Number;
    Name = objGroup.Name;
    Note = objGroup.Note;
    iIntegration = objGroup.iIntegration;
    Units = objGroup.Units;
    Delete = objGroup.Delete;
    if (!bWithMeasurements || objGroup.Measurements.IsEmpty())
        return;
    // Items count from 1, and the empty case has already returned, so a first one exists.
    const bool logs = objGroup.Measurements.Item(1)->IsLog();
    for (const auto& source : objGroup.Measurements) {
        if (logs) {
            auto copy = std::make_shared<clsA8MeasurementData>();
            // A measurement of the other class is still added, with default values, so the number
            // of measurements stays the same.
            if (auto log = std::dynamic_pointer_cast<clsA8MeasurementData>(source))
                copy->Copy(*log);
            Measurements.Add(copy);
        } else {
            auto copy = std::make_shared<clsMeasurementData>();
            if (auto data = std::dynamic_pointer_cast<clsMeasurementData>(source))
                copy->Copy(*data);
            Measurements.Add(copy);
        }
    }
}
