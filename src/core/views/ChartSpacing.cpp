#include "views/ChartSpacing.h"

#include <algorithm>
#include <cmath>

long long RoundHalfEven(double x)
{
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5)
        return static_cast<long long>(f) + 1;
    if (diff < 0.5)
        return static_cast<long long>(f);
    const auto whole = static_cast<long long>(f);
    return (whole % 2 == 0) ? whole : whole + 1;
}

namespace {
int AtLeastOne(long long v)
{
    return v < 1 ? 1 : static_cast<int>(v);
}
}  // namespace

LabelSpacing HistoryLabelSpacing(int n)
{
    if (n <= 10)
        return {1, 1};
    double divisor = 50.0;
    if (n <= 200)
        divisor = 10.0;
    else if (n <= 500)
        divisor = 20.0;
    const int step = AtLeastOne(RoundHalfEven(n / divisor));
    return {step, step};
}

LabelSpacing TrendLabelSpacing(int n)
{
    if (n <= 10)
        return {1, 1};
    if (n <= 200)
        return {AtLeastOne(RoundHalfEven(n / 10.0)), AtLeastOne(RoundHalfEven(n / 20.0))};
    if (n <= 500)
        return {AtLeastOne(RoundHalfEven(n / 20.0)), AtLeastOne(RoundHalfEven(n / 40.0))};
    return {AtLeastOne(RoundHalfEven(n / 50.0)), AtLeastOne(RoundHalfEven(n / 100.0))};
}

std::vector<QPointF> ThinForDrawing(const std::vector<double>& y, int maxPoints)
{
    std::vector<QPointF> out;
    const size_t n = y.size();
    if (maxPoints < 4 || n <= static_cast<size_t>(maxPoints)) {
        out.reserve(n);
        for (size_t i = 0; i < n; ++i)
            out.emplace_back(static_cast<double>(i), y[i]);
        return out;
    }
    const size_t buckets = static_cast<size_t>(maxPoints) / 4;
    out.reserve(buckets * 4);
    for (size_t b = 0; b < buckets; ++b) {
        const size_t lo = b * n / buckets;
        const size_t hi = (b + 1) * n / buckets;  // exclusive
        if (lo >= hi)
            continue;
        size_t iMin = lo, iMax = lo;
        for (size_t i = lo + 1; i < hi; ++i) {
            if (y[i] < y[iMin])
                iMin = i;
            if (y[i] > y[iMax])
                iMax = i;
        }
        size_t picks[4] = {lo, std::min(iMin, iMax), std::max(iMin, iMax), hi - 1};
        size_t last = static_cast<size_t>(-1);
        for (size_t i : picks) {
            if (i == last)
                continue;
            out.emplace_back(static_cast<double>(i), y[i]);
            last = i;
        }
    }
    return out;
}
