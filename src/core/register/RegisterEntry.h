#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// One measurement as the exposure register keeps it: who, when, with what, and the figures the daily
// totals are made from. Kind 1 is hand-arm, 2 whole-body.
struct RegisterEntry {
    QString Fingerprint;  // the same measurement gives the same fingerprint from any datafile
    int Kind = 1;
    QString Employee;
    QDate Day;
    QString StartTime;  // hh:mm:ss
    QString Tool;
    QString Location;
    std::array<double, 3> Axis{};        // frequency-weighted r.m.s. of x, y, z in m/s²
    std::array<double, 3> K{1, 1, 1};    // the axis factors applied to whole-body values
    double Magnitude = 0;                // what the assessment uses: hand-arm the vector sum, whole-body the dominant axis
    double ExposureHours = 0;
    double PartialA8 = 0;
    std::int32_t Points = 0;
    std::optional<double> ShiftVdv;                 // the dominant axis' shift VDV
    std::optional<std::array<double, 3>> AxisVdv;   // each axis' shift VDV, with its factor
    QString Serial;
    QString SourceFile;
};
