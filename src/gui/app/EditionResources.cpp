#include "gui/app/EditionResources.h"

#include "gui/app/SplashPictureFile.h"
#include "gui/app/SvgIcon.h"

#include <QPainter>
#include <QResource>
#include <QSvgRenderer>

// Resources of a static library must be registered by hand, outside any namespace.
static void InitGuiResources() { Q_INIT_RESOURCE(gui); }

namespace {

QString PicturePath(EditionId edition, const char* name)
{
    InitGuiResources();
    return QStringLiteral(":/editions/%1/%2").arg(EditionInfoOf(edition).ResourceName, QLatin1String(name));
}

QPixmap Render(const QString& path, QSize size)
{
    QSvgRenderer renderer(path);
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    return pixmap;
}
// The splash picture: drawn at build time from the vector picture and stored uncompressed, so that it is
// shown straight from the program's mapped resources; drawn here only when it is missing.
QImage SplashImage(EditionId edition)
{
    const QResource resource(PicturePath(edition, "splash.picture"));
    if (resource.isValid()) {
        QImage ready;
        if (resource.compressionAlgorithm() == QResource::NoCompression)
            ready = SplashPictureFile::View(resource.data(), resource.size());
        else
            ready = SplashPictureFile::Read(resource.uncompressedData());
        if (ready.size() == QSize(450, 335))
            return ready;
    }
    return Render(PicturePath(edition, "splash.svg"), QSize(450, 335)).toImage();
}
}  // namespace

QImage EditionSplash(EditionId edition) { return SplashImage(edition); }

QIcon EditionIcon(EditionId edition) { return SvgIcon(EditionIconFile(edition)); }

QString EditionIconFile(EditionId edition) { return PicturePath(edition, "icon.svg"); }

QPixmap EditionLogo(EditionId edition) { return QPixmap::fromImage(SplashImage(edition)); }

QString EditionLogoFile(EditionId edition) { return PicturePath(edition, "splash.svg"); }
