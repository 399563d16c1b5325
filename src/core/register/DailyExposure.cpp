#include "core/register/DailyExposure.h"

#include "core/app/Preferences.h"
#include "core/assessment/ExposureCalculations.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

void DaySums::Add(const RegisterEntry& e)
{
    ++Measurements;
    A8Squares += e.PartialA8 * e.PartialA8;
    for (int i = 0; i < 3; ++i) {
        const double weighted = e.K[i] * e.Axis[i];
        AxisDose[i] += weighted * weighted * e.ExposureHours;
    }
    if (e.AxisVdv) {
        HasVdv = true;
        for (int i = 0; i < 3; ++i)
            VdvFourth[i] += std::pow((*e.AxisVdv)[i], 4);
    }
    Hours += e.ExposureHours;
}

double DailyA8Squared(int kind, const DaySums& s)
{
    // Partial A(8) values of 2 and 1.5 sum to 6.25 here, a daily A(8) of 2.5.
    if (kind == 1)
        return s.A8Squares;
    return *std::max_element(s.AxisDose.begin(), s.AxisDose.end()) / 8.0;
}

double DailyA8(int kind, const DaySums& s)
{
    return std::sqrt(std::max(0.0, DailyA8Squared(kind, s)));
}

double DailyVdvFourth(const DaySums& s)
{
    return s.HasVdv ? *std::max_element(s.VdvFourth.begin(), s.VdvFourth.end()) : 0.0;
}

std::optional<double> DailyVdv(const DaySums& s)
{
    if (!s.HasVdv)
        return std::nullopt;
    return std::sqrt(std::sqrt(DailyVdvFourth(s)));
}

RegisterCriteria CriteriaOf(const Preferences& prefs)
{
    RegisterCriteria c;
    c.Action[1] = prefs.ActionValue[0];
    c.Limit[1] = prefs.LimitValue[0];
    c.Action[2] = prefs.ActionValue[1];
    c.Limit[2] = prefs.LimitValue[1];
    c.VdvAction = prefs.ActionValue[2];
    c.VdvLimit = prefs.LimitValue[2];
    return c;
}

double ShownFigure(double figure)
{
    // The text every output writes, read back: the figure exactly as shown.
    return QString::number(figure, 'f', 2).toDouble();
}

bool AboveShown(double figure, double criterion)
{
    return ShownFigure(figure) > criterion;
}

namespace {

// The least non-negative double x with AboveShown(root(x), criterion), by bisection over the doubles' bit
// patterns (which for non-negative doubles run in the order of the values).
template <typename Root>
double LeastAbove(double criterion, Root root)
{
    const auto bits = [](double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    const auto value = [](std::uint64_t b) {
        double v;
        std::memcpy(&v, &b, sizeof v);
        return v;
    };
    if (AboveShown(root(0.0), criterion))
        return 0.0;
    const double top = std::numeric_limits<double>::max();
    if (!std::isfinite(criterion) || !AboveShown(root(top), criterion))
        return std::numeric_limits<double>::infinity();
    std::uint64_t lo = bits(0.0), hi = bits(top);  // not above at lo, above at hi
    while (hi - lo > 1) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (AboveShown(root(value(mid)), criterion))
            hi = mid;
        else
            lo = mid;
    }
    return value(hi);
}

}  // namespace

double LeastSquareAbove(double criterion)
{
    return LeastAbove(criterion, [](double x) { return std::sqrt(x); });
}

double LeastFourthAbove(double criterion)
{
    return LeastAbove(criterion, [](double x) { return std::sqrt(std::sqrt(x)); });
}

std::int64_t DayPoints(double dailyA8Squared, double action)
{
    if (!(action > 0) || !(dailyA8Squared > 0))
        return 0;
    const auto whole = WholeExposurePoints(100.0 * dailyA8Squared / (action * action));
    return whole ? std::max<std::int64_t>(0, *whole) : 0;
}

bool IsPlaceholderName(const QString& employee)
{
    const QString name = employee.trimmed();
    return name.isEmpty() || name.compare(QLatin1String("Employee"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Tool"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Location"), Qt::CaseInsensitive) == 0;
}
