// The exposure register against real databases: an SQLite file in a temporary folder and a PostgreSQL
// server the test program starts itself. Every case runs on both.
#include "TestPostgresServer.h"
#include "app/Preferences.h"
#include "assessment/ExposureCalculations.h"
#include "model/clsMeasurementData.h"
#include "register/RegisterEntries.h"
#include "register/RegisterStore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>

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
    EXPECT_TRUE(store.LastError().contains("newer version")) << store.LastError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterStoreTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
