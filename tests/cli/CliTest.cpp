/*
 * Runs the built tremora-cli as a child process and checks what its dump and resave commands leave
 * behind: the exit code, the two output streams and the files on disk. RunCli starts the program
 * and gathers the results; the JSON that dump prints is then parsed, so a datafile can be checked
 * by property instead of by layout. Inputs come from the samples in the source tree, and tests
 * that write do so in a QTemporaryDir of their own, so no test depends on another having run.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// TREMORA_BINARY_DIR has to be a macro that expands to a string literal, because it is joined to
// the literal beside it at compile time.
const QString Cli = QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli");

QString Sample(const char* name)
{
    return QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name);
}

// Code stays -1 unless the program ended by itself, so a check for 0 or 1 fails after a crash, a
// timeout or a program that could not be started.
struct CliResult {
    int Code = -1;
    QByteArray Out, Err;
};

CliResult RunCli(const QStringList& args)
{
    QProcess p;
    p.start(Cli, args);
    CliResult r;
    // False both when the program cannot be started and when it still runs after 60 seconds. In
    // the second case the QProcess destructor kills it on return, and what it had printed is
    // dropped.
    if (!p.waitForFinished(60000))
        return r;
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = p.readAllStandardOutput();
    r.Err = p.readAllStandardError();
    return r;
}

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Cli, DumpPrintsEveryPropertyByName)
{
    const CliResult r = RunCli({"dump", Sample("whole-body-logs.cd8")});
    ASSERT_EQ(r.Code, 0) << r.Err.toStdString();
    // Text that is not JSON gives a null document, whose array is empty, so the size check stops
    // the test before an element is indexed.
    const QJsonArray folders = QJsonDocument::fromJson(r.Out).array();
    ASSERT_EQ(folders.size(), 2);
    const QJsonObject folder = folders[0].toObject();
    EXPECT_EQ(folder["GroupBy"].toString(), "Employee");
    EXPECT_TRUE(folder["IsTrevan"].toBool());
    const QJsonObject log = folder["Groups"].toArray()[0].toObject()["Measurements"].toArray()[0].toObject();
    EXPECT_EQ(log["Class"].toString(), "clsA8MeasurementData");
    EXPECT_EQ(log["ModeStr"].toString(), "WBV");
    EXPECT_EQ(log["iMeasurementType"].toInt(), 2);
    const QJsonArray records = log["TimeHistory"].toArray();
    ASSERT_EQ(records.size(), 120);
    EXPECT_THAT(records[0].toObject(), ContainsText("VDVDominantAxisDirection"));
    EXPECT_EQ(records[0].toObject()["AEq"].toArray().size(), 3);

    const CliResult survey = RunCli({"dump", Sample("location-survey.cd3")});
    ASSERT_EQ(survey.Code, 0);
    const QJsonObject surveyFolder = QJsonDocument::fromJson(survey.Out).array()[0].toObject();
    EXPECT_EQ(surveyFolder["Locations"].toArray().size(), 5);
    EXPECT_EQ(surveyFolder["Octaves"].toArray().size(), 8);
    EXPECT_THAT(surveyFolder["Octaves"].toArray()[0].toObject(), ContainsText("Oct1k"));
}

// Resaving a sample gives the same bytes for the kinds that do not record their own name.
TEST(Cli, ResaveWritesTheSameKind)
{
    QTemporaryDir dir;
    for (const char* name : {"hand-arm-day.cd5", "location-survey.cd3", "whole-body-logs.cd8"}) {
        const QString out = dir.filePath(QLatin1String(name));
        const CliResult r = RunCli({"resave", Sample(name), out});
        ASSERT_EQ(r.Code, 0) << name << r.Err.toStdString();
        // A .cd8 copy is judged by its dump alone, further down.
        if (!QString(name).endsWith(".cd8")) {
            EXPECT_EQ(Bytes(out), Bytes(Sample(name))) << name;
        }
        const CliResult a = RunCli({"dump", Sample(name)});
        const CliResult b = RunCli({"dump", out});
        QJsonArray fa = QJsonDocument::fromJson(a.Out).array(), fb = QJsonDocument::fromJson(b.Out).array();
        ASSERT_EQ(fa.size(), fb.size());
        for (int i = 0; i < fa.size(); ++i) {
            QJsonObject oa = fa[i].toObject(), ob = fb[i].toObject();
            // Source and copy lie in different folders, so File is taken out of both. The
            // comparison then covers all remaining properties, nested arrays included.
            oa.remove("File");
            ob.remove("File");
            EXPECT_EQ(oa, ob) << name;
        }
    }
}

TEST(Cli, UnreadableFileFailsWithTheMessageOnStderr)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.cd5");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1/Employee\r\nonly a name\r\n");
    // Closing flushes the buffered text; until then the child process could find the file empty.
    f.close();
    struct Case {
        QStringList args;
        const char* message;
    };
    // notes.txt is never created, yet the message expected is about its kind and not its absence:
    // the name is judged before the file is looked for. missing.cd8 has a good name and so gets as
    // far as the existence check.
    const Case cases[] = {
        {{"dump", bad}, "the file ends before its last record is complete"},
        {{"dump", dir.filePath("missing.cd8")}, "the file does not exist"},
        {{"resave", bad, dir.filePath("out.cd5")}, "the file ends before its last record is complete"},
        {{"dump", dir.filePath("notes.txt")}, "not a datafile"},
        {{"frobnicate"}, "unknown command"},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_NE(r.Code, 0) << c.args.join(' ').toStdString();
        EXPECT_THAT(r.Err, ContainsText(c.message)) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
        // On the command line a message names the program, not the edition's window title, and carries no old
        // numbered error code.
        EXPECT_TRUE(r.Err.startsWith("tremora-cli")) << r.Err.toStdString();
        // Matches an opening parenthesis, digits, a colon and a space, as in "(12: ".
        EXPECT_FALSE(QRegularExpression(QStringLiteral("\\(\\d+: ")).match(QString::fromUtf8(r.Err)).hasMatch())
            << r.Err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("out.cd5")));
}

// A save onto a file its owner made read-only says so, and leaves the file as it was. Run as root, the save is
// made as the unprivileged user "nobody", whom the permissions bind.
TEST(Cli, ResaveOntoAReadOnlyFileSaysItIsReadOnly)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("kept.cd5"));
    QFile::copy(Sample("location-survey.cd3"), target);
    QStringList command{Cli};
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        // The folder is handed over as well, so that the unprivileged user may create and rename
        // files in it. What stops the save is then the mode of the target, not that of the folder.
        ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        // setpriv changes the ids and then becomes the program it is given, so the exit code and
        // messages are those of tremora-cli. Clearing the groups keeps root's supplementary groups
        // from granting access.
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                              QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups"), Cli};
        // The build folder may lie where that user cannot go (a home folder of mode 0700).
        QProcess probe;
        // A dump needs both the program and a sample, so it shows whether that user can reach the
        // two. If it fails the test is skipped, but a setpriv that cannot be started fails the
        // test.
        probe.start(command.value(0), command.mid(1) + QStringList{QStringLiteral("dump"), Sample("hand-arm-day.cd5")});
        ASSERT_TRUE(probe.waitForFinished(60000));
        if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            GTEST_SKIP() << "the unprivileged user cannot run this build: " << probe.readAllStandardError().toStdString();
    }
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QByteArray before = Bytes(target);
    QProcess p;
    p.start(command.takeFirst(), command + QStringList{QStringLiteral("resave"), Sample("hand-arm-day.cd5"), target});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_THAT(err, ContainsText(QStringLiteral("Cannot save %1: the file is read-only").arg(target))) << err.toStdString();
    EXPECT_EQ(Bytes(target), before);
}

// resave writes only a regular file, in the layout its name calls for; dump reads only a regular file. Every
// refusal names the path and changes nothing there.
TEST(Cli, ResaveAndDumpRefuseWhatIsNotARegularFileOrTheRightKind)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.cd5"));
    // Nothing opens the other end of this pipe. A plain open for reading would block until a
    // writer came, so a dump that hangs here shows as Code -1 once RunCli times out.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("z.cd8"));
    // Reading /dev/zero never reaches an end, so a dump that followed this link without asking
    // what it leads to would not finish.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    struct Case {
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {{"resave", Sample("hand-arm-day.cd5"), fifo},
         "Cannot save " + fifo + ": it is a FIFO, not a regular file"},
        {{"dump", fifo}, "Cannot open " + fifo + ": it is a FIFO, not a regular file"},
        {{"dump", zero}, "Cannot open " + zero + ": it is a character device, not a regular file"},
        {{"resave", Sample("hand-arm-day.cd5"), dir.filePath("x.cd8")},
         "Cannot save " + dir.filePath("x.cd8") + ": a log datafile (.cd8) cannot hold measurements; name it .cd5"},
        {{"resave", Sample("whole-body-logs.cd8"), dir.filePath("x.cd3")},
         "Cannot save " + dir.filePath("x.cd3") + ": only a log datafile (.cd8) can hold logs; name it .cd8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.Code, 1);
        EXPECT_THAT(QString::fromLocal8Bit(r.Err), ContainsText(c.message)) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty());
    }
    struct stat st {};
    // Shows that the refused save did not put a regular file in the pipe's place, as a rename over
    // it would.
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // QDir::System makes the list include the pipe and the link to a device, which are not regular
    // files. The exact match shows that neither x.cd8 nor x.cd3 was created.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System), (QStringList{"pipe.cd5", "z.cd8"}));

    // A legacy location datafile resaved under a measurement datafile's name comes back whole in that layout.
    const QString full = dir.filePath(QStringLiteral("survey.cd5"));
    ASSERT_EQ(RunCli({"resave", Sample("location-survey.cd3"), full}).Code, 0);
    const CliResult before = RunCli({"dump", Sample("location-survey.cd3")});
    const CliResult after = RunCli({"dump", full});
    ASSERT_EQ(after.Code, 0) << after.Err.toStdString();
    QJsonArray a = QJsonDocument::fromJson(before.Out).array();
    QJsonArray b = QJsonDocument::fromJson(after.Out).array();
    ASSERT_EQ(a.size(), b.size());
    // Only these two tables are compared; properties such as File differ between the two
    // datafiles.
    for (int i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].toObject()["Locations"], b[i].toObject()["Locations"]);
        EXPECT_EQ(a[i].toObject()["Octaves"], b[i].toObject()["Octaves"]);
    }
}
