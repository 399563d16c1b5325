/*
 * Loads the network module on first demand and makes clients through the function it exports. A
 * path given beforehand replaces the search around the program's folder, and one mutex guards both
 * that path and the loading, so concurrent first calls cannot load the module twice.
 */
#include "core/instrument/firmware/HttpClient.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

namespace {
QMutex mutex;
QString modulePath;
}  // namespace

void SetHttpModulePath(const QString& path)
{
    const QMutexLocker lock(&mutex);
    modulePath = path;
}

std::unique_ptr<HttpClient> MakeHttpClient(QString& error)
{
    // Loaded once and kept: the clients' code lives in it.
    static QLibrary module;
    static MakeHttpClientEntry make = nullptr;
    const QMutexLocker lock(&mutex);
    // Stays null after a failure, so a later call searches again; after a success, a changed path
    // has no effect.
    if (!make) {
        QStringList candidates;
        if (!modulePath.isEmpty()) {
            candidates << modulePath;
        } else {
            const QString program = QCoreApplication::applicationDirPath();
            for (const QString& place : {program + QStringLiteral("/libtremora-http.so"),
                                         program + QStringLiteral("/../lib/tremora/http/libtremora-http.so")})
                if (QFileInfo::exists(place))
                    candidates << QFileInfo(place).absoluteFilePath();
        }
        QString reason = QStringLiteral("not found beside the program");
        // The first candidate that loads and exports the entry wins; when none does, the error
        // carries the last one's reason.
        for (const QString& candidate : candidates) {
            module.setFileName(candidate);
            if (!module.load()) {
                reason = module.errorString();
                continue;
            }
            make = reinterpret_cast<MakeHttpClientEntry>(module.resolve("TremoraMakeHttpClient"));
            if (make)
                break;
            reason = QStringLiteral("%1 does not provide TremoraMakeHttpClient").arg(candidate);
            module.unload();
        }
        if (!make) {
            error = QStringLiteral("the network module libtremora-http.so could not be loaded (%1)").arg(reason);
            return nullptr;
        }
    }
    return std::unique_ptr<HttpClient>(make());
}
