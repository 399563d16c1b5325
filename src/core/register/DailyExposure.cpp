/*
 * Adds up a day's measurements and turns the sums into daily exposure figures. Roots are taken
 * after all entries are in, because squares and fourth powers can be added across measurements
 * while finished figures cannot.
 */
#include "register/DailyExposure.h"

#include "app/Preferences.h"

#include <algorithm>
#include <cmath>

void DaySums::Add(const RegisterEntry& e)
{
    ++Measurements;
    A8Squares += e.PartialA8 * e.PartialA8;
    for (int i = 0; i < 3; ++i) {
        const double weighted = e.K[i] * e.Axis[i];
        AxisDose[i] += weighted * weighted * e.ExposureHours;
    }
    // An entry without VDV still counts towards A(8), points and hours.
    if (e.AxisVdv) {
        HasVdv = true;
        for (int i = 0; i < 3; ++i)
            VdvFourth[i] += std::pow((*e.AxisVdv)[i], 4);
    }
    Points += e.Points;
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
    return std::sqrt(DailyA8Squared(kind, s));
}

std::optional<double> DailyVdv(const DaySums& s)
{
    if (!s.HasVdv)
        return std::nullopt;
    // Two square roots make the fourth root: a highest sum of 16 gives 2.
    return std::sqrt(std::sqrt(*std::max_element(s.VdvFourth.begin(), s.VdvFourth.end())));
}

RegisterCriteria CriteriaOf(const Preferences& prefs)
{
    RegisterCriteria c;
    // Slot 0 keeps its default, so that the kind, 1 or 2, is the index.
    c.Action[1] = prefs.ActionValue[0];
    c.Limit[1] = prefs.LimitValue[0];
    c.Action[2] = prefs.ActionValue[1];
    c.Limit[2] = prefs.LimitValue[1];
    return c;
}
