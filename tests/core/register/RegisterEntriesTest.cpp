#include "core/app/Preferences.h"
#include "core/app/PreferencesStore.h"
#include "core/model/clsA8MeasurementData.h"
#include "core/model/clsMeasurementData.h"
#include "core/register/RegisterAddress.h"
#include "core/register/RegisterEntries.h"
#include "core/register/RegisterTables.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(RegisterAddress, ReadsFilePathsAndPostgresUrls)
{
    struct Case {
        const char* Text;
        bool Valid, Postgres;
        const char* User;
        const char* Password;
        const char* Host;
        int Port;
        const char* Database;
        const char* Shown;
    };
    const Case cases[] = {
        {"postgresql://ann:s%40cret@db.example:5433/register", true, true, "ann", "s@cret", "db.example", 5433,
         "register", "postgresql://ann@db.example:5433/register"},
        {"postgres://ann@10.0.0.5/reg", true, true, "ann", "", "10.0.0.5", 5432, "reg", "postgresql://ann@10.0.0.5/reg"},
        {"postgresql://ann@/reg?host=/run/postgresql", true, true, "ann", "", "/run/postgresql", 5432, "reg",
         "postgresql://ann@/reg?host=%2Frun%2Fpostgresql"},
        {"postgresql://ann@db.example/", false, true, "", "", "", 0, "", ""},
        {"postgresql://ann@db.example:70000/reg", false, true, "", "", "", 0, "", ""},
        {"   ", false, false, "", "", "", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        QString error;
        const auto a = ParseRegisterAddress(QString::fromLatin1(c.Text), &error);
        ASSERT_EQ(a.has_value(), c.Valid);
        if (!c.Valid) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        EXPECT_EQ(a->Postgres, c.Postgres);
        EXPECT_EQ(a->User, c.User);
        EXPECT_EQ(a->Password, c.Password);
        EXPECT_EQ(a->Host, c.Host);
        EXPECT_EQ(a->Port, c.Port);
        EXPECT_EQ(a->Database, c.Database);
        EXPECT_EQ(a->DisplayText(), c.Shown);
    }
    const auto file = ParseRegisterAddress(QStringLiteral("some/register.sqlite"));
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->Postgres);
    EXPECT_EQ(file->FilePath, QDir::current().absoluteFilePath(QStringLiteral("some/register.sqlite")));
}

TEST(RegisterAddress, TakesLibpqParametersAndPassesThemQuotedOverTheDefaults)
{
    // The register's own bounds come first; a parameter of the address replaces its default in place.
    const QString defaults = "connect_timeout='10';keepalives='1';keepalives_idle='30';keepalives_interval='10';"
                             "keepalives_count='3';tcp_user_timeout='60000'";
    struct Case {
        const char* Text;
        const char* Shown;    // empty: refused
        QString Options;
    };
    const Case cases[] = {
        {"postgresql://ann@db.example/reg", "postgresql://ann@db.example/reg", defaults},
        {"postgresql://ann@db.example/reg?sslmode=verify-full&sslrootcert=/etc/ssl/ca%20one.pem"
         "&application_name=tremora%20desk",
         "postgresql://ann@db.example/reg?sslmode=verify-full&sslrootcert=%2Fetc%2Fssl%2Fca%20one.pem"
         "&application_name=tremora%20desk",
         defaults + ";sslmode='verify-full';sslrootcert='/etc/ssl/ca one.pem';application_name='tremora desk'"},
        {"postgresql://ann@db.example/reg?connect_timeout=3&keepalives=0",
         "postgresql://ann@db.example/reg?connect_timeout=3&keepalives=0",
         "connect_timeout='3';keepalives='0';keepalives_idle='30';keepalives_interval='10';keepalives_count='3';"
         "tcp_user_timeout='60000'"},
        // A quote or a backslash stays inside its value: "host" cannot be slipped in.
        {"postgresql://ann@db.example/reg?application_name=x%27%20host%3Devil%5C",
         "postgresql://ann@db.example/reg?application_name=x%27%20host%3Devil%5C",
         defaults + ";application_name='x\\' host=evil\\\\'"},
        {"postgresql://ann@/reg?host=/run/postgresql&sslmode=disable",
         "postgresql://ann@/reg?host=%2Frun%2Fpostgresql&sslmode=disable", defaults + ";sslmode='disable'"},
        {"postgresql://ann@db.example/reg?sslmode=verify_full", "", ""},
        {"postgresql://ann@db.example/reg?password=secret", "", ""},
        {"postgresql://ann@db.example/reg?hostaddr=10.0.0.9", "", ""},
        {"postgresql://ann@db.example/reg?connect_timeout=ten", "", ""},
        {"postgresql://ann@db.example/reg?connect_timeout=-1", "", ""},
        {"postgresql://ann@db.example/reg?application_name=a%3Bhost%3Devil", "", ""},
        {"postgresql://ann@db.example/reg?application_name=a%0Ab", "", ""},
        {"postgresql://ann@db.example/reg?sslrootcert=", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        QString error;
        const auto a = ParseRegisterAddress(QString::fromLatin1(c.Text), &error);
        if (!*c.Shown) {
            EXPECT_FALSE(a);
            EXPECT_TRUE(error.startsWith("The register address")) << error.toStdString();
            continue;
        }
        ASSERT_TRUE(a) << error.toStdString();
        EXPECT_EQ(a->DisplayText(), c.Shown);
        EXPECT_EQ(RegisterConnectOptions(*a), c.Options);
        // As shown is as stored in the settings: read back, it asks for the same.
        const auto again = ParseRegisterAddress(a->DisplayText());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->Parameters, a->Parameters);
        EXPECT_EQ(again->Host, a->Host);
    }
}

TEST(RegisterAddress, VerifyingTheServerWithoutARootCertificateIsSaidSo)
{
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
    const QString missing = home.filePath(".postgresql/root.crt");
    struct Case {
        QString Query;
        QString Environment;  // PGSSLMODE
        QString Problem;      // a part of the message; empty: none
    };
    const Case cases[] = {
        {"?sslmode=verify-full", "", missing},
        {"?sslmode=verify-ca", "", "sslmode=verify-ca"},
        {"", "verify-full", missing},
        {"?sslmode=verify-full&sslrootcert=" + home.filePath("nothing.pem"), "", home.filePath("nothing.pem")},
        {"?sslmode=verify-full&sslrootcert=" + home.filePath("ca.pem"), "", ""},
        {"?sslmode=verify-full&sslrootcert=system", "", ""},
        {"?sslmode=require", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.Query + " " + c.Environment).toStdString());
        if (c.Environment.isEmpty())
            qunsetenv("PGSSLMODE");
        else
            qputenv("PGSSLMODE", c.Environment.toUtf8());
        const auto a = ParseRegisterAddress("postgresql://ann@db.example/reg" + c.Query);
        ASSERT_TRUE(a);
        const QString problem = RegisterTlsProblem(*a);
        if (c.Problem.isEmpty()) {
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        } else {
            EXPECT_THAT(problem, ContainsText(c.Problem)) << problem.toStdString();
            EXPECT_THAT(problem, ContainsText("root certificate")) << problem.toStdString();
        }
    }
    qunsetenv("PGSSLMODE");
    qputenv("HOME", oldHome);
}

TEST(RegisterAddress, ChoosesCommandLineThenEnvironmentThenPreferenceAndKeepsPasswordsOutOfTheSettings)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qunsetenv("TREMORA_REGISTER");
    const QString app = QStringLiteral("RegisterChoiceTest");

    auto chosen = ChooseRegisterAddress(app, QString(), nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->FilePath, home.filePath("data") + "/" + app + "/register.sqlite");

    StoreRegisterDatabase(app, QStringLiteral("postgresql://ann:hunter2@db.example/reg"));
    EXPECT_EQ(StoredRegisterDatabase(app), "postgresql://ann@db.example/reg");
    const QString settingsFile = OpenSettingsStore(app)->fileName();
    ASSERT_TRUE(settingsFile.startsWith(home.path()));
    QFile settings(settingsFile);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_THAT(settings.readAll(), ::testing::Not(ContainsText("hunter2")));
    chosen = ChooseRegisterAddress(app, QString(), nullptr);
    ASSERT_TRUE(chosen && chosen->Postgres);
    EXPECT_EQ(chosen->Host, "db.example");

    qputenv("TREMORA_REGISTER", home.filePath("env.sqlite").toUtf8());
    chosen = ChooseRegisterAddress(app, QString(), nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->FilePath, home.filePath("env.sqlite"));
    chosen = ChooseRegisterAddress(app, home.filePath("cli.sqlite"), nullptr);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->FilePath, home.filePath("cli.sqlite"));
    qunsetenv("TREMORA_REGISTER");

    // A password written into the settings by hand is not used from there.
    {
        QSettings store(settingsFile, QSettings::IniFormat);
        store.setValue("Preferences/RegisterDatabase", "postgresql://ann:hunter2@db.example/reg");
    }
    QString warning;
    chosen = ChooseRegisterAddress(app, QString(), nullptr, &warning);
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(chosen->Password.isEmpty());
    EXPECT_FALSE(warning.isEmpty());
    EXPECT_THAT(warning, ::testing::Not(ContainsText("hunter2")));
}

std::shared_ptr<clsMeasurementData> Downloaded()
{
    auto m = std::make_shared<clsMeasurementData>();
    m->Instrument = QStringLiteral("Test meter 1");
    m->SerialNumber = QStringLiteral("40123");
    m->iMeasurementType = 1;
    m->Employee = QStringLiteral("Ann Hale");
    m->StartDate = {5, 3, 25};
    m->EndDate = {5, 3, 25};
    m->StartTime.Hour = 8;
    m->MeasurePeriod.Minute = 15;
    m->ExpTime.Hour = 2;
    m->ValueX = 3.0;
    m->ValueY = 4.0;
    m->Include = QStringLiteral("Y");
    return m;
}

TEST(RegisterEntries, TakesIncludedHandArmAndWholeBodyMeasurementsWithValuesAMeterCanGive)
{
    const Preferences prefs;
    struct Case {
        const char* Name;
        void (*Change)(clsMeasurementData&);
        bool Taken;
    };
    const Case cases[] = {
        {"as measured", [](clsMeasurementData&) {}, true},
        {"whole-body", [](clsMeasurementData& m) { m.iMeasurementType = 2; }, true},
        {"excluded", [](clsMeasurementData& m) { m.Include = "N"; }, false},
        {"deleted", [](clsMeasurementData& m) { m.Delete = "D"; }, false},
        {"single axis", [](clsMeasurementData& m) { m.iMeasurementType = 3; }, false},
        {"no such day", [](clsMeasurementData& m) { m.StartDate.Day = 31; m.StartDate.Month = 2; }, false},
        // A damaged year: no calendar day the register could hold (an ISO date has four digits).
        {"year -1", [](clsMeasurementData& m) { m.StartDate.Year = -1; }, false},
        {"year 1899", [](clsMeasurementData& m) { m.StartDate.Year = 1899; }, false},
        {"year 10000", [](clsMeasurementData& m) { m.StartDate.Year = 10000; }, false},
        {"year 2025 written whole", [](clsMeasurementData& m) { m.StartDate.Year = 2025; }, true},
        // Held as the datafile reads it back: "Ł" is saved as "L".
        {"a name the datafile cannot hold", [](clsMeasurementData& m) { m.Employee = QStringLiteral("Zoë Łukasiewicz"); }, true},
        {"not a number", [](clsMeasurementData& m) { m.ValueZ = std::nan(""); }, false},
        {"negative", [](clsMeasurementData& m) { m.ValueY = -1; }, false},
        {"beyond any meter", [](clsMeasurementData& m) { m.ValueX = 1e300; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto m = Downloaded();
        c.Change(*m);
        const auto e = MakeRegisterEntry(prefs, *m, "day.cd5");
        ASSERT_EQ(e.has_value(), c.Taken);
    }
    {
        auto m = Downloaded();
        m->Employee = QStringLiteral("Zoë Łukasiewicz");
        const auto named = MakeRegisterEntry(prefs, *m, "day.cd5");
        ASSERT_TRUE(named);
        EXPECT_EQ(named->Employee, QStringLiteral("Zoë Lukasiewicz"));
    }
    const auto e = MakeRegisterEntry(prefs, *Downloaded(), "day.cd5");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Day, QDate(2025, 3, 5));
    EXPECT_EQ(e->StartTime, "08:00:00");
    EXPECT_NEAR(e->Magnitude, 5.0, 1e-6);  // the vector sum of 3 and 4
    EXPECT_NEAR(e->PartialA8, 2.5, 1e-6);  // 5 · √(2/8)
    EXPECT_EQ(e->Points, 100);
    EXPECT_EQ(e->Serial, "40123");
}

TEST(RegisterEntries, WholeBodyLogsUseTheirMetersAxisFactors)
{
    const Preferences prefs;
    clsA8MeasurementData log;
    log.iMeasurementType = 2;
    log.Include = QStringLiteral("Y");
    log.StartDate = {5, 3, 25};
    log.SerialNumber = 80577;
    log.AEq = {0.5, 0.2, 0.6};
    log.Scaling = {1.4, 1.4, 1.0};
    log.DominantAxis = 0.7;  // as the meter gives it: 1.4 · 0.5
    log.VDV = {2.0, 1.0, 3.0};
    log.VDVDominantAxis = 3.0;
    log.ElapsedTime = 3600;
    log.ExposureTime = 4 * 3600;
    const auto e = MakeRegisterEntry(prefs, log, "logs.cd8");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->K, (std::array<double, 3>{1.4, 1.4, 1.0}));
    EXPECT_NEAR(e->Magnitude, 0.7, 1e-9);
    ASSERT_TRUE(e->AxisVdv);
    EXPECT_NEAR((*e->AxisVdv)[0], 1.4 * 2.0 * std::pow(4.0, 0.25), 1e-9);
    EXPECT_NEAR((*e->AxisVdv)[2], 3.0 * std::pow(4.0, 0.25), 1e-9);
    EXPECT_EQ(e->Serial, "80577");
}

TEST(RegisterEntries, FingerprintFollowsWhatTheMeterMeasuredNotWhatWasEditedLater)
{
    const QString original = MeasurementFingerprint(*Downloaded());
    struct Case {
        const char* Name;
        void (*Change)(clsMeasurementData&);
        bool Same;
    };
    const Case cases[] = {
        {"renamed employee", [](clsMeasurementData& m) { m.Employee = "A. Hale"; }, true},
        {"other tool and exposure time", [](clsMeasurementData& m) { m.Tool = "Drill"; m.ExpTime.Hour = 6; }, true},
        {"a note", [](clsMeasurementData& m) { m.Note = "checked"; }, true},
        {"a second later", [](clsMeasurementData& m) { m.StartTime.Second = 1; }, false},
        {"another meter", [](clsMeasurementData& m) { m.SerialNumber = "40124"; }, false},
        {"another value", [](clsMeasurementData& m) { m.ValueZ = 0.01; }, false},
        {"whole-body", [](clsMeasurementData& m) { m.iMeasurementType = 2; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto m = Downloaded();
        c.Change(*m);
        EXPECT_EQ(MeasurementFingerprint(*m) == original, c.Same);
    }
}

TEST(RegisterTables, CsvQuotesOnlyWhatNeedsIt)
{
    RegisterDay d;
    d.Day = QDate(2025, 3, 5);
    d.Measurements = 2;
    d.A8 = 2.504;
    d.Points = 100;
    d.Tools = {QStringLiteral("Grinder, angle"), QStringLiteral("Drill \"big\"")};
    EXPECT_EQ(CsvText(DaysTable("Ann", 1, {d})),
              "Date,Measurements,A(8),Points,Tools\r\n"
              "2025-03-05,2,2.50,100,\"Drill \"\"big\"\"; Grinder, angle\"\r\n");
    d.Vdv = 5.3978;
    EXPECT_EQ(CsvText(DaysTable("Carl", 2, {d})).split("\r\n")[1], "2025-03-05,2,2.50,100,\"Drill \"\"big\"\"; Grinder, angle\",5.40");
}

}  // namespace
