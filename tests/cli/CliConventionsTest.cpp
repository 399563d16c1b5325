// tremora-cli follows the conventions of command-line programs on every command: --help and --version,
// --opt=value as --opt value, -- ending the options, unknown options named, errors on standard error.
#include "core/app/Application.h"
#include "core/app/BuildInfo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Cli = QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli");

QString Sample(const char* name)
{
    return QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name);
}

struct CliRun {
    int Code = -1;
    QByteArray Out, Err;
};

CliRun Cli_(const QStringList& args, const QString& folder = QString())
{
    QProcess p;
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(Cli, args);
    CliRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = p.readAllStandardOutput();
    r.Err = p.readAllStandardError();
    return r;
}

const char* const Commands[] = {"dump", "resave", "export", "download", "firmware", "register", "report"};

}  // namespace

// Every command answers --help with its own usage and --version with the program, edition and version, on standard
// output, exit 0, writing nothing (run in an empty folder, which stays empty).
TEST(CliConventions, EveryCommandAnswersHelpAndVersion)
{
    QTemporaryDir dir;
    const QByteArray version = ("tremora-cli (" + InitApplication(BuildInfo::ProductName()).AppTitle + ") " +
                                BuildInfo::VersionDisplayText() + "\n")
                                   .toUtf8();
    for (const char* command : Commands) {
        SCOPED_TRACE(command);
        const CliRun help = Cli_({QLatin1String(command), QStringLiteral("--help")}, dir.path());
        EXPECT_EQ(help.Code, 0);
        EXPECT_TRUE(help.Out.startsWith("usage: tremora-cli " + QByteArray(command) + ' ')) << help.Out.toStdString();
        EXPECT_THAT(help.Out, ContainsText("--version"));
        EXPECT_TRUE(help.Err.isEmpty()) << help.Err.toStdString();
        const CliRun shortHelp = Cli_({QLatin1String(command), QStringLiteral("-h")}, dir.path());
        EXPECT_EQ(shortHelp.Out, help.Out);
        const CliRun v = Cli_({QLatin1String(command), QStringLiteral("--version")}, dir.path());
        EXPECT_EQ(v.Code, 0);
        EXPECT_EQ(v.Out, version);
    }
    const CliRun v = Cli_({QStringLiteral("--version")}, dir.path());
    EXPECT_EQ(v.Code, 0);
    EXPECT_EQ(v.Out, version);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A wrong call exits 2 with the error, the usage and where the help is, on standard error only; the option at fault
// is named.
TEST(CliConventions, WrongCallsNameTheFaultOnStandardError)
{
    struct Case {
        QStringList Args;
        const char* Said;
    };
    const QString day = Sample("hand-arm-day.cd5");
    const Case cases[] = {
        {{"dump", "--colour", day}, "Unknown option 'colour'"},
        {{"export", day, "--tab"}, "Missing value after '--tab'"},
        {{"export", day, "--vdv=yes"}, "Unexpected value after '--vdv'"},
        {{"export", day, "--tab", "pie"}, "--tab takes calculator"},
        {{"report", day, "--out", "x.pdf", "--compare", "1"}, "--compare takes two snapshot names"},
        {{"register", "--nonsense", "employees"}, "Unknown option 'nonsense'"},
        {{"register", "forget"}, "unknown action forget"},
        {{"download", "--device"}, "Missing value after '--device'"},
        {{"firmware", "--device", "/dev/null", "extra"}, "unexpected argument extra"},
        {{"dump", "--format", "yaml", day}, "--format takes legacy or json, not yaml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = Cli_(c.Args);
        EXPECT_EQ(r.Code, 2);
        EXPECT_TRUE(r.Out.isEmpty()) << r.Out.toStdString();
        EXPECT_THAT(r.Err, ContainsText(c.Said)) << r.Err.toStdString();
        EXPECT_THAT(r.Err, ContainsText("usage: tremora-cli " + c.Args.front().toUtf8())) << r.Err.toStdString();
        EXPECT_THAT(r.Err, ContainsText("Run 'tremora-cli " + c.Args.front().toUtf8() + " --help'")) << r.Err.toStdString();
    }
}

// --opt=value reads as --opt value; -- ends the options, so a datafile whose name begins with a dash can be named.
TEST(CliConventions, OptionValuesEitherWayAndDashDashEndsTheOptions)
{
    const QString day = Sample("hand-arm-day.cd5");
    const CliRun spaced = Cli_({"export", day, "--tab", "cumulative", "--group", "Carl Dunmore"});
    const CliRun joined = Cli_({"export", day, "--tab=cumulative", "--group=Carl Dunmore"});
    ASSERT_EQ(spaced.Code, 0) << spaced.Err.toStdString();
    EXPECT_EQ(joined.Code, 0) << joined.Err.toStdString();
    EXPECT_FALSE(spaced.Out.isEmpty());
    EXPECT_EQ(joined.Out, spaced.Out);
    const CliRun json = Cli_({"dump", "--format=json", day});
    EXPECT_EQ(json.Code, 0);
    EXPECT_TRUE(json.Out.startsWith("{\n  \"format\": \"tremora-folder\",\n  \"version\": 1,"))
        << json.Out.left(80).toStdString();

    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(day, dir.filePath(QStringLiteral("--vdv.cd5"))));
    const CliRun asOption = Cli_({"dump", "--format", "json", "--vdv.cd5"}, dir.path());
    EXPECT_EQ(asOption.Code, 2);
    EXPECT_THAT(asOption.Err, ContainsText("Unknown option 'vdv.cd5'")) << asOption.Err.toStdString();
    const CliRun asFile = Cli_({"dump", "--format", "json", "--", "--vdv.cd5"}, dir.path());
    EXPECT_EQ(asFile.Code, 0) << asFile.Err.toStdString();
    EXPECT_EQ(asFile.Out, json.Out);
}

// A file that is no datafile is refused by every command that reads one, with a message on standard error that
// names it and the kinds there are, and exit 1.
TEST(CliConventions, ANonDatafileIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(notes);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a datafile\n");
    f.close();
    const QStringList cases[] = {
        {"dump", notes},
        {"export", notes},
        {"resave", notes, dir.filePath(QStringLiteral("out.cd5"))},
        {"report", notes, "--all-groups", "--out", dir.filePath(QStringLiteral("out.pdf"))},
    };
    for (const QStringList& c : cases) {
        SCOPED_TRACE(c.front().toStdString());
        const CliRun r = Cli_(c);
        EXPECT_EQ(r.Code, 1);
        EXPECT_TRUE(r.Out.isEmpty());
        EXPECT_TRUE(r.Err.contains(notes.toUtf8() + " is not a datafile: name a measurement (.cd5), legacy survey "
                                                    "(.cd3) or log (.cd8) datafile"))
            << r.Err.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
}
