// The menus open from the keyboard as desktop users expect: Alt and a menu's underlined letter, and F10 for the
// first menu. The key events go to the main window as the window system would deliver them.
#include "NavigationFixture.h"
#include "core/app/NodeKeys.h"
#include "core/datafiles/FileManager.h"
#include "gui/editing/EditHistory.h"
#include "gui/window/frmMain.h"

#include <QAction>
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

// The letter an item's text underlines ("Save &As": 'a'); none for a text without one ("&&" is a plain "&").
QChar Mnemonic(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// Every visible item of the menu and of its submenus, as the menu shows them now: no two items of one menu
// share a letter.
void ExpectLettersOfTheirOwn(QMenu* menu, const QString& where)
{
    emit menu->aboutToShow();
    QHash<QChar, QString> taken;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator() || !item->isVisible())
            continue;
        const QChar letter = Mnemonic(item->text());
        if (!letter.isNull()) {
            EXPECT_THAT(taken, ::testing::Not(ContainsText(letter)))
                << where.toStdString() << ", " << menu->title().toStdString() << ": \"" << item->text().toStdString()
                << "\" and \"" << taken.value(letter).toStdString() << "\" share the letter " << QString(letter).toStdString();
            taken.insert(letter, item->text());
        }
        if (item->menu())
            ExpectLettersOfTheirOwn(item->menu(), where);
    }
}

// No menu has two items with the same underlined letter, whatever kind of node is selected (the Edit menus
// change their items with it).
TEST_F(KeyboardMenusTest, NoTwoItemsOfAMenuShareALetter)
{
    for (const char* sample : {"hand-arm-day.cd5", "location-survey.cd3"})
        ASSERT_TRUE(OpenDatafile(ws, QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(sample)));
    ASSERT_EQ(ws.OpenFolders.Count(), 2);
    const int measurements = ws.OpenFolders.Item(1)->iTreeID;
    const int survey = ws.OpenFolders.Item(2)->iTreeID;
    const QString nodes[] = {NodeKeys::GroupKey(measurements, 1, 1), NodeKeys::FolderKey(measurements),
                             NodeKeys::LocationKey(survey, 1), NodeKeys::SnapshotKey(survey, 1)};
    for (const QString& key : nodes) {
        SCOPED_TRACE(key.toStdString());
        ClickTreeNode(*window, key);
        QApplication::processEvents();
        QHash<QChar, QString> bar;
        for (QAction* entry : window->menuBar()->actions()) {
            if (!entry->isVisible() || !entry->menu())
                continue;
            const QChar letter = Mnemonic(entry->text());
            EXPECT_FALSE(letter.isNull()) << entry->text().toStdString();
            EXPECT_THAT(bar, ::testing::Not(ContainsText(letter))) << entry->text().toStdString();
            bar.insert(letter, entry->text());
            ExpectLettersOfTheirOwn(entry->menu(), key);
        }
    }
}

// The platform's keys, shown in the menus: open, save, print, help, delete, undo and redo; undo and redo name
// the step they take back or make again.
TEST_F(KeyboardMenusTest, StandardKeysAreShownAndUndoNamesTheStep)
{
    const auto item = [&](const char* name) { return window->findChild<QAction*>(QLatin1String(name)); };
    const struct {
        const char* item;
        QKeySequence keys;
    } keys[] = {
        {"mnuFileOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},  {"mnuFileSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"mnuFilePrint", QKeySequence(Qt::CTRL | Qt::Key_P)}, {"mnuHelpContents", QKeySequence(Qt::Key_F1)},
        {"mnuPopupGroupDelMeasure", QKeySequence(Qt::Key_Delete)},
        {"mnuEditUndo", QKeySequence(Qt::CTRL | Qt::Key_Z)},  {"mnuEditRedo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.item);
        ASSERT_NE(item(k.item), nullptr);
        EXPECT_EQ(item(k.item)->shortcut(), k.keys);
    }
    // One item per key in the whole window: a key that two items took would do neither.
    QHash<QString, QString> owner;
    for (QAction* a : window->findChildren<QAction*>()) {
        for (const QKeySequence& k : a->shortcuts()) {
            EXPECT_THAT(owner, ::testing::Not(ContainsText(k.toString()))) << k.toString().toStdString() << ": " << a->objectName().toStdString()
                                                       << " and " << owner.value(k.toString()).toStdString();
            owner.insert(k.toString(), a->objectName());
        }
    }

    auto folder = ReadFolder();
    ws.OpenFolders.Add(folder);
    ws.RequestTree(folder, false);
    ClickTreeNode(*window, NodeKeys::GroupKey(folder->iTreeID, 1, 1));
    QApplication::processEvents();
    EXPECT_EQ(item("mnuEditUndo")->text(), QStringLiteral("&Undo"));
    prompter.Inputs.push_back(QStringLiteral("Adams & Co"));
    item("mnuPopupGroupRename")->trigger();
    ASSERT_EQ(folder->Groups.Item(1)->Name, QStringLiteral("Adams & Co"));
    EXPECT_EQ(item("mnuEditUndo")->text(), QStringLiteral("&Undo Rename group"));
    item("mnuEditUndo")->trigger();
    EXPECT_EQ(folder->Groups.Item(1)->Name, QStringLiteral("Adams"));
    EXPECT_EQ(item("mnuEditUndo")->text(), QStringLiteral("&Undo"));
    EXPECT_EQ(item("mnuEditRedo")->text(), QStringLiteral("&Redo Rename group"));
}

}  // namespace
