#pragma once
#include "core/app/Edition.h"
#include "gui/navigation/HomeLayout.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;

// The home page (LogoBox): large picture tiles that start the common tasks. Each tile is a pair of pictures,
// the normal one and a highlighted one at the same place; pointing at a tile shows its highlight, clicking the
// highlight runs the tile's command. A tile is shown only while it has a command. A page smaller than the
// tiles and the register button scrolls them.
class HomePage : public QWidget {
    Q_OBJECT
public:
    explicit HomePage(EditionId edition, QWidget* parent = nullptr);

    void SetTileAction(HomeTile tile, std::function<void()> action);
    // The button under the tiles that opens the exposure register.
    void SetRegisterAction(std::function<void()> action);
    bool HasProductsTile() const { return hasProducts; }
    // Places the tiles for the page's current size and hides every highlight.
    void PlaceTiles();
    // The scrolled area the tiles and the register button stand in.
    QScrollArea* Scroller() const { return scroller; }
    // The normal and highlighted pictures of a tile (for tests and the window's hover handling).
    QLabel* Normal(HomeTile tile) const { return normal[static_cast<int>(tile)]; }
    QLabel* Highlighted(HomeTile tile) const { return highlighted[static_cast<int>(tile)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HideHighlights();
    // Draws a tile's picture at the label's size unless it has it already.
    void EnsurePicture(QLabel* label, bool highlight);
    double PixelsPerTwip() const;

    bool hasProducts;
    std::array<QLabel*, HomeTileCount> normal{};
    std::array<QLabel*, HomeTileCount> highlighted{};
    std::array<std::function<void()>, HomeTileCount> actions{};
    QPushButton* cmdRegister = nullptr;
    QScrollArea* scroller = nullptr;
    QWidget* canvas = nullptr;  // the scrolled widget: the tiles and the button
};
