/*
 * Computes tile and splitter positions from sizes alone, in twips and without touching a widget;
 * HomePage converts to and from pixels.
 */
#include "gui/navigation/HomeLayout.h"

#include <algorithm>
#include <cmath>

HomeTileLayout LayOutHomeTiles(double width, double height, bool hasProductsTile)
{
    constexpr double tileWidth = 3300, tileHeight = 1755, pitch = 3630;
    // Three tiles span 2 * 3630 + 3300 = 10560; a narrower page gets margin 0, not a negative one.
    const double m = width < 10560 ? 0 : std::floor((width - 10560) / 2);
    const double top = height < 3685.5 ? 0 : (height - 3685.5) / 2;
    const double row2 = top + 1930.5;
    HomeTileLayout layout;
    auto place = [&](HomeTile t, double x, double y) {
        layout.Tiles[static_cast<int>(t)] = QRectF(x, y, tileWidth, tileHeight);
    };
    place(HomeTile::Download, m, top);
    place(HomeTile::OpenFile, m + pitch, top);
    place(HomeTile::Settings, m + 2 * pitch, top);
    if (hasProductsTile) {
        place(HomeTile::Manual, m + 1815, row2);
        place(HomeTile::Products, m + 1815 + pitch, row2);
    } else {
        place(HomeTile::Manual, m + 3630, row2);
    }
    return layout;
}

double ClampSplitter(double left, double windowWidth)
{
    // In a window under 1000 wide the outer max wins, giving 500.
    return std::max(500.0, std::min(left, windowWidth - 500.0));
}
