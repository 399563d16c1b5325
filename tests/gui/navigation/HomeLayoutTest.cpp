/*
 * Checks the home page's tile rectangles and the splitter's limits as plain calculations, without
 * opening a window.
 */
#include "gui/navigation/HomeLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(HomeLayout, CentresTheTilesOnAWidePage)
{
    // Three tiles 3300 wide at steps of 3630 span 10560, which leaves 720 on each side of 12000.
    // Two rows span 1930.5 + 1755 = 3685.5, so the extra 1000 leaves 500 above.
    const HomeTileLayout l = LayOutHomeTiles(12000, 3685.5 + 1000, true);
    EXPECT_EQ(l[HomeTile::Download], QRectF(720, 500, 3300, 1755));
    EXPECT_EQ(l[HomeTile::OpenFile].x(), 720 + 3630);
    EXPECT_EQ(l[HomeTile::Settings].x(), 720 + 2 * 3630);
    EXPECT_EQ(l[HomeTile::Manual], QRectF(720 + 1815, 500 + 1930.5, 3300, 1755));
    EXPECT_EQ(l[HomeTile::Products].x(), 720 + 1815 + 3630);
}

TEST(HomeLayout, NarrowOrLowPagesStartAtTheCorner)
{
    const HomeTileLayout l = LayOutHomeTiles(10000, 3000, true);
    EXPECT_EQ(l[HomeTile::Download].topLeft(), QPointF(0, 0));
    EXPECT_EQ(l[HomeTile::Manual].topLeft(), QPointF(1815, 1930.5));
}

TEST(HomeLayout, WithoutProductsTileTheManualStandsUnderTheMiddleTile)
{
    const HomeTileLayout l = LayOutHomeTiles(12000, 3000, false);
    EXPECT_EQ(l[HomeTile::Manual].x(), l[HomeTile::OpenFile].x());
    EXPECT_TRUE(l[HomeTile::Products].isNull());
}

TEST(HomeLayout, SplitterStaysFiveHundredFromEitherEdge)
{
    const struct {
        // 8800 lies beyond 9000 - 500 and comes back as 8500; 4000 is within the limits and stays.
        double left, width, expected;
    } cases[] = {{100, 9000, 500}, {4000, 9000, 4000}, {8800, 9000, 8500}, {-50, 9000, 500}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampSplitter(c.left, c.width), c.expected) << c.left;
}

}  // namespace
