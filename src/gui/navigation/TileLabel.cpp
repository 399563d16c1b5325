/*
 * Turns a label into a button through two std::function hooks. An accepted key and the
 * accessibility press action both end in Activate, which calls Activated; focus changes go to
 * FocusChanged after QLabel has handled them. A hook that is not set is skipped.
 */
#include "gui/navigation/TileLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>

namespace {
// The tile as a screen reader sees it: a push button with a press action, not a
// picture.
class TileAccessible : public QAccessibleWidget {
public:
    explicit TileAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // The cast holds because TileInterface creates this object for the class name TileLabel
        // alone.
        if (name == pressAction())
            static_cast<TileLabel*>(widget())->Activate();
    }
};

QAccessibleInterface* TileInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("TileLabel") && object && object->isWidgetType())
        return new TileAccessible(static_cast<QWidget*>(object));
    return nullptr;
}
}  // namespace

TileLabel::TileLabel(QWidget* parent) : QLabel(parent)
{
    // A static initialiser runs once, so the factory is installed once however many tiles are
    // made.
    static const bool installed = [] {
        QAccessible::installFactory(TileInterface);
        return true;
    }();
    Q_UNUSED(installed);
    setFocusPolicy(Qt::StrongFocus);
}

void TileLabel::Activate()
{
    if (Activated)
        Activated();
}

void TileLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter on the numeric keypad arrives with KeypadModifier, so that is accepted too;
        // Ctrl+Enter goes on to QLabel.
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            Activate();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void TileLabel::focusInEvent(QFocusEvent* event)
{
    QLabel::focusInEvent(event);
    if (FocusChanged)
        FocusChanged(true);
}

void TileLabel::focusOutEvent(QFocusEvent* event)
{
    QLabel::focusOutEvent(event);
    if (FocusChanged)
        FocusChanged(false);
}
