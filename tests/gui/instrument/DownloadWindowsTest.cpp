// The Download command through the real progress and selection windows, against the simulated meter on a
// pseudo-terminal. The windows are modal while the command runs, so each test scripts them from timers that
// act when a window shows.
#include "../../metersim/SimMeterProcess.h"
#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/app/NodeKeys.h"
#include "core/app/Workspace.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "gui/instrument/frmAcquire.h"
#include "gui/instrument/frmProgress.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsMeasurementData.h"
#include "gui/navigation/HomePage.h"
#include "gui/navigation/TreeManager.h"
#include "gui/window/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

// Readable texts in failure output.

namespace {

// Expected when a cancel takes effect after the meter has been identified. A cancel during
// identification ends on the "failed to connect" text instead, so CancelWhileIdentifying does not
// use this constant.
const QString AbortedText = QStringLiteral("Download function aborted");

// Runs action once, at the first turn of the event loop at which the named window of owner is visible (and,
// when given, ready says it may act).
void WhenShown(QWidget& owner, const QString& name, std::function<void(QDialog&)> action,
               std::function<bool(QDialog&)> ready = {})
{
    // The owner is the timer's parent. If the named window never appears, the timer goes on
    // polling harmlessly and is deleted with the owner, which also keeps the captured reference to
    // the owner valid for as long as the timer can fire.
    auto* timer = new QTimer(&owner);
    timer->setInterval(2);
    // The action and the condition are captured by value because this function returns at once,
    // long before either of them runs.
    QObject::connect(timer, &QTimer::timeout, timer, [&owner, timer, name, action, ready] {
        // The window is looked up afresh at each tick because it does not exist until the command
        // creates it. It must be a descendant of the owner to be found.
        auto* window = owner.findChild<QDialog*>(name);
        if (!window || !window->isVisible() || (ready && !ready(*window)))
            return;
        // The timer is stopped before the action runs, since the action may enter the event loop
        // again and would otherwise be started a second time. It is deleted later, not here,
        // because the running lambda and its captures belong to the timer's connection.
        timer->stop();
        timer->deleteLater();
        action(*window);
    });
    timer->start();
}

// The assertion leaves only this helper, not the calling test. A missing button is recorded as a
// failure and nothing is clicked, so a modal window that depended on the click stays open.
void Click(QWidget& window, const char* button)
{
    auto* b = window.findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// The cast is unchecked, so the dialog must be the selection window. Callers get theirs from
// WhenShown under the name "frmAcquire".
QTreeWidget& ListOf(QDialog& window) { return static_cast<frmAcquire&>(window).List(); }

// A click on the row's first column, as the user ticks a row.
void ClickRow(QDialog& window, int row)
{
    // The row is a position in the list as it is sorted now, not the number in a key. Scrolling
    // comes first because the rectangle of a row outside the viewport would put the click where no
    // row receives it.
    QTreeWidget& list = ListOf(window);
    QTreeWidgetItem* item = list.topLevelItem(row);
    ASSERT_NE(item, nullptr);
    list.scrollToItem(item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
}

struct DownloadWindows : ::testing::Test {
    QTemporaryDir config;
    ScriptedPrompter prompter;
    // A fixed time makes the names of downloaded folders predictable: this value appears in them
    // as "13/12/26 14:05:06".
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(14, 5, 6))};
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
    SimMeterProcess sim;
    std::unique_ptr<frmMain> window;

    DownloadWindows()
    {
        // Done before the main window is built, so that user-scope INI settings opened from here
        // on resolve into the temporary directory and not into the settings of whoever runs the
        // tests.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
        window = std::make_unique<frmMain>(ws);
        window->setWindowTitle(ws.App.AppTitle);
        window->UpdateMenus();
        window->show();
        // Quick limits: the family-A identification ends on a quiet line.
        window->Comm().UsbInfoQuietMs = 250;
        window->Comm().TextTimeoutMs = 1500;
    }

    ~DownloadWindows() override
    {
        // The window, and with it the link reached through Comm(), is destroyed while the
        // simulated meter still runs. Only then is the meter stopped.
        window.reset();
        sim.Stop();
    }

    // A failed start is recorded as a failure but ends only this helper; the test body continues
    // without a meter.
    void StartMeter(const QStringList& arguments) { ASSERT_TRUE(sim.Start(arguments)); }

    // The prompter's log grows over the whole test, so a test that runs several downloads and
    // checks each one's messages has to clear it in between.
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto& shown : prompter.Log)
            if (shown.Kind == QLatin1String("message"))
                texts << shown.Text;
        return texts;
    }

    // Ticks the given rows with the mouse and presses OK; records the selection window's state first.
    struct Seen {
        bool Shown = false;
        QString Title, Label, Caption;
        int Rows = 0;
        bool Merge = false, MergeEnabled = false, Combine = false;
        QStringList Keys, AlreadyDownloaded, ToolTips;
        QStringList ShownColumns;                  // the titles of the columns on screen, in order
        std::vector<QMap<QString, QString>> Cells;  // each row's text by column title
        // The defaults are the opposite of what is expected while the window is up, so a value
        // that was never recorded cannot satisfy a check by accident.
        bool MainCommandsEnabled = true, MainTreeEnabled = true, CloseAccepted = true, Busy = false;
    };
    Seen TickAndOk(const std::vector<int>& rows, std::optional<bool> merge = {}, std::optional<bool> combine = {})
    {
        auto seen = std::make_shared<Seen>();
        WhenShown(*window, QStringLiteral("frmAcquire"), [this, seen, rows, merge, combine](QDialog& acq) {
            Seen& s = *seen;
            s.Shown = true;
            s.Title = acq.windowTitle();
            s.Label = acq.findChild<QLabel*>(QStringLiteral("lblKelpa"))->text();
            s.Caption = acq.findChild<QLabel*>(QStringLiteral("lblCaption"))->text();
            auto* chkMerge = acq.findChild<QCheckBox*>(QStringLiteral("chkMergeFolders"));
            auto* chkCombine = acq.findChild<QCheckBox*>(QStringLiteral("chkCombineLogs"));
            s.Merge = chkMerge->isChecked();
            s.MergeEnabled = chkMerge->isEnabled();
            s.Combine = chkCombine->isChecked();
            QTreeWidget& list = ListOf(acq);
            s.Rows = list.topLevelItemCount();
            for (int i = 0; i < s.Rows; ++i) {
                const QTreeWidgetItem* item = list.topLevelItem(i);
                s.Keys << item->data(0, frmAcquire::KeyRole).toString();
                if (item->data(0, frmAcquire::AlreadyDownloadedRole).toBool())
                    s.AlreadyDownloaded << item->data(0, frmAcquire::KeyRole).toString();
                s.ToolTips << item->toolTip(2);
                QMap<QString, QString> cells;
                for (int c = 0; c < list.columnCount(); ++c)
                    cells[list.headerItem()->text(c).remove(QLatin1Char('>'))] = item->text(c);
                s.Cells.push_back(cells);
            }
            for (int c = 0; c < list.columnCount(); ++c)
                if (!list.header()->isSectionHidden(c))
                    s.ShownColumns << list.headerItem()->text(c).remove(QLatin1Char('>'));
            // The main window meanwhile: its commands off, closing refused.
            s.Busy = window->InstrumentBusy();
            s.MainCommandsEnabled = window->findChild<QAction*>(QStringLiteral("mnuFileOpen"))->isEnabled() ||
                                    window->findChild<QAction*>(QStringLiteral("mnuFileAcquire"))->isEnabled();
            s.MainTreeEnabled = window->TreeView().isEnabled();
            s.CloseAccepted = window->close();

            for (int row : rows)
                ClickRow(acq, row);
            if (merge && chkMerge->isChecked() != *merge)
                QTest::mouseClick(chkMerge, Qt::LeftButton, {}, QPoint(5, chkMerge->height() / 2));
            if (combine && chkCombine->isChecked() != *combine)
                QTest::mouseClick(chkCombine, Qt::LeftButton, {}, QPoint(5, chkCombine->height() / 2));
            Click(acq, "cmdOK");
        });
        window->DownloadFromInstrument();
        return *seen;
    }

    // The index counts from 1: Folder(1) is the first open folder.
    std::shared_ptr<clsFolder> Folder(int i) const { return ws.OpenFolders.Item(i); }

    // A folder's measurements are spread over its groups, so the total is the sum of the groups'
    // counts.
    int MeasurementCount(const clsFolder& f) const
    {
        int n = 0;
        for (const auto& g : f.Groups)
            n += g->Measurements.Count();
        return n;
    }

    // Gives each group as name and count, for example "06/03/21:1" for one measurement under that
    // date. The order is that of the folder's groups, so a test that compares the whole list sorts
    // it first.
    QStringList GroupNames(const clsFolder& f) const
    {
        QStringList names;
        for (const auto& g : f.Groups)
            names << QStringLiteral("%1:%2").arg(g->Name).arg(g->Measurements.Count());
        return names;
    }

    // The tests use kind "I" for the node that makes a folder current and "E" for the nodes that
    // make a group current. The keys keep the order in which the tree returns them.
    QStringList NodeKeysOfKind(const QString& kind) const
    {
        QStringList keys;
        for (const QString& key : window->Tree().Keys())
            if (NodeKeys::KindOf(key) == kind)
                keys << key;
        return keys;
    }

    // Selects a node with the mouse, as the user does.
    void ClickNode(const QString& key)
    {
        // Clicking, instead of setting the workspace directly, lets the window's own selection
        // handling update the current node, folder and group. If the key is unknown the helper
        // returns without a click and the old selection stays.
        QTreeWidgetItem* node = window->Tree().GetNodeFromKey(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        QTreeWidget& tv = window->TreeView();
        tv.scrollToItem(node);
        QTest::mouseClick(tv.viewport(), Qt::LeftButton, {}, tv.visualItemRect(node).center());
    }

    // The state every download must leave behind, however it ended: commands and tree usable
    // again, both windows gone and not merely hidden, and the port closed. A test that downloads
    // repeatedly relies on this before the next start.
    void ExpectIdle()
    {
        EXPECT_FALSE(window->InstrumentBusy());
        EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("mnuFileOpen"))->isEnabled());
        EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("mnuFileAcquire"))->isEnabled());
        EXPECT_TRUE(window->TreeView().isEnabled());
        EXPECT_EQ(window->findChild<QDialog*>(QStringLiteral("frmProgress")), nullptr);
        EXPECT_EQ(window->findChild<QDialog*>(QStringLiteral("frmAcquire")), nullptr);
        EXPECT_FALSE(window->Comm().Comm.IsOpen());
    }
};

}  // namespace

TEST_F(DownloadWindows, CommandIsReachedFromMenuToolbarAndHomePage)
{
    auto* item = window->findChild<QAction*>(QStringLiteral("mnuFileAcquire"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("&Download"));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    auto* file = window->findChild<QMenu*>(QStringLiteral("mnuFile"));
    ASSERT_NE(file, nullptr);
    // The position is checked too: Download is the first entry of the File menu, and its button is
    // the first on the toolbar.
    EXPECT_EQ(file->actions().value(0), item);
    auto* acquire = window->findChild<QAction*>(QStringLiteral("tbAcquire"));
    ASSERT_NE(acquire, nullptr);
    EXPECT_EQ(acquire->toolTip(), QStringLiteral("Download Data"));
    EXPECT_EQ(acquire->data().toString(), QStringLiteral("Acquire"));
    EXPECT_EQ(window->findChild<QToolBar*>(QStringLiteral("tbToolbar"))->actions().value(0), acquire);

    // Each starts the command: with no meter anywhere it ends on the "failed to connect" message.
    qputenv("TREMORA_PORTS", QByteArray(config.filePath(QStringLiteral("no-such-device")).toLocal8Bit()));
    // Compared as a whole, so the two spaces between the sentences are part of the expected text.
    const QString failed = ws.App.AppTitle + QStringLiteral(" failed to connect to your instrument.  Please ensure "
                                                            "your download cable is connected and try again.");
    // A shortcut is delivered only to the active window, so the key press below would be lost if
    // activation were not awaited.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
    item->trigger();
    acquire->trigger();
    // The tiles are placed and the highlight is shown by hand because no pointer hovers over the
    // page here; a hidden or unplaced label would be no target for the click.
    window->Home().PlaceTiles();
    QLabel* highlight = window->Home().Highlighted(HomeTile::Download);
    ASSERT_NE(highlight, nullptr);
    highlight->show();
    QTest::mouseClick(highlight, Qt::LeftButton);
    // Cleared as soon as the last start has returned, since the variable belongs to the process
    // and would otherwise reach the tests that follow.
    qunsetenv("TREMORA_PORTS");
    // Four starts give four equal messages: the shortcut, the menu item, the toolbar button and
    // the tile on the home page. Fewer would mean that one route did not reach the command.
    EXPECT_EQ(Messages(), QStringList(4, failed));
    ASSERT_FALSE(prompter.Log.empty());
    EXPECT_EQ(prompter.Log.back().IconShown, Prompter::Icon::Warning);
    ExpectIdle();
}

TEST_F(DownloadWindows, FamilyAFullDownload)
{
    StartMeter({QStringLiteral("--family"), QStringLiteral("A")});
    EXPECT_TRUE(ws.MergeFolders);
    EXPECT_TRUE(ws.CombineLogs);
    const Seen seen = TickAndOk({0, 2});
    ASSERT_TRUE(seen.Shown) << Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen.Title, QStringLiteral("Download Data"));
    EXPECT_EQ(seen.Label, QStringLiteral("Dovreth-HAV KT610-520H"));
    EXPECT_EQ(seen.Caption, QStringLiteral("Select the Measurement(s) you wish to download and click OK"));
    EXPECT_EQ(seen.Rows, 5);
    EXPECT_EQ(seen.Keys, (QStringList{"k1", "k2", "k3", "k4", "k5"}));  // sorted on "TimeOrder"
    EXPECT_TRUE(seen.Merge);
    EXPECT_FALSE(seen.MergeEnabled);  // no current folder
    EXPECT_TRUE(seen.Combine);
    EXPECT_TRUE(seen.AlreadyDownloaded.isEmpty());
    // Each log's start, duration, main values and the meter's serial number.
    EXPECT_EQ(seen.ShownColumns,
              (QStringList{"Date", "Time", "File Name", "Mode", "Duration", "Values", "Serial No."}));
    ASSERT_EQ(seen.Cells.size(), 5u);
    // DRILL: 3725 s measured = 01:02:05; a = √(2.5² + 1.25² + 0.75²) = √8.375 = 2.894 m/s²; over the 2 h a
    // first-family log is given, A(8) = 2.894·√(2/8) = 1.447 m/s² and 100·8.375/2.5²·2/8 = 33.5, rounded up 34
    // points.
    EXPECT_EQ(seen.Cells[0]["File Name"], "DRILL");
    EXPECT_EQ(seen.Cells[0]["Date"], "05/03/21");
    EXPECT_EQ(seen.Cells[0]["Time"], "09:15:30");
    EXPECT_EQ(seen.Cells[0]["Duration"], "01:02:05");
    EXPECT_EQ(seen.Cells[0]["Values"], QString::fromUtf8("a 2.89 m/s², A(8) 1.45 m/s², 34 points"));
    EXPECT_EQ(seen.Cells[0]["Serial No."], "40123");
    // A single-axis machine log (MOTOR1, 300 s) has no A(8): its values are for its own views.
    EXPECT_EQ(seen.Cells[2]["File Name"], "MOTOR1");
    EXPECT_EQ(seen.Cells[2]["Duration"], "00:05:00");
    EXPECT_EQ(seen.Cells[2]["Values"], "");
    EXPECT_EQ(seen.Cells[2]["Serial No."], "40124");
    // While the selection window is up nothing else of the main window can start or close it.
    EXPECT_TRUE(seen.Busy);
    EXPECT_FALSE(seen.MainCommandsEnabled);
    EXPECT_FALSE(seen.MainTreeEnabled);
    EXPECT_FALSE(seen.CloseAccepted);

    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    const auto folder = Folder(1);
    EXPECT_EQ(folder->Name, QStringLiteral("Kelpa 13/12/26 14:05:06"));
    EXPECT_FALSE(folder->File->DataSaved);
    EXPECT_EQ(MeasurementCount(*folder), 2);
    EXPECT_EQ(ws.CurrentFolder, folder);
    EXPECT_TRUE(window->isVisible());
    ExpectIdle();

    // The folder is in the tree and its groups can be selected.
    EXPECT_EQ(NodeKeysOfKind(QStringLiteral("I")).size(), 1);
    const QStringList groups = NodeKeysOfKind(QStringLiteral("E"));
    ASSERT_EQ(groups.size(), 2) << GroupNames(*folder).join(QLatin1Char(' ')).toStdString();
    for (const QString& key : groups) {
        ClickNode(key);
        EXPECT_EQ(ws.CurrentNodeKind, NodeKind::Group);
        EXPECT_EQ(ws.CurrentNodeKey, key);
        ASSERT_TRUE(ws.CurrentGroup);
        EXPECT_EQ(ws.CurrentGroup->Measurements.Count(), 1);
        EXPECT_EQ(ws.CurrentFolder, folder);
    }
    EXPECT_NE(ws.CurrentGroup, nullptr);
}

TEST_F(DownloadWindows, FamilyBFullDownloadWithProgressBar)
{
    StartMeter({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--block-delay"), QStringLiteral("15")});
    // Watch the progress window while the files are fetched.
    auto labels = std::make_shared<QStringList>();
    auto barSeen = std::make_shared<bool>(false);
    auto* watch = new QTimer(window.get());
    QObject::connect(watch, &QTimer::timeout, watch, [this, labels, barSeen] {
        auto* progress = window->findChild<frmProgress*>(QStringLiteral("frmProgress"));
        if (!progress || !progress->isVisible())
            return;
        if (labels->isEmpty() || labels->back() != progress->LabelText())
            *labels << progress->LabelText();
        if (progress->BarVisible())
            *barSeen = true;
    });
    watch->start(1);

    auto menuItems = std::make_shared<QStringList>();
    WhenShown(*window, QStringLiteral("frmAcquire"), [menuItems](QDialog& acq) {
        for (QAction* a : acq.findChild<QMenu*>(QStringLiteral("mnuByType"))->actions())
            if (a->isVisible() && !a->isSeparator())
                *menuItems << a->text();
        Click(acq, "cmdSelectAll");  // every row
        Click(acq, "cmdOK");
    });
    window->DownloadFromInstrument();
    delete watch;

    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(*menuItems, (QStringList{"Select &Hand-Arm Vibration", "Select &Whole Body Vibration",
                                       "Clear H&and-Arm Vibration", "Clear Wh&ole Body Vibration"}));
    EXPECT_TRUE(labels->contains(QStringLiteral("Identifying Instrument.")));
    EXPECT_TRUE(labels->contains(QStringLiteral("Acquiring list of logs..."))) << labels->join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(*barSeen);
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    const auto folder = Folder(1);
    EXPECT_TRUE(folder->IsTrevan);
    EXPECT_EQ(folder->Name, QStringLiteral("Zephra\u00B2 13/12/26 14:05:06"));
    EXPECT_EQ(MeasurementCount(*folder), 4);
    ExpectIdle();
    const QStringList groups = NodeKeysOfKind(QStringLiteral("E"));
    ASSERT_FALSE(groups.isEmpty());
    ClickNode(groups.back());
    ASSERT_TRUE(ws.CurrentGroup);
    EXPECT_TRUE(ws.CurrentGroup->IsTrevan);
}

// A second and third download from the same meter: the rows of the logs the current folder holds are greyed and
// Select All leaves them unticked; merging puts the new logs into the current folder and never a log it already
// holds; Combine Logs decides whether same-named groups take them.
TEST_F(DownloadWindows, MergeCombineAndAlreadyDownloaded)
{
    ws.Prefs.GroupBy = QStringLiteral("Date");
    StartMeter({QStringLiteral("--family"), QStringLiteral("A")});
    const Seen first = TickAndOk({0, 1});  // DRILL and GR, 05/03/21, units metric and g: two groups
    ASSERT_TRUE(first.Shown);
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    const auto folder = Folder(1);
    // Same date, other units: a second group of a unique name.
    QStringList firstNames = GroupNames(*folder);
    firstNames.sort();
    EXPECT_EQ(firstNames, (QStringList{"05/03/21 (1):1", "05/03/21:1"}));
    ClickNode(NodeKeysOfKind(QStringLiteral("I")).value(0));
    ASSERT_EQ(ws.CurrentFolder, folder);

    // Merge on, Combine off: the same logs ticked by hand again are not added a second time.
    const Seen second = TickAndOk({0, 1}, true, false);
    ASSERT_TRUE(second.Shown);
    EXPECT_TRUE(second.MergeEnabled);
    EXPECT_EQ(second.AlreadyDownloaded, (QStringList{"k1", "k2"}));
    EXPECT_EQ(second.ToolTips.value(0), QStringLiteral("Already downloaded"));
    EXPECT_EQ(second.ToolTips.value(2), QString());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Logs 1 (DRILL) and 2 (GR) are already in the folder; they were "
                                                     "not added again.")});
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    EXPECT_EQ(MeasurementCount(*folder), 2);
    EXPECT_EQ(folder->Groups.Count(), 2) << GroupNames(*folder).join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(ws.CombineLogs);
    EXPECT_TRUE(ws.MergeFolders);

    // The box stays cleared for the next download; ticking it again lets the new log join its group.
    ClickNode(NodeKeysOfKind(QStringLiteral("I")).value(0));
    prompter.Log.clear();
    const Seen third = TickAndOk({0, 2}, true, true);
    ASSERT_TRUE(third.Shown);
    EXPECT_FALSE(third.Combine);
    EXPECT_TRUE(third.Merge);
    EXPECT_EQ(third.AlreadyDownloaded, (QStringList{"k1", "k2"}));
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    EXPECT_EQ(MeasurementCount(*folder), 3);
    QStringList names = GroupNames(*folder);
    EXPECT_THAT(names, ContainsText(QStringLiteral("06/03/21:1"))) << names.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Log 1 (DRILL) is already in the folder; it was not added again.")});
    EXPECT_TRUE(ws.CombineLogs);

    // Merge off: a new folder, in which nothing is downloaded yet - but the current folder still holds them.
    ClickNode(NodeKeysOfKind(QStringLiteral("I")).value(0));
    const Seen fourth = TickAndOk({4}, false, true);
    EXPECT_EQ(fourth.AlreadyDownloaded, (QStringList{"k1", "k2", "k3"}));
    ASSERT_EQ(ws.OpenFolders.Count(), 2);
    EXPECT_EQ(MeasurementCount(*Folder(2)), 1);
    ExpectIdle();
}

// The meter unplugged and plugged in again behind the same device name (a symlink re-pointed to the new
// pseudo-terminal, as a udev name is), with the main window's own port, windows and event loop: the first
// download after it comes back works, however the meter went away.
TEST_F(DownloadWindows, FirstDownloadAfterReconnectingTheMeterWorks)
{
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("meter"));
    std::vector<std::unique_ptr<SimMeterProcess>> meters;
    const auto plugIn = [&](const char* family) {
        meters.push_back(std::make_unique<SimMeterProcess>());
        ASSERT_TRUE(meters.back()->Start({QStringLiteral("--family"), QLatin1String(family)}));
        QFile::remove(device);
        ASSERT_TRUE(QFile::link(meters.back()->Device, device));
        qputenv("TREMORA_PORTS", device.toLocal8Bit());
    };
    const auto unplug = [&] {
        meters.back()->Stop();
        qputenv("TREMORA_PORTS", device.toLocal8Bit());
    };
    for (const char* family : {"A", "B"}) {
        for (const char* gone : {"idle", "away", "cancelled", "selecting"}) {
            SCOPED_TRACE(std::string(family) + " " + gone);
            plugIn(family);
            prompter.Log.clear();
            if (QLatin1String(gone) == QLatin1String("cancelled")) {
                // Cancel in the selection window, then the meter goes away.
                WhenShown(*window, QStringLiteral("frmAcquire"), [](QDialog& acq) { Click(acq, "cmdCancel"); });
                window->DownloadFromInstrument();
            } else if (QLatin1String(gone) == QLatin1String("selecting")) {
                // Pulled out while its list is shown; OK then meets a meter that is gone.
                WhenShown(*window, QStringLiteral("frmAcquire"), [&](QDialog& acq) {
                    meters.back()->Stop();
                    ClickRow(acq, 0);
                    Click(acq, "cmdOK");
                });
                window->DownloadFromInstrument();
            } else {
                const Seen seen = TickAndOk({0}, false);
                EXPECT_TRUE(seen.Shown);
            }
            unplug();
            QTest::qWait(50);  // the event loop runs while the meter is away, as it does for the user
            if (QLatin1String(gone) == QLatin1String("away")) {
                // A download tried while the meter is unplugged says it found none.
                window->DownloadFromInstrument();
                EXPECT_EQ(Messages().size(), 1);
            }
            plugIn(family);
            prompter.Log.clear();
            const int before = ws.OpenFolders.Count();
            const Seen again = TickAndOk({0}, false);  // into a folder of its own
            EXPECT_TRUE(again.Shown);
            EXPECT_TRUE(Messages().isEmpty()) << Messages().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(ws.OpenFolders.Count(), before + 1);
            ExpectIdle();
            unplug();
        }
    }
}

TEST_F(DownloadWindows, CancelWhileIdentifying)
{
    StartMeter({QStringLiteral("--family"), QStringLiteral("A"), QStringLiteral("--fault"), QStringLiteral("silence")});
    // Raised above the 2000 ms limit checked below. With the fixture's 250 ms the identification
    // would give up by itself, and a quick return would prove nothing about the cancel.
    window->Comm().UsbInfoQuietMs = 3000;
    WhenShown(*window, QStringLiteral("frmProgress"), [](QDialog& progress) { Click(progress, "cmdCancel"); });
    QElapsedTimer t;
    t.start();
    window->DownloadFromInstrument();
    EXPECT_LT(t.elapsed(), 2000);
    // The request stays set after the command has returned; it is cleared when a progress window
    // is loaded again.
    EXPECT_TRUE(ws.AbortRequested);
    // The identification's outcome: the meter never answered.
    EXPECT_EQ(Messages(), QStringList{ws.App.AppTitle + QStringLiteral(" failed to connect to your instrument.  Please "
                                                                       "ensure your download cable is connected and "
                                                                       "try again.")});
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
    ExpectIdle();
}

TEST_F(DownloadWindows, CancelWhileListing)
{
    // The delay is longer than the 2500 ms allowed below, so the command can return in time only
    // if the cancel interrupts the wait for a block.
    StartMeter({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--block-delay"), QStringLiteral("3000")});
    // Cancel with the close box of the progress window once the list is being fetched.
    WhenShown(
        *window, QStringLiteral("frmProgress"), [](QDialog& progress) { progress.close(); },
        [](QDialog& progress) {
            // The progress window is already visible while the instrument is being identified.
            // Waiting for this label moves the cancel into the listing step, which ends with a
            // different message.
            return static_cast<frmProgress&>(progress).LabelText() == QLatin1String("Acquiring list of logs...");
        });
    QElapsedTimer t;
    t.start();
    window->DownloadFromInstrument();
    EXPECT_LT(t.elapsed(), 2500);
    EXPECT_EQ(Messages(), QStringList{AbortedText});
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
    ExpectIdle();
}

// Cancel, the close box and Escape of the selection window all end the download without a folder.
TEST_F(DownloadWindows, CancelInTheSelectionWindow)
{
    StartMeter({QStringLiteral("--family"), QStringLiteral("B")});
    // Each entry pairs a name for the failure output with the action that dismisses the window.
    // All of them run against the same meter and main window, so each pass also shows that the one
    // before left the command usable.
    const std::vector<std::pair<const char*, std::function<void(QDialog&)>>> ways{
        {"Cancel", [](QDialog& acq) { Click(acq, "cmdCancel"); }},
        {"close box", [](QDialog& acq) { acq.close(); }},
        {"Escape", [](QDialog& acq) { QTest::keyClick(&acq, Qt::Key_Escape); }},
    };
    for (const auto& [name, act] : ways) {
        prompter.Log.clear();
        // The action is copied under its own name: a structured binding cannot be captured
        // directly before C++20, and the lambda runs only after this statement has finished.
        WhenShown(*window, QStringLiteral("frmAcquire"), [act = act](QDialog& acq) {
            // A row is ticked first, so the test shows that cancelling discards a selection and
            // not just an empty list.
            ClickRow(acq, 0);
            act(acq);
        });
        window->DownloadFromInstrument();
        EXPECT_EQ(Messages(), QStringList{AbortedText}) << name;
        EXPECT_EQ(ws.OpenFolders.Count(), 0) << name;
        ExpectIdle();
    }
}

TEST_F(DownloadWindows, OkWithNoRowTickedStaysOpen)
{
    StartMeter({QStringLiteral("--family"), QStringLiteral("B")});
    auto stillShown = std::make_shared<bool>(false);
    WhenShown(*window, QStringLiteral("frmAcquire"), [this, stillShown](QDialog& acq) {
        // The scripted prompter records the error and returns without opening a box, so the script
        // can check the window straight after the click.
        Click(acq, "cmdOK");
        *stillShown = acq.isVisible();
        ClickRow(acq, 1);
        // The second click undoes the first. The next OK therefore meets an empty selection again
        // and brings the second of the two expected messages.
        ClickRow(acq, 1);  // ticked and cleared again
        Click(acq, "cmdOK");
        *stillShown = *stillShown && acq.isVisible();
        // Only this row is ticked at the final OK, so exactly one measurement is downloaded; row 1
        // leaves no trace.
        ClickRow(acq, 3);
        Click(acq, "cmdOK");
    });
    window->DownloadFromInstrument();
    EXPECT_TRUE(*stillShown);
    ASSERT_EQ(prompter.Log.size(), 2u);
    for (const auto& shown : prompter.Log) {
        EXPECT_EQ(shown.Text, QStringLiteral("At least one file must be selected to download."));
        EXPECT_EQ(shown.Title, QStringLiteral("Error"));
        EXPECT_EQ(shown.IconShown, Prompter::Icon::Warning);
    }
    ASSERT_EQ(ws.OpenFolders.Count(), 1);
    EXPECT_EQ(MeasurementCount(*Folder(1)), 1);
    ExpectIdle();
}

TEST_F(DownloadWindows, MeterHangsUpMidTransfer)
{
    StartMeter({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--fault"), QStringLiteral("hangup"),
                QStringLiteral("--hangup-after"), QStringLiteral("1")});
    QElapsedTimer t;
    t.start();
    window->DownloadFromInstrument();
    EXPECT_LT(t.elapsed(), 3000);
    // Delivers whatever the port has queued, so a late second message would be in the log before
    // it is compared.
    QCoreApplication::processEvents();
    // One message, and no second box from the port's own notification.
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("The connection to the meter was lost while reading log 1 of "
                                                           "4; no logs were downloaded.")});
    EXPECT_EQ(window->findChild<QDialog*>(QStringLiteral("frmAcquire")), nullptr);
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
    ExpectIdle();
}

// A garbled transfer: one message names the logs, no list is offered and nothing enters a folder.
TEST_F(DownloadWindows, GarbledTransferIsNamedInOneMessage)
{
    StartMeter({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--fault"),
                QStringLiteral("garbled-data")});
    // The script is armed although the window must not appear: if it did, it would be accepted and
    // reported as shown, instead of blocking the test for good.
    const Seen seen = TickAndOk({0});
    EXPECT_FALSE(seen.Shown);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("Logs 1, 2, 3 and 4 from the meter hold values no measurement "
                                                           "can have; they were not downloaded.")});
    EXPECT_EQ(ws.OpenFolders.Count(), 0);
    ExpectIdle();
}

TEST_F(DownloadWindows, StatusBarTellsOfTheSimulatedMeter)
{
    // Returns an empty text when the label is missing as well as when it is blank, so the first
    // check accepts either.
    auto notice = [](frmMain& w) {
        auto* label = w.statusBar()->findChild<QLabel*>(QStringLiteral("lblSimulatedMeter"));
        return label ? label->text() : QString();
    };
    EXPECT_EQ(notice(*window), QString());
    qputenv("TREMORA_SIMULATED_METER", "1");
    // A second main window is needed because the notice is settled during construction: the
    // variable is set only while this window is being built, and the text is read after it has
    // been cleared.
    frmMain simulated(ws);
    qunsetenv("TREMORA_SIMULATED_METER");
    EXPECT_EQ(notice(simulated), QStringLiteral("Simulated meter attached (demo data)"));
}

// ---------------------------------------------------------------------------------------------------------
// The windows on their own

namespace {

// Drives the selection window without a meter or a main window. It is declared last because it is
// built on the workspace, and so it is also destroyed first.
struct SelectionWindow : ::testing::Test {
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(14, 5, 6))};
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
    frmAcquire acq{ws};

    // Rows as the drivers add them: date, time, name, mode and the "TimeOrder" key.
    void Fill(const QString& label, const std::vector<std::array<const char*, 4>>& rows)
    {
        acq.SetMeterLabel(label);
        // Nine columns, of which those with width 0 are hidden. The last, "TimeOrder", is never
        // seen but carries the sort key.
        acq.SetColumns({"Date", "Time", "File Name", "Mode", "Employee", "Record", "Tool", "Location", "TimeOrder"},
                       {0.2, 0.2, 0.2, 0.3, 0, 0, 0, 0, 0});
        // The visible mark and the real sort column are set separately: the user sees "Date"
        // marked while the rows are ordered by "TimeOrder".
        acq.MarkLogHeader(QStringLiteral("Date"));
        acq.SortAscending(QStringLiteral("TimeOrder"));
        int j = 0;
        for (const auto& r : rows) {
            LogRow row;
            // Keys follow the order of the input, not of the list, so comparing keys from top to
            // bottom shows how the rows were sorted.
            row.Key = QStringLiteral("k%1").arg(++j);
            row.Text = QLatin1String(r[0]);
            row.SubItems[1] = QLatin1String(r[1]);
            row.SubItems[2] = QLatin1String(r[2]);
            row.SubItems[3] = QLatin1String(r[3]);
            const QString d = row.Text, tm = row.SubItems[1];
            // Turns day-first text into a fixed-width key whose text order is chronological:
            // "05/03/21" and "09:00:00" give "20210305090000". It relies on two-digit fields at
            // fixed positions and places every year in the 2000s.
            row.SubItems[8] = QStringLiteral("20") + d.mid(6, 2) + d.mid(3, 2) + d.mid(0, 2) + tm.mid(0, 2) +
                              tm.mid(3, 2) + tm.mid(6, 2);
            acq.AddRow(row);
        }
    }
    QStringList Order() const
    {
        QStringList keys;
        for (int i = 0; i < acq.List().topLevelItemCount(); ++i)
            keys << acq.List().topLevelItem(i)->data(0, frmAcquire::KeyRole).toString();
        return keys;
    }
    QStringList TickedRows() const { return acq.TickedKeys(); }
    void ClickHeader(const QString& title)
    {
        // The sorted column's title starts with ">", so the plain title is tried first and then
        // the marked one. A column can thus be clicked by the same name whether or not it is the
        // current sort column.
        const int c = acq.ColumnTitles().indexOf(title) >= 0 ? acq.ColumnTitles().indexOf(title)
                                                              : acq.ColumnTitles().indexOf(QStringLiteral(">") + title);
        ASSERT_GE(c, 0) << title.toStdString();
        QHeaderView* header = acq.List().header();
        // The click goes to the middle of the section, away from its edges, where a press would
        // start resizing the column instead of sorting.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2));
    }
};

// Chosen so that chronological and text order differ. By time the rows run k3, k4, k1, k2, but
// "05/04/21" (k2) sorts as text before "06/03/21" (k1). The modes are two WBV, one HARM and one
// Custom, so each filter has a distinct result.
const std::vector<std::array<const char*, 4>> MixedRows{
    {"06/03/21", "08:00:00", "B", "WBV"},
    {"05/04/21", "07:00:00", "A", "HARM"},
    {"05/03/21", "09:00:00", "C", "WBV"},
    {"05/03/21", "10:00:00", "D", "Custom"},
};

}  // namespace

TEST_F(SelectionWindow, ColumnClicksSortAndMoveTheMark)
{
    Fill(QStringLiteral("Trevan(8)"), MixedRows);
    acq.show();
    EXPECT_EQ(acq.ColumnTitles().value(0), QStringLiteral(">Date"));
    EXPECT_EQ(Order(), (QStringList{"k3", "k4", "k1", "k2"}));  // "TimeOrder" ascending
    // "Date" sorts through "TimeOrder": it is sorted on it already, so the first click reverses.
    ClickHeader(QStringLiteral("Date"));
    EXPECT_EQ(Order(), (QStringList{"k2", "k1", "k4", "k3"}));
    ClickHeader(QStringLiteral("Date"));
    EXPECT_EQ(Order(), (QStringList{"k3", "k4", "k1", "k2"}));
    // A newly chosen column starts ascending: 07:00, 08:00, 09:00 and 10:00 belong to k2, k1, k3
    // and k4. The next click on the same column reverses them.
    ClickHeader(QStringLiteral("Time"));
    EXPECT_EQ(Order(), (QStringList{"k2", "k1", "k3", "k4"}));
    EXPECT_EQ(acq.ColumnTitles().mid(0, 2), (QStringList{"Date", ">Time"}));
    ClickHeader(QStringLiteral("Time"));
    EXPECT_EQ(Order(), (QStringList{"k4", "k3", "k1", "k2"}));
    // Back to "Date": chronological again, not by the day-first text; a second click reverses it.
    ClickHeader(QStringLiteral("Date"));
    EXPECT_EQ(Order(), (QStringList{"k3", "k4", "k1", "k2"}));
    EXPECT_EQ(acq.ColumnTitles().mid(0, 2), (QStringList{">Date", "Time"}));
    ClickHeader(QStringLiteral("Date"));
    EXPECT_EQ(Order(), (QStringList{"k2", "k1", "k4", "k3"}));
    // Only the first four columns show.
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(acq.List().header()->isSectionHidden(c), c >= 4) << c;

    // A title passed with its mark is accepted too: the mark is not doubled, and it is removed
    // from the column that had it.
    acq.MarkLogHeader(QStringLiteral(">File Name"));
    EXPECT_EQ(acq.ColumnTitles().mid(0, 4), (QStringList{"Date", "Time", ">File Name", "Mode"}));
}

TEST_F(SelectionWindow, RowClicksToggleTicksAndTheHighlight)
{
    Fill(QStringLiteral("Trevan(8)"), MixedRows);
    acq.show();
    QTreeWidget& list = acq.List();
    auto click = [&list](int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(row)).center());
    };
    click(1);
    click(2);
    // Ticked keys come in list order; rows 1 and 2 hold k4 and k1 under the "TimeOrder" sort.
    EXPECT_EQ(TickedRows(), (QStringList{"k4", "k1"}));
    // Ticks add up but the highlight does not: it sits on the last row ticked alone. Unticking
    // that row clears the highlight even though k4 is still ticked.
    ASSERT_EQ(list.selectedItems().size(), 1);
    EXPECT_EQ(list.selectedItems()[0], list.topLevelItem(2));
    click(2);
    EXPECT_EQ(TickedRows(), (QStringList{"k4"}));
    EXPECT_TRUE(list.selectedItems().isEmpty());
    // The space bar does what a click does.
    list.setCurrentItem(list.topLevelItem(0));
    QTest::keyClick(&list, Qt::Key_Space);
    EXPECT_EQ(TickedRows(), (QStringList{"k3", "k4"}));
}

// The menu item number and the meter label together decide which text the "Mode" column is matched
// against. Item 0 takes every row whatever the label.
TEST_F(SelectionWindow, CheckByMode)
{
    struct Case {
        const char* label;
        bool value;
        int item;
        QStringList ticked;  // starting from no row ticked (value true) or every row ticked (value false)
    };
    const Case cases[] = {
        {"Trevan(8)", true, 2, {"k3", "k1"}},        // "Whole Body Vibration": exactly the WBV rows
        {"Trevan(8)", true, 1, {"k2"}},
        {"Trevan(8)", true, 4, {"k4"}},
        {"Trevan(8)", true, 0, {"k3", "k4", "k1", "k2"}},
        {"Trevan(8)", false, 2, {"k4", "k2"}},
        {"HAV KT520H", true, 1, {"k2"}},              // family-A label: the "Mode" column against "HARM"
        {"Dovreth-HAV KT610-520H", true, 1, {}},      // no mode to match: nothing
        {"Dovreth-HAV KT610-520H", true, 0, {"k3", "k4", "k1", "k2"}},
        {"Dovreth-HAV KT610-520H", false, 0, {}},
        {"Dovreth-HAV KT610-520H", false, 1, {"k3", "k4", "k1", "k2"}},
        {"Single - KT520S", true, 3, {}},             // no "Single" rows in this list
        {"Zephra\u00B2", true, 2, {}},
    };
    for (const Case& c : cases) {
        // One window serves all cases, so the rows of the previous case must go before the list is
        // filled again.
        acq.List().clear();
        Fill(QString::fromUtf8(c.label), MixedRows);
        // Each row starts in the state opposite to the one requested, so any change comes from the
        // call under test. With value false and item 2, all four start ticked, k3 and k1 are
        // cleared, and k4 and k2 remain.
        for (int i = 0; i < acq.List().topLevelItemCount(); ++i)
            acq.SetTick(acq.List().topLevelItem(i), !c.value);
        acq.CheckByMode(c.value, c.item);
        EXPECT_EQ(TickedRows(), c.ticked) << c.label << " " << c.value << " " << c.item;
    }
}

// Rows of logs the folder already holds: marked, and left unticked by Select All; a click still ticks one.
TEST_F(SelectionWindow, SelectAllLeavesLogsAlreadyDownloadedUnticked)
{
    acq.SetMeterLabel(QStringLiteral("Trevan(8)"));
    acq.SetColumns({"Date", "Time", "File Name", "Mode", "Employee", "Record", "Tool", "Location", "TimeOrder"},
                   {0.2, 0.2, 0.2, 0.3, 0, 0, 0, 0, 0});
    for (int j = 1; j <= 4; ++j) {
        LogRow row;
        row.Key = QStringLiteral("k%1").arg(j);
        row.Text = QStringLiteral("0%1/03/21").arg(j);
        // Modes alternate, so k1 and k3 are HARM, k2 and k4 are WBV, and each mode has one held
        // row and one new row.
        row.SubItems[3] = j % 2 ? QStringLiteral("HARM") : QStringLiteral("WBV");
        row.SubItems[8] = QStringLiteral("2021030%1090000").arg(j);
        row.AlreadyDownloaded = j <= 2;
        acq.AddRow(row);
    }
    acq.show();
    QTreeWidget& list = acq.List();
    for (int i = 0; i < 4; ++i) {
        const QTreeWidgetItem* item = list.topLevelItem(i);
        const bool known = i < 2;
        EXPECT_EQ(item->data(0, frmAcquire::AlreadyDownloadedRole).toBool(), known) << i;
        EXPECT_EQ(item->toolTip(2), known ? QStringLiteral("Already downloaded") : QString()) << i;
        // Held rows are also set in italics, so the mark can be seen without waiting for the
        // tooltip.
        EXPECT_EQ(item->font(0).italic(), known) << i;
    }
    acq.CheckByMode(true, 0);
    EXPECT_EQ(TickedRows(), (QStringList{"k3", "k4"}));
    acq.CheckByMode(true, 1);  // "Hand-Arm Vibration": k1 and k3, of which k1 is held
    // Selecting by mode only adds ticks: k4 does not match but keeps the one it had, and k1 is
    // passed over because it is held.
    EXPECT_EQ(TickedRows(), (QStringList{"k3", "k4"}));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(0)).center());
    EXPECT_EQ(TickedRows(), (QStringList{"k1", "k3", "k4"}));
    // The exception for held logs applies to ticking only; clearing also removes the tick set by
    // hand on k1.
    acq.CheckByMode(false, 0);
    EXPECT_TRUE(TickedRows().isEmpty());
}

// OK with nothing ticked: when every log is already in the folder the window says so, otherwise it asks for a
// choice; either way it stays open.
TEST_F(SelectionWindow, OkWithNothingTickedSaysWhetherEveryLogIsHeld)
{
    struct Case {
        std::vector<bool> held;
        QString text;
        Prompter::Icon icon;
    };
    const std::vector<Case> cases{
        {{true, true, true}, QStringLiteral("All logs on the meter are already in the folder"), Prompter::Icon::Information},
        {{true, false, true}, QStringLiteral("At least one file must be selected to download."), Prompter::Icon::Warning},
        {{false, false, false}, QStringLiteral("At least one file must be selected to download."), Prompter::Icon::Warning},
    };
    for (const Case& c : cases) {
        frmAcquire window(ws);
        window.SetColumns({"Date", "Time", "File Name", "Mode", "Employee", "Record", "Tool", "Location", "TimeOrder"},
                          {0.2, 0.2, 0.2, 0.3, 0, 0, 0, 0, 0});
        for (size_t j = 0; j < c.held.size(); ++j) {
            LogRow row;
            row.Key = QStringLiteral("k%1").arg(j + 1);
            row.Text = QStringLiteral("0%1/03/21").arg(j + 1);
            row.SubItems[8] = QStringLiteral("2021030%1090000").arg(j + 1);
            row.AlreadyDownloaded = c.held[j];
            window.AddRow(row);
        }
        window.show();
        window.CheckByMode(true, 0);  // Select All
        if (std::find(c.held.begin(), c.held.end(), false) != c.held.end())
            window.CheckByMode(false, 0);  // and Clear All again, so nothing is ticked
        prompter.Log.clear();
        Click(window, "cmdOK");
        ASSERT_EQ(prompter.Log.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(prompter.Log[0].Text, c.text);
        EXPECT_EQ(prompter.Log[0].IconShown, c.icon);
        EXPECT_TRUE(window.isVisible()) << c.text.toStdString();
    }
}

TEST_F(SelectionWindow, MenusAndBoxes)
{
    Fill(QStringLiteral("Trevan(8)"), MixedRows);
    acq.HideMenuItems({3, 4});
    QStringList visible;
    for (int i = 0; i < 5; ++i) {
        auto* select = acq.findChild<QAction*>(QStringLiteral("mnuSelect%1").arg(i));
        auto* clear = acq.findChild<QAction*>(QStringLiteral("mnuClear%1").arg(i));
        ASSERT_TRUE(select && clear);
        EXPECT_EQ(select->isVisible(), i < 3);
        EXPECT_EQ(clear->isVisible(), i < 3);
    }
    // Select All and Clear All are buttons of the window, not menus; the types are the By Type button's menu.
    auto* selectAll = acq.findChild<QPushButton*>(QStringLiteral("cmdSelectAll"));
    auto* clearAll = acq.findChild<QPushButton*>(QStringLiteral("cmdClearAll"));
    ASSERT_TRUE(selectAll && clearAll);
    EXPECT_EQ(selectAll->text(), QStringLiteral("&Select All"));
    EXPECT_EQ(clearAll->text(), QStringLiteral("C&lear All"));
    EXPECT_EQ(acq.findChild<QMenuBar*>(), nullptr);
    auto* byType = acq.findChild<QToolButton*>(QStringLiteral("cmdByType"));
    ASSERT_NE(byType, nullptr);
    EXPECT_EQ(byType->menu(), acq.findChild<QMenu*>(QStringLiteral("mnuByType")));
    acq.findChild<QAction*>(QStringLiteral("mnuSelect2"))->trigger();
    EXPECT_EQ(TickedRows(), (QStringList{"k3", "k1"}));
    QTest::mouseClick(clearAll, Qt::LeftButton);
    EXPECT_TRUE(TickedRows().isEmpty());
    QTest::mouseClick(selectAll, Qt::LeftButton);
    EXPECT_EQ(TickedRows().size(), 4);
    QTest::mouseClick(clearAll, Qt::LeftButton);
    EXPECT_EQ(acq.findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(), QStringLiteral("OK"));
    EXPECT_EQ(acq.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(acq.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(acq.windowFlags() & Qt::WindowMaximizeButtonHint);

    // OK hands back the ticked keys in list order and the boxes, and sets the flags.
    QTimer::singleShot(0, &acq, [this] {
        acq.CheckByMode(true, 2);
        auto* combine = acq.findChild<QCheckBox*>(QStringLiteral("chkCombineLogs"));
        QTest::mouseClick(combine, Qt::LeftButton, {}, QPoint(5, combine->height() / 2));
        QTest::mouseClick(acq.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    ws.AbortRequested = true;
    const LogSelection choice = acq.RunModal(true, true, true);
    EXPECT_TRUE(choice.Accepted);
    EXPECT_EQ(QStringList(choice.TickedKeys.begin(), choice.TickedKeys.end()), (QStringList{"k3", "k1"}));
    EXPECT_TRUE(choice.MergeFolders);
    EXPECT_FALSE(choice.CombineLogs);
    EXPECT_FALSE(ws.CombineLogs);
    EXPECT_TRUE(ws.MergeFolders);
    EXPECT_FALSE(ws.AbortRequested);
}

TEST(ProgressWindow, BarCancelAndCloseBox)
{
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(14, 5, 6))};
    Workspace ws{InitApplication(QStringLiteral("Tremora")), prompter, clock};
    ws.AbortRequested = true;
    frmProgress progress(ws);
    EXPECT_FALSE(ws.AbortRequested);  // loading clears it
    EXPECT_EQ(progress.windowTitle(), QStringLiteral("Download Progress"));
    EXPECT_EQ(progress.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Cancel"));
    progress.SetLabel(QStringLiteral("Identifying Instrument."));
    progress.ShowWindow();
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(progress.BarVisible());

    // The argument is the amount that stands for 100 percent; the bar is shown empty.
    progress.ShowBar(700);
    EXPECT_TRUE(progress.BarVisible());
    EXPECT_EQ(progress.BarValue(), 0);
    struct Step {
        int value, percent;
    };
    // Percentages are cut off, not rounded: 510 of 700 is 72.86 and shows 72, and 699 of 700 is
    // 99.86 and shows 99. The bar therefore reaches 100 only when the full amount is in.
    for (const Step s : {Step{255, 36}, Step{510, 72}, Step{699, 99}, Step{700, 100}}) {
        progress.UpdateProgress(s.value);
        EXPECT_EQ(progress.BarValue(), s.percent) << s.value;
    }
    progress.HideBar();
    EXPECT_FALSE(progress.BarVisible());
    progress.UpdateProgress(350);  // ignored while hidden
    // Hiding the bar keeps its last value, so the ignored update to 350 would have shown up as 50.
    EXPECT_EQ(progress.BarValue(), 100);

    // Cancel does three things at once: it raises the abort request, hides the window and unloads
    // it.
    QTest::mouseClick(progress.findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    EXPECT_TRUE(ws.AbortRequested);
    EXPECT_FALSE(progress.isVisible());
    EXPECT_FALSE(progress.IsLoaded());
    progress.ShowBar(10);  // nothing on an unloaded window, and the cancel stays
    EXPECT_FALSE(progress.BarVisible());
    EXPECT_TRUE(ws.AbortRequested);

    progress.ShowWindow();  // loads it again
    // Loading again starts a new run, so the earlier cancel is dropped just as it was on
    // construction.
    EXPECT_FALSE(ws.AbortRequested);
    // The close box counts as a cancel too, so the download cannot go on unseen once its window is
    // gone.
    progress.close();
    EXPECT_TRUE(ws.AbortRequested);
    EXPECT_FALSE(progress.isVisible());
}
