#include "core/views/ChartSpacing.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(ChartSpacing, HistoryLabelsByRecordCount)
{
    const std::pair<int, int> cases[] = {{1, 1},    {10, 1},   {11, 1},   {15, 2},  {25, 2},   {35, 4},
                                         {200, 20}, {201, 10}, {250, 12}, {500, 25}, {501, 10}, {1000, 20},
                                         {28800, 576}};
    for (const auto& [n, step] : cases) {
        EXPECT_EQ(HistoryLabelSpacing(n).Label, step) << n;
        EXPECT_EQ(HistoryLabelSpacing(n).Tick, step) << n;
    }
}

TEST(ChartSpacing, TrendLabelsAndTicksByGroupSize)
{
    struct Case {
        int n, label, tick;
    };
    const Case cases[] = {{5, 1, 1},     {11, 1, 1},     {30, 3, 2},   {150, 15, 8},
                          {250, 12, 6},  {1000, 20, 10}, {5000, 100, 50}};
    for (const Case& c : cases) {
        EXPECT_EQ(TrendLabelSpacing(c.n).Label, c.label) << c.n;
        EXPECT_EQ(TrendLabelSpacing(c.n).Tick, c.tick) << c.n;
    }
}

TEST(ChartSpacing, RoundsHalvesToEven)
{
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(2.51), 3);
}

TEST(ChartSpacing, ThinningKeepsShortSeriesAndEveryPeakOfLongOnes)
{
    std::vector<double> shortSeries{1, 2, 3};
    EXPECT_EQ(ThinForDrawing(shortSeries, 100).size(), 3u);

    std::vector<double> y(28800);
    for (size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<double>(i % 97);
    y[12345] = 500.0;
    y[20000] = -40.0;
    const auto points = ThinForDrawing(y, 4000);
    EXPECT_LE(points.size(), 4000u);
    EXPECT_EQ(points.front().x(), 0.0);
    EXPECT_EQ(points.back().x(), 28799.0);
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end(),
                               [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));
    auto has = [&points](double x, double v) {
        return std::any_of(points.begin(), points.end(), [&](const QPointF& p) { return p.x() == x && p.y() == v; });
    };
    EXPECT_TRUE(has(12345, 500.0));
    EXPECT_TRUE(has(20000, -40.0));
}

namespace {
// Eight pixels a character, as a fixed-pitch axis font would give.
double EightPerChar(const QString& text) { return 8.0 * static_cast<double>(text.size()); }

QStringList TimeLabels(int n)
{
    QStringList labels;
    for (int i = 0; i < n; ++i)
        labels << QStringLiteral("10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'));  // 8 characters, 64 px
    return labels;
}

std::vector<std::pair<int, QString>> Every(const QStringList& rows, int step)
{
    std::vector<std::pair<int, QString>> wanted;
    for (int r = 0; r < rows.size(); r += step)
        wanted.emplace_back(r, rows[r]);
    return wanted;
}

// The checks every fit must pass in a plot of the given width: each label inside the plot, no two closer than
// a label and its gaps, none narrower than a category axis leaves it, and both ends labelled or neither.
void ExpectWhole(const AxisLabelFit& fit, int n, double width, double gap)
{
    const double scale = width / (fit.Max - fit.Min);
    double previousRight = -1e9;
    int labelled = 0;
    for (const auto& [row, text] : fit.Labels) {
        if (text.trimmed().isEmpty())
            continue;
        ++labelled;
        const double centre = (row - fit.Min) * scale;
        const double w = EightPerChar(text);
        EXPECT_GE(centre - w / 2, 0.0) << text.toStdString();
        EXPECT_LE(centre + w / 2, width) << text.toStdString();
        EXPECT_GE(centre - w / 2 - gap, previousRight - 1e-9) << text.toStdString();
        previousRight = centre + w / 2 + gap;
        EXPECT_LE(w + 2 * gap, width / (static_cast<double>(fit.Labels.size()) + 1) + 1e-9) << text.toStdString();
    }
    const bool first = !fit.Labels.empty() && fit.Labels.front().first == 0;
    const bool last = !fit.Labels.empty() && fit.Labels.back().first == n - 1;
    EXPECT_EQ(first, last);
    EXPECT_EQ(first, labelled > 0);
}
}  // namespace

TEST(ChartSpacing, AxisLabelsThatFitAreAllShownWithBothEnds)
{
    const QStringList rows = TimeLabels(11);
    // 11 rows, a label every 2: rows 0, 2, ... 10 in a wide plot, the last row among them.
    const AxisLabelFit fit = FitAxisLabels(Every(rows, 2), rows, 1200, EightPerChar, 6);
    ASSERT_EQ(fit.Labels.size(), 6u);
    EXPECT_EQ(fit.Labels.front(), std::make_pair(0, QStringLiteral("10:00:00")));
    EXPECT_EQ(fit.Labels.back(), std::make_pair(10, QStringLiteral("10:10:00")));
    EXPECT_LE(fit.Min, -0.5);
    EXPECT_GE(fit.Max, 10.5);
    ExpectWhole(fit, 11, 1200, 6);
}

TEST(ChartSpacing, AxisLabelsAreThinnedToWholeOnesAsThePlotNarrows)
{
    const struct {
        int rows, step;
        double width;
    } cases[] = {{1000, 20, 1000}, {1000, 20, 600}, {1000, 20, 300}, {37, 4, 500}, {37, 4, 260},
                 {200, 20, 2000}, {12, 1, 700},     {2, 1, 300},      {1, 1, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 rows in %2 px").arg(c.rows).arg(c.width).toStdString());
        const QStringList rows = TimeLabels(c.rows);
        const auto wanted = Every(rows, c.step);
        const AxisLabelFit fit = FitAxisLabels(wanted, rows, c.width, EightPerChar, 6);
        ExpectWhole(fit, c.rows, c.width, 6);
        // Fewer labels than wanted only where the wanted ones would not fit whole; never none where two do.
        EXPECT_GE(fit.Labels.size(), std::min<size_t>(2, rows.size()));
        // Apart from the last row, every label shown is one that was wanted.
        for (const auto& label : fit.Labels) {
            if (label.first != c.rows - 1) {
                EXPECT_NE(std::find(wanted.begin(), wanted.end(), label), wanted.end());
            }
        }
    }
    // 1000 rows in 1000 px: 50 labels of 76 px would be cut to 19 px each; whole ones are far fewer.
    const QStringList rows = TimeLabels(1000);
    EXPECT_LT(FitAxisLabels(Every(rows, 20), rows, 1000, EightPerChar, 6).Labels.size(), 14u);
}

TEST(ChartSpacing, AxisLabelsAreLeftOutWhenNotEvenTheEndsFitAndTicksGiveWayToLabels)
{
    const QStringList rows = TimeLabels(30);
    // 100 px: not two labels of 76 px: none at all, rather than cut ones.
    const AxisLabelFit none = FitAxisLabels(Every(rows, 3), rows, 100, EightPerChar, 6);
    EXPECT_TRUE(none.Labels.empty());
    EXPECT_LE(none.Min, -0.5);

    // Ticks (blank texts) between the labels stay while the labels keep their room, and go when they would not.
    std::vector<std::pair<int, QString>> wanted;
    for (int r = 0; r < 30; ++r)
        wanted.emplace_back(r, r % 3 == 0 ? rows[r] : (r % 3 == 1 ? QStringLiteral(" ") : QString()));
    const AxisLabelFit wide = FitAxisLabels(wanted, rows, 3000, EightPerChar, 6);
    const auto ticks = [](const AxisLabelFit& fit) {
        return std::count_if(fit.Labels.begin(), fit.Labels.end(),
                             [](const auto& l) { return l.second.trimmed().isEmpty(); });
    };
    EXPECT_GT(ticks(wide), 0);
    ExpectWhole(wide, 30, 3000, 6);
    const AxisLabelFit narrow = FitAxisLabels(wanted, rows, 700, EightPerChar, 6);
    EXPECT_EQ(ticks(narrow), 0);
    ExpectWhole(narrow, 30, 700, 6);
}
