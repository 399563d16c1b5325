#pragma once

// One interval of a first-family time history: average, maximum and peak of each axis.
struct clsTimeHistory {
    float AEqAverageX = 0, AmaxX = 0, PmaxX = 0;
    float AEqAverageY = 0, AmaxY = 0, PmaxY = 0;
    float AEqAverageZ = 0, AmaxZ = 0, PmaxZ = 0;

    void Copy(const clsTimeHistory& obj) { *this = obj; }
    bool operator==(const clsTimeHistory&) const = default;
};
