// The rule for where a written document goes, on real links, FIFOs and folders in a temporary folder.
#include "core/datafiles/OutputTarget.h"

#include <QDir>
#include <QFile>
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
