// The register works in its own thread while the window keeps turning: the page over a register large enough that
// its queries take a while shows a busy bar and keeps drawing, Add to Register shows a progress bar whose Cancel
// leaves the register as it was, a cancelled export leaves no file, and a PostgreSQL register whose server goes
// away and comes back is marked stale, then read again; a server asking for a password gets it from a dialog.
#include "../navigation/NavigationFixture.h"
#include "RegisterWaits.h"
#include "TestPostgresServer.h"
#include "core/register/RegisterStore.h"
#include "core/register/RegisterWorkbook.h"
#include "gui/register/RegisterCommands.h"
#include "gui/register/RegisterPage.h"
#include "gui/register/RegisterSession.h"
#include "gui/register/RegisterWorker.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <cmath>

namespace {

// The big register: Workers, each with two hand-arm measurements of 4.0 m/s² for 2 h on each working day (Monday
// to Friday) from 2023-01-02 on. Each measurement's partial A(8) is 4.0 · √(2/8) = 2.00 m/s², 100 · (2.00/2.5)² =
// 64 points; a day's A(8) is √(2.00² + 2.00²) = 2.83 m/s², above the action value 2.5, and 100 · 8 / 6.25 = 128
// points.
constexpr int Workers = 300;
constexpr int WorkingDays = 250;

QDate WorkingDay(int n)
{
    QDate d(2023, 1, 2);  // a Monday
    return d.addDays(n / 5 * 7 + n % 5);
}

RegisterEntry BigEntry(int worker, int day, int second)
{
    RegisterEntry e;
    e.Employee = QStringLiteral("Worker %1").arg(worker, 3, 10, QLatin1Char('0'));
    e.Day = WorkingDay(day);
    e.StartTime = second == 0 ? QStringLiteral("08:00:00") : QStringLiteral("13:00:00");
    e.Fingerprint = QStringLiteral("big-%1-%2-%3").arg(worker).arg(day).arg(second);
    e.Tool = QStringLiteral("Tool %1").arg((worker + day + second) % 20, 2, 10, QLatin1Char('0'));
    e.Location = QStringLiteral("Yard");
    e.Axis = {4.0, 0, 0};
    e.Magnitude = 4.0;
    e.ExposureHours = 2;
    e.PartialA8 = 2.0;
    e.Points = 64;
    e.Serial = QStringLiteral("40123");
    e.SourceFile = QStringLiteral("big-%1.cd5").arg(day);
    return e;
}

// Made once for the test program, with one bulk add, and copied for each test.
QString BigRegister()
{
    static QTemporaryDir folder;
    static QString path;
    if (path.isEmpty()) {
        RegisterStore store;
        RegisterAddress address;
        address.FilePath = folder.filePath(QStringLiteral("big.sqlite"));
        EXPECT_TRUE(store.Open(address)) << store.LastError().toStdString();
        std::vector<RegisterEntry> entries;
        entries.reserve(std::size_t{Workers} * WorkingDays * 2);
        for (int w = 1; w <= Workers; ++w)
            for (int d = 0; d < WorkingDays; ++d)
                for (int s = 0; s < 2; ++s)
                    entries.push_back(BigEntry(w, d, s));
        const auto added = store.Add(entries);
        EXPECT_TRUE(added) << store.LastError().toStdString();
        if (added)
            path = address.FilePath;
    }
    return path;
}

// The nanoseconds this thread has waited for a processor, runnable but not running (/proc's schedstat).
qint64 WaitedForProcessor()
{
    QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readAll().split(' ');
    return fields.size() >= 2 ? fields[1].trimmed().toLongLong() : 0;
}

// The longest wait between the ticks of a 5 ms timer on the window's thread, from its start on. The time the
// thread waited for a processor while the machine was busy with other programs is left out: it is not the window
// waiting for the register. Everything else counts, the time it computed and the time it was blocked.
struct TickGaps {
    QTimer timer;
    QElapsedTimer since;
    qint64 queued = 0;
    qint64 longest = 0;     // ms
    qint64 longestRaw = 0;  // ms, with the waits for a processor
    int ticks = 0;
    TickGaps()
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 wall = since.nsecsElapsed();
            since.start();
            const qint64 nowQueued = WaitedForProcessor();
            longest = std::max(longest, (wall - (nowQueued - queued)) / 1000000);
            longestRaw = std::max(longestRaw, wall / 1000000);
            queued = nowQueued;
            ++ticks;
        });
        queued = WaitedForProcessor();
        since.start();
        timer.start();
    }
};

struct RegisterBackgroundTest : NavigationFixture, ::testing::Test {
    QTemporaryDir home;
    std::unique_ptr<frmMain> window;

    RegisterBackgroundTest()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.filePath("config"));
    }
    ~RegisterBackgroundTest() override
    {
        window.reset();
        qunsetenv("TREMORA_REGISTER");
    }

    // The window over the register at `address`, shown.
    void Open(const QString& address)
    {
        qputenv("TREMORA_REGISTER", address.toUtf8());
        window = std::make_unique<frmMain>(ws);
        window->UpdateMenus();
        window->resize(1200, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void OpenBigRegister()
    {
        const QString big = BigRegister();
        ASSERT_FALSE(big.isEmpty());
        ASSERT_TRUE(QFile::copy(big, home.filePath("register.sqlite")));
        Open(home.filePath("register.sqlite"));
    }

    RegisterPage& Page() { return window->Register().Page(); }
    RegisterWorker& Worker() { return *window->Register().Session().Worker(); }

    // A folder of `workers` newcomers, each with a hand-arm measurement at each of 6 hours of 28 days of March 2024.
    std::shared_ptr<clsFolder> NewcomersFolder(int workers)
    {
        auto f = std::make_shared<clsFolder>();
        f->Name = QStringLiteral("Newcomers");
        f->iTreeID = static_cast<std::int16_t>(ws.TakeNextTreeId());
        f->File->FileId = QStringLiteral("file-newcomers");
        for (int w = 1; w <= workers; ++w) {
            const QString name = QStringLiteral("Newcomer %1").arg(w, 3, 10, QLatin1Char('0'));
            auto g = Group(name, 1, {});
            int n = 0;
            for (int day = 1; day <= 28; ++day)
                for (int hour = 7; hour < 13; ++hour) {
                    auto m = Measurement(1, name, "Drill", day, hour);
                    m->Instrument = QStringLiteral("Test meter 1");
                    m->SerialNumber = QStringLiteral("40123");
                    m->ValueX = 3.0;
                    m->ExpTime.Hour = 1;
                    m->MeasurePeriod.Minute = 10;
                    m->Include = QStringLiteral("Y");
                    m->Number = ++n;
                    g->Measurements.Add(m);
                }
            f->Groups.Add(g);
        }
        ws.OpenFolders.Add(f);
        ws.RequestTree(f, false);
        return f;
    }

    // The progress bar of the running add or export, once it shows; then `act` on it.
    void WhenProgressShows(std::function<void(QProgressDialog&)> act, bool* seen)
    {
        auto* poll = new QTimer(window.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act), seen] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) {
                    *seen = true;
                    poll->stop();
                    poll->deleteLater();
                    act(*d);
                    return;
                }
        });
        poll->start();
    }

    // The messages shown, one a line.
    std::string Messages() const
    {
        QStringList shown;
        for (const auto& entry : prompter.Log)
            if (entry.Kind == QLatin1String("message"))
                shown << entry.Text;
        return shown.join(QLatin1Char('\n')).toStdString();
    }

    static QString Cell(QTableWidget* view, int row, const QString& heading)
    {
        for (int c = 0; c < view->columnCount(); ++c)
            if (view->horizontalHeaderItem(c) &&
                view->horizontalHeaderItem(c)->text().replace(QLatin1Char('\n'), QLatin1Char(' ')) == heading)
                return view->item(row, c) ? view->item(row, c)->text() : QString();
        return QString();
    }
};

// Reading the big register and adding 16,800 measurements to it: the window's thread never waits 100 ms, the
// busy bar shows while the figures are read, and a Refresh asked again while the same one runs is not run twice.
TEST_F(RegisterBackgroundTest, TheWindowKeepsTurningWhileTheRegisterReadsAndAdds)
{
    OpenBigRegister();
    // What the window would wait for if it read the register itself: the figures' two slowest queries.
    QElapsedTimer direct;
    {
        RegisterStore store;
        RegisterAddress address;
        address.FilePath = home.filePath("register.sqlite");
        ASSERT_TRUE(store.Open(address));
        direct.start();
        ASSERT_TRUE(store.Employees(RegisterCriteria{}));
        ASSERT_TRUE(store.Tools());
    }
    const qint64 directMs = direct.elapsed();

    // The page made and shown, and its first figures read; then a Refresh, measured.
    window->ShowRegisterPage();
    RegisterPage& page = Page();
    EXPECT_TRUE(page.Busy());
    Settle(page);
    TickGaps reading;
    QElapsedTimer took;
    took.start();
    page.Refresh();
    EXPECT_TRUE(page.Busy());
    auto* busy = page.findChild<QProgressBar*>(QStringLiteral("barRegisterBusy"));
    ASSERT_NE(busy, nullptr);
    EXPECT_TRUE(busy->isVisible());
    EXPECT_FALSE(busy->accessibleName().isEmpty());
    const int asked = Worker().Pending();
    page.Refresh();
    page.Refresh();
    EXPECT_EQ(Worker().Pending(), asked);  // the same query runs already
    Settle(page);
    const qint64 readMs = took.elapsed();
    EXPECT_FALSE(busy->isVisible());
    EXPECT_LT(reading.longest, 100) << "the refresh took " << readMs << " ms";
    std::printf("Reading the big register: %lld ms in the register's thread (Employees and Tools alone %lld ms on "
                "this thread); the longest wait between the window's ticks %lld ms (%lld ms with the waits for a "
                "processor) in %d ticks\n",
                static_cast<long long>(readMs), static_cast<long long>(directMs),
                static_cast<long long>(reading.longest), static_cast<long long>(reading.longestRaw), reading.ticks);

    QTableWidget* employees = page.View(RegisterPage::EmployeesTab);
    ASSERT_EQ(employees->rowCount(), Workers);
    EXPECT_EQ(Cell(employees, 0, "Employee"), "Worker 001");
    EXPECT_EQ(Cell(employees, 0, "Days"), QString::number(WorkingDays));
    EXPECT_EQ(Cell(employees, 0, "Days above EAV"), QString::number(WorkingDays));  // 2.83 > 2.5 each day
    EXPECT_EQ(Cell(employees, 0, "Highest points"), "128");

    // 100 newcomers · 28 days · 6 hours = 16,800 measurements.
    ws.CurrentFolder = NewcomersFolder(100);
    prompter.Log.clear();
    TickGaps adding;
    took.restart();
    window->findChild<QAction*>(QStringLiteral("mnuFileAddToRegister"))->trigger();
    const qint64 addMs = took.elapsed();
    EXPECT_LT(adding.longest, 100) << "the add took " << addMs << " ms";
    std::printf("Adding 16,800 measurements: %lld ms; the longest wait between the window's ticks %lld ms (%lld ms "
                "with the waits for a processor) in %d ticks\n",
                static_cast<long long>(addMs), static_cast<long long>(adding.longest),
                static_cast<long long>(adding.longestRaw), adding.ticks);
    ASSERT_EQ(Messages(), "16800 added to the register, 0 already held.");
    Settle(page);
    EXPECT_EQ(employees->rowCount(), Workers + 100);
}

// Asked for while another query runs, a query with other settings waits for it to end instead of being queued
// beside it, and whichever of two surveillance thresholds is asked last is the one on the page. By the test's clock
// (2024-05-06) the twelve months run from 2023-05-07: the big register's working days from Monday 2023-05-08 (day
// 90, 18 weeks after 2023-01-02) to the last, day 249 on Friday 2023-12-15, are 160 days, every one above the action
// value. So 160 days list all the workers and 161 none.
TEST_F(RegisterBackgroundTest, ANewerQueryReplacesTheOneRunning)
{
    OpenBigRegister();
    window->ShowRegisterPage();
    RegisterPage& page = Page();
    Settle(page);
    auto* minDays = page.findChild<QSpinBox*>(QStringLiteral("spnMinDays"));
    auto* line = page.findChild<QLabel*>(QStringLiteral("lblSurveillance"));
    ASSERT_TRUE(minDays && line);
    const struct {
        int First, Last;
        int Rows;
        const char* Text;
    } cases[] = {
        {161, 160, Workers, "300 employees with 160 days or more above the action value in the twelve months up to "
                            "2024-05-06."},
        {159, 161, 0, "No employee has 161 days or more above the action value in the twelve months up to "
                      "2024-05-06."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Last);
        const int before = Worker().Pending();
        minDays->setValue(c.First);
        EXPECT_TRUE(page.Busy());
        minDays->setValue(c.Last);
        EXPECT_EQ(Worker().Pending(), before + 1);  // the second waits for the first to end
        Settle(page);
        EXPECT_EQ(line->text(), c.Text);
        EXPECT_EQ(page.View(RegisterPage::SurveillanceTab)->rowCount(), c.Rows);
    }
}

// Cancel on the add's progress bar: the add rolls back, and the register holds what it held before, to the
// measurement.
TEST_F(RegisterBackgroundTest, CancelDuringAnAddLeavesTheRegisterAsItWas)
{
    OpenBigRegister();
    ws.CurrentFolder = NewcomersFolder(150);  // 25,200 measurements
    prompter.Log.clear();
    bool seen = false;
    WhenProgressShows(
        [](QProgressDialog& d) {
            EXPECT_FALSE(d.accessibleName().isEmpty());
            auto* cancel = d.findChild<QPushButton*>(QStringLiteral("cmdRegisterProgressCancel"));
            ASSERT_NE(cancel, nullptr);
            EXPECT_FALSE(cancel->accessibleName().isEmpty());
            cancel->click();
        },
        &seen);
    window->findChild<QAction*>(QStringLiteral("mnuFileAddToRegister"))->trigger();
    EXPECT_TRUE(seen) << "the progress bar never showed";
    EXPECT_EQ(Messages(), "The add was cancelled: nothing of it is in the register.");
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("mnuFileAddToRegister"))->isEnabled());

    RegisterStore store;
    RegisterAddress address;
    address.FilePath = home.filePath("register.sqlite");
    ASSERT_TRUE(store.Open(address));
    const auto list = store.Employees(RegisterCriteria{});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), std::size_t{Workers});
    const auto newcomer = store.Measurements(QStringLiteral("Newcomer 001"));
    ASSERT_TRUE(newcomer);
    EXPECT_TRUE(newcomer->empty());
    const auto history = store.History();
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->empty());
    // Added again without Cancel, the whole folder goes in.
    prompter.Log.clear();
    window->findChild<QAction*>(QStringLiteral("mnuFileAddToRegister"))->trigger();
    EXPECT_EQ(Messages(), "25200 added to the register, 0 already held.");
}

// Export Workbook of the whole register, cancelled while it is read and written: no file is left at the target
// or beside it, and a workbook that was there stays as it was.
TEST_F(RegisterBackgroundTest, AnExportCancelledLeavesNoFile)
{
    OpenBigRegister();
    window->ShowRegisterPage();
    RegisterPage& page = Page();
    Settle(page);
    const QDir out(home.filePath("out"));
    ASSERT_TRUE(out.mkpath("."));
    const struct {
        const char* name;
        const char* before;  // nullptr: no file there
    } cases[] = {{"new.xlsx", nullptr}, {"kept.xlsx", "the workbook of last month"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = out.filePath(QLatin1String(c.name));
        if (c.before) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.before);
        }
        const QStringList filesBefore = out.entryList(QDir::Files | QDir::Hidden);
        prompter.FileNames.push_back(target);
        prompter.Log.clear();
        bool seen = false;
        WhenProgressShows([](QProgressDialog& d) { d.findChild<QPushButton*>("cmdRegisterProgressCancel")->click(); },
                          &seen);
        page.findChild<QPushButton*>(QStringLiteral("cmdExportRegister"))->click();
        EXPECT_TRUE(seen) << "the progress bar never showed";
        // The save dialog came first, then the work.
        ASSERT_FALSE(prompter.Log.empty());
        EXPECT_EQ(prompter.Log.front().Kind, "save");
        EXPECT_EQ(Messages(), WorkbookCancelled().toStdString());
        EXPECT_EQ(out.entryList(QDir::Files | QDir::Hidden), filesBefore);
        if (c.before) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray(c.before));
        } else {
            EXPECT_FALSE(QFile::exists(target));
        }
    }
}

// A register on the tests' own PostgreSQL server, the password from PGPASSWORD.
struct RegisterServerTest : RegisterBackgroundTest {
    TestPostgresServer server;
    QString database;
    QByteArray oldPassword = qgetenv("PGPASSWORD");
    QByteArray oldPassFile = qgetenv("PGPASSFILE");

    void SetUp() override
    {
        QString error;
        if (!server.Start(&error))
            GTEST_SKIP() << "no PostgreSQL server: " << error.toStdString();
        database = server.CreateDatabase(&error);
        ASSERT_FALSE(database.isEmpty()) << error.toStdString();
        // No ~/.pgpass of the user running the tests is read.
        qputenv("PGPASSFILE", home.filePath("no-pgpass").toUtf8());
    }
    ~RegisterServerTest() override
    {
        window.reset();
        oldPassword.isNull() ? qunsetenv("PGPASSWORD") : qputenv("PGPASSWORD", oldPassword);
        oldPassFile.isNull() ? qunsetenv("PGPASSFILE") : qputenv("PGPASSFILE", oldPassFile);
    }

    // Adams: 4.0 m/s² for 2 h and 3.0 m/s² for 2 h on 1 March 2024, A(8) = √(2.0² + 1.5²) = 2.50, 100 points;
    // Brown 6.0 m/s² for 2 h, A(8) 3.00, 100 · 9 / 6.25 = 144 points.
    std::shared_ptr<clsFolder> Folder()
    {
        auto f = std::make_shared<clsFolder>();
        f->Name = QStringLiteral("Site A");
        f->iTreeID = static_cast<std::int16_t>(ws.TakeNextTreeId());
        f->File->FileId = QStringLiteral("file-a");
        const auto m = [](const char* who, const char* tool, int hour, double rms) {
            auto x = Measurement(1, who, tool, 1, hour);
            x->Instrument = QStringLiteral("Test meter 1");
            x->SerialNumber = QStringLiteral("40123");
            x->ValueX = rms;
            x->ExpTime.Hour = 2;
            x->MeasurePeriod.Minute = 10;
            x->Include = QStringLiteral("Y");
            return x;
        };
        f->Groups.Add(Group("Adams", 1, {m("Adams", "Drill", 8, 4.0), m("Adams", "Grinder", 13, 3.0)}));
        f->Groups.Add(Group("Brown", 1, {m("Brown", "Drill", 9, 6.0)}));
        ws.OpenFolders.Add(f);
        ws.RequestTree(f, false);
        return f;
    }
};

// The server restarted under the open page: the figures stay, greyed under a notice saying since when they are
// the last read and that the page is reconnecting; when the server is back they are read again on their own, and
// Add to Register works again without the register being chosen anew.
TEST_F(RegisterServerTest, FiguresAreMarkedStaleWhileTheServerIsAwayAndReadAgainWhenItIsBack)
{
    qputenv("PGPASSWORD", TestPostgresServer::Password);
    Open(server.Url(database, false));
    const auto folder = Folder();
    ws.CurrentFolder = folder;
    window->findChild<QAction*>(QStringLiteral("mnuFileAddToRegister"))->trigger();
    ASSERT_EQ(Messages(), "3 added to the register, 0 already held.");
    window->ShowRegisterPage();
    RegisterPage& page = Page();
    Settle(page);
    QTableWidget* employees = page.View(RegisterPage::EmployeesTab);
    ASSERT_EQ(employees->rowCount(), 2);
    auto* notice = page.findChild<QLabel*>(QStringLiteral("lblRegisterStale"));
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(page.Stale());

    server.Stop();
    prompter.Log.clear();
    page.Refresh();
    Settle(page);
    EXPECT_TRUE(page.Stale());
    ASSERT_TRUE(notice->isVisible());
    // Read at 10:00 by the test's clock.
    EXPECT_EQ(notice->text(), QStringLiteral("The register's server cannot be reached; the figures shown are from "
                                             "10:00. Reconnecting every %1 seconds…")
                                  .arg(RegisterPage::ReconnectSeconds));
    EXPECT_FALSE(notice->accessibleName().isEmpty());
    EXPECT_TRUE(employees->property("Stale").toBool());
    EXPECT_EQ(employees->rowCount(), 2);  // still shown
    EXPECT_EQ(Cell(employees, 1, "Highest points"), "144");
    EXPECT_EQ(Messages(), "");  // a notice, not a message box

    QString error;
    ASSERT_TRUE(server.Restart(&error)) << error.toStdString();
    // Read again by the page's own timer, with no click.
    EXPECT_TRUE(TurnUntil([&] { return !page.Stale(); }, (RegisterPage::ReconnectSeconds + 10) * 1000));
    Settle(page);
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(employees->property("Stale").toBool());
    ASSERT_EQ(employees->rowCount(), 2);
    EXPECT_EQ(Cell(employees, 0, "Highest points"), "100");

    // And adding works on the same session.
    ws.CurrentFolder = folder;
    prompter.Log.clear();
    window->findChild<QAction*>(QStringLiteral("mnuFileAddToRegister"))->trigger();
    EXPECT_EQ(Messages(), "0 added to the register, 3 already held.");

    // Restarted again with no query between: the add meets the lost connection, which is opened again, and the add
    // runs once more (the register holds each measurement once, whatever the first attempt did).
    Settle(page);  // the refresh after the add has read the figures: nothing reads between the restart and the add
    ASSERT_TRUE(server.Restart(&error)) << error.toStdString();
    prompter.Log.clear();
    window->findChild<QAction*>(QStringLiteral("mnuFileAddToRegister"))->trigger();
    EXPECT_EQ(Messages(), "0 added to the register, 3 already held.");
    page.Refresh();
    Settle(page);
    EXPECT_FALSE(page.Stale());
    EXPECT_EQ(Messages(), "0 added to the register, 3 already held.");
}

// An address without a password, and no PGPASSWORD or ~/.pgpass: at start the page asks for the password in a
// dialog (again, saying so, when the one typed is refused), then shows the register's figures; the password never
// reaches the settings.
TEST_F(RegisterServerTest, APasswordTheServerAsksForIsAskedForAtStart)
{
    {
        RegisterStore store;
        auto address = ParseRegisterAddress(server.Url(database, true));
        ASSERT_TRUE(address);
        ASSERT_TRUE(store.Open(*address)) << store.LastError().toStdString();
        RegisterEntry e = BigEntry(1, 0, 0);
        ASSERT_TRUE(store.Add({e})) << store.LastError().toStdString();
    }
    qunsetenv("PGPASSWORD");
    Open(server.Url(database, false));
    // Answered first with a wrong password, which is asked for again, then with the right one.
    const QString answers[] = {QStringLiteral("not-the-password"), QString::fromLatin1(TestPostgresServer::Password)};
    QStringList questions;
    auto* poll = new QTimer(window.get());
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [&questions, &answers, poll] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("dlgRegisterPassword") || !dialog->isVisible() ||
            dialog->property("Answered").toBool())
            return;
        dialog->setProperty("Answered", true);
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("txtRegisterPassword"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(box->accessibleName().isEmpty());
        EXPECT_FALSE(dialog->accessibleName().isEmpty());
        questions << dialog->findChild<QLabel*>(QStringLiteral("lblRegisterPassword"))->text();
        box->setText(answers[std::min<qsizetype>(questions.size(), 2) - 1]);
        if (questions.size() >= 2)
            poll->stop();
        dialog->findChild<QPushButton*>(QStringLiteral("cmdRegisterPasswordOk"))->click();
    });
    poll->start();
    window->ShowRegisterPage();
    RegisterPage& page = Page();
    ASSERT_TRUE(TurnUntil([&] { return questions.size() == 2 && !page.Busy(); }));
    EXPECT_TRUE(questions[0].startsWith(
        "The register's server asks for a password, and none was found in PGPASSWORD or ~/.pgpass."))
        << questions[0].toStdString();
    EXPECT_TRUE(questions[1].startsWith("The register's server did not accept the password."))
        << questions[1].toStdString();
    Settle(page);
    EXPECT_EQ(Messages(), "");
    QTableWidget* employees = page.View(RegisterPage::EmployeesTab);
    ASSERT_EQ(employees->rowCount(), 1);
    EXPECT_EQ(Cell(employees, 0, "Employee"), "Worker 001");
    // 2.00 m/s² alone: 64 points.
    EXPECT_EQ(Cell(employees, 0, "Highest points"), "64");

    // Nothing of the password in the settings, however they are written.
    window.reset();
    QDirIterator files(home.filePath("config"), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_THAT(f.readAll(), ::testing::Not(ContainsText(TestPostgresServer::Password))) << f.fileName().toStdString();
    }
}

}  // namespace
