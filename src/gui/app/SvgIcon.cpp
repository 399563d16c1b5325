/*
 * Supplies icons through an engine that holds only a picture's path until a size is asked for.
 * Painting goes through pixmap(), which looks in the engine's cache first and otherwise reads the
 * SVG, renders it and stores the result. Cached pictures stay as long as the engine does.
 */
#include "gui/app/SvgIcon.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace {

class SvgIconEngine final : public QIconEngine {
public:
    explicit SvgIconEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The rectangle is in logical units: at a ratio of 2, a 16 by 16 icon is rendered as 32 by
        // 32 pixels and then marked with that ratio, so it stays sharp at its old size.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        Q_UNUSED(state);
        if (size.isEmpty())
            return {};
        // Asked for at every paint of every item that shows the icon: the key is made without allocating.
        const quint64 key = (quint64(quint32(size.width())) << 32) |
                            (quint64(quint32(size.height()) & 0xFFFFFFF) << 4) | quint64(mode);
        // The key has the width in the top 32 bits, the height in the next 28 and the mode in the
        // low 4. The state is left out because on and off look the same.
        if (const auto found = cache_.constFind(key); found != cache_.constEnd())
            return *found;
        QSvgRenderer renderer(path_);
        // A failed read is not cached, so the next request tries the path again.
        if (!renderer.isValid())
            return {};
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The picture keeps its proportions, centred in the square.
            QSizeF drawn = renderer.defaultSize();
            // A 24 by 12 picture asked for at 32 by 32 is drawn 32 by 16, with 8 empty rows above
            // and below.
            drawn.scale(size, Qt::KeepAspectRatio);
            const QPointF corner((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2);
            const QRectF target(corner, drawn);
            QPainter painter(&image);
            renderer.render(&painter, target);
        }
        QPixmap picture = QPixmap::fromImage(std::move(image));
        // The style derives the disabled, active and selected looks from the normal picture;
        // without a QApplication the normal one is used.
        if (mode != QIcon::Normal)
            if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
                QStyleOption option;
                option.palette = QApplication::palette();
                picture = app->style()->generatedIconPixmap(mode, picture, &option);
            }
        cache_.insert(key, picture);
        return picture;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new SvgIconEngine(path_); }
    QString key() const override { return QStringLiteral("TremoraSvgIcon"); }
    bool isNull() override { return path_.isEmpty(); }

private:
    QString path_;
    QHash<quint64, QPixmap> cache_;
};

}  // namespace

QIcon SvgIcon(const QString& path) { return QIcon(new SvgIconEngine(path)); }
