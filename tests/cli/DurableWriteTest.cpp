// A file put in place by a rename keeps its new name through a power cut only once its folder is synced too. Each
// kind of file the command line writes is watched with strace: the data is synced, the temporary file renamed
// over the target, and then the target's folder opened and synced.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Cli = QStringLiteral(TREMORA_BINARY_DIR "/bin/tremora-cli");

QString Sample(const char* name)
{
    return QStringLiteral(TREMORA_SOURCE_DIR "/resources/samples/") + QLatin1String(name);
}

// The system calls of one run that sync, rename and open folders, one per line.
QStringList Traced(const QStringList& args, const QString& log, QString* error)
{
    QProcess p;
    QStringList strace{QStringLiteral("-f"), QStringLiteral("-qq"),
                       QStringLiteral("-e"), QStringLiteral("trace=fsync,fdatasync,rename,renameat,renameat2,openat"),
                       QStringLiteral("-o"), log, Cli};
    // The leak checker of a sanitizer build cannot work under a tracer.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("strace"), strace + args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        *error = QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Whether the trace renames something over `target` and then syncs the folder that holds it.
bool FolderSyncedAfterRename(const QStringList& lines, const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    int renamed = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QLatin1String("rename")) && lines[i].contains(QLatin1Char('"') + target + QLatin1Char('"')) &&
            lines[i].contains(QLatin1String(") = 0")))
            renamed = i;
    if (renamed < 0)
        return false;
    const QRegularExpression opened(QStringLiteral("openat\\(AT_FDCWD, \"%1\", [^)]*O_DIRECTORY[^)]*\\) = (\\d+)")
                                        .arg(QRegularExpression::escape(folder)));
    for (int i = renamed + 1; i < lines.size(); ++i) {
        const auto m = opened.match(lines[i]);
        if (!m.hasMatch())
            continue;
        const QRegularExpression synced(QStringLiteral("fsync\\(%1\\)\\s+= 0").arg(m.captured(1)));
        for (int j = i + 1; j < lines.size(); ++j)
            if (synced.match(lines[j]).hasMatch())
                return true;
    }
    return false;
}

}  // namespace

TEST(DurableWrite, EveryFileWrittenIsRenamedIntoPlaceAndItsFolderSynced)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty())
        << "strace is not installed (it is in the project's package list)";
    {
        // A container may forbid tracing altogether; then nothing here can be watched.
        QProcess probe;
        probe.start(QStringLiteral("strace"), {QStringLiteral("-qq"), QStringLiteral("-e"), QStringLiteral("trace=none"),
                                              QStringLiteral("true")});
        ASSERT_TRUE(probe.waitForFinished(30000));
        if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            GTEST_SKIP() << "this system does not allow tracing: " << probe.readAllStandardError().toStdString();
    }
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("register.sqlite"));
    struct Case {
        const char* name;
        QStringList prepare;  // run first, untraced, when not empty
        QStringList args;
        QString target;
    };
    const QString datafile = dir.filePath(QStringLiteral("day.cd5"));
    const QString report = dir.filePath(QStringLiteral("day.pdf"));
    const QString book = dir.filePath(QStringLiteral("register.xlsx"));
    const Case cases[] = {
        // A second save replaces the first, as a save over an open datafile does.
        {"a datafile saved over another", {"resave", Sample("hand-arm-day.cd5"), datafile},
         {"resave", Sample("hand-arm-day.cd5"), datafile}, datafile},
        {"a printed report", {}, {"report", Sample("hand-arm-day.cd5"), "--all-groups", "--out", report}, report},
        {"a register workbook", {"register", "--db", db, "add", Sample("hand-arm-day.cd5")},
         {"register", "--db", db, "export", "--xlsx", book}, book},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.prepare.isEmpty()) {
            QProcess p;
            p.start(Cli, c.prepare);
            ASSERT_TRUE(p.waitForFinished(120000));
            ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        }
        QString error;
        const QStringList lines = Traced(c.args, dir.filePath(QStringLiteral("trace.log")), &error);
        ASSERT_FALSE(lines.isEmpty()) << error.toStdString();
        EXPECT_TRUE(QFileInfo(c.target).size() > 0);
        EXPECT_TRUE(FolderSyncedAfterRename(lines, c.target)) << lines.join(QLatin1Char('\n')).toStdString();
    }
}
