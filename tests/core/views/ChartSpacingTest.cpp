#include "views/ChartSpacing.h"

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
