#pragma once
#include "core/model/Collection.h"
#include "core/model/clsMeasurementBase.h"
#include "core/model/clsTimeHistory.h"

#include <array>

// One downloaded measurement of the first meter family (and of legacy datafiles).
// Per-axis arrays are indexed 0, 1, 2 for X, Y, Z.
struct clsMeasurementData final : clsMeasurementBase {
    QString Mode;
    QString SerialNumber;
    QString CalibrationDue;  // dd/mm/yyyy
    std::int16_t Range = 0;
    std::int16_t Accelerometer = 0;
    clsTime MeasurePeriod;
    std::int16_t HistoryIntervalEnabled = 0;
    std::int16_t HistoryInterval = 0;
    std::int16_t HistoryTruncated = 0;
    double ValueX = 0, ValueY = 0, ValueZ = 0;
    double CrestFactor = 0;
    clsTime ExpTime;
    double ValueX175 = 0, ValueY175 = 0, ValueZ175 = 0;
    Collection<clsTimeHistory> TimeHistory;
    std::int16_t iSelectedMainTab = 0;
    QString VersionNumber;
    std::int16_t EnableVDV = 0;
    std::array<std::int16_t, 3> Filter{};
    std::array<std::int16_t, 3> Weighting{};
    std::array<double, 3> Pmax{};
    std::array<double, 3> AEQAverage{};
    std::array<double, 3> Amax{};

    bool IsLog() const override { return false; }
    int TimeHistoryCount() const override { return TimeHistory.Count(); }
    QString VersionText() const override { return VersionNumber; }

    // Makes this measurement a deep copy of the other: own dates, times and interval records.
    void Copy(const clsMeasurementData& objMeasurementData);
};
