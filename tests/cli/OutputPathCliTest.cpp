// Where the command line's reports and workbooks go: a symbolic link is written through, a FIFO, device or folder is
// refused without being opened, and "-" is standard output.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString OutputCli = QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli");

struct OutputRun {
    int Code = -1;
    QByteArray Out;
    QString Err;
    qint64 Milliseconds = 0;
};

OutputRun RunCli(const QStringList& args, const QString& home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.remove(QStringLiteral("TREMORA_REGISTER"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    QElapsedTimer clock;
    clock.start();
    p.start(OutputCli, args);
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
