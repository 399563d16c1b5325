/*
 * Replaces the text numbers stored in a window and its controls with the texts they stand for. One
 * pass over all descendants evens out the fonts and picks a branch by control type, and TagNumber
 * decides whether a stored string is a number at all. Numbers kept in a Tag, tab data or header
 * data survive the pass, while those in menu captions and tool tips are overwritten by their text.
 * The window's own title is set first, because a later choice depends on it.
 */
#include "gui/app/ApplyFormTexts.h"

#include "core/app/Application.h"
#include "gui/app/EditionResources.h"
#include "core/model/FileNumber.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>

std::optional<int> TagNumber(const QString& text)
{
    // A hexadecimal "&H" number must be hex digits to the end, so captions such as "&Help" stay texts.
    static const QRegularExpression number(
        QStringLiteral("^\\s*([-+]?\\s*(\\d|\\.\\d)|&[Hh][0-9A-Fa-f]+\\s*$)"));
    // Only the start of a decimal number is checked, so "12 mm" passes and "Help" does not. The
    // check comes before parsing so that plain text gives no number.
    if (!number.match(text).hasMatch())
        return std::nullopt;
    return RoundToInteger<std::int32_t>(ParseFileNumber(text));
}

namespace {

QString TagOf(const QObject& object) { return object.property("Tag").toString(); }

// Sets text to the looked-up number when `number` holds a number greater than 0.
template <typename Setter>
void LookupPositive(const Application& app, const QString& number, Setter set)
{
    const auto n = TagNumber(number);
    // Zero and negative numbers leave the present text alone. The window title, tabs, text labels
    // and column headers call TagNumber directly and look up those numbers too.
    if (n && *n > 0)
        set(LookupText(app, *n));
}

void ApplyToMenu(QMenu& menu, const Application& app)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        LookupPositive(app, action->text(), [action](const QString& t) { action->setText(t); });
    }
}

void ApplyToTabs(QTabBar& tabs, const Application& app)
{
    for (int i = 0; i < tabs.count(); ++i) {
        const auto tag = TagNumber(tabs.tabData(i).toString());
        if (tag)
            tabs.setTabText(i, LookupText(app, *tag));
        const auto tip = TagNumber(tabs.tabToolTip(i));
        if (tip)
            tabs.setTabToolTip(i, LookupText(app, *tip));
    }
}

void ApplyToOther(QWidget& control, const Application& app)
{
    // A label gets here only when it shows a pixmap, since the caller deals with the others;
    // setText then replaces the pixmap. QAbstractButton covers push buttons, check boxes and radio
    // buttons alike.
    LookupPositive(app, TagOf(control), [&control](const QString& t) {
        if (auto* button = qobject_cast<QAbstractButton*>(&control))
            button->setText(t);
        else if (auto* box = qobject_cast<QGroupBox*>(&control))
            box->setTitle(t);
        else if (auto* label = qobject_cast<QLabel*>(&control))
            label->setText(t);
        else
            control.setWindowTitle(t);
    });
    LookupPositive(app, control.toolTip(), [&control](const QString& t) { control.setToolTip(t); });
}

}  // namespace

void ApplyFormTexts(QWidget& window, const Application& app, bool useSplashIcon)
{
    if (const auto tag = TagNumber(TagOf(window)))
        window.setWindowTitle(LookupText(app, *tag));
    if (useSplashIcon)
        window.setWindowIcon(EditionIcon(app.Edition));

    // Only family and weight are taken from the window; each control keeps its own size and slant.
    const QString family = window.font().family();
    const bool bold = window.font().bold();
    // Compared after the title lookup above, so a title that came from a number counts as well.
    const bool settingsWindow = window.windowTitle() == QLatin1String("Settings");

    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Only where it changes something: a font set on a control passes itself on to every control inside it.
        QFont font = control->font();
        font.setFamily(family);
        font.setBold(bold);
        if (font != control->font())
            control->setFont(font);

        if (auto* menuBar = qobject_cast<QMenuBar*>(control)) {
            for (QAction* action : menuBar->actions())
                LookupPositive(app, action->text(), [action](const QString& t) { action->setText(t); });
        } else if (auto* menu = qobject_cast<QMenu*>(control)) {
            ApplyToMenu(*menu, app);  // every menu, submenus and context menus too, is a child of its own
        } else if (auto* label = qobject_cast<QLabel*>(control); label && label->pixmap().isNull()) {
            // Labels of the settings window keep their text, even those without a Tag, which would
            // be cleared below.
            if (settingsWindow)
                continue;
            // An empty Tag blanks the label, a numeric one gives its text, and any other Tag
            // leaves the label as it is.
            const QString tag = TagOf(*label);
            if (tag.isEmpty())
                label->clear();
            else if (const auto n = TagNumber(tag))
                label->setText(LookupText(app, *n));
        } else if (auto* tabWidget = qobject_cast<QTabWidget*>(control)) {
            ApplyToTabs(*tabWidget->tabBar(), app);
        } else if (auto* tabBar = qobject_cast<QTabBar*>(control)) {
            // The bar inside a tab widget is also found as a descendant. It was done with its tab
            // widget, and a second pass could take a tool tip text that begins with a digit for a
            // number.
            if (!qobject_cast<QTabWidget*>(tabBar->parentWidget()))
                ApplyToTabs(*tabBar, app);
        } else if (auto* toolBar = qobject_cast<QToolBar*>(control)) {
            for (QAction* action : toolBar->actions())
                LookupPositive(app, action->toolTip(), [action](const QString& t) { action->setToolTip(t); });
        } else if (auto* tree = qobject_cast<QTreeWidget*>(control)) {
            QTreeWidgetItem* header = tree->headerItem();
            for (int c = 0; header && c < header->columnCount(); ++c)
                if (const auto n = TagNumber(header->data(c, Qt::UserRole).toString()))
                    header->setText(c, LookupText(app, *n));
        } else if (auto* table = qobject_cast<QTableWidget*>(control)) {
            for (int c = 0; c < table->columnCount(); ++c)
                if (QTableWidgetItem* header = table->horizontalHeaderItem(c))
                    if (const auto n = TagNumber(header->data(Qt::UserRole).toString()))
                        header->setText(LookupText(app, *n));
        } else {
            ApplyToOther(*control, app);
        }
    }
}
