#pragma once
#include "core/model/clsDate.h"
#include "core/model/clsTime.h"

#include <QString>
#include <cstdint>

// The properties both measurement families offer under the same names, so grouping, notes, pictures,
// inclusion and the tables serve both. The families are clsMeasurementData and clsA8MeasurementData.
struct clsMeasurementBase {
    virtual ~clsMeasurementBase() = default;

    QString Instrument;
    QString Record;
    QString UserRecord;
    QString Employee;
    QString Tool;
    QString Location;
    QString Image;
    std::int16_t Metric = 0;
    std::int32_t Units = 0;
    QString OverX, OverY, OverZ;
    clsTime StartTime;
    clsDate StartDate;
    clsTime EndTime;
    clsDate EndDate;
    std::int32_t HistoryLength = 0;
    float sHarm = 0.0f;
    float sShiftVDV = 0.0f;
    std::int16_t iMeasurementType = 0;
    std::int32_t Number = 0;
    QString Note;
    QString Delete;
    QString Include;

    // True for a second-family log measurement (clsA8MeasurementData).
    virtual bool IsLog() const = 0;
    virtual int TimeHistoryCount() const = 0;
    // The firmware version as text (the families keep it as text and as a number).
    virtual QString VersionText() const = 0;

    // The instrument name begins with a first-family model name.
    bool IsKelpa() const;
    // The instrument is a first-family single-axis model.
    bool IsKelpaS() const;
    // The label of the peak parameter row for iMetric ("Pk-Pk", "Peak", "Pmax" or empty).
    QString gStrDataPmaxPeak(std::int16_t iMetric) const;
};
