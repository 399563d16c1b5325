#pragma once
#include <QDate>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

struct Preferences;
struct Workspace;
struct clsMeasurementBase;

// The exposure figures of the hand-arm and whole-body vibration rules, for one measurement of either family
// (clsMeasurementData or clsA8MeasurementData):
//   partial exposure  A(8) = a * sqrt(T / 8 h)
//   exposure points   (a / action value)² * (T / 8 h) * 100, rounded up to a whole number
//   time to reach a criterion C:  8 h * (C / a)²  (r.m.s.),  Tm * (C / VDV)⁴  (VDV)
//   shift VDV         VDV * (Te / Tm)^(1/4)
// Criterion slots: 0 hand-arm, 1 whole-body r.m.s., 2 whole-body VDV, 3 custom r.m.s., 4 custom VDV;
// the action and limit values are Preferences::ActionValue / LimitValue, the vector-sum option for
// whole-body points is Preferences::WBV_ExpPoints.

// The running totals of one table fill. The filler zeroes it, asks for the row fields in row order (each
// computation adds to it) and reads it for the totals row.
struct ExposureAccumulator {
    double SumHarmSquared = 0.0;  // sum of the included measurements' A(8)²
    double SumShiftVdv4 = 0.0;    // sum of the included measurements' shift VDV⁴
    std::int32_t TotalPoints = 0; // sum of the included measurements' exposure points

    void Reset() { *this = ExposureAccumulator{}; }
    // A totals row is shown when any total is above 0.
    bool HasTotals() const { return TotalPoints > 0 || SumHarmSquared > 0.0 || SumShiftVdv4 > 0.0; }
    // sqrt of the sum of A(8)².
    double DailyA8() const;
    // Fourth root of the sum of shift VDV⁴.
    double TotalVdv() const;
};

// The totals of the included measurements that started on one date. A daily exposure is a day's: a group that
// spans several dates has one set of totals per date, never one sum over them all.
struct DayExposure {
    QDate Date;
    QString DateText;  // as the "Date" field shows it
    ExposureAccumulator Exposure;
};

// The totals row texts: daily A(8) and total VDV with 2 decimals as accelerations in `units` (empty when the
// sum is 0), total points as a whole number with digit grouping (empty below 1).
struct ExposureTotalsText {
    QString DailyA8;
    QString TotalVdv;
    QString TotalPoints;
};
ExposureTotalsText FormatExposureTotals(const ExposureAccumulator& acc, int units, bool bLogGroup,
                                        const QLocale& locale);

double MaxOfThree(double a, double b, double c);

// Daily exposure time T in hours: ExpTime hours and minutes, or a log's ExposureTime seconds / 3600.
double ExposureHours(const clsMeasurementBase& m);
// Measured duration in hours: MeasurePeriod, or a log's ElapsedTime seconds / 3600.
double MeasuredHours(const clsMeasurementBase& m);
// Root-sum-of-squares of the three r.m.s. axis values (a log's AEq values, not its stored VectorSum).
double RmsVectorSum(const clsMeasurementBase& m);
// The dominant r.m.s. value: the largest axis value, or a log's DominantAxis.
double DominantRms(const clsMeasurementBase& m);
// The dominant VDV: the largest axis VDV, or a log's VDVDominantAxis.
double DominantVdv(const clsMeasurementBase& m);

// A(8) of the measurement: hand-arm (mode 1) from the vector sum, every other mode from the dominant axis,
// over its daily exposure time.
double PartialExposureA8(const clsMeasurementBase& m);

// The magnitude of a measurement's A(8): hand-arm (mode 1) the vector sum of the three axes, every other mode
// the dominant axis (with the meter's factors, 1.4 on x and y of a whole-body log that applied them).
double ExposureMagnitude(const clsMeasurementBase& m);
// The magnitude that exposure points are computed from: the A(8)'s, so that a row's points are always
// 100 · (A(8) / action value)², whatever the vector-sum option of the Settings or of the meter says.
double PointsMagnitude(const Preferences& prefs, const clsMeasurementBase& m);
// Exposure points before rounding for `hours` of exposure; no value for a mode other than 1 and 2.
std::optional<double> ExposurePointsExact(const Preferences& prefs, const clsMeasurementBase& m, double hours);
// Points rounded up to the next whole number; a result within 1e-9 of a whole number is that number
// (2.5 m/s² for 8 h is 100 points, 12.3 gives 13). Zero and negative results round to the nearest whole
// number. No value when the result is not a finite number within 32 bits.
std::optional<std::int32_t> WholeExposurePoints(double points);

// "hh:mm" for a number of hours (minutes rounded, halves to even; 60 minutes carry into the hour),
// ">24 hrs" when the whole hours exceed 24.
QString DurationHoursText(double hours);
// Time to reach the action value (criterion "A") or the limit value ("L") on the basis "rms" or "vdv".
// "00:00" when the measurement's magnitude is 0.001 or less, or its mode has no criterion.
QString MaxDurationText(const Preferences& prefs, const clsMeasurementBase& m, const QString& criterion,
                        const QString& basis);
// The same with the criterion and basis decided: the limit value when `limit`, on the vdv basis when `vdv`.
QString MaxDurationText(const Preferences& prefs, const clsMeasurementBase& m, bool limit, bool vdv);
// The same for the measurement at a 1-based position of the current group (empty when there is none).
QString MaxDurationText(const Workspace& ws, int index, const QString& criterion, const QString& basis);

// Shift VDV = dominant VDV * (exposure time / measured time)^(1/4); no value when the measured time is 0.
std::optional<double> ShiftVdv(const clsMeasurementBase& m);
