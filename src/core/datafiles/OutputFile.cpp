#include "core/datafiles/OutputFile.h"

#include "core/datafiles/FolderSync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sys/stat.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

bool OutputFile::Open(const QString& path, QString& error, bool allowStandardOutput)
{
    shown_ = QDir::toNativeSeparators(path);
    target_ = ResolveOutputTarget(path, allowStandardOutput);
    if (!target_.Error.isEmpty()) {
        error = target_.Error;
        return false;
    }
    // Beside the file written, so the rename stays on one file system; for standard output, in the temporary
    // folder.
    const QFileInfo target(target_.Path);
    temporary_.setFileTemplate(
        target_.StandardOutput ? QDir::temp().filePath(QStringLiteral(".tremora-output.XXXXXX"))
                               : target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!temporary_.open()) {
        error = QStringLiteral("Cannot write %1: %2").arg(shown_, temporary_.errorString());
        return false;
    }
    return true;
}

bool OutputFile::Commit(QString& error)
{
    const QString temporaryPath = temporary_.fileName();
    if (temporary_.isOpen() && !temporary_.flush()) {
        error = QStringLiteral("Cannot write %1: %2").arg(shown_, temporary_.errorString());
        return false;
    }
    temporary_.close();
    if (target_.StandardOutput) {
        QFile written(temporaryPath);
        if (!written.open(QIODevice::ReadOnly) || !WriteStandardOutput(written.readAll())) {
            error = QStringLiteral("Cannot write to standard output.");
            return false;
        }
        return true;
    }
    const QByteArray from = QFile::encodeName(temporaryPath);
    const QByteArray to = QFile::encodeName(target_.Path);
    // A replaced file keeps its mode; a new one gets the umask's, as any file the user makes.
    struct stat existing {};
    const auto mode = ::stat(to.constData(), &existing) == 0 ? static_cast<mode_t>(existing.st_mode & 07777)
                                                             : static_cast<mode_t>(NewFileMode());
    bool done = ::chmod(from.constData(), mode) == 0;
#ifdef Q_OS_UNIX
    // The bytes on the disk before the name: a power cut never leaves an empty file under the target's name.
    if (done) {
        QFile sync(temporaryPath);
        done = sync.open(QIODevice::ReadOnly) && ::fsync(sync.handle()) == 0;
    }
#endif
    // rename() replaces the target in one step.
    done = done && std::rename(from.constData(), to.constData()) == 0;
    if (!done) {
        error = QStringLiteral("Cannot write %1.").arg(shown_);
        return false;
    }
    temporary_.setAutoRemove(false);
    SyncFolderOf(target_.Path);
    return true;
}

bool WriteOutputFile(const QString& path, const QByteArray& bytes, QString& error, bool allowStandardOutput)
{
    OutputFile file;
    if (!file.Open(path, error, allowStandardOutput))
        return false;
    if (file.Device().write(bytes) != bytes.size()) {
        error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.Device().errorString());
        return false;
    }
    return file.Commit(error);
}

unsigned NewFileMode()
{
    // Read from /proc, which leaves the umask alone for the other threads.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return 0666u & ~mask;
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}
