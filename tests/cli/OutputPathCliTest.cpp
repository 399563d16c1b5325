// Where the command line's reports and workbooks go: a symbolic link is written through, a FIFO, device or folder is
// refused without being opened, and "-" is standard output.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString OutputCli = QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli");
const QString Desktop = QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora");

struct OutputRun {
    int Code = -1;
    QByteArray Out;
    QString Err;
    qint64 Milliseconds = 0;
};

// Runs program (tremora-cli unless given) with its own settings under home; `wrapper` runs it as another user
// ("setpriv ..." or "unshare ..."), `extra` adds environment variables.
OutputRun RunCli(const QStringList& args, const QString& home, const QStringList& wrapper = {},
                 const QString& program = OutputCli, const QStringList& extra = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& e : extra)
        env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.remove(QStringLiteral("TREMORA_REGISTER"));
    // Another user's temporary files go where that user may write.
    if (!wrapper.isEmpty())
        env.insert(QStringLiteral("TMPDIR"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    QElapsedTimer clock;
    clock.start();
    if (wrapper.isEmpty())
        p.start(program, args);
    else
        p.start(wrapper.first(), wrapper.mid(1) + QStringList{program} + args);
    OutputRun r;
    // A write that opened a FIFO would wait here for a reader that never comes.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        r.Err = QStringLiteral("did not finish");
        return r;
    }
    r.Milliseconds = clock.elapsed();
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = p.readAllStandardOutput();
    r.Err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray Head(const QString& path, int size)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(size) : QByteArray();
}

}  // namespace

TEST(CliOutputPaths, EveryOutputKindFollowsLinksRefusesWhatIsNotAFileAndWritesDashToStandardOutput)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString sample = QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/hand-arm-day.cd5");
    const QString db = home.filePath(QStringLiteral("register.sqlite"));
    const OutputRun added = RunCli({"register", "--db", db, "add", sample}, home.path());
    ASSERT_EQ(added.Code, 0) << added.Err.toStdString();

    const struct {
        const char* kind;
        QStringList args;  // the output path follows
        QByteArray magic;
    } kinds[] = {
        {"report PDF", {"report", sample, "--all-groups", "--out"}, "%PDF-"},
        {"register PDF", {"register", "--db", db, "employees", "--pdf"}, "%PDF-"},
        {"register workbook", {"register", "--db", db, "export", "--xlsx"}, "PK\x03\x04"},
    };
    int n = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const QDir dir(home.filePath(QStringLiteral("k%1").arg(++n)));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));

        // A link to a file: the link stays a link and the file it names holds the new output.
        const QString real = dir.filePath(QStringLiteral("real.out"));
        {
            QFile old(real);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old contents");
        }
        const QString link = dir.filePath(QStringLiteral("link.out"));
        ASSERT_TRUE(QFile::link(QStringLiteral("real.out"), link));
        OutputRun r = RunCli(k.args + QStringList{link}, home.path());
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(Head(real, k.magic.size()), k.magic);

        // A link to a file not made yet: the file is made where the link points.
        const QString dangling = dir.filePath(QStringLiteral("dangling.out"));
        ASSERT_TRUE(QFile::link(QStringLiteral("made.out"), dangling));
        r = RunCli(k.args + QStringList{dangling}, home.path());
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(QFileInfo(dangling).isSymLink());
        EXPECT_EQ(Head(dir.filePath(QStringLiteral("made.out")), k.magic.size()), k.magic);

        // What is not a regular file is refused with its path and kind, at once, and left as it was.
        const QString fifo = dir.filePath(QStringLiteral("fifo.out"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString nullLink = dir.filePath(QStringLiteral("null.out"));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), nullLink));
        const QString folder = dir.filePath(QStringLiteral("folder.out"));
        ASSERT_TRUE(dir.mkpath(QStringLiteral("folder.out")));
        const struct {
            QString path;
            const char* kind;
        } refused[] = {
            {fifo, "a FIFO"},
            {QStringLiteral("/dev/null"), "a character device"},
            {nullLink, "a character device"},
            {folder, "a folder"},
        };
        for (const auto& c : refused) {
            SCOPED_TRACE(c.path.toStdString());
            r = RunCli(k.args + QStringList{c.path}, home.path());
            EXPECT_EQ(r.Code, 1) << r.Err.toStdString();
            EXPECT_TRUE(r.Err.contains(c.path) && r.Err.contains(QLatin1String(c.kind))) << r.Err.toStdString();
            // Refused before any drawing, let alone an open that would wait for the FIFO's reader.
            EXPECT_LT(r.Milliseconds, 15000);
        }
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(fifo).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_TRUE(QFileInfo(nullLink).isSymLink());
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_TRUE(QDir(folder).isEmpty());
        EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
        EXPECT_EQ(::stat("/dev/null", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));

        // "-": the document on standard output, and no file named "-".
        r = RunCli(k.args + QStringList{QStringLiteral("-")}, home.path());
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.startsWith(k.magic)) << r.Out.left(16).toHex().toStdString();
        EXPECT_GT(r.Out.size(), 1000);
        EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("-"))));
    }
}

// The desktop program's screenshots (the pictures of the documentation) are written by the same rule: through
// a link, never into a FIFO, and to standard output for "-".
TEST(CliOutputPaths, ScreenshotsFollowTheSameRule)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir dir(home.path());
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const auto shoot = [&](const QString& path) {
        return RunCli({}, home.path(), {}, Desktop, {QStringLiteral("TREMORA_SCREENSHOT=") + path});
    };
    {
        QFile old(dir.filePath(QStringLiteral("real.png")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    ASSERT_TRUE(QFile::link(QStringLiteral("real.png"), dir.filePath(QStringLiteral("link.png"))));
    OutputRun r = shoot(dir.filePath(QStringLiteral("link.png")));
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("link.png"))).isSymLink());
    EXPECT_EQ(Head(dir.filePath(QStringLiteral("real.png")), 8), png);

    const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    r = shoot(fifo);
    EXPECT_EQ(r.Code, 1);
    EXPECT_TRUE(r.Err.contains(fifo) && r.Err.contains(QLatin1String("a FIFO"))) << r.Err.toStdString();

    r = shoot(QStringLiteral("-"));
    EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.startsWith(png)) << r.Out.left(16).toHex().toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("-"))));
    // Nothing left at a temporary name.
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"fifo.png", "link.png", "real.png"}));
}

// The same rule for the other kind of user: run as root, the programs are run as the unprivileged user
// "nobody" (setpriv); run as an unprivileged user, as root in a user namespace of their own (unshare -r),
// which is how a root that cannot write the system's files behaves. A link to /dev/null stays a link, a file
// beside it is written through its link, and "-" is standard output.
TEST(CliOutputPaths, OtherUserFollowsTheSameRule)
{
    QStringList wrapper;
    if (::geteuid() == 0) {
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            GTEST_SKIP() << "setpriv is not installed: cannot run as an unprivileged user";
        wrapper = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
    } else {
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty() || QProcess::execute(unshare, {"-r", "true"}) != 0)
            GTEST_SKIP() << "user namespaces are not available here (unshare -r fails): cannot run as root";
        wrapper = {unshare, "-r"};
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Open to the other user: the folder, and the register it reads.
    ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0777), 0);
    const QString sample = QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/hand-arm-day.cd5");
    const QString db = home.filePath(QStringLiteral("register.sqlite"));
    const OutputRun added = RunCli({"register", "--db", db, "add", sample}, home.path());
    ASSERT_EQ(added.Code, 0) << added.Err.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(db).constData(), 0666), 0);
    ASSERT_EQ(QProcess::execute(wrapper.first(), wrapper.mid(1) + QStringList{"true"}), 0)
        << "the machine refuses " << wrapper.join(' ').toStdString();

    const struct {
        const char* kind;
        QStringList args;
        QByteArray magic;
    } kinds[] = {
        {"report PDF", {"report", sample, "--all-groups", "--out"}, "%PDF-"},
        {"register PDF", {"register", "--db", db, "employees", "--pdf"}, "%PDF-"},
        {"register workbook", {"register", "--db", db, "export", "--xlsx"}, "PK\x03\x04"},
    };
    int n = 0;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        const QDir dir(home.filePath(QStringLiteral("u%1").arg(++n)));
        ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString nullLink = dir.filePath(QStringLiteral("null.out"));
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), nullLink));
        OutputRun r = RunCli(k.args + QStringList{nullLink}, home.path(), wrapper);
        EXPECT_EQ(r.Code, 1) << r.Err.toStdString();
        EXPECT_THAT(r.Err, ContainsText(QLatin1String("a character device"))) << r.Err.toStdString();
        EXPECT_TRUE(QFileInfo(nullLink).isSymLink());

        const QString link = dir.filePath(QStringLiteral("link.out"));
        ASSERT_TRUE(QFile::link(QStringLiteral("made.out"), link));
        r = RunCli(k.args + QStringList{link}, home.path(), wrapper);
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(Head(dir.filePath(QStringLiteral("made.out")), k.magic.size()), k.magic);

        r = RunCli(k.args + QStringList{QStringLiteral("-")}, home.path(), wrapper);
        EXPECT_EQ(r.Code, 0) << r.Err.toStdString();
        EXPECT_TRUE(r.Out.startsWith(k.magic)) << r.Out.left(16).toHex().toStdString();
    }
}
