// The menus open from the keyboard as desktop users expect: Alt and a menu's underlined letter, and F10 for the
// first menu. The key events go to the main window as the window system would deliver them.
#include "NavigationFixture.h"
#include "app/NodeKeys.h"
#include "window/frmMain.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct KeyboardMenusTest : NavigationFixture, ::testing::Test {
    QTemporaryDir config;
    std::unique_ptr<frmMain> window;

    KeyboardMenusTest()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        window = std::make_unique<frmMain>(ws);
        window->setWindowTitle(ws.App.AppTitle);
        window->UpdateMenus();
        window->resize(1200, 800);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The menu that opens when the keys are pressed on the window (none: nullptr), closed again afterwards.
    QMenu* MenuOpenedBy(int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(window.get(), static_cast<Qt::Key>(key), modifiers);
        QMenu* opened = nullptr;
        for (int i = 0; i < 20 && !opened; ++i) {
            QApplication::processEvents();
            opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        }
        if (opened) {
            QTest::keyClick(opened, Qt::Key_Escape);
            QApplication::processEvents();
        }
        // Leave the menu bar's keyboard mode as a user would.
        if (QApplication::focusWidget() == window->menuBar())
            QTest::keyClick(window->menuBar(), Qt::Key_Escape);
        QApplication::processEvents();
        return opened;
    }

    QMenu* Menu(const char* name) const { return window->findChild<QMenu*>(QLatin1String(name)); }
};

TEST_F(KeyboardMenusTest, AltAndAMenusLetterOpenItAndF10OpensTheFirstMenu)
{
    const struct {
        Qt::Key key;
        const char* menu;
    } menus[] = {{Qt::Key_F, "mnuFile"}, {Qt::Key_V, "mnuView"}, {Qt::Key_H, "mnuHelp"}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.menu);
        ASSERT_NE(Menu(m.menu), nullptr);
        EXPECT_EQ(MenuOpenedBy(m.key, Qt::AltModifier), Menu(m.menu));
    }
    EXPECT_EQ(MenuOpenedBy(Qt::Key_F10, Qt::NoModifier), Menu("mnuFile"));
}

TEST_F(KeyboardMenusTest, AltEOpensTheEditMenuOfWhatIsSelected)
{
    // Five Edit menus, one for each kind of node; only the one of the selected node answers Alt+E.
    auto folder = ReadFolder();
    ws.OpenFolders.Add(folder);
    ws.RequestTree(folder, false);
    const struct {
        QString key;
        const char* menu;
    } nodes[] = {{NodeKeys::GroupKey(folder->iTreeID, 1, 1), "mnuPopupGroup"},
                 {NodeKeys::FolderKey(folder->iTreeID), "mnuPopupTreeTop"},
                 {NodeKeys::GroupKey(folder->iTreeID, 1, 2), "mnuPopupGroup"}};
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.menu);
        ClickTreeNode(*window, n.key);
        QApplication::processEvents();
        ASSERT_NE(Menu(n.menu), nullptr);
        EXPECT_EQ(MenuOpenedBy(Qt::Key_E, Qt::AltModifier), Menu(n.menu));
        // The menu bar shows that one Edit menu.
        int edits = 0;
        for (QAction* entry : window->menuBar()->actions())
            edits += entry->isVisible() && entry->text() == QLatin1String("&Edit") ? 1 : 0;
        EXPECT_EQ(edits, 1);
    }
    // Alt+F still opens the File menu with a group selected.
    EXPECT_EQ(MenuOpenedBy(Qt::Key_F, Qt::AltModifier), Menu("mnuFile"));
}

}  // namespace
