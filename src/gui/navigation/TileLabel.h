#pragma once
#include <QLabel>
#include <functional>

// A picture tile of the home page that acts as a button: Tab reaches it, Enter,
// Return or Space runs it, and a screen reader hears a button with the tile's
// name that it can press.
class TileLabel : public QLabel {
    Q_OBJECT
public:
    explicit TileLabel(QWidget* parent = nullptr);

    // Runs when the tile is pressed from the keyboard or by a screen reader.
    std::function<void()> Activated;
    // Shows or hides the tile's highlight as it gains or loses the keyboard
    // focus.
    std::function<void(bool)> FocusChanged;
    void Activate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
