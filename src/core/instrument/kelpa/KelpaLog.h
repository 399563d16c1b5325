#pragma once
#include "core/instrument/download/LogListEntry.h"
#include "core/model/clsMeasurementData.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

// The first meter family's log layout: a 56-byte header and a body read from log offset 52. These work on plain
// byte buffers, so recorded replies can be decoded without a meter.

struct KelpaHeader {
    std::int32_t Length = 0;
    std::int32_t Firmware = 0;  // version x 100
    std::int32_t ModelCode = 0;
    std::int32_t Serial = 0;
    std::int32_t Range = 0;        // mapped: 0 or 3
    std::int32_t Integration = 0;  // mapped: 0->2, 1->1, 2->0
    std::optional<std::int16_t> Filter;  // mapped weighting; none for an unknown code
    std::int32_t SingleKind = 0;
    std::int32_t Units = 0;        // mapped: 0->0, 1->2
    std::array<int, 6> Start{};    // second, minute, hour, day, month, two-digit year
    int CalDay = 0, CalMonth = 0, CalYear = 0;
};

struct KelpaBody {
    std::array<int, 6> End{};
    std::uint32_t Period = 0;  // seconds
    std::array<double, 3> Average{}, Maximum{}, Peak{};
    double CrestFactor = 0;
    std::array<std::int32_t, 3> Overload{};
    QString Name;
};

struct KelpaModel {
    QString Model, Family, Mode;
};

// The header from the first 56 bytes (missing bytes count as 0), with range, integration, filter and units mapped.
KelpaHeader ParseKelpaHeader(const QByteArray& header);
// The body from its first 136 bytes (missing bytes count as 0).
KelpaBody ParseKelpaBody(const QByteArray& body);
// Model, family and mode texts of a model code.
KelpaModel KelpaModelFor(std::int32_t code);
// True for the codes of hand-arm models, false for single-axis models, none for others.
std::optional<bool> KelpaIsHarmCode(std::int32_t code);
// The list entry of one log under the grouping key.
LogListEntry MakeKelpaEntry(const KelpaHeader& header, const KelpaBody& body, const QString& groupBy);
// The measurement of one log (its Number is left 0 for the group to assign).
std::shared_ptr<clsMeasurementData> MakeKelpaMeasurement(const KelpaHeader& header, const KelpaBody& body,
                                                         const LogListEntry& entry);
// 1 for "HARM", 3 for "Single", 0 otherwise.
std::int16_t KelpaMeasurementType(const QString& modeText);
