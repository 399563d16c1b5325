#pragma once
#include "register/RegisterEntry.h"

#include <QDate>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// The sums a working day's figures are made from, over every measurement of one employee, kind and day.
struct DaySums {
    std::int32_t Measurements = 0;
    double A8Squares = 0;                // hand-arm: sum of partial A(8)²
    std::array<double, 3> AxisDose{};    // whole-body: per axis, sum of (k·a)² · T in hours
    std::array<double, 3> VdvFourth{};   // whole-body: per axis, sum of shift VDV⁴
    bool HasVdv = false;
    std::int64_t Points = 0;
    double Hours = 0;                    // exposure time

    void Add(const RegisterEntry& e);
};

// The daily A(8)² of a day: hand-arm the sum of the partial A(8)², whole-body the highest axis'
// sum of (k·a)² · T over 8 hours.
double DailyA8Squared(int kind, const DaySums& s);
// Daily A(8): hand-arm √(Σ A(8)²); whole-body, for each axis √(Σ (k·a)² · T) / √8, the highest of the three.
double DailyA8(int kind, const DaySums& s);
// Daily VDV: for each axis (Σ VDV⁴)^¼, the highest of the three; no value when the day has no VDV.
std::optional<double> DailyVdv(const DaySums& s);

// The action and limit values the days are judged by, per kind (1 hand-arm, 2 whole-body), in m/s².
struct RegisterCriteria {
    std::array<double, 3> Action{0, 2.5, 0.5};
    std::array<double, 3> Limit{0, 5.0, 1.15};
};
struct Preferences;
// The criteria in force: the hand-arm and the whole-body r.m.s. slots of the preferences.
RegisterCriteria CriteriaOf(const Preferences& prefs);

// One day of an employee, with its figures.
struct RegisterDay {
    QDate Day;
    int Kind = 1;
    std::int32_t Measurements = 0;
    double A8 = 0;
    std::optional<double> Vdv;
    std::int64_t Points = 0;
    double Hours = 0;
    QStringList Tools;
};

// One line of the employees list.
struct EmployeeSummary {
    QString Employee;
    int Kind = 1;
    std::int32_t Days = 0;
    std::int32_t DaysAboveAction = 0;
    std::int32_t DaysAboveLimit = 0;
    std::int64_t HighestPoints = 0;
    std::int64_t LatestPoints = 0;
    QDate LastDay;
    double Hours = 0;  // cumulative exposure time of every measured day
};

// One line of the health-surveillance list.
struct SurveillanceLine {
    QString Employee;
    int Kind = 1;
    std::int32_t DaysAboveAction = 0;
    QDate LastDayAboveAction;
};

// The magnitudes measured with one tool.
struct ToolFigures {
    QString Tool;
    int Kind = 1;
    std::int32_t Measurements = 0;
    double Median = 0;
    double Highest = 0;
};
