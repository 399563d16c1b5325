#include "core/views/ChartSpacing.h"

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

namespace {
// The range that gives half of a label of width w room beyond the first and last of n rows in width pixels:
// m rows of margin with m * width / (n - 1 + 2m) >= w / 2.
std::pair<double, double> PaddedRange(int n, double width, double w)
{
    if (n <= 1)
        return {-1.0, 1.0};
    double margin = 0.5;
    if (width > w)
        margin = std::max(margin, w * (n - 1) / (2.0 * (width - w)));
    return {-margin, n - 1 + margin};
}

bool IsTick(const QString& text) { return text.trimmed().isEmpty(); }
}  // namespace

AxisLabelFit FitAxisLabels(const std::vector<std::pair<int, QString>>& wanted, const QStringList& rowLabels,
                           double plotWidth, const std::function<double(const QString&)>& textWidth, double gap)
{
    AxisLabelFit fit;
    const int n = static_cast<int>(rowLabels.size());
    std::vector<std::pair<int, QString>> labels, ticks;
    for (const auto& entry : wanted) {
        if (entry.first < 0 || entry.first >= std::max(n, 1))
            continue;
        (IsTick(entry.second) ? ticks : labels).push_back(entry);
    }
    if (n == 0 || labels.empty() || plotWidth <= 0) {
        const auto [lo, hi] = PaddedRange(n, std::max(plotWidth, 1.0), 0.0);
        fit.Min = lo;
        fit.Max = hi;
        return fit;
    }
    // The last row joins the labels when the first row is labelled, so both ends are labelled or neither.
    const bool endsLabelled = labels.front().first == 0;
    const std::pair<int, QString> last{n - 1, rowLabels.value(n - 1)};

    double widest = 0.0;
    for (const auto& entry : labels)
        widest = std::max(widest, textWidth(entry.second));
    if (endsLabelled)
        widest = std::max(widest, textWidth(last.second));
    const double room = widest + 2.0 * gap;

    // A plan fits when every label has room on the axis (a category axis cuts a label down to the plot width
    // divided by its categories and one) and neighbours do not overlap.
    auto fits = [&](const std::vector<std::pair<int, QString>>& chosen, int categories, double scale) {
        if (plotWidth / (categories + 1) < room)
            return false;
        for (size_t i = 1; i < chosen.size(); ++i)
            if ((chosen[i].first - chosen[i - 1].first) * scale < room)
                return false;
        return true;
    };

    const auto [lo, hi] = PaddedRange(n, plotWidth, widest + 2.0 * gap);
    const double scale = plotWidth / (hi - lo);
    fit.Min = lo;
    fit.Max = hi;
    for (size_t every = 1; every <= labels.size(); ++every) {
        std::vector<std::pair<int, QString>> chosen;
        for (size_t i = 0; i < labels.size(); i += every)
            chosen.push_back(labels[i]);
        if (endsLabelled && chosen.back().first != last.first) {
            // The last row's label takes the place of a chosen label too close before it.
            if (chosen.size() > 1 && (last.first - chosen.back().first) * scale < room)
                chosen.pop_back();
            chosen.push_back(last);
        }
        if (!fits(chosen, static_cast<int>(chosen.size()), scale))
            continue;
        // Ticks between the labels, while the labels keep their room.
        std::vector<std::pair<int, QString>> all = chosen;
        for (const auto& tick : ticks)
            if (std::none_of(chosen.begin(), chosen.end(), [&](const auto& c) { return c.first == tick.first; }))
                all.push_back(tick);
        if (all.size() > chosen.size() && plotWidth / (static_cast<double>(all.size()) + 1) >= room) {
            std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            fit.Labels = std::move(all);
        } else {
            fit.Labels = std::move(chosen);
        }
        return fit;
    }
    // Not even the two ends fit: no label at all rather than cut ones.
    const auto [plainLo, plainHi] = PaddedRange(n, plotWidth, 0.0);
    fit.Min = plainLo;
    fit.Max = plainHi;
    return fit;
}
