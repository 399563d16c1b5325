#pragma once
#include <QRectF>
#include <array>

// The home page's tiles and where they stand, in twips of the home page. Tiles the edition lacks are empty.
enum class HomeTile { Download = 0, OpenFile, Settings, Manual, Products };
constexpr int HomeTileCount = 5;

struct HomeTileLayout {
    std::array<QRectF, HomeTileCount> Tiles;
    const QRectF& operator[](HomeTile t) const { return Tiles[static_cast<int>(t)]; }
};

// Two rows of 3300 by 1755 tiles: Download, Open File and Settings; then Manual and the products tile (only
// Manual, centred under the middle tile, when the edition has no products tile). Centred when there is room.
HomeTileLayout LayOutHomeTiles(double width, double height, bool hasProductsTile);

// The splitter's left edge kept at least 500 twips from either edge of a window width wide.
double ClampSplitter(double left, double windowWidth);
