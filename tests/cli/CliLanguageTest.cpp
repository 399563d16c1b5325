// tremora-cli in German and French, run as it is built with the desktop's locale in LANG: its help, its errors
// and the register's tables read in the language, with the locale's decimal comma and dates, while what scripts
// and files read (the dump, the CSV, the datafiles, the exit codes) stays byte for byte as under LANG=C.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString LanguageCli = QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli");

QString LanguageSample(const char* name)
{
    return QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name);
}

struct LanguageRun {
    int Code = -1;
    QByteArray Out, Err;
    QString OutText() const { return QString::fromUtf8(Out); }
    QString ErrText() const { return QString::fromUtf8(Err); }
};

class CliLanguage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    // Runs tremora-cli with the locale in LANG alone, as a desktop sets it: LANGUAGE and the LC_ variables,
    // which would win over it, are unset. The settings and the register are the test's own.
    LanguageRun Run(const char* lang, const QStringList& args) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME", "LC_CTYPE"})
            env.remove(QLatin1String(name));
        env.insert(QStringLiteral("LANG"), QLatin1String(lang));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.remove(QStringLiteral("TREMORA_REGISTER"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(LanguageCli, args);
        LanguageRun r;
        if (!p.waitForFinished(120000))
            return r;
        r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.Out = p.readAllStandardOutput();
        r.Err = p.readAllStandardError();
        return r;
    }

    QString Register() const { return home.filePath(QStringLiteral("register.sqlite")); }

    QTemporaryDir home;
};

struct LanguageCase {
    const char* lang;
    const char* usage;         // the first line of tremora-cli --help
    const char* csvOption;     // register --help: --csv and its description
    const char* missing;       // dump of a file that is not there, after the path
    const char* wrongCall;     // dump without a file
    const char* heading;       // a heading of the employees table
    const char* wholeBody;     // a whole-body line's Type there
    const char* wholeBodyDay;  // Carl Dunmore's whole-body day, as the aligned table shows it
};

// Carl Dunmore's whole-body day of the sample's two logs (5 h of exposure each, x and y weighted by 1.4): z is
// the highest axis, A(8) = √((0.9647² + 0.9439²) · 5 / 8) = √1.1385 = 1.07 m/s²; points = 100 · (1.067 / 0.5)²
// = 455.4, rounded up 456; VDV z ((16.536 · (5/4)^¼)⁴ + (14.9527 · (5/3)^¼)⁴)^¼ = 20.50 m/s^1.75. On 2 May 2024.
const LanguageCase Languages[] = {
    {"de_DE.UTF-8", "Aufruf: tremora-cli BEFEHL ARGUMENTE", "--csv                      Die Tabelle als CSV ausgeben.",
     " kann nicht geöffnet werden: die Datei existiert nicht", "tremora-cli dump: geben Sie eine Datendatei an",
     "Tage über Auslösewert", "Ganzkörper", "02.05.2024 +2 +1,07 +456 +Dumper 6t +20,50"},
    {"fr_FR.UTF-8", "usage : tremora-cli COMMANDE ARGUMENTS",
     "--csv                      Afficher le tableau au format CSV.", " : le fichier n'existe pas",
     "tremora-cli dump: indiquez un fichier de données", "Jours au-dessus de la valeur d'action", "Corps entier",
     "02/05/2024 +2 +1,07 +456 +Dumper 6t +20,50"},
};

TEST_F(CliLanguage, HelpErrorsAndRegisterTablesReadInTheLanguageWithItsNumbersAndDates)
{
    // The register is filled once; the language only changes how it is shown.
    const LanguageRun added = Run("C", {"register", "--db", Register(), "add", LanguageSample("whole-body-logs.cd8")});
    ASSERT_EQ(added.Code, 0) << added.Err.toStdString();
    const QString missing = home.filePath(QStringLiteral("nowhere.cd5"));
    for (const LanguageCase& c : Languages) {
        SCOPED_TRACE(c.lang);
        const LanguageRun help = Run(c.lang, {"--help"});
        EXPECT_EQ(help.Code, 0);
        EXPECT_TRUE(help.OutText().startsWith(QString::fromUtf8(c.usage))) << help.Out.toStdString();
        // The option's name stays as it is typed; its description is translated.
        const LanguageRun registerHelp = Run(c.lang, {"register", "--help"});
        EXPECT_EQ(registerHelp.Code, 0);
        EXPECT_THAT(registerHelp.OutText(), ContainsText(QString::fromUtf8(c.csvOption))) << registerHelp.Out.toStdString();

        const LanguageRun notThere = Run(c.lang, {"dump", missing});
        EXPECT_EQ(notThere.Code, 1);
        EXPECT_THAT(notThere.ErrText(), ContainsText(missing + QString::fromUtf8(c.missing))) << notThere.Err.toStdString();
        const LanguageRun wrong = Run(c.lang, {"dump"});
        EXPECT_EQ(wrong.Code, 2);
        EXPECT_TRUE(wrong.ErrText().startsWith(QString::fromUtf8(c.wrongCall))) << wrong.Err.toStdString();

        const LanguageRun employees = Run(c.lang, {"register", "--db", Register(), "employees"});
        EXPECT_EQ(employees.Code, 0) << employees.Err.toStdString();
        EXPECT_THAT(employees.OutText().section(QLatin1Char('\n'), 0, 0), ContainsText(QString::fromUtf8(c.heading)))
            << employees.Out.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Carl Dunmore +") + QString::fromUtf8(c.wholeBody) +
                                           QStringLiteral(" +1 +1 +0 +456 "),
                                       QRegularExpression::MultilineOption)
                        .match(employees.OutText())
                        .hasMatch())
            << employees.Out.toStdString();
        const LanguageRun day =
            Run(c.lang, {"register", "--db", Register(), "employee", "Carl Dunmore", "--whole-body"});
        EXPECT_EQ(day.Code, 0) << day.Err.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + QString::fromUtf8(c.wholeBodyDay) + QStringLiteral("$"),
                                       QRegularExpression::MultilineOption)
                        .match(day.OutText())
                        .hasMatch())
            << day.Out.toStdString();
    }
    // In the C locale the same day reads as the files have it.
    const LanguageRun day = Run("C", {"register", "--db", Register(), "employee", "Carl Dunmore", "--whole-body"});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^2024-05-02 +2 +1\\.07 +456 +Dumper 6t +20\\.50$"),
                                   QRegularExpression::MultilineOption)
                    .match(day.OutText())
                    .hasMatch())
        << day.Out.toStdString();
    EXPECT_TRUE(day.OutText().startsWith(QStringLiteral("      Date  Measurements"))) << day.Out.toStdString();
}

// What scripts and files read is the same in every language: the dump's interchange form (the legacy form holds
// the time the file was opened, so no two runs agree), the register's CSV (its headings, its numbers and dates,
// and the line before each kind's days) and a resaved datafile.
TEST_F(CliLanguage, DumpCsvAndDatafilesAreTheSameBytesInEveryLanguage)
{
    const LanguageRun added = Run("C", {"register", "--db", Register(), "add", LanguageSample("hand-arm-day.cd5"),
                                        LanguageSample("whole-body-logs.cd8")});
    ASSERT_EQ(added.Code, 0) << added.Err.toStdString();
    const std::vector<QStringList> calls = {
        {"dump", "--format", "json", LanguageSample("hand-arm-day.cd5")},
        {"dump", "--format", "json", LanguageSample("whole-body-logs.cd8")},
        {"dump", "--format", "json", LanguageSample("location-survey.cd3")},
        {"register", "--db", Register(), "employees", "--csv"},
        {"register", "--db", Register(), "employee", "Carl Dunmore", "--csv"},
        {"register", "--db", Register(), "surveillance", "--as-of", "2024-12-31", "--csv"},
        {"register", "--db", Register(), "tools", "--csv"},
        {"register", "--db", Register(), "unassigned", "--csv"},
    };
    for (const QStringList& call : calls) {
        SCOPED_TRACE(call.join(QLatin1Char(' ')).toStdString());
        const LanguageRun english = Run("C", call);
        ASSERT_EQ(english.Code, 0) << english.Err.toStdString();
        ASSERT_GT(english.Out.size(), 40);
        for (const char* lang : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
            const LanguageRun other = Run(lang, call);
            EXPECT_EQ(other.Code, 0) << lang << ' ' << other.Err.toStdString();
            EXPECT_EQ(other.Out, english.Out) << lang;
        }
    }
    // The CSV of an employee of both kinds names each kind's days in English, as its headings are; the aligned
    // table names them in the language.
    const LanguageRun carl =
        Run("de_DE.UTF-8", {"register", "--db", Register(), "employee", "Carl Dunmore", "--csv", "--no-bom"});
    EXPECT_TRUE(carl.Out.startsWith("Hand-arm days\r\nDate,Measurements,A(8),Points,Tools\r\n")) << carl.Out.toStdString();
    EXPECT_THAT(carl.Out, ContainsText("\r\nWhole-body days\r\nDate,Measurements,A(8),Points,Tools,VDV\r\n2024-05-02,2,1.07,"))
        << carl.Out.toStdString();
    const LanguageRun shown = Run("de_DE.UTF-8", {"register", "--db", Register(), "employee", "Carl Dunmore"});
    EXPECT_TRUE(shown.OutText().startsWith(QStringLiteral("Hand-Arm-Tage\n"))) << shown.Out.toStdString();
    EXPECT_THAT(shown.OutText(), ContainsText(QStringLiteral("\nGanzkörper-Tage\n"))) << shown.Out.toStdString();

    for (const char* name : {"hand-arm-day.cd5", "location-survey.cd3", "whole-body-logs.cd8"}) {
        SCOPED_TRACE(name);
        QByteArray written[3];
        int i = 0;
        // One path for all three: a log datafile records its own name.
        const QString out = home.filePath(QLatin1String(name));
        for (const char* lang : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
            QFile::remove(out);
            const LanguageRun resaved = Run(lang, {"resave", LanguageSample(name), out});
            EXPECT_EQ(resaved.Code, 0) << lang << ' ' << resaved.Err.toStdString();
            QFile f(out);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << lang;
            written[i++] = f.readAll();
        }
        EXPECT_GT(written[0].size(), 100);
        EXPECT_EQ(written[1], written[0]);
        EXPECT_EQ(written[2], written[0]);
    }
}

}  // namespace
