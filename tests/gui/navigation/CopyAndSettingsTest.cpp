/*
 * Drives the main window through its actions, tree nodes and home page tile, and checks what
 * reaches the clipboard and how the shown group follows the settings. A test opens a folder in the
 * shared workspace and clicks a node, which sets ws.CurrentView; the copy actions then act
 * according to that view. The Settings dialog blocks whoever opens it, so the work to be done
 * inside it is queued before the action or click that opens it.
 */
#include "NavigationFixture.h"
#include "core/app/NodeKeys.h"
#include "core/assessment/ClipboardText.h"
#include "core/assessment/MeasurementExport.h"
#include "core/model/clsLocation.h"
#include "gui/navigation/HomePage.h"
#include "gui/navigation/TreeManager.h"
#include "gui/window/frmMain.h"
#include "gui/views/CalcGrid.h"
#include "gui/views/MeasurementDisplay.h"
#include "gui/views/frmOptions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The workspace comes from the base and config is declared before window, so the window is
// destroyed first, while the workspace and the settings folder still exist.
struct CopyAndSettingsTest : NavigationFixture, ::testing::Test {
    QTemporaryDir config;
    std::unique_ptr<frmMain> window;

    CopyAndSettingsTest()
    {
        // Set before the window is made, because QSettings applies a new path only to objects
        // created afterwards.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        window = std::make_unique<frmMain>(ws);
        window->UpdateMenus();
    }

    QAction* Action(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }

    // Adds one location with a single reading to the folder from ReadFolder. The location goes in
    // before RequestTree, so that the tree is asked for with the location already there. Detector
    // and filter stay unset, which leaves two blank cells in the copied row.
    std::shared_ptr<clsFolder> OpenWithLocation()
    {
        auto folder = ReadFolder();
        auto location = std::make_shared<clsLocation>();
        location->Name = QStringLiteral("Gearbox");
        auto reading = std::make_shared<clsLocationData>();
        reading->Number = 1;
        reading->SampleDate = clsDate{9, 9, 99};
        reading->SampleTime = clsTime{7, 30, 0, 0};
        reading->Value = 3.25f;
        reading->xType = QStringLiteral("ACC");
        reading->Include = QStringLiteral("Y");
        location->LocationDatas.Add(reading);
        folder->Locations->Add(location);
        ws.OpenFolders.Add(folder);
        ws.RequestTree(folder, false);
        return folder;
    }

    void Click(const QString& key)
    {
        ClickTreeNode(*window, key);
    }

    // Runs `work` on the Settings dialog once it is open (it is modal), then returns.
    static void WhenSettingsOpen(std::function<void(frmOptions&)> work)
    {
        // The zero timer fires inside the dialog's own event loop, after this function has
        // returned, hence the copy of `work`. `work` has to close the dialog, or the call that
        // opened it never returns.
        QTimer::singleShot(0, [work] {
            auto* dialog = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            work(*dialog);
        });
    }
};

TEST_F(CopyAndSettingsTest, ToolbarCopyMenuSettingsAndTheSettingsTile)
{
    QStringList keys;
    for (QAction* a : window->findChild<QToolBar*>("tbToolbar")->actions())
        keys << a->data().toString();
    // Two keys taken from "Save" onwards: Copy has to be the very next one.
    EXPECT_EQ(keys.mid(keys.indexOf("Save"), 2), (QStringList{"Save", "Copy"}));
    EXPECT_EQ(Action("tbCopy")->toolTip(), "Copy to Clipboard");
    EXPECT_FALSE(Action("tbCopy")->icon().isNull());
    QAction* settings = Action("mnuViewOptions");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->text(), "&Settings");
    const QList<QAction*> viewItems = window->findChild<QMenu*>("mnuView")->actions();
    ASSERT_EQ(viewItems.size(), 5);
    EXPECT_EQ(viewItems[1], Action("mnuViewRegister"));
    EXPECT_EQ(viewItems[2], Action("mnuViewFindInRegister"));
    EXPECT_TRUE(viewItems[3]->isSeparator());
    EXPECT_EQ(viewItems[4], settings);

    window->show();
    window->ShowHomePage();
    HomePage& home = window->Home();
    EXPECT_TRUE(home.Normal(HomeTile::Settings)->isVisible());
    // Equal tops and a larger left edge place Settings in the same row as Open File, to its right.
    EXPECT_EQ(home.Normal(HomeTile::Settings)->geometry().top(), home.Normal(HomeTile::OpenFile)->geometry().top());
    EXPECT_GT(home.Normal(HomeTile::Settings)->geometry().left(), home.Normal(HomeTile::OpenFile)->geometry().left());
    bool opened = false;
    WhenSettingsOpen([&opened](frmOptions& d) {
        opened = true;
        d.cmdCancel()->click();
    });
    // No real pointer moves here, so its entry is simulated on the normal tile before the
    // highlighted one is clicked.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(home.Normal(HomeTile::Settings), &enter);
    QTest::mouseClick(home.Highlighted(HomeTile::Settings), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(opened);
}

TEST_F(CopyAndSettingsTest, CopyFollowsTheViewInFront)
{
    const auto folder = OpenWithLocation();
    window->show();
    const int id = folder->iTreeID;

    Click(NodeKeys::GroupKey(id, 1, 1));
    ASSERT_EQ(ws.CurrentView, ViewKind::Measurement);
    // The marker text shows whether a copy took place: a command that did nothing would leave it
    // on the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("left over"));
    Action("tbCopy")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), ExportMeasurementTable(ws, *folder->Groups.Item(1), {}));
    // The comparison above uses the exporter's own result, so this one pins the opening text
    // literally.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Adams\r\nNo\t")));
    // The group menu's copy item does the same while the group's display is in front.
    QAction* groupCopy = Action("mnupopupGroupCopy");
    EXPECT_EQ(groupCopy->text(), "&Copy To Clipboard");
    EXPECT_EQ(groupCopy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QApplication::clipboard()->setText(QStringLiteral("left over"));
    groupCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), ExportMeasurementTable(ws, *folder->Groups.Item(1), {}));

    Click(NodeKeys::LocationKey(id, 1));
    ASSERT_EQ(ws.CurrentView, ViewKind::LocationTable);
    QApplication::clipboard()->setText(QStringLiteral("left over"));
    groupCopy->trigger();  // not a group's view: nothing is copied
    EXPECT_EQ(QApplication::clipboard()->text(), "left over");
    Action("tbCopy")->trigger();
    // The reading from OpenWithLocation, column by column: 3.25f becomes "3.25ms-2", xType "ACC"
    // stands under Type and Include "Y" becomes "Yes".
    EXPECT_EQ(QApplication::clipboard()->text(),
              "Gearbox\r\nNo\tDate\tTime\tUnit\tDetector\tFilter\tType\tInc\r\n\r\n"
              "1\t09/09/99\t07:30\t3.25ms-2\t\t\tACC\tYes\r\n");
    EXPECT_TRUE(prompter.Log.empty());
}

TEST_F(CopyAndSettingsTest, TheShownGroupFollowsTheSettings)
{
    const auto folder = OpenWithLocation();
    window->show();
    Click(NodeKeys::GroupKey(folder->iTreeID, 1, 1));
    // Fetched once and read again after both dialogs, so the display has to keep the same grid
    // object.
    const CalcGrid* grid = window->Display().gridCalculator(0);
    ASSERT_EQ(grid->Text(0, 4), "Note");

    // Cancel: nothing changes, the display is set up again as it was.
    WhenSettingsOpen([](frmOptions& d) {
        d.listCurrent()->setCurrentRow(4);
        d.Remove()->click();
        d.cmdCancel()->click();
    });
    Action("mnuViewOptions")->trigger();
    EXPECT_EQ(grid->Text(0, 4), "Note");

    // OK: the calculator loses its "Note" column at once.
    WhenSettingsOpen([](frmOptions& d) {
        // Row 4 is still the entry to remove, since the cancelled removal was not kept.
        d.listCurrent()->setCurrentRow(4);
        d.Remove()->click();
        d.cmdOK()->click();
    });
    Action("mnuViewOptions")->trigger();
    EXPECT_EQ(grid->Cols(), 15);
    // The column after "Note" has moved up into index 4.
    EXPECT_EQ(grid->Text(0, 4), "X\n(mm)");
    EXPECT_TRUE(window->Display().isVisible());
    EXPECT_EQ(ws.CurrentView, ViewKind::Measurement);
    EXPECT_TRUE(prompter.Log.empty());
}

}  // namespace
