// The exposure register against real databases: an SQLite file in a temporary folder and a PostgreSQL
// server the test program starts itself. Every case runs on both.
#include "TestPostgresServer.h"
#include "core/app/Preferences.h"
#include "core/assessment/ExposureCalculations.h"
#include "core/model/clsMeasurementData.h"
#include "core/register/RegisterEntries.h"
#include "core/register/RegisterSchema.h"
#include "core/register/RegisterStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <functional>
#include <map>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

struct Op {
    int Type = 1;
    QString Employee = QStringLiteral("Ann Hale");
    QString Tool = QStringLiteral("Grinder");
    QDate Day{2025, 3, 5};
    int StartHour = 8, StartMinute = 0, StartSecond = 0;
    std::array<double, 3> Rms{};
    std::array<double, 3> Vdv{};
    int ExposureHours = 2, ExposureMinutes = 0;
    int MeasuredMinutes = 15;
};

std::shared_ptr<clsMeasurementData> MakeMeasurement(const Op& op)
{
    auto m = std::make_shared<clsMeasurementData>();
    m->Instrument = QStringLiteral("Test meter 1");
    m->SerialNumber = QStringLiteral("40123");
    m->iMeasurementType = static_cast<std::int16_t>(op.Type);
    m->Employee = op.Employee;
    m->Tool = op.Tool;
    m->Location = QStringLiteral("Shop");
    m->StartDate.Day = static_cast<std::int16_t>(op.Day.day());
    m->StartDate.Month = static_cast<std::int16_t>(op.Day.month());
    m->StartDate.Year = static_cast<std::int16_t>(op.Day.year());
    m->EndDate = m->StartDate;
    m->StartTime.Hour = op.StartHour;
    m->StartTime.Minute = static_cast<std::int16_t>(op.StartMinute);
    m->StartTime.Second = static_cast<std::int16_t>(op.StartSecond);
    m->MeasurePeriod.Hour = op.MeasuredMinutes / 60;
    m->MeasurePeriod.Minute = static_cast<std::int16_t>(op.MeasuredMinutes % 60);
    m->ExpTime.Hour = op.ExposureHours;
    m->ExpTime.Minute = static_cast<std::int16_t>(op.ExposureMinutes);
    m->ValueX = op.Rms[0];
    m->ValueY = op.Rms[1];
    m->ValueZ = op.Rms[2];
    m->ValueX175 = op.Vdv[0];
    m->ValueY175 = op.Vdv[1];
    m->ValueZ175 = op.Vdv[2];
    m->Include = QStringLiteral("Y");
    return m;
}

RegisterEntry Entry(const Op& op, const QString& file = QStringLiteral("day.cd5"))
{
    const Preferences prefs;
    auto e = MakeRegisterEntry(prefs, *MakeMeasurement(op), file);
    EXPECT_TRUE(e.has_value());
    return e.value_or(RegisterEntry{});
}

// A hand-arm operation of `rms` m/s² (on x) for `hours`, on a day at a start minute.
Op HandArm(const QString& employee, QDate day, double rms, int hours, int startMinute = 0,
           const QString& tool = QStringLiteral("Grinder"))
{
    Op op;
    op.Employee = employee;
    op.Day = day;
    op.Rms = {rms, 0, 0};
    op.ExposureHours = hours;
    op.StartHour = 6 + startMinute / 60;
    op.StartMinute = startMinute % 60;
    op.Tool = tool;
    return op;
}

enum class Engine { SQLite, PostgreSQL };

class RegisterStoreTest : public ::testing::TestWithParam<Engine> {
protected:
    static void TearDownTestSuite() { TestPostgresServer::StopShared(); }

    void SetUp() override
    {
        if (GetParam() == Engine::SQLite) {
            ASSERT_TRUE(dir.isValid());
            address.FilePath = dir.filePath(QStringLiteral("sub/register.sqlite"));
        } else {
            TestPostgresServer* server = TestPostgresServer::Shared();
            ASSERT_NE(server, nullptr) << TestPostgresServer::StartError().toStdString();
            QString error;
            const QString name = server->CreateDatabase(&error);
            ASSERT_FALSE(name.isEmpty()) << error.toStdString();
            const auto parsed = ParseRegisterAddress(server->Url(name), &error);
            ASSERT_TRUE(parsed) << error.toStdString();
            address = *parsed;
        }
        ASSERT_TRUE(store.Open(address)) << store.LastError().toStdString();
    }

    std::vector<RegisterDay> DaysOf(const QString& employee, int kind)
    {
        const auto days = store.Days(employee, kind);
        EXPECT_TRUE(days) << store.LastError().toStdString();
        return days.value_or(std::vector<RegisterDay>{});
    }

    // Runs statements on the register with a connection of the test's own; the first value of the last one.
    QVariant Sql(const RegisterAddress& a, const QStringList& statements, bool* ok = nullptr)
    {
        QVariant first;
        bool good = true;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(a.Postgres ? "QPSQL" : "QSQLITE", "raw");
            db.setHostName(a.Host);
            db.setPort(a.Port);
            db.setDatabaseName(a.Postgres ? a.Database : a.FilePath);
            db.setUserName(a.User);
            db.setPassword(a.Password);
            good = db.open();
            QSqlQuery q(db);
            for (const QString& sql : statements) {
                good = good && q.exec(sql);
                if (!good)
                    ADD_FAILURE_AT(__FILE__, __LINE__) << sql.toStdString() << ": " << q.lastError().text().toStdString();
            }
            if (good && q.next())
                first = q.value(0);
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase("raw");
        if (ok)
            *ok = good;
        return first;
    }

    QTemporaryDir dir;
    RegisterAddress address;
    RegisterStore store;
};

const QDate Day1(2025, 3, 5);

TEST_P(RegisterStoreTest, AddsEachMeasurementOnceHoweverOftenItIsAdded)
{
    const std::vector<RegisterEntry> first{Entry(HandArm("Ann Hale", Day1, 4.0, 2, 0), "a.cd5"),
                                           Entry(HandArm("Ann Hale", Day1, 3.0, 2, 150), "a.cd5"),
                                           Entry(HandArm("Bob Reid", Day1, 5.0, 1, 30), "a.cd5")};
    struct Step {
        std::vector<RegisterEntry> Entries;
        int Added, Held;
    };
    // The same measurements again, then from another datafile with the exposure time edited, then one new
    // among held ones. (A measurement is held once per employee: a copy under another name is that
    // employee's, see CopiedRowsCountForEachEmployee.)
    Op edited = HandArm("Ann Hale", Day1, 4.0, 2, 0);
    edited.ExposureHours = 6;
    const Step steps[] = {
        {first, 3, 0},
        {first, 0, 3},
        {{Entry(edited, "copy.cd5")}, 0, 1},
        {{first[0], Entry(HandArm("Bob Reid", Day1, 2.0, 1, 300), "b.cd5"), first[2]}, 1, 2},
    };
    for (const Step& step : steps) {
        const auto r = store.Add(step.Entries);
        ASSERT_TRUE(r) << store.LastError().toStdString();
        EXPECT_EQ(r->Added, step.Added);
        EXPECT_EQ(r->Held, step.Held);
    }
    const auto ann = DaysOf("Ann Hale", 1);
    ASSERT_EQ(ann.size(), 1u);
    EXPECT_EQ(ann[0].Measurements, 2);
    EXPECT_NEAR(ann[0].A8, 2.5, 1e-9);
    EXPECT_TRUE(DaysOf("A. Hale", 1).empty());
    const auto bob = DaysOf("Bob Reid", 1);
    ASSERT_EQ(bob.size(), 1u);
    EXPECT_EQ(bob[0].Measurements, 2);
    // √((5·√(1/8))² + (2·√(1/8))²) = √(29/8)
    EXPECT_NEAR(bob[0].A8, std::sqrt(29.0 / 8), 1e-6);

    // The employees list follows every addition.
    for (int extra = 0; extra < 2; ++extra) {
        const auto list = store.Employees(RegisterCriteria{});
        ASSERT_TRUE(list) << store.LastError().toStdString();
        ASSERT_EQ(list->size(), 2u);
        EXPECT_EQ((*list)[1].Employee, "Bob Reid");
        EXPECT_EQ((*list)[1].Days, 1 + extra);
        EXPECT_EQ((*list)[1].LastDay, Day1.addDays(extra));
        ASSERT_TRUE(store.Add({Entry(HandArm("Bob Reid", Day1.addDays(1), 6.0, 8, 0), "c.cd5")}));
    }

    // Held after closing and opening again.
    store.Close();
    ASSERT_TRUE(store.Open(address)) << store.LastError().toStdString();
    const auto again = store.Add(first);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Held, 3);
}

TEST_P(RegisterStoreTest, DayFromTwoFilesGivesTheDailyFigures)
{
    // Hand-arm: 4.0 m/s² for 2 h in the morning's file, 3.0 m/s² for 2 h in the afternoon's: partial A(8)
    // 2.0 and 1.5, daily √(4 + 2.25) = 2.50, exactly the action value and so not above it; points 64 + 36.
    ASSERT_TRUE(store.Add({Entry(HandArm("Ann Hale", Day1, 4.0, 2, 0), "morning.cd5")}));
    ASSERT_TRUE(store.Add({Entry(HandArm("Ann Hale", Day1, 3.0, 2, 240, "Drill"), "afternoon.cd5")}));

    // Whole-body: 0.6/0.3/0.5 m/s² for 4 h and 0.2/0.2/0.9 m/s² for 3 h. Per axis
    // x √((0.36·4 + 0.04·3)/8) = 0.44, y 0.24, z √((0.25·4 + 0.81·3)/8) = 0.65: the day's A(8) is 0.65, where
    // combining each operation's dominant axis gives √((0.36·4 + 0.81·3)/8) = 0.70.
    // VDV: the first measured over its 4 h of exposure (2/1/3), the second for 1 h of its 3 h (1/1/4, times
    // 3^¼ for the shift): z (3⁴ + 4⁴·3)^¼ = 849^¼ = 5.40.
    Op first;
    first.Type = 2;
    first.Employee = QStringLiteral("Carl Dunmore");
    first.Tool = QStringLiteral("Forklift");
    first.Rms = {0.6, 0.3, 0.5};
    first.Vdv = {2.0, 1.0, 3.0};
    first.ExposureHours = 4;
    first.MeasuredMinutes = 240;
    Op second = first;
    second.Tool = QStringLiteral("Dumper");
    second.StartHour = 13;
    second.Rms = {0.2, 0.2, 0.9};
    second.Vdv = {1.0, 1.0, 4.0};
    second.ExposureHours = 3;
    second.MeasuredMinutes = 60;
    const RegisterEntry morning = Entry(first, "morning.cd5");
    const RegisterEntry afternoon = Entry(second, "afternoon.cd5");
    EXPECT_NEAR(std::sqrt(morning.PartialA8 * morning.PartialA8 + afternoon.PartialA8 * afternoon.PartialA8),
                std::sqrt((0.36 * 4 + 0.81 * 3) / 8), 1e-6);
    ASSERT_TRUE(store.Add({morning}));
    ASSERT_TRUE(store.Add({afternoon}));

    const auto ann = DaysOf("Ann Hale", 1);
    ASSERT_EQ(ann.size(), 1u);
    EXPECT_EQ(ann[0].Day, Day1);
    EXPECT_EQ(ann[0].Measurements, 2);
    EXPECT_NEAR(ann[0].A8, 2.5, 1e-6);
    EXPECT_EQ(ann[0].Points, 100);
    EXPECT_EQ(ann[0].Tools, (QStringList{"Drill", "Grinder"}));
    EXPECT_FALSE(ann[0].Vdv);

    const auto carl = DaysOf("Carl Dunmore", 2);
    ASSERT_EQ(carl.size(), 1u);
    EXPECT_NEAR(carl[0].A8, std::sqrt((0.25 * 4 + 0.81 * 3) / 8), 1e-6);
    EXPECT_EQ(QString::number(carl[0].A8, 'f', 2), "0.65");
    ASSERT_TRUE(carl[0].Vdv);
    EXPECT_NEAR(*carl[0].Vdv, std::pow(849.0, 0.25), 1e-6);
    EXPECT_NEAR(carl[0].Hours, 7.0, 1e-9);

    const auto employees = store.Employees(RegisterCriteria{});
    ASSERT_TRUE(employees);
    ASSERT_EQ(employees->size(), 2u);
    const EmployeeSummary& a = (*employees)[0];
    EXPECT_EQ(a.Employee, "Ann Hale");
    EXPECT_EQ(a.Days, 1);
    EXPECT_EQ(a.DaysAboveAction, 0);
    EXPECT_EQ(a.HighestPoints, 100);
    EXPECT_NEAR(a.Hours, 4.0, 1e-9);
    const EmployeeSummary& c = (*employees)[1];
    EXPECT_EQ(c.Kind, 2);
    EXPECT_EQ(c.DaysAboveAction, 1);  // 0.65 > 0.5
    EXPECT_EQ(c.DaysAboveLimit, 0);
}

TEST_P(RegisterStoreTest, EmployeesAndSurveillanceCountDaysStrictlyAboveTheCriteria)
{
    const QDate today(2025, 6, 30);
    std::vector<RegisterEntry> entries;
    const auto day = [&](const char* who, QDate d, double rms, int hours) {
        entries.push_back(Entry(HandArm(QString::fromLatin1(who), d, rms, hours)));
    };
    // Dee: two days above the action value (3.0 for 8 h), one above the limit value too (6.0 for 8 h).
    day("Dee Marsh", QDate(2025, 1, 10), 3.0, 8);
    day("Dee Marsh", QDate(2025, 6, 30), 6.0, 8);
    // Eve: one day above in the last twelve months, one a day too early to count.
    day("Eve Stone", QDate(2025, 2, 1), 3.0, 8);
    day("Eve Stone", QDate(2024, 6, 30), 3.0, 8);
    // Finn: three days exactly at the action value, one exactly at the limit value: none above.
    day("Finn Ward", QDate(2025, 3, 1), 2.5, 8);
    day("Finn Ward", QDate(2025, 3, 2), 2.5, 8);
    day("Finn Ward", QDate(2025, 3, 3), 5.0, 8);
    // Gus: above, but after today.
    day("Gus Lane", QDate(2025, 7, 1), 4.0, 8);
    day("Gus Lane", QDate(2025, 7, 2), 4.0, 8);
    ASSERT_TRUE(store.Add(entries)) << store.LastError().toStdString();

    const auto employees = store.Employees(RegisterCriteria{});
    ASSERT_TRUE(employees) << store.LastError().toStdString();
    struct Expected {
        const char* Name;
        int Days, AboveAction, AboveLimit;
        std::int64_t Highest;
        QDate Last;
    };
    const Expected expected[] = {
        {"Dee Marsh", 2, 2, 1, 576, QDate(2025, 6, 30)},  // (6/2.5)² · 100
        {"Eve Stone", 2, 2, 0, 144, QDate(2025, 2, 1)},
        {"Finn Ward", 3, 1, 0, 400, QDate(2025, 3, 3)},
        {"Gus Lane", 2, 2, 0, 256, QDate(2025, 7, 2)},
    };
    ASSERT_EQ(employees->size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const EmployeeSummary& s = (*employees)[i];
        SCOPED_TRACE(expected[i].Name);
        EXPECT_EQ(s.Employee, expected[i].Name);
        EXPECT_EQ(s.Days, expected[i].Days);
        EXPECT_EQ(s.DaysAboveAction, expected[i].AboveAction);
        EXPECT_EQ(s.DaysAboveLimit, expected[i].AboveLimit);
        EXPECT_EQ(s.HighestPoints, expected[i].Highest);
        EXPECT_EQ(s.LastDay, expected[i].Last);
    }

    struct Case {
        int MinDays;
        std::vector<std::tuple<const char*, int, QDate>> Listed;
    };
    const Case cases[] = {
        {2, {{"Dee Marsh", 2, QDate(2025, 6, 30)}}},
        {1, {{"Dee Marsh", 2, QDate(2025, 6, 30)}, {"Eve Stone", 1, QDate(2025, 2, 1)}, {"Finn Ward", 1, QDate(2025, 3, 3)}}},
        {3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.MinDays);
        const auto lines = store.Surveillance(RegisterCriteria{}, c.MinDays, today);
        ASSERT_TRUE(lines) << store.LastError().toStdString();
        ASSERT_EQ(lines->size(), c.Listed.size());
        for (std::size_t i = 0; i < c.Listed.size(); ++i) {
            EXPECT_EQ((*lines)[i].Employee, std::get<0>(c.Listed[i]));
            EXPECT_EQ((*lines)[i].DaysAboveAction, std::get<1>(c.Listed[i]));
            EXPECT_EQ((*lines)[i].LastDayAboveAction, std::get<2>(c.Listed[i]));
        }
    }

    // Stricter criteria in force count more days.
    RegisterCriteria strict;
    strict.Action[1] = 2.0;
    const auto strictEmployees = store.Employees(strict);
    ASSERT_TRUE(strictEmployees);
    EXPECT_EQ((*strictEmployees)[2].Employee, "Finn Ward");
    EXPECT_EQ((*strictEmployees)[2].DaysAboveAction, 3);
    EXPECT_EQ(store.Employees(RegisterCriteria{})->at(2).DaysAboveAction, 1);
    const auto stricter = store.Surveillance(strict, 2, today);
    ASSERT_TRUE(stricter);
    ASSERT_EQ(stricter->size(), 2u);
    EXPECT_EQ((*stricter)[1].Employee, "Finn Ward");
    EXPECT_EQ((*stricter)[1].DaysAboveAction, 3);
}

TEST_P(RegisterStoreTest, ToolsGiveTheirMedianAndHighestMagnitude)
{
    ASSERT_TRUE(store.Add({Entry(HandArm("Ann Hale", Day1, 3.0, 1, 0)), Entry(HandArm("Ann Hale", Day1, 5.0, 1, 60)),
                           Entry(HandArm("Bob Reid", Day1, 4.0, 1, 0)),
                           Entry(HandArm("Bob Reid", Day1, 2.0, 1, 60, "Drill")),
                           Entry(HandArm("Bob Reid", Day1, 6.0, 1, 120, "Drill"))}));
    const auto tools = store.Tools();
    ASSERT_TRUE(tools) << store.LastError().toStdString();
    ASSERT_EQ(tools->size(), 2u);
    EXPECT_EQ((*tools)[0].Tool, "Drill");
    EXPECT_EQ((*tools)[0].Measurements, 2);
    EXPECT_NEAR((*tools)[0].Median, 4.0, 1e-9);
    EXPECT_NEAR((*tools)[0].Highest, 6.0, 1e-9);
    EXPECT_EQ((*tools)[1].Tool, "Grinder");
    EXPECT_NEAR((*tools)[1].Median, 4.0, 1e-9);
    EXPECT_NEAR((*tools)[1].Highest, 5.0, 1e-9);
}

// One measurement given twice in one add (a datafile read twice, or batches of many rows a statement): held
// once, and its day counts it once.
TEST_P(RegisterStoreTest, AMeasurementGivenTwiceInOneAddIsHeldOnce)
{
    std::vector<RegisterEntry> entries;
    for (int i = 0; i < 1200; ++i)
        entries.push_back(Entry(HandArm("Ann Hale", Day1.addDays(i), 4.0, 2, 0)));
    entries.push_back(entries[700]);
    const auto r = store.Add(entries);
    ASSERT_TRUE(r) << store.LastError().toStdString();
    EXPECT_EQ(r->Added, 1200);
    EXPECT_EQ(r->Held, 1);
    // 4.0 m/s² for 2 h once: A(8)² = 16·2/8 = 4, A(8) = 2.0.
    const auto days = DaysOf("Ann Hale", 1);
    ASSERT_EQ(days.size(), 1200u);
    EXPECT_EQ(days[700].Measurements, 1);
    EXPECT_NEAR(days[700].A8, 2.0, 1e-9);
}

// A kept line of the employees list is brought along by each add (new days, a day that grows across the action
// value, a later last day) without being made again, and reads the same as the line made from its days.
TEST_P(RegisterStoreTest, EmployeesLinesKeptThroughAddsMatchTheLinesMadeFromTheDays)
{
    // Day 1: 4.0 m/s² for 2 h, A(8)² = 16·2/8 = 4 (A(8) 2.00, not above 2.5), points 100·4/6.25 = 64.
    ASSERT_TRUE(store.Add({Entry(HandArm("Ann Hale", Day1, 4.0, 2, 0))}));
    auto lines = store.Employees(RegisterCriteria{});
    ASSERT_TRUE(lines && lines->size() == 1u) << store.LastError().toStdString();
    EXPECT_EQ((*lines)[0].HighestPoints, 64);
    struct Stage {
        const char* what;
        std::vector<Op> add;
        std::int32_t days, aboveAction, aboveLimit;
        std::int64_t highest, latest;
        QDate last;
        double hours;
    };
    const Stage stages[] = {
        // Day 1 grows by 3.0 for 4 h: 4 + 9·4/8 = 8.5, A(8) 2.92 above the action value, 136 points; day 2 is new:
        // 8.0 for 4 h, 64·4/8 = 32, A(8) 5.66 above the limit, 512 points; the day before day 1: 2.0 for 1 h,
        // 4/8 = 0.5, 8 points. Hours 2 + 4 + 4 + 1 = 11.
        {"a day grown across the action value, a later and an earlier day",
         {HandArm("Ann Hale", Day1, 3.0, 4, 180), HandArm("Ann Hale", Day1.addDays(1), 8.0, 4, 0),
          HandArm("Ann Hale", Day1.addDays(-1), 2.0, 1, 0)},
         3, 2, 1, 512, 512, Day1.addDays(1), 11.0},
        // Day 2 grows by 1.0 for 8 h: 32 + 1 = 33, 528 points, the highest and the latest. Hours 19.
        {"the last day grown", {HandArm("Ann Hale", Day1.addDays(1), 1.0, 8, 300)}, 3, 2, 1, 528, 528,
         Day1.addDays(1), 19.0},
        // Two days before day 1: 5.0 for 2 h, 25·2/8 = 6.25, A(8) 2.50, not above (as shown), 100 points.
        {"an earlier day at the action value", {HandArm("Ann Hale", Day1.addDays(-2), 5.0, 2, 0)}, 4, 2, 1, 528, 528,
         Day1.addDays(1), 21.0},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        std::vector<RegisterEntry> entries;
        for (const Op& op : stage.add)
            entries.push_back(Entry(op));
        ASSERT_TRUE(store.Add(entries)) << store.LastError().toStdString();
        // The line was brought along by the add, not left to be made again.
        EXPECT_EQ(Sql(address, {"SELECT stale FROM employee_summary WHERE employee = 'Ann Hale'"}).toInt(), 0);
        for (const char* how : {"as kept", "made again from the days"}) {
            SCOPED_TRACE(how);
            if (std::string(how) != "as kept")
                Sql(address, {"UPDATE employee_summary SET stale = 1"});
            lines = store.Employees(RegisterCriteria{});
            ASSERT_TRUE(lines && lines->size() == 1u) << store.LastError().toStdString();
            const EmployeeSummary& ann = (*lines)[0];
            EXPECT_EQ(ann.Days, stage.days);
            EXPECT_EQ(ann.DaysAboveAction, stage.aboveAction);
            EXPECT_EQ(ann.DaysAboveLimit, stage.aboveLimit);
            EXPECT_EQ(ann.HighestPoints, stage.highest);
            EXPECT_EQ(ann.LatestPoints, stage.latest);
            EXPECT_EQ(ann.LastDay, stage.last);
            EXPECT_NEAR(ann.Hours, stage.hours, 1e-9);
        }
    }
}

// The tools' lines are kept and grown by each add, and made again after a correction: the median stays the
// exact middle of the tool's held magnitudes (the mean of the two middle ones for an even count), whatever the
// order the measurements came in, with repeated magnitudes, on a second connection, and after removals.
TEST_P(RegisterStoreTest, ToolsKeepTheExactMedianThroughAddsAndCorrections)
{
    struct Step {
        const char* what;
        std::vector<double> add;  // Grinder magnitudes (x only, so the vector sum is the value), in this order
        int removeFirst;          // then remove this many of the largest held
        std::int32_t count;
        double median, highest;   // worked by hand from the sorted magnitudes
    };
    const Step steps[] = {
        // {3, 5}: (3 + 5) / 2 = 4
        {"two", {5.0, 3.0}, 0, 2, 4.0, 5.0},
        // {3, 4, 5}: 4
        {"a third in the middle", {4.0}, 0, 3, 4.0, 5.0},
        // {1, 3, 4, 5, 10}: 4
        {"one under, one over", {10.0, 1.0}, 0, 5, 4.0, 10.0},
        // {1, 3, 4, 5, 6, 7, 8, 10}: (5 + 6) / 2 = 5.5 — the median moves up past the old one
        {"three over", {8.0, 6.0, 7.0}, 0, 8, 5.5, 10.0},
        // {1, 3, 4, 5, 5, 5, 6, 7, 8, 10}: (5 + 5) / 2 = 5 — repeated magnitudes at the middle
        {"two repeats", {5.0, 5.0}, 0, 10, 5.0, 10.0},
        // {0.5, 0.6, 0.7, 0.8, 1, 3, 4, 5, 5, 5, 6, 7, 8, 10}: (4 + 5) / 2 = 4.5 — moves down
        {"four under", {0.8, 0.5, 0.7, 0.6}, 0, 14, 4.5, 10.0},
        // 10 and 8 removed: {0.5, 0.6, 0.7, 0.8, 1, 3, 4, 5, 5, 5, 6, 7}: (3 + 4) / 2 = 3.5, highest 7
        {"the two largest removed", {}, 2, 12, 3.5, 7.0},
        // {0.5, 0.6, 0.7, 0.8, 1, 2, 3, 4, 5, 5, 5, 6, 7}: 3
        {"one more after the removal", {2.0}, 0, 13, 3.0, 7.0},
    };
    int minute = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        std::vector<RegisterEntry> entries;
        for (double a : step.add)
            entries.push_back(Entry(HandArm("Ann Hale", Day1, a, 1, minute++)));
        if (!entries.empty()) {
            ASSERT_TRUE(store.Add(entries)) << store.LastError().toStdString();
        }
        if (step.removeFirst > 0) {
            auto held = store.Measurements("Ann Hale").value_or(std::vector<HeldMeasurement>{});
            std::sort(held.begin(), held.end(),
                      [](const HeldMeasurement& a, const HeldMeasurement& b) { return a.Magnitude > b.Magnitude; });
            ASSERT_GE(held.size(), static_cast<std::size_t>(step.removeFirst));
            std::vector<qint64> ids;
            for (int i = 0; i < step.removeFirst; ++i)
                ids.push_back(held[i].Id);
            ASSERT_TRUE(store.Remove(ids, "wrong tool")) << store.LastError().toStdString();
        }
        // Read twice (the second time as kept) and by a second program.
        RegisterStore other;
        ASSERT_TRUE(other.Open(address)) << other.LastError().toStdString();
        for (RegisterStore* reader : {&store, &store, &other}) {
            const auto tools = reader->Tools();
            ASSERT_TRUE(tools) << reader->LastError().toStdString();
            ASSERT_EQ(tools->size(), 1u);
            EXPECT_EQ((*tools)[0].Tool, "Grinder");
            EXPECT_EQ((*tools)[0].Measurements, step.count);
            EXPECT_DOUBLE_EQ((*tools)[0].Median, step.median);
            EXPECT_DOUBLE_EQ((*tools)[0].Highest, step.highest);
        }
    }
    // Every measurement of the tool moved to another employee: the tool keeps its figures.
    ASSERT_TRUE(store.RenameEmployee("Ann Hale", "Ann Reid", "married"));
    const auto tools = store.Tools();
    ASSERT_TRUE(tools && tools->size() == 1u);
    EXPECT_EQ((*tools)[0].Measurements, 13);
    EXPECT_DOUBLE_EQ((*tools)[0].Median, 3.0);
}

// An add tells its progress and can be cancelled at any step, while it inserts the measurements or while it
// makes the days: a cancelled add holds nothing of what it was given, and the same add then goes through whole.
TEST_P(RegisterStoreTest, ACancelledAddHoldsNothingAndTheProgressRunsToTheEnd)
{
    // 300 measurements on 300 days: 300 insert steps, then 300 day steps.
    std::vector<RegisterEntry> entries;
    for (int i = 0; i < 300; ++i)
        entries.push_back(Entry(HandArm("Ann Hale", Day1.addDays(i), 4.0, 2, 0), QStringLiteral("year.cd5")));
    struct Case {
        const char* when;
        qint64 cancelAfter;  // the first call with done above this cancels
    };
    for (const Case c : {Case{"while inserting", 0}, Case{"while making the days", 300}}) {
        SCOPED_TRACE(c.when);
        RegisterStore::AddOptions options;
        options.Progress = [&](qint64 done, qint64) { return done <= c.cancelAfter; };
        EXPECT_FALSE(store.Add(entries, options));
        EXPECT_TRUE(store.WasCancelled());
        const auto held = store.Measurements(QStringLiteral("Ann Hale"));
        ASSERT_TRUE(held) << store.LastError().toStdString();
        EXPECT_TRUE(held->empty());
        EXPECT_TRUE(DaysOf(QStringLiteral("Ann Hale"), 1).empty());
    }
    std::vector<std::pair<qint64, qint64>> calls;
    RegisterStore::AddOptions options;
    options.Progress = [&](qint64 done, qint64 total) {
        calls.emplace_back(done, total);
        return true;
    };
    const auto added = store.Add(entries, options);
    ASSERT_TRUE(added) << store.LastError().toStdString();
    EXPECT_FALSE(store.WasCancelled());
    EXPECT_EQ(added->Added, 300);
    EXPECT_EQ(DaysOf(QStringLiteral("Ann Hale"), 1).size(), 300u);
    ASSERT_FALSE(calls.empty());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_LE(calls[i].first, calls[i].second);
        if (i > 0) {
            EXPECT_GT(calls[i].first, calls[i - 1].first);
        }
    }
    EXPECT_EQ(calls.back(), std::make_pair(qint64{600}, qint64{600}));
}

TEST_P(RegisterStoreTest, TwoProgramsAddingAtOnceHoldEveryMeasurementOnce)
{
    // Two connections of their own, each in its own thread, add the same 400 measurements (and 50 of their own)
    // at the same moment: the unique key lets each measurement in once.
    std::vector<RegisterEntry> shared;
    for (int i = 0; i < 400; ++i)
        shared.push_back(Entry(HandArm(QStringLiteral("Worker %1").arg(i % 20), Day1.addDays(i / 20), 3.0 + (i % 7) * 0.1,
                                       1, i % 300)));
    std::vector<RegisterEntry> own[2];
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 50; ++i)
            own[t].push_back(Entry(HandArm(QStringLiteral("Own %1").arg(t), Day1.addDays(i), 2.0, 1, t * 60)));
    std::optional<RegisterStore::AddResult> results[2];
    QString errors[2];
    std::atomic<int> ready{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back(QThread::create([&, t] {
            RegisterStore mine;
            if (!mine.Open(address)) {
                errors[t] = mine.LastError();
                return;
            }
            std::vector<RegisterEntry> entries = shared;
            entries.insert(entries.end(), own[t].begin(), own[t].end());
            std::reverse(entries.begin() + t * 100, entries.end());  // not in the same order
            ++ready;
            while (ready < 2)
                QThread::yieldCurrentThread();
            results[t] = mine.Add(entries);
            if (!results[t])
                errors[t] = mine.LastError();
        }));
        threads.back()->start();
    }
    for (auto& t : threads)
        ASSERT_TRUE(t->wait(120000));
    for (int t = 0; t < 2; ++t)
        ASSERT_TRUE(results[t]) << errors[t].toStdString();
    EXPECT_EQ(results[0]->Added + results[1]->Added, 500);
    EXPECT_EQ(results[0]->Held + results[1]->Held, 400);
    const auto employees = store.Employees(RegisterCriteria{});
    ASSERT_TRUE(employees);
    ASSERT_EQ(employees->size(), 22u);
    int days = 0;
    for (const auto& e : *employees)
        days += e.Days;
    EXPECT_EQ(days, 20 * 20 + 2 * 50);
    for (const auto& d : DaysOf("Worker 3", 1))
        EXPECT_EQ(d.Measurements, 1);
}

// The first schema, as version 1 of the program made it.
const char* const SchemaVersion1[] = {
    "CREATE TABLE register_meta (name VARCHAR(64) PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE measurements (fingerprint VARCHAR(64) PRIMARY KEY, kind INTEGER NOT NULL, employee TEXT NOT NULL,"
    " day VARCHAR(10) NOT NULL, start_time VARCHAR(8) NOT NULL, tool TEXT NOT NULL, location TEXT NOT NULL,"
    " axis_x DOUBLE PRECISION NOT NULL, axis_y DOUBLE PRECISION NOT NULL, axis_z DOUBLE PRECISION NOT NULL,"
    " k_x DOUBLE PRECISION NOT NULL, k_y DOUBLE PRECISION NOT NULL, k_z DOUBLE PRECISION NOT NULL,"
    " magnitude DOUBLE PRECISION NOT NULL, exposure_hours DOUBLE PRECISION NOT NULL,"
    " partial_a8 DOUBLE PRECISION NOT NULL, points INTEGER NOT NULL, shift_vdv DOUBLE PRECISION,"
    " vdv_x DOUBLE PRECISION, vdv_y DOUBLE PRECISION, vdv_z DOUBLE PRECISION, serial TEXT NOT NULL,"
    " source_file TEXT NOT NULL)",
    "CREATE INDEX measurements_by_employee ON measurements (employee, kind, day)",
    "INSERT INTO register_meta (name, value) VALUES ('schema_version', '1')",
    // Ann: 4.0 m/s² for 2 h and 3.0 m/s² for 2 h on one day; Carl: whole-body 0.6/0.3/0.5 for 4 h with
    // VDV 2/1/3, and 0.2/0.2/0.9 for 3 h with shift VDV per axis 1/1/4·3^¼.
    "INSERT INTO measurements VALUES ('f1', 1, 'Ann Hale', '2025-03-05', '08:00:00', 'Grinder', 'Shop',"
    " 4, 0, 0, 1, 1, 1, 4, 2, 2, 64, NULL, NULL, NULL, NULL, '40123', 'morning.cd5')",
    "INSERT INTO measurements VALUES ('f2', 1, 'Ann Hale', '2025-03-05', '13:00:00', 'Drill', 'Shop',"
    " 3, 0, 0, 1, 1, 1, 3, 2, 1.5, 36, NULL, NULL, NULL, NULL, '40123', 'afternoon.cd5')",
    "INSERT INTO measurements VALUES ('f3', 2, 'Carl Dunmore', '2025-03-05', '06:00:00', 'Forklift', 'Yard',"
    " 0.6, 0.3, 0.5, 1, 1, 1, 0.6, 4, 0.42426, 145, 3, 2, 1, 3, '40123', 'morning.cd5')",
    "INSERT INTO measurements VALUES ('f4', 2, 'Carl Dunmore', '2025-03-05', '13:00:00', 'Dumper', 'Yard',"
    " 0.2, 0.2, 0.9, 1, 1, 1, 0.9, 3, 0.55114, 122, 5.26, 1.316074013, 1.316074013, 5.264296053, '40123',"
    " 'afternoon.cd5')",
};

TEST_P(RegisterStoreTest, MigratesARegisterOfTheFirstSchemaVersion)
{
    store.Close();
    // A fresh database of version 1.
    RegisterAddress old = address;
    if (GetParam() == Engine::SQLite) {
        old.FilePath = dir.filePath(QStringLiteral("old.sqlite"));
    } else {
        QString error;
        old.Database = TestPostgresServer::Shared()->CreateDatabase(&error);
        ASSERT_FALSE(old.Database.isEmpty()) << error.toStdString();
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(old.Postgres ? "QPSQL" : "QSQLITE", "version1");
        if (old.Postgres) {
            db.setHostName(old.Host);
            db.setPort(old.Port);
            db.setDatabaseName(old.Database);
            db.setUserName(old.User);
            db.setPassword(old.Password);
        } else {
            db.setDatabaseName(old.FilePath);
        }
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char* sql : SchemaVersion1)
            ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << sql;
        db.close();
    }
    QSqlDatabase::removeDatabase("version1");

    RegisterStore migrated;
    ASSERT_TRUE(migrated.Open(old)) << migrated.LastError().toStdString();
    EXPECT_EQ(migrated.SchemaVersion(), RegisterStore::CurrentSchemaVersion);
    const auto ann = migrated.Days("Ann Hale", 1);
    ASSERT_TRUE(ann && ann->size() == 1u);
    EXPECT_NEAR((*ann)[0].A8, 2.5, 1e-9);
    EXPECT_EQ((*ann)[0].Points, 100);
    EXPECT_EQ((*ann)[0].Measurements, 2);
    const auto carl = migrated.Days("Carl Dunmore", 2);
    ASSERT_TRUE(carl && carl->size() == 1u);
    EXPECT_NEAR((*carl)[0].A8, std::sqrt((0.25 * 4 + 0.81 * 3) / 8), 1e-6);
    ASSERT_TRUE((*carl)[0].Vdv);
    EXPECT_NEAR(*(*carl)[0].Vdv, std::pow(849.0, 0.25), 1e-6);

    // Measurements added after the migration join the migrated days.
    ASSERT_TRUE(migrated.Add({Entry(HandArm("Ann Hale", QDate(2025, 3, 5), 2.0, 1, 600))}));
    const auto after = migrated.Days("Ann Hale", 1);
    ASSERT_TRUE(after && after->size() == 1u);
    EXPECT_EQ((*after)[0].Measurements, 3);
    EXPECT_NEAR((*after)[0].A8, std::sqrt(6.25 + 0.5), 1e-6);

    // Opening again leaves it as it is.
    migrated.Close();
    ASSERT_TRUE(migrated.Open(old)) << migrated.LastError().toStdString();
    EXPECT_EQ(migrated.Days("Ann Hale", 1)->size(), 1u);
}

TEST_P(RegisterStoreTest, RefusesARegisterOfANewerSchema)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(address.Postgres ? "QPSQL" : "QSQLITE", "newer");
        db.setHostName(address.Host);
        db.setPort(address.Port);
        db.setDatabaseName(address.Postgres ? address.Database : address.FilePath);
        db.setUserName(address.User);
        db.setPassword(address.Password);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("UPDATE register_meta SET value = '99' WHERE name = 'schema_version'"));
        db.close();
    }
    QSqlDatabase::removeDatabase("newer");
    store.Close();
    EXPECT_FALSE(store.Open(address));
    EXPECT_THAT(store.LastError(), ContainsText("newer version")) << store.LastError().toStdString();
}

// Whole-body operation of rms x/y/z (first family: factors 1) for `minutes` of exposure, measured over all of it,
// with the VDV per axis.
Op WholeBody(const QString& employee, QDate day, std::array<double, 3> rms, std::array<double, 3> vdv, int minutes,
             int startHour = 6)
{
    Op op;
    op.Type = 2;
    op.Employee = employee;
    op.Day = day;
    op.Tool = QStringLiteral("Forklift");
    op.Rms = rms;
    op.Vdv = vdv;
    op.ExposureHours = minutes / 60;
    op.ExposureMinutes = minutes % 60;
    op.MeasuredMinutes = minutes;
    op.StartHour = startHour;
    return op;
}

TEST_P(RegisterStoreTest, DaysAreJudgedAsShownWithOnePointsFigureEach)
{
    struct Case {
        const char* What;
        std::vector<RegisterEntry> Entries;  // each added on its own, as from separate datafiles
        const char* Employee;
        int Kind;
        double A8;
        std::int64_t Points;
        bool AboveAction, AboveLimit;
        std::optional<double> Vdv;
        bool VdvAboveAction, VdvAboveLimit;
    };
    const QDate d(2025, 4, 7);
    std::vector<RegisterEntry> sixUses;
    for (int i = 0; i < 6; ++i) {
        Op op = HandArm("Cy Moss", d, 4.0, 0, i * 30);
        op.ExposureMinutes = 10;
        sixUses.push_back(Entry(op, QStringLiteral("use%1.cd5").arg(i)));
    }
    const Case cases[] = {
        // 2.5 m/s² for 4 h twice: A(8)² = 2 · 2.5² · 4/8 = 6.25, A(8) 2.50, not above the 2.5 action value;
        // points 100 · 6.25 / 2.5² = 100.
        {"two halves at the action value",
         {Entry(HandArm("Ann Hale", d, 2.5, 4, 0), "am.cd5"), Entry(HandArm("Ann Hale", d, 2.5, 4, 240), "pm.cd5")},
         "Ann Hale", 1, 2.5, 100, false, false, std::nullopt, false, false},
        // 5.0 m/s² for 4 h twice: A(8)² = 2 · 25 · 4/8 = 25, A(8) 5.00: above the action value, not above the
        // 5.0 limit value; points 100 · 25 / 6.25 = 400.
        {"two halves at the limit value",
         {Entry(HandArm("Bob Reid", d, 5.0, 4, 0), "am.cd5"), Entry(HandArm("Bob Reid", d, 5.0, 4, 240), "pm.cd5")},
         "Bob Reid", 1, 5.0, 400, true, false, std::nullopt, false, false},
        // Six 10-minute uses at 4.0 m/s²: A(8)² = 6 · 16 · (1/6)/8 = 2, A(8) √2 = 1.41; points 100 · 2 / 6.25 = 32
        // (each use alone 5.33, rounded up 6, would sum to 36).
        {"six short uses", sixUses, "Cy Moss", 1, std::sqrt(2.0), 32, false, false, std::nullopt, false, false},
        // Two whole-body logs, the first dominated by x (0.6/0.3/0.5 for 4 h), the second by z (0.2/0.2/0.9 for
        // 3 h). Per axis: x (0.36·4 + 0.04·3)/8 = 0.195, y (0.09·4 + 0.04·3)/8 = 0.06, z (0.25·4 + 0.81·3)/8
        // = 0.42875: A(8) = √0.42875 = 0.65 (above 0.5, below 1.15); points 100 · 0.42875 / 0.5² = 171.5 → 172
        // (the operations' dominant axes alone: 72 + 121.5 → 194). VDV z (3⁴ + 4⁴)^¼ = 337^¼ = 4.28.
        {"whole-body, two dominant axes",
         {Entry(WholeBody("Dee Marsh", d, {0.6, 0.3, 0.5}, {2, 1, 3}, 240), "am.cd8"),
          Entry(WholeBody("Dee Marsh", d, {0.2, 0.2, 0.9}, {1, 1, 4}, 180, 13), "pm.cd8")},
         "Dee Marsh", 2, std::sqrt(0.42875), 172, true, false, std::pow(337.0, 0.25), false, false},
        // A whole-body day of little r.m.s. but a high VDV: 0.35 on z for 8 h (A(8) 0.35, points
        // 100 · 0.1225 / 0.25 = 49) with VDV 11.77 on z: above the 9.1 VDV action value, below 21.
        {"whole-body VDV above the action value",
         {Entry(WholeBody("Eve Stone", d, {0.1, 0.1, 0.35}, {2, 2, 11.77}, 480))},
         "Eve Stone", 2, 0.35, 49, false, false, 11.77, true, false},
        // VDV exactly 21.00: above the action value, not above the limit value.
        {"whole-body VDV at the limit value",
         {Entry(WholeBody("Finn Ward", d, {0.1, 0.1, 0.2}, {2, 2, 21.0}, 480))},
         "Finn Ward", 2, 0.2, 16, false, false, 21.0, true, false},
        // The same person's hand-arm day: 3.0 m/s² for 8 h, A(8) 3.00, points 144.
        {"a person with both kinds", {Entry(HandArm("Dee Marsh", d, 3.0, 8, 0), "grind.cd5")},
         "Dee Marsh", 1, 3.0, 144, true, false, std::nullopt, false, false},
    };
    for (const Case& c : cases)
        for (const RegisterEntry& e : c.Entries)
            ASSERT_TRUE(store.Add({e})) << store.LastError().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto days = DaysOf(QString::fromLatin1(c.Employee), c.Kind);
        ASSERT_EQ(days.size(), 1u);
        const RegisterDay& day = days[0];
        EXPECT_NEAR(day.A8, c.A8, 1e-9);
        EXPECT_EQ(day.Points, c.Points);
        EXPECT_EQ(day.AboveAction, c.AboveAction);
        EXPECT_EQ(day.AboveLimit, c.AboveLimit);
        ASSERT_EQ(day.Vdv.has_value(), c.Vdv.has_value());
        if (c.Vdv) {
            EXPECT_NEAR(*day.Vdv, *c.Vdv, 1e-9);
        }
        EXPECT_EQ(day.VdvAboveAction, c.VdvAboveAction);
        EXPECT_EQ(day.VdvAboveLimit, c.VdvAboveLimit);
    }

    // The employees list and the surveillance list count the same days the flags mark.
    const auto employees = store.Employees(RegisterCriteria{});
    ASSERT_TRUE(employees) << store.LastError().toStdString();
    std::map<std::pair<QString, int>, EmployeeSummary> lines;
    for (const auto& e : *employees)
        lines[{e.Employee, e.Kind}] = e;
    EXPECT_EQ(lines.size(), 7u);  // Dee Marsh twice, once for each kind
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const EmployeeSummary& e = lines[{QString::fromLatin1(c.Employee), c.Kind}];
        EXPECT_EQ(e.Days, 1);
        EXPECT_EQ(e.DaysAboveAction, c.AboveAction ? 1 : 0);
        EXPECT_EQ(e.DaysAboveLimit, c.AboveLimit ? 1 : 0);
        EXPECT_EQ(e.DaysAboveVdvAction, c.VdvAboveAction ? 1 : 0);
        EXPECT_EQ(e.DaysAboveVdvLimit, c.VdvAboveLimit ? 1 : 0);
        EXPECT_EQ(e.HighestPoints, c.Points);
    }
    const auto listed = store.Surveillance(RegisterCriteria{}, 1, d);
    ASSERT_TRUE(listed) << store.LastError().toStdString();
    std::vector<std::pair<QString, int>> names;
    for (const auto& l : *listed)
        names.emplace_back(l.Employee, l.Kind);
    // Ann (2.50) and Cy (1.41) are not above 2.5; Eve (0.35) and Finn (0.20) not above 0.5.
    EXPECT_EQ(names, (std::vector<std::pair<QString, int>>{{"Bob Reid", 1}, {"Dee Marsh", 1}, {"Dee Marsh", 2}}));

    // The criteria in force decide: with a whole-body VDV action value of 12, Eve's 11.77 is not above it.
    RegisterCriteria other;
    other.VdvAction = 12;
    const auto eve = store.Days("Eve Stone", 2, other);
    ASSERT_TRUE(eve && eve->size() == 1u);
    EXPECT_FALSE((*eve)[0].VdvAboveAction);
    const auto relisted = store.Employees(other);
    ASSERT_TRUE(relisted);
    for (const auto& e : *relisted)
        if (e.Employee == "Eve Stone") {
            EXPECT_EQ(e.DaysAboveVdvAction, 0);
        }

    // The view other programs read gives the same day.
    EXPECT_EQ(Sql(address, {"SELECT points FROM employee_days WHERE employee = 'Cy Moss' AND kind = 'hand-arm'"}).toInt(),
              32);
    EXPECT_NEAR(Sql(address, {"SELECT a8 FROM employee_days WHERE employee = 'Dee Marsh' AND kind = 'whole-body'"})
                    .toDouble(),
                std::sqrt(0.42875), 1e-9);
}

QString ThisUser()
{
    const passwd* p = getpwuid(geteuid());
    return p ? QString::fromLocal8Bit(p->pw_name) : QString();
}

TEST_P(RegisterStoreTest, CorrectionsKeepEveryRowAndWriteTheHistory)
{
    store.SetProgram(QStringLiteral("register-test 9.9"));
    // Ann: 4.0 m/s² for 2 h (partial A(8)² 4) and 3.0 m/s² for 2 h (2.25); Bob: 2.0 m/s² for 2 h (1).
    ASSERT_TRUE(store.Add({Entry(HandArm("Ann Hale", Day1, 4.0, 2, 0)), Entry(HandArm("Ann Hale", Day1, 3.0, 2, 150)),
                           Entry(HandArm("Bob Reid", Day1, 2.0, 2, 0))}));
    const auto ann = store.Measurements("Ann Hale");
    ASSERT_TRUE(ann && ann->size() == 2u) << store.LastError().toStdString();
    EXPECT_EQ((*ann)[0].Program, "register-test 9.9");
    EXPECT_EQ((*ann)[0].AddedBy, ThisUser());
    EXPECT_TRUE((*ann)[0].AddedAt.isValid());
    const qint64 three = (*ann)[1].Id;  // the 3.0 m/s² one, started later

    struct Step {
        const char* What;
        std::function<std::optional<int>()> Run;
        std::optional<int> Changed;  // no value: refused
        // After it: the employees' daily A(8)² (0: no day), and the newest history line.
        double Ann, Bob, Robert;
        const char* Action, *Old, *New, *Reason;
    };
    const Step steps[] = {
        // Ann keeps 4, Bob 1 + 2.25 = 3.25.
        {"reassign", [&] { return store.Reassign({three}, "Bob Reid", "named wrongly on the meter"); }, 1, 4, 3.25, 0,
         "reassign", "Ann Hale", "Bob Reid", "named wrongly on the meter"},
        {"remove without a reason", [&] { return store.Remove({(*ann)[0].Id}, "  "); }, std::nullopt, 4, 3.25, 0,
         "reassign", "Ann Hale", "Bob Reid", "named wrongly on the meter"},
        {"remove", [&] { return store.Remove({(*ann)[0].Id}, "tool switched off, not used"); }, 1, 0, 3.25, 0, "remove",
         nullptr, "removed", "tool switched off, not used"},
        {"rename", [&] { return store.RenameEmployee("Bob Reid", "Robert Reid", "full name"); }, 2, 0, 0, 3.25,
         "rename", "Bob Reid", "Robert Reid", "full name"},
        {"rename onto someone", [&] { return store.RenameEmployee("Robert Reid", "Robert Reid", "x"); }, std::nullopt,
         0, 0, 3.25, "rename", "Bob Reid", "Robert Reid", "full name"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        const auto changed = step.Run();
        ASSERT_EQ(changed.has_value(), step.Changed.has_value()) << store.LastError().toStdString();
        if (changed) {
            EXPECT_EQ(*changed, *step.Changed);
        }
        const auto square = [&](const char* who) {
            const auto days = DaysOf(QString::fromLatin1(who), 1);
            return days.empty() ? 0.0 : days[0].A8 * days[0].A8;
        };
        EXPECT_NEAR(square("Ann Hale"), step.Ann, 1e-9);
        EXPECT_NEAR(square("Bob Reid"), step.Bob, 1e-9);
        EXPECT_NEAR(square("Robert Reid"), step.Robert, 1e-9);
        const auto history = store.History();
        ASSERT_TRUE(history && !history->empty()) << store.LastError().toStdString();
        const RegisterChange& last = history->front();
        EXPECT_EQ(last.Action, step.Action);
        if (step.Old) {
            EXPECT_EQ(last.OldValue, step.Old);
        }
        EXPECT_EQ(last.NewValue, step.New);
        EXPECT_EQ(last.Reason, step.Reason);
        EXPECT_EQ(last.User, ThisUser());
        EXPECT_EQ(last.Program, "register-test 9.9");
        EXPECT_LE(std::abs(last.When.secsTo(QDateTime::currentDateTimeUtc())), 120);
    }

    // A merge of a second spelling.
    ASSERT_TRUE(store.Add({Entry(HandArm("R. Reid", Day1.addDays(1), 2.5, 8, 0))}));
    EXPECT_FALSE(store.MergeEmployees("R. Reid", "Nobody", "typo"));
    const auto merged = store.MergeEmployees("R. Reid", "Robert Reid", "one person");
    ASSERT_TRUE(merged) << store.LastError().toStdString();
    EXPECT_EQ(*merged, 1);
    EXPECT_EQ(DaysOf("Robert Reid", 1).size(), 2u);
    EXPECT_TRUE(DaysOf("R. Reid", 1).empty());

    // Nothing was deleted: 4 rows added, 1 copied by the reassign, 2 by the rename, 1 by the merge; Ann's
    // removed row is listed with its reason when asked.
    EXPECT_EQ(Sql(address, {"SELECT COUNT(*) FROM measurements"}).toInt(), 8);
    EXPECT_EQ(Sql(address, {"SELECT COUNT(*) FROM measurements_current"}).toInt(), 3);
    EXPECT_TRUE(store.Measurements("Ann Hale")->empty());
    const auto removed = store.Measurements("Ann Hale", 1, true);
    ASSERT_TRUE(removed && removed->size() == 1u);
    EXPECT_TRUE((*removed)[0].Removed);
    EXPECT_EQ((*removed)[0].RemovedReason, "tool switched off, not used");
    EXPECT_EQ(store.KindsOf("Ann Hale")->size(), 0u);

    // The history of one employee, and the history cannot be changed.
    const auto robert = store.History("Robert Reid");
    ASSERT_TRUE(robert);
    ASSERT_EQ(robert->size(), 2u);
    EXPECT_EQ((*robert)[0].Action, "merge");
    EXPECT_EQ((*robert)[1].Action, "rename");
    EXPECT_EQ(Sql(address, {"SELECT COUNT(*) FROM audit_history"}).toInt(), 4);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(address.Postgres ? "QPSQL" : "QSQLITE", "tamper");
        db.setHostName(address.Host);
        db.setPort(address.Port);
        db.setDatabaseName(address.Postgres ? address.Database : address.FilePath);
        db.setUserName(address.User);
        db.setPassword(address.Password);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_FALSE(q.exec("UPDATE register_history SET reason = 'nothing'"));
        EXPECT_FALSE(q.exec("DELETE FROM register_history"));
        db.close();
    }
    QSqlDatabase::removeDatabase("tamper");
    EXPECT_EQ(store.History()->size(), 4u);
}

TEST_P(RegisterStoreTest, CorrectedDatafilesCopiedRowsAndPlaceholderNames)
{
    const QString file = QStringLiteral("/data/tuesday.cd5");
    std::vector<RegisterEntry> unnamed;
    for (int i = 0; i < 3; ++i)
        unnamed.push_back(Entry(HandArm(i == 2 ? "" : "Employee", Day1, 4.0, 2, i * 60), file));
    const auto first = store.Add(unnamed);
    ASSERT_TRUE(first) << store.LastError().toStdString();
    EXPECT_EQ(first->Added, 3);
    EXPECT_EQ(first->Unassigned, 3);
    EXPECT_TRUE(store.Employees(RegisterCriteria{})->empty());
    EXPECT_TRUE(store.Surveillance(RegisterCriteria{}, 1, Day1)->empty());
    EXPECT_EQ(store.Unassigned()->size(), 3u);

    // The names corrected in the datafile: found, not applied, then applied.
    std::vector<RegisterEntry> named = unnamed;
    for (auto& e : named)
        e.Employee = QStringLiteral("Ann Hale");
    const auto asked = store.Add(named);
    ASSERT_TRUE(asked) << store.LastError().toStdString();
    EXPECT_EQ(asked->Added, 0);
    EXPECT_EQ(asked->Reassigned, 0);
    ASSERT_EQ(asked->Corrections.size(), 2u);  // from "" and from "Employee"
    int found = 0;
    for (const auto& c : asked->Corrections) {
        EXPECT_EQ(c.To, "Ann Hale");
        EXPECT_EQ(c.SourceFile, file);
        found += c.Count;
    }
    EXPECT_EQ(found, 3);
    EXPECT_TRUE(DaysOf("Ann Hale", 1).empty());
    RegisterAddOptions apply;
    apply.ApplyCorrections = true;
    const auto applied = store.Add(named, apply);
    ASSERT_TRUE(applied) << store.LastError().toStdString();
    EXPECT_EQ(applied->Reassigned, 3);
    EXPECT_EQ(applied->Added, 0);
    EXPECT_TRUE(store.Unassigned()->empty());
    // 3 × 4.0 m/s² for 2 h: A(8)² = 3 · 16 · 2/8 = 12.
    const auto ann = DaysOf("Ann Hale", 1);
    ASSERT_EQ(ann.size(), 1u);
    EXPECT_NEAR(ann[0].A8, std::sqrt(12.0), 1e-9);
    EXPECT_EQ(ann[0].Measurements, 3);
    const auto history = store.History("Ann Hale");
    ASSERT_TRUE(history);
    EXPECT_EQ(history->size(), 3u);
    for (const auto& h : *history)
        EXPECT_EQ(h.Action, "reassign");
    const auto again = store.Add(named);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Held, 3);
    EXPECT_TRUE(again->Corrections.empty());

    // A row copied to a co-worker in another datafile is his too; the same datafile holding one measurement under
    // two names is two employees' measurement, no correction.
    RegisterEntry copied = named[0];
    copied.Employee = QStringLiteral("Bob Reid");
    copied.SourceFile = QStringLiteral("/data/bob.cd5");
    const auto copy = store.Add({copied});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Added, 1);
    RegisterEntry both = named[1];
    both.Employee = QStringLiteral("Cy Moss");
    const auto two = store.Add({named[1], both});
    ASSERT_TRUE(two);
    EXPECT_EQ(two->Added, 1);
    EXPECT_EQ(two->Held, 1);
    EXPECT_TRUE(two->Corrections.empty());
    EXPECT_NEAR(DaysOf("Bob Reid", 1).at(0).A8, 2.0, 1e-9);
    EXPECT_NEAR(DaysOf("Ann Hale", 1).at(0).A8, std::sqrt(12.0), 1e-9);
}

// A register of each earlier version, made with that version's own statements and filled, brought up to date.
TEST_P(RegisterStoreTest, MigratesARegisterOfEachEarlierVersion)
{
    store.Close();
    for (int version = 1; version < RegisterStore::CurrentSchemaVersion; ++version) {
        SCOPED_TRACE(version);
        RegisterAddress old = address;
        if (GetParam() == Engine::SQLite) {
            old.FilePath = dir.filePath(QStringLiteral("v%1.sqlite").arg(version));
        } else {
            QString error;
            old.Database = TestPostgresServer::Shared()->CreateDatabase(&error);
            ASSERT_FALSE(old.Database.isEmpty()) << error.toStdString();
        }
        // Version 1's tables and rows (the measurements of MigratesARegisterOfTheFirstSchemaVersion), then the
        // later steps, which make the days and the employees list from them.
        QStringList statements;
        for (const char* sql : SchemaVersion1)
            statements << QString::fromLatin1(sql);
        for (int v = 2; v <= version; ++v)
            statements << RegisterSchemaSteps(v, old.Postgres);
        statements << QStringLiteral("UPDATE register_meta SET value = '%1' WHERE name = 'schema_version'").arg(version);
        bool ok = false;
        Sql(old, statements, &ok);
        ASSERT_TRUE(ok);

        RegisterStore migrated;
        migrated.SetProgram(QStringLiteral("register-test 9.9"));
        ASSERT_TRUE(migrated.Open(old)) << migrated.LastError().toStdString();
        EXPECT_EQ(migrated.SchemaVersion(), RegisterStore::CurrentSchemaVersion);
        // Ann: 4.0 for 2 h and 3.0 for 2 h, A(8)² = 4 + 2.25 = 6.25: 2.50, not above, 100 points.
        const auto ann = migrated.Days("Ann Hale", 1);
        ASSERT_TRUE(ann && ann->size() == 1u) << migrated.LastError().toStdString();
        EXPECT_NEAR((*ann)[0].A8, 2.5, 1e-9);
        EXPECT_EQ((*ann)[0].Points, 100);
        EXPECT_FALSE((*ann)[0].AboveAction);
        // Carl: z per axis (0.25·4 + 0.81·3)/8 = 0.42875, 172 points.
        const auto carl = migrated.Days("Carl Dunmore", 2);
        ASSERT_TRUE(carl && carl->size() == 1u);
        EXPECT_NEAR((*carl)[0].A8, std::sqrt(0.42875), 1e-6);
        EXPECT_EQ((*carl)[0].Points, 172);
        const auto employees = migrated.Employees(RegisterCriteria{});
        ASSERT_TRUE(employees && employees->size() == 2u);
        EXPECT_EQ((*employees)[0].DaysAboveAction, 0);
        EXPECT_EQ((*employees)[1].DaysAboveAction, 1);
        const auto history = migrated.History();
        ASSERT_TRUE(history && history->size() == 1u);
        EXPECT_EQ((*history)[0].Action, "migrate");
        EXPECT_EQ((*history)[0].OldValue, QStringLiteral("schema %1").arg(version));
        EXPECT_EQ((*history)[0].Program, "register-test 9.9");
        // The measurements can be corrected and the days follow.
        const auto held = migrated.Measurements("Ann Hale");
        ASSERT_TRUE(held && held->size() == 2u);
        EXPECT_FALSE((*held)[0].AddedAt.isValid());  // held before the register recorded it
        ASSERT_TRUE(migrated.Remove({(*held)[1].Id}, "double entry"));
        EXPECT_NEAR(migrated.Days("Ann Hale", 1)->at(0).A8, 2.0, 1e-9);
        migrated.Close();
        EXPECT_EQ(Sql(old, {"SELECT kind FROM employee_days WHERE employee = 'Carl Dunmore'"}).toString(), "whole-body");
    }
}

// A register of version 4 (before the tools' lines were kept) brought up to date: the tools' figures are made
// from the measurements it holds, and its days keep their figures.
TEST_P(RegisterStoreTest, MigratesARegisterOfVersion4WithItsTools)
{
    store.Close();
    RegisterAddress old = address;
    if (GetParam() == Engine::SQLite) {
        old.FilePath = dir.filePath(QStringLiteral("v4-tools.sqlite"));
    } else {
        QString error;
        old.Database = TestPostgresServer::Shared()->CreateDatabase(&error);
        ASSERT_FALSE(old.Database.isEmpty()) << error.toStdString();
    }
    {
        // Version 4 as the program made it, holding five Grinder measurements of 2, 3, 3, 6 and 9 m/s² and one
        // Drill of 4 m/s², one of the Grinder's removed.
        RegisterStore four;
        QStringList statements;
        for (int v = 1; v <= 4; ++v)
            statements << RegisterSchemaSteps(v, old.Postgres);
        statements << "INSERT INTO register_meta (name, value) VALUES ('schema_version', '4')";
        bool ok = false;
        Sql(old, statements, &ok);
        ASSERT_TRUE(ok);
        QStringList rows;
        const struct {
            const char* print;
            const char* tool;
            double magnitude;
            int state;
        } held[] = {{"g1", "Grinder", 9, 0}, {"g2", "Grinder", 3, 0}, {"g3", "Grinder", 6, 0},
                    {"g4", "Grinder", 2, 0}, {"g5", "Grinder", 3, 0}, {"g6", "Grinder", 12, 1},
                    {"d1", "Drill", 4, 0}};
        for (const auto& h : held)
            rows << QStringLiteral("INSERT INTO measurements (fingerprint, kind, employee, assigned, day, start_time,"
                                   " tool, location, axis_x, axis_y, axis_z, k_x, k_y, k_z, magnitude, exposure_hours,"
                                   " partial_a8, points, serial, source_file, added_by, program, state) VALUES"
                                   " ('%1', 1, 'Ann Hale', 1, '2025-03-05', '08:00:00', '%2', 'Shop', %3, 0, 0, 1, 1,"
                                   " 1, %3, 0, 0, 0, '40123', 'day.cd5', '', '', %4)")
                        .arg(QLatin1String(h.print), QLatin1String(h.tool))
                        .arg(h.magnitude)
                        .arg(h.state);
        Sql(old, rows, &ok);
        ASSERT_TRUE(ok);
    }
    RegisterStore migrated;
    ASSERT_TRUE(migrated.Open(old)) << migrated.LastError().toStdString();
    EXPECT_EQ(migrated.SchemaVersion(), 5);
    const auto tools = migrated.Tools();
    ASSERT_TRUE(tools) << migrated.LastError().toStdString();
    ASSERT_EQ(tools->size(), 2u);
    // Drill: {4}.
    EXPECT_EQ((*tools)[0].Tool, "Drill");
    EXPECT_EQ((*tools)[0].Measurements, 1);
    EXPECT_DOUBLE_EQ((*tools)[0].Median, 4.0);
    // Grinder, the removed 12 left out: {2, 3, 3, 6, 9}, median 3, highest 9.
    EXPECT_EQ((*tools)[1].Tool, "Grinder");
    EXPECT_EQ((*tools)[1].Measurements, 5);
    EXPECT_DOUBLE_EQ((*tools)[1].Median, 3.0);
    EXPECT_DOUBLE_EQ((*tools)[1].Highest, 9.0);
    // An add after the migration grows the kept line: {2, 3, 3, 6, 8, 9}, (3 + 6) / 2 = 4.5.
    RegisterEntry more = Entry(HandArm("Ann Hale", Day1, 8.0, 1, 300));
    ASSERT_TRUE(migrated.Add({more}));
    const auto grown = migrated.Tools();
    ASSERT_TRUE(grown && grown->size() == 2u);
    EXPECT_EQ((*grown)[1].Measurements, 6);
    EXPECT_DOUBLE_EQ((*grown)[1].Median, 4.5);
}

TEST_P(RegisterStoreTest, LongNamesToolsAndLocationsAreCutAlikeOnBothEngines)
{
    // The bound is 200 UTF-16 units with the mark "…" (one unit) included: 199 kept + the mark.
    const QString a3000(3000, QLatin1Char('a'));
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character in two UTF-16 units
    struct Case {
        const char* What;
        QString Employee, Tool, Location;
        QString HeldEmployee, HeldTool, HeldLocation;
        bool Cut;
    };
    const QString b200(200, QLatin1Char('b'));
    const Case cases[] = {
        {"a 3,000-character name", a3000, "Grinder", "Shop", QString(199, 'a') + "…", "Grinder", "Shop", true},
        {"exactly the bound stays whole", b200, b200, b200, b200, b200, b200, false},
        {"a long tool and location, each cut", "Cy Moss", QString(201, 't'), QString(3000, 'l'), "Cy Moss",
         QString(199, 't') + "…", QString(199, 'l') + "…", true},
        // 198 units, then a character in two halves across the bound: kept whole or not at all (198 + mark).
        {"a character in two halves at the bound", QString(198, 'd') + smile + QString(100, 'd'), "Grinder", "Shop",
         QString(198, 'd') + "…", "Grinder", "Shop", true},
    };
    std::vector<RegisterEntry> entries;
    int minute = 0;
    for (const Case& c : cases) {
        RegisterEntry e = Entry(HandArm("x", Day1, 3.0, 2, minute += 20));
        e.Employee = c.Employee;
        e.Tool = c.Tool;
        e.Location = c.Location;
        entries.push_back(e);
    }
    const auto added = store.Add(entries);
    ASSERT_TRUE(added) << store.LastError().toStdString();
    EXPECT_EQ(added->Added, 4);
    EXPECT_EQ(added->Cut, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto held = store.Measurements(c.HeldEmployee);
        ASSERT_TRUE(held) << store.LastError().toStdString();
        ASSERT_EQ(held->size(), 1u);
        EXPECT_EQ((*held)[0].Employee, c.HeldEmployee);
        EXPECT_EQ((*held)[0].Tool, c.HeldTool);
        EXPECT_EQ((*held)[0].Location, c.HeldLocation);
        EXPECT_LE((*held)[0].Employee.size(), RegisterStore::MaxTextLength);
        // The cut name makes the working day, found under the name as held.
        EXPECT_EQ(DaysOf(c.HeldEmployee, 1).size(), 1u);
    }
    // Added again, the cut entries are the ones held: nothing twice, and the add says again what it cut.
    const auto again = store.Add(entries);
    ASSERT_TRUE(again) << store.LastError().toStdString();
    EXPECT_EQ(again->Added, 0);
    EXPECT_EQ(again->Held, 4);
    EXPECT_EQ(again->Cut, 3);
    const auto list = store.Employees(RegisterCriteria{});
    ASSERT_TRUE(list) << store.LastError().toStdString();
    EXPECT_EQ(list->size(), 4u);
}

TEST_P(RegisterStoreTest, ADamagedFileIsRefusedForWritingAndKeptAsItIs)
{
    if (GetParam() != Engine::SQLite)
        GTEST_SKIP() << "a file's pages are SQLite's";
    // Enough measurements for the file to have many pages.
    std::vector<RegisterEntry> entries;
    for (int i = 0; i < 1500; ++i)
        entries.push_back(Entry(HandArm(QStringLiteral("Employee %1").arg(i % 40 + 1), Day1.addDays(i / 150), 3.0, 1,
                                        i % 150 * 5)));
    const auto first = store.Add(entries);
    ASSERT_TRUE(first) << store.LastError().toStdString();
    ASSERT_EQ(first->Added, 1500);
    store.Close();

    // One whole page in the middle of the file overwritten, as a failing disk or a torn copy leaves it.
    QFile file(address.FilePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    ASSERT_GE(bytes.size(), 100);
    const int headerSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    const qsizetype pageSize = headerSize == 1 ? 65536 : headerSize;
    const qsizetype pages = bytes.size() / pageSize;
    ASSERT_GE(pages, 20) << "too few pages to damage one in the middle";
    const qsizetype at = pages / 2 * pageSize;
    for (qsizetype i = 0; i < pageSize; ++i)
        bytes[at + i] = static_cast<char>(0xA5);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();

    ASSERT_TRUE(store.Open(address)) << store.LastError().toStdString();
    const auto add = store.Add({Entry(HandArm("New Person", Day1, 2.0, 1, 0))});
    EXPECT_FALSE(add);
    EXPECT_THAT(store.LastError(), ContainsText(address.FilePath)) << store.LastError().toStdString();
    EXPECT_THAT(store.LastError(), ContainsText("damaged")) << store.LastError().toStdString();
    // The first problem the check found is named, not the check's heading.
    EXPECT_THAT(store.LastError(), ContainsText("Page ")) << store.LastError().toStdString();
    EXPECT_THAT(store.LastError(), ::testing::Not(ContainsText("*** in database"))) << store.LastError().toStdString();
    // A correction is a write too.
    EXPECT_FALSE(store.RenameEmployee("Employee 1", "Employee One", "spelled out"));
    EXPECT_THAT(store.LastError(), ContainsText(address.FilePath)) << store.LastError().toStdString();
    store.Close();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == bytes) << "the damaged file was changed";
}

TEST_P(RegisterStoreTest, TheAddressSslModeAndParametersReachTheServer)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "libpq's parameters are PostgreSQL's";
    // The test's server listens without TLS: a mode that requires it must fail, one that does not must connect.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("PGSSLMODE");
    qunsetenv("PGSSLROOTCERT");
    QFile cert(home.filePath("ca.pem"));
    ASSERT_TRUE(cert.open(QIODevice::WriteOnly));
    cert.write("-----BEGIN CERTIFICATE-----\n");
    cert.close();
    struct Case {
        QString Query;
        bool Opens;
        QString Message;  // a part of the reason
    };
    const Case cases[] = {
        {"?sslmode=verify-full", false, "root certificate"},
        {"?sslmode=verify-full&sslrootcert=" + cert.fileName(), false, "SSL"},
        {"?sslmode=require", false, "SSL"},
        {"?sslmode=disable&application_name=tremora%20register%20test", true, ""},
    };
    const QString base = TestPostgresServer::Shared()->Url(address.Database);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Query.toStdString());
        const auto a = ParseRegisterAddress(base + c.Query);
        ASSERT_TRUE(a);
        RegisterStore other;
        EXPECT_EQ(other.Open(*a), c.Opens) << other.LastError().toStdString();
        if (!c.Opens) {
            EXPECT_THAT(other.LastError(), ContainsText(c.Message)) << other.LastError().toStdString();
            EXPECT_THAT(other.LastError(), ::testing::Not(ContainsText(TestPostgresServer::Password)));
            continue;
        }
        // The server sees the connection under the name the address gave.
        EXPECT_EQ(Sql(address, {"SELECT count(*) FROM pg_stat_activity WHERE application_name = 'tremora register test'"})
                      .toInt(),
                  1);
    }
    qputenv("HOME", oldHome);
}

// The figures of the connection tests below, worked by hand: a hand-arm operation of a = 4 m/s² for T = 2 h
// gives A(8) = a·√(T/8 h) = 4·√(2/8) = 2.0 m/s² and 100·(A(8)/2.5)² = 100·0.64 = 64 points; 5 m/s² for 2 h
// gives A(8) = 2.5 m/s² and 100 points.

// The server restarts under an open register (and once stays away for a while): the next call connects again
// by itself, reads and adds go through, and while the server is away a call says the connection is lost.
TEST_P(RegisterStoreTest, AServerThatRestartedIsConnectedAgainOnTheNextUse)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "an SQLite register is a file: it has no connection to lose";
    TestPostgresServer* server = TestPostgresServer::Shared();
    ASSERT_TRUE(
        store.Add({Entry(HandArm("Ann Hale", Day1, 4.0, 2)), Entry(HandArm("Ann Hale", Day1.addDays(1), 4.0, 2))}))
        << store.LastError().toStdString();
    EXPECT_FALSE(store.Reconnected());
    QString error;

    // A read first after the restart.
    ASSERT_TRUE(server->Restart(&error)) << error.toStdString();
    const auto employees = store.Employees(RegisterCriteria{});
    ASSERT_TRUE(employees) << store.LastError().toStdString();
    EXPECT_TRUE(store.Reconnected());
    EXPECT_FALSE(store.ConnectionLost());
    ASSERT_EQ(employees->size(), 1u);
    EXPECT_EQ((*employees)[0].Days, 2);
    EXPECT_EQ((*employees)[0].HighestPoints, 64);
    ASSERT_TRUE(store.Tools());
    EXPECT_FALSE(store.Reconnected()) << "connected once, not on every call";

    // An add first after the restart: the connection is found lost when the transaction begins, before
    // anything is written, so the add is made on the new connection.
    ASSERT_TRUE(server->Restart(&error)) << error.toStdString();
    const auto added = store.Add({Entry(HandArm("Ann Hale", Day1.addDays(2), 5.0, 2))});
    ASSERT_TRUE(added) << store.LastError().toStdString();
    EXPECT_TRUE(store.Reconnected());
    EXPECT_EQ(added->Added, 1);
    const auto days = DaysOf("Ann Hale", 1);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_NEAR(days[2].A8, 2.5, 1e-9);
    EXPECT_EQ(days[2].Points, 100);

    // The server away: each call says the connection is lost, without the password, and keeps trying.
    server->Stop();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(store.Tools());
        EXPECT_TRUE(store.ConnectionLost());
        EXPECT_FALSE(store.Reconnected());
        EXPECT_THAT(store.LastError(), ContainsText("was lost and cannot be made again")) << store.LastError().toStdString();
        EXPECT_THAT(store.LastError(), ContainsText(address.DisplayText())) << store.LastError().toStdString();
        EXPECT_THAT(store.LastError(), ::testing::Not(ContainsText(TestPostgresServer::Password)));
    }
    ASSERT_TRUE(server->Restart(&error)) << error.toStdString();
    const auto back = store.Employees(RegisterCriteria{});
    ASSERT_TRUE(back) << store.LastError().toStdString();
    EXPECT_TRUE(store.Reconnected());
    EXPECT_FALSE(store.ConnectionLost());
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0].Days, 3);
    EXPECT_EQ((*back)[0].HighestPoints, 100);
}

// The connection is cut in the middle of an add (its server process ended while the add writes): the add is
// not made again behind the caller's back; it fails saying so and, from the server, that nothing of it was
// added; nothing of it is held, and the add given again goes through whole.
TEST_P(RegisterStoreTest, AnAddCutOffIsNeverReplayedAndHoldsNothing)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "an SQLite register is a file: it has no connection to lose";
    ASSERT_TRUE(store.Add({Entry(HandArm("Ann Hale", Day1, 4.0, 2))})) << store.LastError().toStdString();
    const std::vector<RegisterEntry> more{Entry(HandArm("Bob Reid", Day1, 4.0, 2, 180)),
                                          Entry(HandArm("Bob Reid", Day1.addDays(1), 4.0, 2, 180)),
                                          Entry(HandArm("Bob Reid", Day1.addDays(2), 5.0, 2, 180))};
    RegisterStore::AddOptions options;
    int cuts = 0;
    // Told before the last measurement is inserted, the first two written in the add's transaction.
    options.Progress = [&](qint64, qint64) {
        if (cuts++ == 0) {
            const qint64 pid = store.ServerProcess();
            EXPECT_GT(pid, 0);
            bool ok = false;
            const QString end = QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid);
            EXPECT_TRUE(Sql(address, {end}, &ok).toBool());
            EXPECT_TRUE(ok);
        }
        return true;
    };
    EXPECT_FALSE(store.Add(more, options));
    ASSERT_EQ(cuts, 1) << "the add went on after its connection was lost";
    EXPECT_TRUE(store.ConnectionLost());
    EXPECT_TRUE(store.Reconnected()) << "connected again to ask the server what became of the add";
    EXPECT_FALSE(store.WasCancelled());
    EXPECT_THAT(store.LastError(), ContainsText("was lost before the addition was finished"))
        << store.LastError().toStdString();
    EXPECT_THAT(store.LastError(), ContainsText("Nothing of it was added")) << store.LastError().toStdString();
    EXPECT_THAT(store.LastError(), ::testing::Not(ContainsText(TestPostgresServer::Password)));
    EXPECT_EQ(Sql(address, {"SELECT count(*) FROM measurements"}).toInt(), 1);
    EXPECT_EQ(Sql(address, {"SELECT count(*) FROM days WHERE employee = 'Bob Reid'"}).toInt(), 0);

    const auto again = store.Add(more);
    ASSERT_TRUE(again) << store.LastError().toStdString();
    EXPECT_FALSE(store.Reconnected());
    EXPECT_FALSE(store.ConnectionLost());
    EXPECT_EQ(again->Added, 3);
    EXPECT_EQ(again->Held, 0);
    const auto days = DaysOf("Bob Reid", 1);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].Points, 64);
    EXPECT_EQ(days[2].Points, 100);

    // A correction cut off the same way says that nothing was changed.
    options.Progress = nullptr;
    const qint64 pid = store.ServerProcess();
    EXPECT_TRUE(Sql(address, {QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid)}).toBool());
    // Found lost before anything is written: connected again and made.
    const auto renamed = store.RenameEmployee("Bob Reid", "Robert Reid", "full name");
    ASSERT_TRUE(renamed) << store.LastError().toStdString();
    EXPECT_TRUE(store.Reconnected());
    EXPECT_EQ(*renamed, 3);
}

// Cut off in the moment of its commit (the server has committed and waits for a standby that never answers,
// and its process is then ended), the add fails but says, as the server tells it on a new connection, that it
// is held; cut off with its server process stopped mid-add, the server cannot tell yet, and the add says so.
TEST_P(RegisterStoreTest, AnAddCutOffSaysWhatTheServerMadeOfIt)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "an SQLite register is a file: it has no connection to lose";
    ASSERT_TRUE(store.Add({Entry(HandArm("Ann Hale", Day1, 4.0, 2))})) << store.LastError().toStdString();
    const auto held = [&] { return Sql(address, {"SELECT count(*) FROM measurements"}).toInt(); };

    // The commit waits for a synchronous standby there is none of; a second connection ends the process then.
    // (Should it never see the wait, the silence limit ends the add.)
    store.SetSilenceLimit(std::chrono::milliseconds(30000));
    Sql(address, {"ALTER SYSTEM SET synchronous_standby_names = 'no_such_standby'", "SELECT pg_reload_conf()"});
    const qint64 pid = store.ServerProcess();
    std::atomic<bool> ended{false};
    std::thread watcher([&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "watcher");
            db.setHostName(address.Host);
            db.setPort(address.Port);
            db.setDatabaseName(address.Database);
            db.setUserName(address.User);
            db.setPassword(address.Password);
            if (db.open()) {
                QSqlQuery q(db);
                for (int i = 0; i < 300 && !ended; ++i) {
                    if (q.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 AND wait_event = "
                                              "'SyncRep'")
                                   .arg(pid)) &&
                        q.next() && q.value(0).toInt() == 1) {
                        q.finish();
                        ended = q.exec(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid));
                        break;
                    }
                    q.finish();
                    QThread::msleep(50);
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("watcher");
    });
    const auto committed = store.Add({Entry(HandArm("Bob Reid", Day1, 5.0, 2, 180)),
                                      Entry(HandArm("Bob Reid", Day1.addDays(1), 5.0, 2, 180))});
    watcher.join();
    Sql(address, {"ALTER SYSTEM RESET synchronous_standby_names", "SELECT pg_reload_conf()"});
    ASSERT_TRUE(ended) << "the add never waited in its commit";
    EXPECT_FALSE(committed);
    EXPECT_TRUE(store.ConnectionLost());
    EXPECT_THAT(store.LastError(), ContainsText("was lost before the addition was finished"))
        << store.LastError().toStdString();
    EXPECT_THAT(store.LastError(), ContainsText("The server finished it all the same: it is held"))
        << store.LastError().toStdString();
    EXPECT_EQ(held(), 3);
    // Given again, each of it is held once.
    const auto again = store.Add({Entry(HandArm("Bob Reid", Day1, 5.0, 2, 180)),
                                  Entry(HandArm("Bob Reid", Day1.addDays(1), 5.0, 2, 180))});
    ASSERT_TRUE(again) << store.LastError().toStdString();
    EXPECT_EQ(again->Added, 0);
    EXPECT_EQ(again->Held, 2);

    // Stopped while it writes: the silence limit ends it, and the server cannot tell yet whether the stopped
    // process will finish it.
    store.SetSilenceLimit(std::chrono::milliseconds(2000));
    pid_t stopped = 0;
    RegisterStore::AddOptions options;
    options.Progress = [&](qint64, qint64) {
        if (stopped == 0) {
            stopped = static_cast<pid_t>(store.ServerProcess());
            EXPECT_EQ(::kill(stopped, SIGSTOP), 0);
        }
        return true;
    };
    const std::vector<RegisterEntry> more{Entry(HandArm("Cy Dunn", Day1, 4.0, 2, 240)),
                                          Entry(HandArm("Cy Dunn", Day1.addDays(1), 4.0, 2, 240))};
    const auto cut = store.Add(more, options);
    if (stopped > 0)
        ::kill(stopped, SIGCONT);
    EXPECT_FALSE(cut);
    EXPECT_TRUE(store.ConnectionLost());
    EXPECT_THAT(store.LastError(), ContainsText("did not answer for 2 s before the addition was finished"))
        << store.LastError().toStdString();
    EXPECT_THAT(store.LastError(), ContainsText("not known yet")) << store.LastError().toStdString();
    EXPECT_THAT(store.LastError(), ::testing::Not(ContainsText(TestPostgresServer::Password)));
    // Going on, the process finds itself ended and its transaction is undone; the add given again goes through.
    const auto whole = store.Add(more);
    ASSERT_TRUE(whole) << store.LastError().toStdString();
    EXPECT_EQ(whole->Added, 2);
    EXPECT_EQ(held(), 5);
}

// A server process that stops answering (stopped with SIGSTOP: the kernel still acknowledges its packets and
// answers keepalives, and its own statement timeout cannot run) ends a call within the silence limit with a
// message, instead of holding the program for ever; the next call after it answers again connects again.
TEST_P(RegisterStoreTest, AStoppedServerProcessEndsACallWithinTheSilenceLimit)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "an SQLite register has no server process";
    ASSERT_TRUE(store.Add({Entry(HandArm("Ann Hale", Day1, 4.0, 2))})) << store.LastError().toStdString();
    constexpr std::chrono::milliseconds Limit{2000};
    store.SetSilenceLimit(Limit);
    struct Case {
        const char* What;
        std::function<bool()> Call;
        const char* Says;  // beside "did not answer for 2 s"
    };
    const Case cases[] = {
        {"add", [&] { return store.Add({Entry(HandArm("Bob Reid", Day1, 5.0, 2, 180))}).has_value(); },
         "Nothing of it was added"},
        {"employees", [&] { return store.Employees(RegisterCriteria{}).has_value(); }, "the operation was ended"},
        {"rename", [&] { return store.RenameEmployee("Ann Hale", "Ann Hale-Reid", "married").has_value(); },
         "Nothing was changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(store.Tools()) << store.LastError().toStdString();
        const qint64 pid = store.ServerProcess();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGSTOP), 0);
        // The process goes on when the case ends, however it ends.
        struct Resume {
            pid_t Pid;
            ~Resume() { ::kill(Pid, SIGCONT); }
        } resume{static_cast<pid_t>(pid)};
        QElapsedTimer timer;
        timer.start();
        const bool done = c.Call();
        const qint64 took = timer.elapsed();
        EXPECT_FALSE(done);
        EXPECT_GE(took, Limit.count());
        EXPECT_LT(took, Limit.count() + 5000) << "ended after " << took << " ms";
        EXPECT_TRUE(store.ConnectionLost());
        EXPECT_THAT(store.LastError(), ContainsText("did not answer for 2 s")) << store.LastError().toStdString();
        EXPECT_THAT(store.LastError(), ContainsText(c.Says)) << store.LastError().toStdString();
        EXPECT_THAT(store.LastError(), ::testing::Not(ContainsText(TestPostgresServer::Password)));
    }
    // Answering again: connected again, and nothing of the add or the rename was made.
    const auto employees = store.Employees(RegisterCriteria{});
    ASSERT_TRUE(employees) << store.LastError().toStdString();
    EXPECT_TRUE(store.Reconnected());
    ASSERT_EQ(employees->size(), 1u);
    EXPECT_EQ((*employees)[0].Employee, "Ann Hale");
    EXPECT_EQ((*employees)[0].HighestPoints, 64);
}

// A server that gives no answer while the register is opened (here: the lock the schema check takes is held
// by another connection) ends the opening within the silence limit too, with a message; once it answers, the
// register opens.
TEST_P(RegisterStoreTest, AnOpeningWithoutAnswerEndsWithinTheSilenceLimit)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "an SQLite register has no server";
    store.Close();
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase("QPSQL", "holder");
        holder.setHostName(address.Host);
        holder.setPort(address.Port);
        holder.setDatabaseName(address.Database);
        holder.setUserName(address.User);
        holder.setPassword(address.Password);
        ASSERT_TRUE(holder.open()) << holder.lastError().text().toStdString();
        QSqlQuery hold(holder);
        ASSERT_TRUE(hold.exec("SELECT pg_advisory_lock(7305118)")) << hold.lastError().text().toStdString();
        hold.finish();
        RegisterStore other;
        other.SetSilenceLimit(std::chrono::milliseconds(2000));
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(other.Open(address));
        const qint64 took = timer.elapsed();
        EXPECT_GE(took, 2000);
        EXPECT_LT(took, 7000);
        EXPECT_FALSE(other.IsOpen());
        EXPECT_THAT(other.LastError(), ContainsText("did not answer for 2 s")) << other.LastError().toStdString();
        EXPECT_THAT(other.LastError(), ContainsText(address.DisplayText())) << other.LastError().toStdString();
        EXPECT_THAT(other.LastError(), ::testing::Not(ContainsText(TestPostgresServer::Password)));
        ASSERT_TRUE(hold.exec("SELECT pg_advisory_unlock(7305118)"));
        hold.finish();
        EXPECT_TRUE(other.Open(address)) << other.LastError().toStdString();
        EXPECT_TRUE(other.Tools()) << other.LastError().toStdString();
        holder.close();
    }
    QSqlDatabase::removeDatabase("holder");
}

// Runs one statement with a connection of the test's own (libpq's defaults: TLS when the server offers it);
// its first value.
QVariant ServerValue(const RegisterAddress& a, const QString& sql)
{
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "server-value");
        db.setHostName(a.Host);
        db.setPort(a.Port);
        db.setDatabaseName(a.Database);
        db.setUserName(a.User);
        db.setPassword(a.Password);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        if (q.next())
            value = q.value(0);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("server-value");
    return value;
}

// A server of the test's own that speaks TLS with a self-signed certificate for the name "localhost" and
// takes connections over TCP only with TLS: the address' sslmode decides, verify-full checks the certificate
// against the root given and the host name against the certificate.
TEST(RegisterStoreTls, TheAddressSslModeAgainstAServerWithACertificate)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());  // no ~/.postgresql of the user running the tests
    qunsetenv("PGSSLMODE");
    qunsetenv("PGSSLROOTCERT");
    TestPostgresServer server;
    QString error;
    ASSERT_TRUE(server.Start(&error)) << error.toStdString();
    const QString folder = server.SocketFolder();
    const QString cert = folder + "/server.crt";
    const QString key = folder + "/server.key";
    const QString hba = folder + "/tls_hba.conf";
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                              "-addext", "subjectAltName=DNS:localhost", "-keyout", key, "-out", cert});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0) << openssl.readAll().toStdString();
    {
        QFile f(hba);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("local all all scram-sha-256\nhostssl all all 127.0.0.1/32 scram-sha-256\n"
                "hostssl all all ::1/128 scram-sha-256\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(key).constData(), 0600), 0);
    for (const QString& file : {cert, key, hba})
        ASSERT_TRUE(server.GiveToServer(file)) << file.toStdString();
    server.SetSettings({"ssl=on", "ssl_cert_file=" + cert, "ssl_key_file=" + key, "hba_file=" + hba});
    ASSERT_TRUE(server.Restart(&error)) << error.toStdString();
    const QString database = server.CreateDatabase(&error);
    ASSERT_FALSE(database.isEmpty()) << error.toStdString();
    const QString byAddress = server.Url(database);
    QString byName = byAddress;
    byName.replace("@127.0.0.1:", "@localhost:");
    const auto plain = ParseRegisterAddress(byAddress);
    ASSERT_TRUE(plain);

    struct Case {
        QString Url;
        bool Opens;
        QString Message;  // a part of the reason
    };
    const Case cases[] = {
        {byAddress + "?sslmode=require", true, ""},
        {byName + "?sslmode=verify-full&sslrootcert=" + cert, true, ""},
        // The certificate names localhost, not the address.
        {byAddress + "?sslmode=verify-full&sslrootcert=" + cert, false, "does not match host name \"127.0.0.1\""},
        // TLS is all the server takes over TCP.
        {byAddress + "?sslmode=disable", false, "no encryption"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Url.toStdString());
        QString parseError;
        const auto a = ParseRegisterAddress(c.Url, &parseError);
        ASSERT_TRUE(a) << parseError.toStdString();
        RegisterStore store;
        EXPECT_EQ(store.Open(*a), c.Opens) << store.LastError().toStdString();
        if (!c.Opens) {
            EXPECT_THAT(store.LastError(), ContainsText(c.Message)) << store.LastError().toStdString();
            EXPECT_THAT(store.LastError(), ContainsText(a->DisplayText())) << store.LastError().toStdString();
            EXPECT_THAT(store.LastError(), ::testing::Not(ContainsText(TestPostgresServer::Password)));
            continue;
        }
        // The server holds the store's connection as one over TLS.
        EXPECT_TRUE(ServerValue(*plain, QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = %1")
                                            .arg(store.ServerProcess()))
                        .toBool());
        EXPECT_TRUE(store.Tools()) << store.LastError().toStdString();
    }
    qputenv("HOME", oldHome);
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterStoreTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
