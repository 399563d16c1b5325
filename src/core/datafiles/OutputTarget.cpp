/*
 * Settles where a document goes before anything is written, then serves the one destination that
 * is not a file. ResolveOutputTarget takes standard output first, then follows links, and checks
 * the kind of file and its folder at the end of the chain. WriteStandardOutput sends the finished
 * bytes later and keeps no state between calls.
 */
#include "core/datafiles/OutputTarget.h"

#include "core/datafiles/DatafileError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

OutputTarget ResolveOutputTarget(const QString& path, bool allowStandardOutput)
{
    OutputTarget target;
    if (path.isEmpty()) {
        target.Error = QCoreApplication::translate("OutputTarget", "No file name was given.");
        return target;
    }
    // Returns with Path empty, so a caller has to look at StandardOutput before using Path.
    if (allowStandardOutput && path == QLatin1String("-")) {
        target.StandardOutput = true;
        return target;
    }
    const QString shown = QDir::toNativeSeparators(path);
    // The links are followed one by one, so a link to a file not made yet still leads to where it will be.
    QString current = QFileInfo(path).absoluteFilePath();
    constexpr int MaxLinks = 40;  // as the system's own limit on a path's links
    int links = 0;
    for (QFileInfo here(current); here.isSymLink(); here = QFileInfo(current)) {
        // Forty links are followed; a forty-first ends the search, so a loop of links cannot hang
        // it.
        if (++links > MaxLinks) {
            target.Error = QCoreApplication::translate("OutputTarget",
                                                       "Cannot write %1: its symbolic links lead round in a circle.")
                               .arg(shown);
            return target;
        }
        current = QDir::cleanPath(here.symLinkTarget());
    }
    if (const QString kind = NonRegularKind(current); !kind.isEmpty()) {
        target.Error = QCoreApplication::translate("OutputTarget", "Cannot write %1: it is %2, not a regular file.")
                           .arg(shown, kind);
        return target;
    }
    const QDir folder = QFileInfo(current).absoluteDir();
    if (!folder.exists()) {
        target.Error = QCoreApplication::translate("OutputTarget", "The folder %1 does not exist.")
                           .arg(QDir::toNativeSeparators(folder.path()));
        return target;
    }
    // Set only after all the checks, so a refused path leaves Path empty.
    target.Path = current;
    return target;
}

bool WriteStandardOutput(const QByteArray& bytes)
{
#ifdef Q_OS_UNIX
    const char* data = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    // One write() may take only part: of 100000 bytes it may accept 65536, and the next turn sends
    // the other 34464. An empty array succeeds without a call.
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, as otherwise the loop might never end.
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
#else
    return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) ==
               static_cast<std::size_t>(bytes.size()) &&
           std::fflush(stdout) == 0;
#endif
}
