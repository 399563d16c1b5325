/*
 * Computes the exposure figures of one measurement, whichever of the two record families it
 * belongs to. Small accessors read hours, vector sum and dominant axis from either record, and the
 * formulas for A(8), points and shift VDV build on them; iMeasurementType decides which magnitude
 * and which criterion slot apply. The functions take measurements as const and add to no total:
 * storing a result and feeding the accumulator is the caller's part. Only FormatExposureTotals
 * reads an accumulator, once the caller has filled it.
 */
#include "core/assessment/ExposureCalculations.h"

#include "core/app/Preferences.h"
#include "core/app/Workspace.h"
#include "core/assessment/ValueFormat.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsMeasurementData.h"
#include "core/model/DigitText.h"

#include <cmath>
#include <limits>

namespace {
// A measurement is one of the two final record kinds, so its kind decides the cast.
const clsA8MeasurementData* AsLog(const clsMeasurementBase& m)
{
    return m.IsLog() ? static_cast<const clsA8MeasurementData*>(&m) : nullptr;
}
const clsMeasurementData* AsDownloaded(const clsMeasurementBase& m)
{
    return m.IsLog() ? nullptr : static_cast<const clsMeasurementData*>(&m);
}
double Sq(double x) { return x * x; }
}  // namespace

// The sum already holds squares, so A(8) values of 3 and 4 give sqrt(9 + 16) = 5.
double ExposureAccumulator::DailyA8() const { return SumHarmSquared > 0.0 ? std::sqrt(SumHarmSquared) : 0.0; }

double ExposureAccumulator::TotalVdv() const
{
    // Two square roots make the fourth root: a sum of 16 gives 4, then 2.
    return SumShiftVdv4 > 0.0 ? std::sqrt(std::sqrt(SumShiftVdv4)) : 0.0;
}

ExposureTotalsText FormatExposureTotals(const ExposureAccumulator& acc, int units, bool bLogGroup,
                                        const QLocale& locale)
{
    ExposureTotalsText t;
    // A total that fails its test keeps its empty string, so the cell stays blank and does not
    // show a zero.
    if (acc.SumHarmSquared > 0.0)
        t.DailyA8 = FormatMeasurementValue(acc.DailyA8(), 2, 2, units, QString(), bLogGroup, locale);
    if (acc.SumShiftVdv4 > 0.0)
        t.TotalVdv = FormatMeasurementValue(acc.TotalVdv(), 2, 2, units, QString(), bLogGroup, locale);
    if (acc.TotalPoints >= 1)
        t.TotalPoints = FormatFixed(acc.TotalPoints, 0, locale, true);
    return t;
}

double MaxOfThree(double a, double b, double c)
{
    double m = a;
    if (b > m)
        m = b;
    if (c > m)
        m = c;
    return m;
}

double ExposureHours(const clsMeasurementBase& m)
{
    if (const auto* log = AsLog(m))
        return log->ExposureTime / 3600.0;
    if (const auto* d = AsDownloaded(m))
        return d->ExpTime.Hour + d->ExpTime.Minute / 60.0;
    return 0.0;
}

double MeasuredHours(const clsMeasurementBase& m)
{
    if (const auto* log = AsLog(m))
        return log->ElapsedTime / 3600.0;
    if (const auto* d = AsDownloaded(m))
        return d->MeasurePeriod.Hour + (d->MeasurePeriod.Minute * 60.0 + d->MeasurePeriod.Second) / 3600.0;
    return 0.0;
}

double RmsVectorSum(const clsMeasurementBase& m)
{
    if (const auto* log = AsLog(m))
        return std::sqrt(Sq(log->AEq[0]) + Sq(log->AEq[1]) + Sq(log->AEq[2]));
    if (const auto* d = AsDownloaded(m))
        return std::sqrt(Sq(d->ValueX) + Sq(d->ValueY) + Sq(d->ValueZ));
    return 0.0;
}

double DominantRms(const clsMeasurementBase& m)
{
    if (const auto* log = AsLog(m))
        return log->DominantAxis;
    if (const auto* d = AsDownloaded(m))
        return MaxOfThree(d->ValueX, d->ValueY, d->ValueZ);
    return 0.0;
}

double DominantVdv(const clsMeasurementBase& m)
{
    if (const auto* log = AsLog(m))
        return log->VDVDominantAxis;
    if (const auto* d = AsDownloaded(m))
        return MaxOfThree(d->ValueX175, d->ValueY175, d->ValueZ175);
    return 0.0;
}

double ExposureMagnitude(const clsMeasurementBase& m)
{
    return m.iMeasurementType == 1 ? RmsVectorSum(m) : DominantRms(m);
}

double PartialExposureA8(const clsMeasurementBase& m)
{
    // fabs keeps a negative time from turning the root into NaN. A magnitude of 4 over 2 h gives 4
    // * sqrt(0.25) = 2.
    return ExposureMagnitude(m) * std::sqrt(std::fabs(ExposureHours(m)) / 8.0);
}

double PointsMagnitude(const Preferences& prefs, const clsMeasurementBase& m)
{
    // Points taken from another magnitude than the A(8) beside them (the meter's or the Settings' vector-sum
    // option once chose) made a row contradict itself: 2.28 m/s² and 83 points beside 51 points.
    Q_UNUSED(prefs);
    return ExposureMagnitude(m);
}

std::optional<double> ExposurePointsExact(const Preferences& prefs, const clsMeasurementBase& m, double hours)
{
    // Modes 1 and 2 use action value slots 0 and 1, so this test also guards the index below.
    if (m.iMeasurementType != 1 && m.iMeasurementType != 2)
        return std::nullopt;
    const double action = prefs.ActionValue[static_cast<size_t>(m.iMeasurementType - 1)];
    // A magnitude of 5 against an action value of 2.5 for 2 h gives 4 * 0.25 * 100 = 100 points.
    // An action value of 0 makes the result non-finite, which WholeExposurePoints turns into no
    // value.
    return Sq(PointsMagnitude(prefs, m) / action) * (hours / 8.0) * 100.0;
}

std::optional<std::int32_t> WholeExposurePoints(double points)
{
    if (!std::isfinite(points))
        return std::nullopt;
    double whole;
    const double nearest = std::nearbyint(points);  // halves to even
    if (points > 0.0) {
        // Round up, but a result that is already whole (within floating-point noise) stays as it is.
        whole = std::fabs(points - nearest) <= 1e-9 ? nearest : std::ceil(points);
    } else {
        whole = nearest;
    }
    // The range is tested while the value is still a double, because converting one that does not
    // fit in 32 bits is undefined behaviour.
    if (whole > std::numeric_limits<std::int32_t>::max() || whole < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(whole);
}

QString DurationHoursText(double hours)
{
    const double wholeHours = std::trunc(hours);
    // The test looks at whole hours, so 24.5 still shows its minutes and 25 is the first value to
    // give ">24 hrs".
    if (wholeHours > 24.0)
        return QStringLiteral(">24 hrs");
    int h = static_cast<int>(wholeHours);
    int mn = static_cast<int>(std::nearbyint((hours - wholeHours) * 60.0));
    // Rounding can reach 60 minutes: 1.999 h leaves 59.94, which rounds to 60 and becomes 2 hours
    // and 0 minutes.
    if (mn > 59) {
        h += 1;
        mn -= 60;
    }
    return DigitText::Joined(u':', h, mn);
}

QString MaxDurationText(const Preferences& prefs, const clsMeasurementBase& m, const QString& criterion,
                        const QString& basis)
{
    // Any criterion other than "L" means the action value, and any basis other than "vdv" means
    // r.m.s.
    return MaxDurationText(prefs, m, criterion.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0,
                           basis.compare(QLatin1String("vdv"), Qt::CaseInsensitive) == 0);
}

QString MaxDurationText(const Preferences& prefs, const clsMeasurementBase& m, bool limit, bool vdv)
{
    // Axis values within 0.00001 of zero count as zero, so residue does not enter the magnitude.
    const auto clean = [](double v) { return std::fabs(v) <= 0.00001 ? 0.0 : v; };
    double x = 0, y = 0, z = 0, vx = 0, vy = 0, vz = 0;
    const auto* log = AsLog(m);
    if (log) {
        x = clean(log->AEq[0]);
        y = clean(log->AEq[1]);
        z = clean(log->AEq[2]);
    } else if (const auto* d = AsDownloaded(m)) {
        x = clean(d->ValueX);
        y = clean(d->ValueY);
        z = clean(d->ValueZ);
        vx = clean(d->ValueX175);
        vy = clean(d->ValueY175);
        vz = clean(d->ValueZ175);
    }
    const int mode = m.iMeasurementType;

    // Modes other than 1, 2 and 4 leave this at 0 and return "00:00" below, so the last branch of
    // the hours calculation is reached by mode 4 alone.
    double magnitude = 0.0;
    if (mode == 1)
        magnitude = std::sqrt(x * x + y * y + z * z);
    else if (mode == 2 || mode == 4)
        magnitude = vdv ? (log ? log->VDVDominantAxis : MaxOfThree(vx, vy, vz))
                        : (log ? log->DominantAxis : MaxOfThree(x, y, z));
    if (magnitude <= 0.001)
        return QStringLiteral("00:00");

    const auto value = [&](int slot) {
        return limit ? prefs.LimitValue[static_cast<size_t>(slot)] : prefs.ActionValue[static_cast<size_t>(slot)];
    };
    // For r.m.s. the 8 h scale with the square: a criterion of 5 and a magnitude of 10 give 8 *
    // 0.25 = 2 h. For VDV the measured time scales with the fourth power: a criterion of twice the
    // VDV allows 16 times the measured time. Mode 1 has no VDV criterion and ignores `vdv`.
    double hours = 0.0;
    if (mode == 1)
        hours = 8.0 * Sq(value(0) / magnitude);
    else if (mode == 2)
        hours = vdv ? MeasuredHours(m) * Sq(Sq(value(2) / magnitude)) : 8.0 * Sq(value(1) / magnitude);
    else
        hours = vdv ? MeasuredHours(m) * Sq(Sq(value(4) / magnitude)) : 8.0 * Sq(value(3) / magnitude);
    return DurationHoursText(hours);
}

QString MaxDurationText(const Workspace& ws, int index, const QString& criterion, const QString& basis)
{
    // Item counts from 1, so both ends are checked before it is called.
    if (!ws.CurrentGroup || index < 1 || index > ws.CurrentGroup->Measurements.Count())
        return {};
    return MaxDurationText(ws.Prefs, *ws.CurrentGroup->Measurements.Item(index), criterion, basis);
}

std::optional<double> ShiftVdv(const clsMeasurementBase& m)
{
    double exposureSeconds = 0.0;
    double measuredSeconds = 0.0;
    if (const auto* log = AsLog(m)) {
        exposureSeconds = log->ExposureTime;
        measuredSeconds = log->ElapsedTime;
    } else if (const auto* d = AsDownloaded(m)) {
        exposureSeconds = d->ExpTime.Hour * 3600.0 + d->ExpTime.Minute * 60.0;
        measuredSeconds = d->MeasurePeriod.Hour * 3600.0 + d->MeasurePeriod.Minute * 60.0 + d->MeasurePeriod.Second;
    }
    // Written as a negated "greater than", the test also turns away a negative time before the
    // division.
    if (!(measuredSeconds > 0.0))
        return std::nullopt;
    // An 8 h exposure measured for 30 min has a ratio of 16, whose fourth root doubles the VDV.
    return DominantVdv(m) * std::pow(exposureSeconds / measuredSeconds, 0.25);
}
