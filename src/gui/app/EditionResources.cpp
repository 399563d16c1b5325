#include "app/EditionResources.h"

#include <QPainter>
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
}  // namespace

QPixmap EditionSplash(EditionId edition) { return Render(PicturePath(edition, "splash.svg"), QSize(450, 335)); }

QIcon EditionIcon(EditionId edition) { return QIcon(EditionIconFile(edition)); }

QString EditionIconFile(EditionId edition) { return PicturePath(edition, "icon.svg"); }

QPixmap EditionLogo(EditionId edition) { return Render(PicturePath(edition, "splash.svg"), QSize(450, 335)); }
