#pragma once
#include <QString>
#include <array>
#include <cstdint>

// One interval record of a second-family log. Per-axis arrays are indexed 0, 1, 2 for X, Y, Z.
struct clsA8TimeHistory {
    std::array<double, 3> AEq{};
    std::array<double, 3> Peak{};
    std::array<double, 3> VDV{};
    std::array<double, 3> CrestFactor{};
    std::array<QString, 3> Overload;    // decimal text, "0" = none
    std::array<QString, 3> Underrange;  // decimal text
    double VectorSum = 0;
    double DominantAxis = 0;
    std::int32_t DominantAxisDirection = 0;
    double VDVVectorSum = 0;
    double VDVDominantAxis = 0;
    std::int32_t VDVDominantAxisDirection = 0;

    void Copy(const clsA8TimeHistory& obj) { *this = obj; }
    bool operator==(const clsA8TimeHistory&) const = default;
};
