#pragma once
#include "core/register/RegisterEntry.h"

#include <QDate>
#include <QDateTime>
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
    double Hours = 0;                    // exposure time

    void Add(const RegisterEntry& e);
};

// The daily A(8)² of a day: hand-arm the sum of the partial A(8)², whole-body the highest axis'
// sum of (k·a)² · T over 8 hours.
double DailyA8Squared(int kind, const DaySums& s);
// Daily A(8): hand-arm √(Σ A(8)²); whole-body, for each axis √(Σ (k·a)² · T) / √8, the highest of the three.
double DailyA8(int kind, const DaySums& s);
// The highest axis' Σ VDV⁴ of a day (0 when it has no VDV), which the register keeps beside the sums.
double DailyVdvFourth(const DaySums& s);
// Daily VDV: for each axis (Σ VDV⁴)^¼, the highest of the three; no value when the day has no VDV.
std::optional<double> DailyVdv(const DaySums& s);
// These are the register's only home of the day's figures: every day row's daily_sq, daily_vdv4, a8 and vdv
// are written from them, and every query reads those columns instead of working them out again.

// The action and limit values the days are judged by, per kind (1 hand-arm, 2 whole-body), in m/s², and the
// whole-body VDV action and limit values in m/s^1.75.
struct RegisterCriteria {
    std::array<double, 3> Action{0, 2.5, 0.5};
    std::array<double, 3> Limit{0, 5.0, 1.15};
    double VdvAction = 9.1;
    double VdvLimit = 21.0;
};
struct Preferences;
// The criteria in force: the hand-arm, the whole-body r.m.s. and the whole-body VDV slots of the preferences.
RegisterCriteria CriteriaOf(const Preferences& prefs);

// A figure as it is shown: rounded to 2 decimals (A(8) in m/s², VDV in m/s^1.75).
double ShownFigure(double figure);
// The border rule of every output: a figure is above a criterion when the figure as shown is above it, so a
// day of 2.50 m/s² is not above 2.5 however its sum of squares came out.
bool AboveShown(double figure, double criterion);
// The least daily A(8)² whose A(8) is above the criterion by AboveShown, and the least daily VDV⁴ whose VDV
// is: the bounds a query compares stored sums with, so the database counts the days AboveShown counts.
double LeastSquareAbove(double criterion);
double LeastFourthAbove(double criterion);
// A day's points: 100 · A(8)² / action², from the unrounded daily A(8)², rounded up once (as the calculator
// rounds, WholeExposurePoints).
std::int64_t DayPoints(double dailyA8Squared, double action);

// Names a meter gives a measurement nobody named ("Employee", "Tool", "Location", or nothing): the register
// holds such measurements as unassigned, no person's.
bool IsPlaceholderName(const QString& employee);

// One day of an employee, with its figures.
struct RegisterDay {
    QDate Day;
    int Kind = 1;
    std::int32_t Measurements = 0;
    double A8 = 0;
    std::optional<double> Vdv;
    std::int64_t Points = 0;  // by the criteria the days were read with
    double Hours = 0;
    QStringList Tools;
    // Judged by AboveShown against the criteria the days were read with (the VDV ones whole-body only).
    bool AboveAction = false;
    bool AboveLimit = false;
    bool VdvAboveAction = false;
    bool VdvAboveLimit = false;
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
    std::int32_t DaysAboveVdvAction = 0;  // whole-body only
    std::int32_t DaysAboveVdvLimit = 0;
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

// One measurement as the register holds it. A removed one stays, marked, with the reason.
struct HeldMeasurement {
    qint64 Id = 0;
    QString Fingerprint;
    int Kind = 1;
    QString Employee;
    QDate Day;
    QString StartTime;  // hh:mm:ss, the meter's local time
    QString Tool;
    QString Location;
    double Magnitude = 0;
    double ExposureHours = 0;
    double PartialA8 = 0;
    std::optional<double> ShiftVdv;
    QString SourceFile;
    QDateTime AddedAt;  // UTC; invalid for a measurement held before the register recorded it
    QString AddedBy;    // the operating-system user
    QString Program;    // the adding program and its version
    bool Removed = false;
    QString RemovedReason;
};

// One line of the register's history of changes, which is only ever added to.
struct RegisterChange {
    qint64 Id = 0;
    QDateTime When;  // UTC
    QString User;    // the operating-system user
    QString Program;
    QString Action;  // "reassign", "rename", "merge", "remove", "migrate"
    QString Employee;
    qint64 MeasurementId = 0;  // 0 for a change of a whole employee
    QString OldValue;
    QString NewValue;
    QString Reason;
};
