/*
 * Loads the flasher library at run time and forwards image conversions to its two entry points.
 * Load must succeed first, since the conversions call through the pointers it resolves; a failed
 * Load leaves both null, so the next call searches again.
 */
#include "core/instrument/firmware/DorvaleLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

bool DorvaleLibrary::Load(QString& error)
{
    if (IsLoaded())
        return true;
    QStringList candidates;
    // An explicit path is the sole candidate, with no fallback.
    if (!path_.isEmpty()) {
        candidates << path_;
    } else {
        // Beside the program in a build, in <prefix>/lib/tremora/flasher when installed, else wherever the system
        // finds it.
        const QString program = QCoreApplication::applicationDirPath();
        for (const QString& place :
             {program + QStringLiteral("/libdorvale.so"),
              program + QStringLiteral("/../lib/tremora/flasher/libdorvale.so")})
            if (QFileInfo::exists(place))
                candidates << QFileInfo(place).absoluteFilePath();
        // QLibrary adds the platform's prefix and suffix to this bare name.
        candidates << QStringLiteral("dorvale");
    }
    QString reason;
    for (const QString& candidate : candidates) {
        library_.setFileName(candidate);
        if (library_.load()) {
            writeFunction_ = reinterpret_cast<Entry>(library_.resolve("WriteFileFunction"));
            writeTrevan_ = reinterpret_cast<Entry>(library_.resolve("WriteFileTrevan"));
            // Both entries are required: with one missing, the pointers are cleared before the
            // unload so none dangles, and the break keeps a later candidate from overwriting this
            // reason.
            if (IsLoaded())
                return true;
            reason = QStringLiteral("%1 does not provide WriteFileFunction and WriteFileTrevan").arg(candidate);
            writeFunction_ = writeTrevan_ = nullptr;
            library_.unload();
            break;
        }
        reason = library_.errorString();
    }
    error = QStringLiteral("The flasher library libdorvale.so could not be loaded (%1). Nothing was sent to the "
                           "instrument.")
                .arg(reason);
    return false;
}

std::int32_t DorvaleLibrary::WriteFileFunction(const QString& input, const QString& output) const
{
    // The encoded paths are temporaries that live until the call returns.
    return writeFunction_(QFile::encodeName(input).constData(), QFile::encodeName(output).constData());
}

std::int32_t DorvaleLibrary::WriteFileTrevan(const QString& input, const QString& output) const
{
    return writeTrevan_(QFile::encodeName(input).constData(), QFile::encodeName(output).constData());
}
