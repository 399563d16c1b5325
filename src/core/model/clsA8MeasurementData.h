#pragma once
#include "core/model/Collection.h"
#include "core/model/clsA8TimeHistory.h"
#include "core/model/clsMeasurementBase.h"

#include <array>

// One log of the second meter family: the meter's settings header, results footer and interval records.
// Per-axis arrays are indexed 0, 1, 2 for X, Y, Z.
struct clsA8MeasurementData final : clsMeasurementBase {
    std::int32_t HeaderVersion = 0;
    std::int32_t Model = 0;
    std::int32_t SerialNumber = 0;
    std::int32_t Range = 0;
    std::int32_t Language = 0;
    std::int32_t EnableTimeInterval = 0;
    std::int32_t Interval = 0;
    std::int32_t Sensitivity = 0;
    std::int32_t EnableVectorSum = 0;
    std::int32_t EnableDominantAxis = 0;
    std::int32_t EnableExposurePoints = 0;
    std::int32_t EnableVDV = 0;
    std::int32_t EnableCrestFactor = 0;
    double ActionValue = 0, LimitValue = 0;
    double VDVActionValue = 0, VDVlimitValue = 0;
    clsDate FactoryCalDate;
    clsTime FactoryCalTime;
    clsDate UserCalDate;
    clsTime UserCalTime;
    std::int32_t BandPass = 0;
    std::array<QString, 3> Padding;  // Padding[1] and Padding[2]; [0] unused
    std::int32_t ElapsedTime = 0;   // seconds
    std::int32_t ExposureTime = 0;  // seconds
    double VectorSum = 0;
    double DominantAxis = 0;
    std::int32_t DominantAxisDirection = 0;
    std::int32_t ExposurePoints = 0, ExposurePoints15m = 0, ExposurePoints30m = 0, ExposurePoints1hr = 0,
                 ExposurePoints8hr = 0;
    double VDVVectorSum = 0;
    double VDVDominantAxis = 0;
    std::int32_t VDVDominantAxisDirection = 0;
    std::array<std::int32_t, 3> Axis{};
    std::array<double, 3> Scaling{};
    std::array<double, 3> AEq{};
    std::array<double, 3> Peak{};
    std::array<double, 3> VDV{};
    std::array<double, 3> CrestFactor{};
    std::array<std::int32_t, 3> Overload{};
    std::array<std::int32_t, 3> Underrange{};
    std::int32_t TransducerRemoved = 0;
    std::int32_t OverloadPercentage = 0;
    std::array<QString, 16> FileName;  // one character per element
    Collection<clsA8TimeHistory> TimeHistory;
    QString ModeStr;  // "HARM" or "WBV"
    QString AccelerometerStr;
    QString RangeStr;
    std::int16_t VersionNumber = 0;

    bool IsLog() const override { return true; }
    int TimeHistoryCount() const override { return TimeHistory.Count(); }
    QString VersionText() const override { return QString::number(VersionNumber); }

    // FileName(0) to FileName(15) joined, leading and trailing blanks removed.
    QString FileNameStr() const;
    // Makes this measurement a deep copy of the other: own dates, times and interval records.
    void Copy(const clsA8MeasurementData& objA8MeasurementData);
};
