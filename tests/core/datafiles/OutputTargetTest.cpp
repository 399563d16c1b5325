// The rule for where a written document goes, on real links, FIFOs and folders in a temporary folder.
#include "core/datafiles/OutputFile.h"
#include "core/datafiles/OutputTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(OutputTarget, FollowsLinksToTheFileAndRefusesWhatIsNotOne)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir dir(home.path());
    // A chain of links ending at a file in a sub-folder, a link to a file not made yet, a circle of links.
    ASSERT_TRUE(dir.mkpath("sub"));
    QFile file(dir.filePath("sub/real.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link("sub/real.pdf", dir.filePath("first.pdf")));
    ASSERT_TRUE(QFile::link("first.pdf", dir.filePath("second.pdf")));
    ASSERT_TRUE(QFile::link("sub/later.pdf", dir.filePath("dangling.pdf")));
    ASSERT_TRUE(QFile::link("loop-b.pdf", dir.filePath("loop-a.pdf")));
    ASSERT_TRUE(QFile::link("loop-a.pdf", dir.filePath("loop-b.pdf")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.pdf")).constData(), 0600), 0);

    const struct {
        QString path;
        QString target;  // empty: refused
        const char* says;  // part of the refusal
    } cases[] = {
        {dir.filePath("sub/real.pdf"), dir.filePath("sub/real.pdf"), ""},
        {dir.filePath("new.pdf"), dir.filePath("new.pdf"), ""},
        {dir.filePath("second.pdf"), dir.filePath("sub/real.pdf"), ""},
        {dir.filePath("dangling.pdf"), dir.filePath("sub/later.pdf"), ""},
        {dir.filePath("loop-a.pdf"), {}, "circle"},
        {dir.filePath("fifo.pdf"), {}, "is a FIFO, not a regular file"},
        {QStringLiteral("/dev/null"), {}, "is a character device"},
        {dir.filePath("sub"), {}, "is a folder"},
        {dir.filePath("gone/x.pdf"), {}, "does not exist"},
        {QString(), {}, "No file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const OutputTarget t = ResolveOutputTarget(c.path);
        EXPECT_FALSE(t.StandardOutput);
        EXPECT_EQ(t.Path, c.target);
        if (c.target.isEmpty())
            EXPECT_THAT(t.Error, ContainsText(QLatin1String(c.says))) << t.Error.toStdString();
        else
            EXPECT_TRUE(t.Error.isEmpty()) << t.Error.toStdString();
    }
    // "-" is standard output where the caller allows it, a file of that name where not.
    EXPECT_TRUE(ResolveOutputTarget(QStringLiteral("-")).StandardOutput);
    const OutputTarget named = ResolveOutputTarget(QStringLiteral("-"), false);
    EXPECT_FALSE(named.StandardOutput);
    EXPECT_EQ(named.Path, QDir::current().absoluteFilePath(QStringLiteral("-")));
}

namespace {
QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}
}  // namespace

TEST(OutputFile, WritesThroughLinksWithTheUmasksModeAndLeavesNoTemporaryFile)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QDir dir(home.path());
    const mode_t before = ::umask(027);
    QString error;

    // A new file: 0666 less the umask 027 is 0640.
    EXPECT_TRUE(WriteOutputFile(dir.filePath("new.csv"), "one", error)) << error.toStdString();
    EXPECT_EQ(Contents(dir.filePath("new.csv")), "one");
    EXPECT_EQ(ModeOf(dir.filePath("new.csv")), 0640u);

    // A file replaced keeps its own mode (0600 here, whatever the umask).
    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("new.csv")).constData(), 0600), 0);
    EXPECT_TRUE(WriteOutputFile(dir.filePath("new.csv"), "two", error)) << error.toStdString();
    EXPECT_EQ(Contents(dir.filePath("new.csv")), "two");
    EXPECT_EQ(ModeOf(dir.filePath("new.csv")), 0600u);

    // Through a link: the link stays, the file it names holds the bytes.
    ASSERT_TRUE(QFile::link("new.csv", dir.filePath("link.csv")));
    EXPECT_TRUE(WriteOutputFile(dir.filePath("link.csv"), "three", error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("link.csv")).isSymLink());
    EXPECT_EQ(Contents(dir.filePath("new.csv")), "three");

    // A FIFO is refused without being opened (an open would wait here for a reader), and kept.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.png")).constData(), 0600), 0);
    EXPECT_FALSE(WriteOutputFile(dir.filePath("fifo.png"), "x", error));
    EXPECT_THAT(error, ContainsText(QLatin1String("a FIFO"))) << error.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("fifo.png")).exists());
    EXPECT_FALSE(WriteOutputFile(home.path(), "x", error));
    EXPECT_THAT(error, ContainsText(QLatin1String("a folder")));
    ::umask(before);

    // Nothing but the files named above: no temporary file was left behind.
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"fifo.png", "link.csv", "new.csv"}));
}

TEST(OutputFile, AFailedWriteLeavesTheTargetAsItWas)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString path = QDir(home.path()).filePath(QStringLiteral("report.pdf"));
    QString error;
    ASSERT_TRUE(WriteOutputFile(path, "old report", error));
    // A write begun and never committed (a drawing that failed): the old file stays whole.
    {
        OutputFile file;
        ASSERT_TRUE(file.Open(path, error)) << error.toStdString();
        file.Device().write("half a new rep");
    }
    EXPECT_EQ(Contents(path), "old report");
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"report.pdf"}));
}
