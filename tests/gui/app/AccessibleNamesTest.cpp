// Every control a keyboard can reach has a name a screen reader can say, and no
// two such controls of one window share name and role, so a listener can tell
// them apart. The walk goes through the real windows: the main window on the
// home page, with a group shown (each of its display's tabs) and with the
// register page (each of its tabs), and each dialog the program opens, with
// each of its tabs.
#include "../navigation/NavigationFixture.h"
#include "EveryTab.h"
#include "core/app/NodeKeys.h"
#include "gui/app/frmAbout.h"
#include "gui/editing/frmExposure.h"
#include "gui/editing/frmLogDetails.h"
#include "gui/navigation/HomePage.h"
#include "gui/register/RegisterCommands.h"
#include "gui/register/RegisterPage.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/frmOptions.h"

#include <QAccessibleActionInterface>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

QString Describe(QWidget* w)
{
    QString text = QStringLiteral("%1 '%2'").arg(QLatin1String(w->metaObject()->className()), w->objectName());
    if (w->objectName().isEmpty() && w->parentWidget())
        text += QStringLiteral(" in ") + Describe(w->parentWidget());
    return text;
}

// The focusable, visible controls of the window as it stands that have no
// accessible name, or share name and role with another of them.
QStringList NamingFaults(QWidget* window)
{
    QStringList faults;
    std::map<std::pair<QString, int>, QWidget*> seen;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || w->window() != window)
            continue;
        // A control's own editor (a spin box's line edit) speaks through the
        // control it belongs to.
        if (w->parentWidget() && (w->parentWidget()->focusProxy() == w || w->focusProxy() == w->parentWidget()))
            continue;
        QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(w);
        if (!ai) {
            faults << Describe(w) + QStringLiteral(": no accessible interface");
            continue;
        }
        const QString name = ai->text(QAccessible::Name).trimmed();
        if (name.isEmpty()) {
            faults << Describe(w) + QStringLiteral(": no name");
            continue;
        }
        const auto key = std::make_pair(name, static_cast<int>(ai->role()));
        if (auto it = seen.find(key); it != seen.end())
            faults << Describe(w) + QStringLiteral(" and ") + Describe(it->second) + QStringLiteral(": both \"") +
                          name + QLatin1Char('"');
        else
            seen.emplace(key, w);
    }
    return faults;
}

// The naming faults of the window with each tab in front.
QStringList NamingFaultsOnEveryTab(QWidget* window, const QString& where)
{
    return FaultsOnEveryTab(window, where, NamingFaults);
}

struct AccessibleNamesTest : NavigationFixture, ::testing::Test {
    QTemporaryDir home;
    std::unique_ptr<frmMain> window;

    AccessibleNamesTest()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.filePath("config"));
        qputenv("TREMORA_REGISTER", home.filePath("register.sqlite").toUtf8());
        window = std::make_unique<frmMain>(ws);
        window->setWindowTitle(ws.App.AppTitle);
        window->UpdateMenus();
        window->resize(1200, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    ~AccessibleNamesTest() override { qunsetenv("TREMORA_REGISTER"); }

    QStringList DialogFaults(QDialog& dialog, const QString& where)
    {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QStringList faults = NamingFaultsOnEveryTab(&dialog, where);
        dialog.reject();
        return faults;
    }
};

TEST_F(AccessibleNamesTest, EveryReachableControlOfTheMainWindowHasItsOwnName)
{
    QStringList faults = NamingFaultsOnEveryTab(window.get(), QStringLiteral("home page"));

    auto folder = ReadFolder();
    ws.OpenFolders.Add(folder);
    ws.RequestTree(folder, false);
    ClickTreeNode(*window, NodeKeys::GroupKey(folder->iTreeID, 1, 1));
    faults << NamingFaultsOnEveryTab(window.get(), QStringLiteral("a hand-arm group"));
    ClickTreeNode(*window, NodeKeys::GroupKey(folder->iTreeID, 2, 3));
    faults << NamingFaultsOnEveryTab(window.get(), QStringLiteral("a whole-body group"));

    ws.CurrentFolder = folder;
    window->findChild<QAction*>(QStringLiteral("mnuFileAddToRegister"))->trigger();
    window->Register().Page().Refresh();
    window->ShowRegisterPage();
    faults << NamingFaultsOnEveryTab(window.get(), QStringLiteral("register page"));

    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AccessibleNamesTest, EveryReachableControlOfEachDialogHasItsOwnName)
{
    QStringList faults;
    {
        frmOptions d(ws, window.get());
        faults << DialogFaults(d, QStringLiteral("Settings"));
    }
    {
        frmLogDetails d(prompter, window.get());
        faults << DialogFaults(d, QStringLiteral("Edit Log Information"));
    }
    {
        frmExposure d(window.get());
        faults << DialogFaults(d, QStringLiteral("Edit Exposure Time"));
    }
    {
        frmAbout d(ws.App, window.get());
        faults << DialogFaults(d, QStringLiteral("About"));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}


TEST_F(AccessibleNamesTest, HomeTilesAreButtonsThatTabReachesInOrderAndEnterOrAScreenReaderPresses)
{
    // frmMain gives every tile a command; here each records which tile ran, in place of the window's own.
    HomePage& page = window->Home();
    QStringList ran;
    const struct {
        HomeTile tile;
        const char* name;
    } tiles[] = {{HomeTile::Download, "Download"}, {HomeTile::OpenFile, "Open File"}, {HomeTile::Settings, "Settings"},
                 {HomeTile::Manual, "Manual"},     {HomeTile::Products, "Products"}};
    for (const auto& t : tiles)
        page.SetTileAction(t.tile, [&ran, t] { ran << QLatin1String(t.name); });
    QApplication::processEvents();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    page.Normal(HomeTile::Download)->setFocus(Qt::TabFocusReason);
    for (const auto& t : tiles) {
        SCOPED_TRACE(t.name);
        QLabel* tile = page.Normal(t.tile);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), tile);
        QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(tile);
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->role(), QAccessible::Button);
        EXPECT_EQ(ai->text(QAccessible::Name), QLatin1String(t.name));
        EXPECT_FALSE(ai->text(QAccessible::Description).isEmpty());
        // The focused tile shows its highlight, as pointing at it does.
        EXPECT_TRUE(page.Highlighted(t.tile)->isVisible());
        ran.clear();
        QTest::keyClick(tile, Qt::Key_Return);
        EXPECT_EQ(ran, QStringList{QLatin1String(t.name)});
        ran.clear();
        ASSERT_NE(ai->actionInterface(), nullptr);
        ai->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(ran, QStringList{QLatin1String(t.name)});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // After the last tile Tab goes on to the register button below them.
    EXPECT_EQ(QApplication::focusWidget(), page.findChild<QWidget*>(QStringLiteral("cmdRegister")));
}

TEST_F(AccessibleNamesTest, TheTreeTheToolbarAndTheTablesSayWhatTheyAre)
{
    // Adams' drill, 4.0 m/s² for 2 h, counted; the grinder, 3.0 m/s² for 2 h, left out of the totals.
    auto drill = Measurement(1, "Adams", "Drill", 1, 9);
    auto grinder = Measurement(1, "Adams", "Grinder", 1, 13);
    auto folder = std::make_shared<clsFolder>();
    folder->Name = QStringLiteral("Site A");
    folder->iTreeID = static_cast<std::int16_t>(ws.TakeNextTreeId());
    folder->File->FileId = QStringLiteral("file-a");
    folder->Groups.Add(Group(QStringLiteral("Adams"), 1, {drill, grinder}));
    for (const auto& m : {drill, grinder}) {
        m->ExpTime.Hour = 2;
        m->MeasurePeriod.Minute = 10;
        m->Include = QStringLiteral("Y");
    }
    drill->ValueX = 4.0;
    grinder->ValueX = 3.0;
    grinder->Include = QStringLiteral("N");
    ws.OpenFolders.Add(folder);
    ws.RequestTree(folder, false);
    ClickTreeNode(*window, NodeKeys::GroupKey(folder->iTreeID, 1, 1));

    // The tree's one column has a heading a screen reader reads, not "1".
    QTreeWidget& tree = window->TreeView();
    EXPECT_EQ(tree.headerItem()->text(0), "Datafiles");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&tree)->text(QAccessible::Name), "Datafiles");

    // The toolbar's download picture is announced by what it does.
    auto* toolbar = window->findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    QWidget* download = toolbar->widgetForAction(window->findChild<QAction*>(QStringLiteral("tbAcquire")));
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(download)->text(QAccessible::Name), "Download");

    auto* grid = window->findChild<CalcGrid*>(QStringLiteral("gridCalculator0"));
    ASSERT_NE(grid, nullptr);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    EXPECT_EQ(table->text(QAccessible::Name), "Calculator table");
    ASSERT_NE(table->tableInterface(), nullptr);
    // Two measurement rows, then the totals line(s): the first cell of each totals line begins "Totals".
    const int rows = grid->model()->rowCount();
    ASSERT_GT(rows, 2);
    for (int r = 0; r < rows; ++r) {
        QAccessibleInterface* first = table->tableInterface()->cellAt(r, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->text(QAccessible::Name).startsWith(QLatin1String("Totals")), r >= 2) << r;
    }

    // Every abbreviated heading gives its words as a tool tip.
    const struct {
        const char* heading;
        const char* tip;
    } headings[] = {{"Exp", "Exposure time (h:m), which A(8) and points are worked out for"},
                    {"Inc", "Included in the totals"},
                    {"OL", "Overload"},
                    {"Max Dur(AV)(rms)", "Time to reach the action value (h:m)"},
                    {"Max Dur(LV)(rms)", "Time to reach the limit value (h:m)"},
                    {"Ai(8)", "Partial exposure A(8) of the measurement"}};
    for (const auto& h : headings) {
        SCOPED_TRACE(h.heading);
        int column = -1;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->Text(0, c).section(QLatin1Char('\n'), 0, 0) == QLatin1String(h.heading))
                column = c;
        ASSERT_GE(column, 0);
        EXPECT_EQ(grid->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(), h.tip);
    }

    // The excluded grinder (the view's row 1) is grey throughout and says it is left out; the counted drill keeps
    // its own text colour; a band on the excluded row is paler than the band it has in the model.
    const QColor grey = CalcGridModel::MutedTextColour();
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(grid->model()->index(1, c).data(Qt::ForegroundRole).value<QColor>(), grey);
        EXPECT_NE(grid->model()->index(0, c).data(Qt::ForegroundRole).value<QColor>(), grey);
        const QColor band = grid->Cells().Background(2, c);
        const QColor shown = grid->model()->index(1, c).data(Qt::BackgroundRole).value<QColor>();
        if (band.isValid()) {
            EXPECT_GT(shown.lightness(), band.lightness());
        }
    }
    EXPECT_TRUE(
        grid->model()->index(1, 0).data(Qt::AccessibleDescriptionRole).toString().contains("Left out of the totals"));
    EXPECT_FALSE(grid->model()->index(0, 0).data(Qt::AccessibleDescriptionRole).toString().contains("Left out"));
}

}  // namespace
