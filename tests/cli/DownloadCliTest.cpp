// tremora-cli download against the simulated meter on a real pseudo-terminal.
#include "../metersim/SimMeterProcess.h"
#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "core/app/PreferencesStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The unnamed namespace gives this constant and the helpers below internal linkage, so another
// test source can use the same names without a clash at link time.
const QString Cli = QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli");

struct CliResult {
    int Code = -1;
    QByteArray Out, Err;
};

// The program's title, with which its messages begin.
QByteArray Title()
{
    // Asked of the application code instead of being spelled out, so the expected messages follow
    // the product name of the build under test.
    return InitApplication(BuildInfo::ProductName()).AppTitle.toUtf8();
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// GoogleTest makes a fresh fixture for each test, so each has its own folder, settings store and
// simulated meter. sim is declared after dir and is therefore destroyed first, while the folder
// still exists. A test starts the meter before it calls Download, which passes on sim.Device.
struct DownloadCli : ::testing::Test {
    QTemporaryDir dir;
    SimMeterProcess sim;

    QString Path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // A settings store of our own, written by this version so that it is taken as it stands: the user's
    // preferences do not change what is built, and the logs are grouped by date.
    DownloadCli()
    {
        const QString appName = InitApplication(BuildInfo::ProductName()).AppName;
        // Both %1 markers take the application name, so a name X gives config/X/X.ini. The config
        // part must stay the same as the folder Run puts in XDG_CONFIG_HOME, or the child process
        // would not look here for its settings.
        auto store = OpenSettingsFile(dir.filePath(QStringLiteral("config/%1/%1.ini").arg(appName)));
        store->setValue(QStringLiteral("Settings/Version"), BuildInfo::VersionText());
        store->setValue(QStringLiteral("Preferences/GroupBy"), QStringLiteral("Date"));
        // Puts the values on disk now, because a separate process is going to read them.
        store->sync();
    }

    // Starts from the environment of the test process and changes two variables, so PATH and the
    // like still reach the program while its settings come from the fixture's folder.
    CliResult Run(const QStringList& args, int timeoutMs = 60000) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        // A value set in the shell that runs the tests would otherwise be inherited and could make
        // results differ between machines.
        env.remove(QStringLiteral("TREMORA_PORTS"));
        p.setProcessEnvironment(env);
        p.start(Cli, args);
        CliResult r;
        if (!p.waitForFinished(timeoutMs)) {
            // kill() only sends the signal; the second wait lets the process end before its
            // QProcess is destroyed. The caller gets Code -1 and empty output.
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.Out = p.readAllStandardOutput();
        r.Err = p.readAllStandardError();
        return r;
    }

    CliResult Download(const QStringList& extra, const QString& out)
    {
        // With extra {"--logs", "1"} the command line becomes: download --device DEVICE --logs 1
        // --out FILE.
        return Run(QStringList{QStringLiteral("download"), QStringLiteral("--device"), sim.Device} + extra +
                   QStringList{QStringLiteral("--out"), out});
    }

    QJsonArray Dump(const QString& path) const
    {
        const CliResult r = Run({QStringLiteral("dump"), path});
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // be used in a function that returns one. After a failure with no output the caller gets
        // an empty array.
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        return QJsonDocument::fromJson(r.Out).array();
    }
};

// Every measurement of a dumped folder, in group order.
std::vector<QJsonObject> Measurements(const QJsonObject& folder)
{
    // A missing Groups or Measurements property reads as an empty array, so such a folder or group
    // adds nothing and raises no error.
    std::vector<QJsonObject> all;
    for (const auto& g : folder[QStringLiteral("Groups")].toArray())
        for (const auto& m : g.toObject()[QStringLiteral("Measurements")].toArray())
            all.push_back(m.toObject());
    return all;
}

QStringList Names(const QJsonObject& folder, const char* property)
{
    // Sorted at the end, so the tests need not know the order of groups or logs. Duplicates are
    // kept, which is how a log added twice would show up, and a measurement without the property
    // adds an empty string.
    QStringList names;
    for (const auto& m : Measurements(folder))
        names << m[QLatin1String(property)].toString();
    names.sort();
    return names;
}

}  // namespace

TEST_F(DownloadCli, FamilyBEveryLogToALogDatafile)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B")}));
    const QString out = Path("day.cd8");
    const CliResult r = Download({}, out);
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.isEmpty());
    const QString err = QString::fromLocal8Bit(r.Err);
    // Identification, the numbered list and a line per log read.
    EXPECT_THAT(err, ContainsText(QStringLiteral("Meter on %1: family B, product ").arg(sim.Device))) << err.toStdString();
    EXPECT_THAT(err, ContainsText(QStringLiteral("Logs on the meter (Trevan(8)):")));
    EXPECT_THAT(err, ContainsText(QRegularExpression(QStringLiteral("\n +3  \\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d  HARM  +BREAKER\n"))))
        << err.toStdString();
    // No --logs was given, so all four logs of the simulated meter are read, each announced by its
    // position.
    for (int j = 1; j <= 4; ++j)
        EXPECT_THAT(err, ContainsText(QStringLiteral("Reading log %1 of 4\n").arg(j))) << j;
    // The list is printed after the last log has been read. The loop above has already shown that
    // the reading line is there, so its index cannot be -1 and pass by accident.
    EXPECT_LT(err.indexOf(QStringLiteral("Reading log 4 of 4")), err.indexOf(QStringLiteral("Logs on the meter")));

    const QJsonArray folders = Dump(out);
    ASSERT_EQ(folders.size(), 1);
    const QJsonObject folder = folders[0].toObject();
    EXPECT_TRUE(folder[QStringLiteral("IsTrevan")].toBool());
    EXPECT_TRUE(folder[QStringLiteral("Name")].toString().startsWith(QStringLiteral("Zephra\u00B2 ")));
    EXPECT_EQ(Names(folder, "UserRecord"),
              (QStringList{QStringLiteral("BREAKER"), QStringLiteral("DUMPER"), QStringLiteral("FORKLIFT"),
                           QStringLiteral("GRINDER")}));
    // The interval records came through the datafile: the grinder's fifteen one-minute records.
    for (const auto& m : Measurements(folder))
        if (m[QStringLiteral("UserRecord")].toString() == QLatin1String("GRINDER")) {
            // The check of names above includes GRINDER, so this line is known to be reached when
            // that check holds.
            EXPECT_EQ(m[QStringLiteral("TimeHistory")].toArray().size(), 15);
        }
    // Saved beside its name and renamed: no temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("day.cd8")});
}

TEST_F(DownloadCli, FamilyAChosenLogsWithoutCombining)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("A")}));
    // Both downloads write to this path. The second replaces the first, so the later dump shows
    // logs 3 and 4 without log 1, the DRILL.
    const QString out = Path("day.cd5");
    // Logs 3 and 4 are single-axis logs of one day in the same units: combined they share a group, apart they
    // do not.
    const CliResult apart =
        Download({QStringLiteral("--logs"), QStringLiteral("3,1,4"), QStringLiteral("--no-combine")}, out);
    ASSERT_EQ(apart.Code, 0) << apart.Err.toStdString();
    EXPECT_THAT(apart.Err, ContainsText("Meter on " + sim.Device.toLocal8Bit() + ": family A, model ")) << apart.Err.toStdString();
    QJsonArray folders = Dump(out);
    ASSERT_EQ(folders.size(), 1);
    QJsonObject folder = folders[0].toObject();
    EXPECT_FALSE(folder[QStringLiteral("IsTrevan")].toBool());
    EXPECT_EQ(Names(folder, "Tool"),
              (QStringList{QStringLiteral("DRILL"), QStringLiteral("MOTOR1"), QStringLiteral("PUMP")}));
    // One group for each of the three logs, although two of them could share one.
    EXPECT_EQ(folder[QStringLiteral("Groups")].toArray().size(), 3);

    const CliResult combined = Download({QStringLiteral("--logs"), QStringLiteral("3,4")}, out);
    ASSERT_EQ(combined.Code, 0) << combined.Err.toStdString();
    folder = Dump(out)[0].toObject();
    EXPECT_EQ(Names(folder, "Tool"), (QStringList{QStringLiteral("MOTOR1"), QStringLiteral("PUMP")}));
    ASSERT_EQ(folder[QStringLiteral("Groups")].toArray().size(), 1);
    // The group is named by a date because the fixture's constructor stored Date as the GroupBy
    // preference.
    EXPECT_EQ(folder[QStringLiteral("Groups")].toArray()[0].toObject()[QStringLiteral("Name")].toString(),
              QStringLiteral("06/03/21"));
}

TEST_F(DownloadCli, MergesIntoTheFirstFolderOfADatafile)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B")}));
    const QString first = Path("first.cd8");
    // Log 1 is the GRINDER. The merge below asks for logs 1 and 3, so it meets one log the folder
    // holds and one, the BREAKER, that is new.
    ASSERT_EQ(Download({QStringLiteral("--logs"), QStringLiteral("1")}, first).Code, 0);
    const QByteArray firstBytes = Bytes(first);

    const QString merged = Path("merged.cd8");
    const CliResult r = Download({QStringLiteral("--logs"), QStringLiteral("1,3"), QStringLiteral("--merge"), first}, merged);
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    // The list tells the log the folder already holds.
    const QString err = QString::fromLocal8Bit(r.Err);
    const QStringList lines = err.split(QLatin1Char('\n'));
    // Finds the row of the list that shows a log: the name ends the line or is followed by two
    // spaces and a parenthesis, as in "GRINDER  (already downloaded)". The later message "Log 1
    // (GRINDER) is already in the folder" does not match, since there a closing parenthesis
    // follows the name. Without a match the result is an empty string.
    const auto line = [&lines](const QString& name) {
        for (const QString& l : lines)
            if (l.endsWith(name) || l.contains(name + QStringLiteral("  (")))
                return l;
        return QString();
    };
    EXPECT_TRUE(line(QStringLiteral("GRINDER")).endsWith(QStringLiteral("(already downloaded)"))) << err.toStdString();
    EXPECT_THAT(line(QStringLiteral("BREAKER")), ::testing::Not(ContainsText(QStringLiteral("already")))) << err.toStdString();

    const QJsonArray folders = Dump(merged);
    ASSERT_EQ(folders.size(), 1);
    const QJsonArray original = Dump(first);
    // The merged folder keeps the name it had in first.cd8 and does not take a new one from this
    // download.
    EXPECT_EQ(folders[0].toObject()[QStringLiteral("Name")], original[0].toObject()[QStringLiteral("Name")]);
    // Merged, as the desktop program merges: the log the datafile holds is not added again.
    EXPECT_EQ(Names(folders[0].toObject(), "UserRecord"), (QStringList{QStringLiteral("BREAKER"), QStringLiteral("GRINDER")}));
    EXPECT_THAT(err, ContainsText(QStringLiteral("Log 1 (GRINDER) is already in the folder; it was not added again.")))
        << err.toStdString();
    EXPECT_EQ(Bytes(first), firstBytes);  // the merged datafile itself is left as it was

    // Every log again, into the datafile that holds them all: nothing is added.
    const QString all = Path("all.cd8");
    ASSERT_EQ(Download({}, all).Code, 0);
    const QString again = Path("again.cd8");
    const CliResult twice = Download({QStringLiteral("--merge"), all}, again);
    ASSERT_EQ(twice.Code, 0) << twice.Err.toStdString();
    EXPECT_EQ(twice.Err.count("(already downloaded)"), 4) << twice.Err.toStdString();
    EXPECT_EQ(Names(Dump(again)[0].toObject(), "UserRecord"), Names(Dump(all)[0].toObject(), "UserRecord"));
    // The comparison above would also hold for two empty lists, so the number of logs is checked
    // as well.
    EXPECT_EQ(Names(Dump(again)[0].toObject(), "UserRecord").size(), 4);

    // A measurement datafile takes no family-B logs; nothing is read or written.
    const QString sample = QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/hand-arm-day.cd5");
    const CliResult refused = Download({QStringLiteral("--merge"), sample}, Path("refused.cd8"));
    EXPECT_NE(refused.Code, 0);
    EXPECT_THAT(refused.Err, ContainsText("cannot be merged into the first folder of")) << refused.Err.toStdString();
    EXPECT_THAT(refused.Err, ::testing::Not(ContainsText("Reading log")));
    EXPECT_FALSE(QFile::exists(Path("refused.cd8")));
}

TEST_F(DownloadCli, SilentMeterFailsToConnect)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--fault"),
                           QStringLiteral("silence")}));
    const QString out = Path("day.cd8");
    const CliResult r = Download({}, out);
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains(Title() + " failed to connect to your instrument.  Please ensure your download cable "
                                         "is connected and try again."))
        << r.Err.toStdString();
    // The identification line may appear only once a meter has answered, and this one stays
    // silent.
    EXPECT_THAT(r.Err, ::testing::Not(ContainsText("Meter on")));
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(DownloadCli, BadLogNumberReadsTheListAndWritesNothing)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B")}));
    const QString out = Path("day.cd8");
    // Log 2 exists and log 9 does not: a single bad number refuses the whole choice, so log 2 is
    // not saved either.
    const CliResult r = Download({QStringLiteral("--logs"), QStringLiteral("2,9")}, out);
    EXPECT_EQ(r.Code, 1);
    EXPECT_THAT(r.Err, ContainsText("There is no log 9 on the meter; its logs are numbered 1 to 4.")) << r.Err.toStdString();
    EXPECT_THAT(r.Err, ContainsText("Download function aborted")) << r.Err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(DownloadCli, FailuresGiveTheProgramsMessageAndWriteNothing)
{
    struct Case {
        const char* name;
        QStringList meter;  // empty: no meter at all
        QStringList extra;
        // Relative to the test's folder; an empty string leaves --out off the command line.
        const char* out;
        QByteArray message;
        int code;
    };
    // Code 2 stands for a command line that is wrong in itself, code 1 for a failure in carrying
    // it out. The three cases with code 2 have no meter, yet expect a message about the arguments
    // and not about the connection, so the arguments must be checked before the device is tried.
    const Case cases[] = {
        {"no device", {}, {}, "day.cd8",
         Title() + " failed to connect to your instrument.  Please ensure your download cable is connected", 1},
        {"hang-up", {"--family", "B", "--fault", "hangup", "--hangup-after", "1"}, {}, "day.cd8",
         "The connection to the meter was lost while reading log 1 of 4; no logs were downloaded.", 1},
        {"garbled transfer", {"--family", "B", "--fault", "garbled-data"}, {}, "day.cd8",
         " from the meter hold values no measurement can have; they were not downloaded.", 1},
        {"unwritable output", {"--family", "B"}, {}, "missing/day.cd8", "the file cannot be made there", 1},
        {"output of the other kind", {"--family", "B"}, {}, "day.cd5", "name the output .cd8, not", 1},
        {"output of no kind", {}, {}, "day.txt", "is not a datafile name", 2},
        {"log numbers", {}, {"--logs", "1,x"}, "day.cd8", "--logs takes all or log numbers", 2},
        {"no --out", {}, {}, "", "usage: tremora-cli download --device PATH", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The meter of the previous case is stopped first, and its path replaced by one that does
        // not exist. A case without a meter then cannot reach an old one, while a case with a
        // meter relies on Start to set Device again.
        sim.Stop();
        sim.Device = dir.filePath(QStringLiteral("no-such-device"));
        if (!c.meter.isEmpty()) {
            ASSERT_TRUE(sim.Start(c.meter));
        }
        QStringList args{QStringLiteral("download"), QStringLiteral("--device"), sim.Device};
        args << c.extra;
        if (*c.out)
            args << QStringLiteral("--out") << Path(c.out);
        const CliResult r = Run(args);
        EXPECT_EQ(r.Code, c.code) << r.Err.toStdString();
        EXPECT_THAT(r.Err, ContainsText(c.message)) << r.Err.toStdString();
        // The cases share one folder, so a file left by one would also fail those after it. The
        // fixture's config entry is a folder and is not listed.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{}) << r.Err.toStdString();
    }
}

// Impossible values among good logs: the window keeps the good ones, the command line writes nothing at all.
TEST_F(DownloadCli, ImpossibleLogWritesNothing)
{
    const QJsonObject footer{{"end", "21-03-05 09:15:00"}, {"elapsed", 900}, {"aeq", QJsonArray{2.0, 3.0, 4.0}}};
    QJsonObject bad = footer;
    // bad is a copy, so replacing its aeq leaves footer as it was. One negative value among the
    // three is enough to make the log impossible.
    bad.insert(QStringLiteral("aeq"), QJsonArray{2.0, -3.0, 4.0});
    bad.insert(QStringLiteral("name"), QStringLiteral("F0000002.DAT"));
    // Both logs have the same model, mode and start, so the second differs only in its values and
    // its file name, which the expected message quotes.
    const QJsonArray logs{QJsonObject{{"model", 5}, {"mode", 1}, {"start", "21-03-05 09:00:00"}, {"footer", footer}},
                          QJsonObject{{"model", 5}, {"mode", 1}, {"start", "21-03-05 09:00:00"}, {"footer", bad}}};
    QFile description(Path("meter.json"));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write(QJsonDocument(QJsonObject{{"family", "B"}, {"usbInfo", QJsonObject{{"product", 1}}},
                                                {"logs", logs}})
                          .toJson());
    // Flushes the description to disk before the simulator, a separate process, reads it.
    description.close();
    // This --logs belongs to the simulator and takes the description file, unlike the option of
    // download that takes log numbers. The family is given in the description, so it is not passed
    // here.
    ASSERT_TRUE(sim.Start({QStringLiteral("--logs"), description.fileName()}));
    const QString out = Path("day.cd8");
    const CliResult r = Download({}, out);
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains("Log 2 (F0000002.DAT) from the meter holds values no measurement can have; it was not "
                               "downloaded."))
        << r.Err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// The line goes after the first log: it is written, and the exit status still tells of the failure.
TEST_F(DownloadCli, ConnectionLostKeepsTheLogsRead)
{
    // With --hangup-after 1, in the table of failures, the line is lost during log 1 and nothing
    // can be kept. With 10 it is lost during log 2, when log 1 is complete.
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--fault"),
                           QStringLiteral("hangup"), QStringLiteral("--hangup-after"), QStringLiteral("10")}));
    const QString out = Path("day.cd8");
    const CliResult r = Download({}, out);
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains("The connection to the meter was lost while reading log 2 of 4; log 1 was "
                               "downloaded."))
        << r.Err.toStdString();
    // Advice about a button to click has no meaning on the command line.
    EXPECT_THAT(r.Err, ::testing::Not(ContainsText("Click Cancel"))) << r.Err.toStdString();
    // Fatal, because the dump that follows needs the file and its first folder.
    ASSERT_TRUE(QFile::exists(out));
    EXPECT_EQ(Names(Dump(out)[0].toObject(), "UserRecord"), QStringList{QStringLiteral("GRINDER")});
}
