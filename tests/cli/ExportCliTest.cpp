#include "ScriptedPrompter.h"
#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "core/app/Workspace.h"
#include "core/assessment/ClipboardText.h"
#include "core/assessment/MeasurementExport.h"
#include "core/datafiles/FileManager.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString ExportCli = QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli");

QString ExportSample(const char* name)
{
    return QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name);
}

struct ExportRun {
    int Code = -1;
    QString Out, Err;
};

// Runs the program in a British locale with its own, empty or given, settings folder.
ExportRun RunExport(const QStringList& args, const QString& configHome)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(ExportCli, QStringList{QStringLiteral("export")} + args);
    ExportRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAllStandardOutput());
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The output without the lines after each folder's tables that name the measurements taken with a meter out
// of calibration ("† Calibration overdue since ...", an empty line before them), and those lines.
struct SplitExport {
    QString Tables;
    QStringList Overdue;
};
SplitExport SplitOverdueLines(const QString& out)
{
    SplitExport split;
    QStringList kept;
    const QStringList lines = out.split(QStringLiteral("\r\n"));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QChar(0x2020))) {
            split.Overdue << lines[i];
            // The empty line before the first of them goes with them.
            if (!kept.isEmpty() && kept.last().isEmpty() && (i == 0 || !lines[i - 1].startsWith(QChar(0x2020))))
                kept.removeLast();
            // So does the line end that joined the previous line to them.
            continue;
        }
        kept << lines[i];
    }
    split.Tables = kept.join(QStringLiteral("\r\n"));
    return split;
}

// The same export done in this process, with default preferences.
QString ExportInProcess(const QString& path, const ExportOptions& options)
{
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 1, 1), QTime(0, 0))};
    Workspace ws(InitApplication(QStringLiteral("Tremora"), QLocale(QLocale::English, QLocale::UnitedKingdom)),
                 prompter, clock);
    if (!OpenDatafile(ws, path))
        return QStringLiteral("not opened");
    QStringList blocks;
    for (const auto& folder : ws.OpenFolders) {
        const QString text = ExportMeasurementTables(ws, *folder, options);
        if (!text.isEmpty())
            blocks << text;
    }
    return blocks.join(QStringLiteral("\r\n\r\n"));
}

TEST(CliExport, MatchesTheClipboardTablesOfEveryGroup)
{
    QTemporaryDir config;
    for (const char* name : {"hand-arm-day.cd5", "whole-body-logs.cd8"}) {
        const ExportRun r = RunExport({ExportSample(name)}, config.path());
        ASSERT_EQ(r.Code, 0) << name << r.Err.toStdString();
        EXPECT_EQ(SplitOverdueLines(r.Out).Tables, ExportInProcess(ExportSample(name), {})) << name;
        const QStringList lines = r.Out.split(QStringLiteral("\r\n"));
        ASSERT_GT(lines.size(), 4) << name;
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("No\tTime\tDate\t"))) << name;
        EXPECT_TRUE(lines[1].endsWith(QStringLiteral("Exposure Points"))) << name;
        EXPECT_EQ(lines[2], "") << name;
    }
}

TEST(CliExport, AllFieldsAndVdvTable)
{
    QTemporaryDir config;
    ExportOptions all;
    all.AllFields = true;
    const ExportRun r = RunExport({ExportSample("hand-arm-day.cd5"), "--fields", "all"}, config.path());
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(SplitOverdueLines(r.Out).Tables, ExportInProcess(ExportSample("hand-arm-day.cd5"), all));
    EXPECT_TRUE(r.Out.split(QStringLiteral("\r\n"))[1].endsWith(QStringLiteral("Range\tSensitivity")));

    ExportOptions vdv;
    vdv.VdvTable = true;
    const ExportRun v = RunExport({ExportSample("whole-body-logs.cd8"), "--vdv"}, config.path());
    ASSERT_EQ(v.Code, 0) << v.Err.toStdString();
    EXPECT_EQ(SplitOverdueLines(v.Out).Tables, ExportInProcess(ExportSample("whole-body-logs.cd8"), vdv));
    EXPECT_THAT(v.Out, ContainsText(QStringLiteral("\tShift VDV (m/s^1.75)\t")));
}

TEST(CliExport, NamesEveryMeasurementTakenAfterItsMetersCalibrationWasDue)
{
    QTemporaryDir dir;
    // The hand-arm sample's meters are due for calibration on 01/09/2024, after its day of 14/03/24: nothing is
    // named. A copy whose second measurement in the file was due on 11/01/2024 names that one with its due date.
    QFile sample(ExportSample("hand-arm-day.cd5"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QByteArray bytes = sample.readAll();
    const qsizetype first = bytes.indexOf("01/09/2024");
    const qsizetype second = bytes.indexOf("01/09/2024", first + 1);
    ASSERT_GT(second, first);
    bytes.replace(second, 10, "11/01/2024");
    const QString overdue = dir.filePath(QStringLiteral("overdue.cd5"));
    QFile copy(overdue);
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(bytes);
    copy.close();

    const ExportRun clean = RunExport({ExportSample("hand-arm-day.cd5")}, dir.path());
    ASSERT_EQ(clean.Code, 0) << clean.Err.toStdString();
    EXPECT_EQ(SplitOverdueLines(clean.Out).Overdue, QStringList());

    const ExportRun r = RunExport({overdue}, dir.path());
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    // The second measurement of the file is the second of its first group (Gus O'Hara), taken on 14/03/24.
    EXPECT_EQ(SplitOverdueLines(r.Out).Overdue,
              QStringList{QString::fromUtf8("† Calibration overdue since 11/01/24: Gus O'Hara, measurement 2 of 14/03/24")});
    // The tables are those of the sample.
    EXPECT_EQ(SplitOverdueLines(r.Out).Tables, SplitOverdueLines(clean.Out).Tables);

    // The copy of one group's calculator names it too, without the group's name.
    const ExportRun tab = RunExport({overdue, "--tab", "calculator", "--group", "Gus O'Hara"}, dir.path());
    ASSERT_EQ(tab.Code, 0) << tab.Err.toStdString();
    EXPECT_TRUE(tab.Out.endsWith(
        QString::fromUtf8("\r\n\r\n† Calibration overdue since 11/01/24: measurement 2 of 14/03/24")))
        << tab.Out.right(120).toStdString();

    // Every log of the whole-body sample was taken on 02/05/24 by meters due on 11/01/24: one line each.
    const ExportRun logs = RunExport({ExportSample("whole-body-logs.cd8")}, dir.path());
    ASSERT_EQ(logs.Code, 0) << logs.Err.toStdString();
    const QStringList lines = SplitOverdueLines(logs.Out).Overdue;
    ASSERT_EQ(lines.size(), 6);  // two folders of three logs
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(QString::fromUtf8("† Calibration overdue since 11/01/24: ")) &&
                    line.endsWith(QStringLiteral(" of 02/05/24")))
            << line.toStdString();
}

TEST(CliExport, FollowsTheStoredClipboardList)
{
    QTemporaryDir config;
    QDir(config.path()).mkpath(QStringLiteral("Tremora"));
    QFile ini(config.filePath(QStringLiteral("Tremora/Tremora.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Settings]\nVersion=" + BuildInfo::VersionText().toLatin1() +
              "\n[Preferences]\nFields\\HARM_Clipboard=\"1,19,-2\"\n");
    ini.close();
    const ExportRun r = RunExport({ExportSample("hand-arm-day.cd5")}, config.path());
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_EQ(r.Out.split(QStringLiteral("\r\n"))[1], "No\tExposure Points");
}

TEST(CliExport, LocationTablesAsTheLocationCopyGivesThem)
{
    QTemporaryDir config;
    const ExportRun r = RunExport({ExportSample("location-survey.cd3"), "--locations"}, config.path());
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();

    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2024, 1, 1), QTime(0, 0))};
    Workspace ws(InitApplication(QStringLiteral("Tremora"), QLocale(QLocale::English, QLocale::UnitedKingdom)),
                 prompter, clock);
    ASSERT_TRUE(OpenDatafile(ws, ExportSample("location-survey.cd3")));
    QStringList tables;
    int locations = 0;
    for (const auto& folder : ws.OpenFolders) {
        locations += folder->Locations->Count();
        for (const auto& location : *folder->Locations)
            tables << LocationTableText(ws, *location);
    }
    ASSERT_GT(locations, 1);
    // Every table, one empty line between two.
    EXPECT_EQ(r.Out, tables.join(QStringLiteral("\r\n")));
    const QStringList lines = r.Out.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines[1], "No\tDate\tTime\tUnit\tDetector\tFilter\tType\tInc");
    EXPECT_EQ(lines[2], "");
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("1\t"))) << lines[3].toStdString();
    EXPECT_TRUE(r.Out.endsWith(QStringLiteral("\r\n")));
}

// --csv-locale names the locale the numbers are written in, in place of the environment's (British here): the
// location tables never group digits, so each German value is the British one with "," for ".".
TEST(CliExport, CsvLocaleNamesTheNumbersLocale)
{
    QTemporaryDir config;
    const QString survey = ExportSample("location-survey.cd3");
    const ExportRun british = RunExport({survey, "--locations"}, config.path());
    const ExportRun german = RunExport({survey, "--locations", "--csv-locale", "de_DE"}, config.path());
    const ExportRun same = RunExport({survey, "--locations", "--csv-locale=en_GB"}, config.path());
    ASSERT_EQ(british.Code, 0) << british.Err.toStdString();
    ASSERT_EQ(german.Code, 0) << german.Err.toStdString();
    EXPECT_EQ(same.Out, british.Out);
    // The readings' values: 1.23mms-1 in British is 1,23mms-1 in German; dates and times keep their "/" and ":".
    const QStringList b = british.Out.split(QStringLiteral("\r\n"));
    const QStringList g = german.Out.split(QStringLiteral("\r\n"));
    ASSERT_EQ(b.size(), g.size());
    int values = 0;
    for (int i = 0; i < b.size(); ++i) {
        const QStringList bc = b[i].split(QLatin1Char('\t'));
        const QStringList gc = g[i].split(QLatin1Char('\t'));
        ASSERT_EQ(bc.size(), gc.size()) << b[i].toStdString();
        if (bc.size() == 8 && bc[0] != QLatin1String("No")) {
            ++values;
            EXPECT_EQ(gc[3], QString(bc[3]).replace(QLatin1Char('.'), QLatin1Char(','))) << b[i].toStdString();
            EXPECT_EQ(gc[1], bc[1]);
            EXPECT_EQ(gc[2], bc[2]);
        }
    }
    EXPECT_GT(values, 1);
    const ExportRun bad = RunExport({survey, "--csv-locale", "nowhere"}, config.path());
    EXPECT_EQ(bad.Code, 2);
    EXPECT_THAT(bad.Err, ContainsText(QLatin1String("--csv-locale takes a locale name"))) << bad.Err.toStdString();
}

TEST(CliExport, BadArgumentsAndMissingFile)
{
    QTemporaryDir config;
    EXPECT_EQ(RunExport({}, config.path()).Code, 2);
    EXPECT_EQ(RunExport({ExportSample("hand-arm-day.cd5"), "--fields", "some"}, config.path()).Code, 2);
    const ExportRun missing = RunExport({config.filePath(QStringLiteral("none.cd5"))}, config.path());
    EXPECT_EQ(missing.Code, 1);
    EXPECT_TRUE(missing.Out.isEmpty());
}

// A tab's copy that cannot be given says why, with nothing on standard output.
TEST(CliExport, TabThatNoGroupShows)
{
    QTemporaryDir config;
    const QString day = ExportSample("hand-arm-day.cd5");
    const struct {
        QStringList args;
        int code;
        const char* message;
    } cases[] = {
        {{day, "--tab", "trend"}, 2, "usage"},
        {{day, "--tab", "calculator", "--vdv"}, 2, "usage"},
        {{day, "--group", "Gus O'Hara"}, 2, "usage"},
        {{day, "--tab", "alarms"}, 1, "no group shows that tab"},
        {{day, "--tab", "cumulative", "--group", "Nobody"}, 1, "no group named \"Nobody\""},
        {{day, "--tab", "alarms", "--group", "Gus O'Hara"}, 1, "shows no such tab"},
        {{day, "--tab", "cumulative", "--group", "Gus O'Hara", "--row", "9"}, 1, "not 9"},
    };
    for (const auto& c : cases) {
        const ExportRun r = RunExport(c.args, config.path());
        EXPECT_EQ(r.Code, c.code) << c.args.join(' ').toStdString();
        EXPECT_THAT(r.Err, ContainsText(QLatin1String(c.message))) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty()) << c.args.join(' ').toStdString();
    }
}

}  // namespace
