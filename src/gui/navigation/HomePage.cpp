#include "gui/navigation/HomePage.h"
#include "gui/navigation/TileLabel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QtMath>
#include <QStandardPaths>
#include <QSvgRenderer>

static void InitHomeResources() { Q_INIT_RESOURCE(gui); }

namespace {
const char* const TileNames[HomeTileCount] = {"Download", "OpenFile", "Settings", "Manual", "Products"};
// What a screen reader says for each tile, and what the tile does.
const char* const TileTitles[HomeTileCount] = {"Download", "Open File", "Settings", "Manual", "Products"};
const char* const TileDescriptions[HomeTileCount] = {
    "Download the measurements from a meter", "Open a datafile", "Change the program's settings",
    "Open the user manual", "See the other products"};

QString TilePicture(HomeTile tile, EditionId edition)
{
    if (tile == HomeTile::Products)
        return QStringLiteral(":/editions/%1/products.svg").arg(EditionInfoOf(edition).ResourceName);
    if (tile == HomeTile::Settings)
        return QStringLiteral(":/editions/%1/settings.svg").arg(EditionInfoOf(edition).ResourceName);
    static const char* const files[] = {"download", "openfile", "", "manual"};  // Settings: per edition
    return QStringLiteral(":/home/%1.svg").arg(QLatin1String(files[static_cast<int>(tile)]));
}

// The tiles' pictures as drawn are kept in the user's cache folder, as desktops keep their drawn icons: drawing a
// picture lays out its texts, which loads a font for each of their sizes and costs more than the rest of the
// window's start. One file per tile, its pixels as they stand in memory (decoding a compressed image costs as much
// as drawing), after a line that marks everything the drawing depends on (the picture's own bytes, the size, Qt's
// version); a file with another mark is drawn anew. A file is written at most once per tile and run, so resizing
// the window does not write one for every size it passes through.
QString KeptTilePath(const QString& path)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty())
        return {};
    const QByteArray name = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder + QStringLiteral("/tiles/") + QString::fromLatin1(name) + QStringLiteral(".pixels");
}

QByteArray TileMark(const QByteArray& picture, QSize size)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(picture);
    hash.addData(QByteArrayLiteral(QT_VERSION_STR));
    return "tile " + hash.result().toHex() + ' ' + QByteArray::number(size.width()) + 'x' +
           QByteArray::number(size.height()) + " rgb32\n";
}

QPixmap DrawTile(const QByteArray& picture, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    QSvgRenderer renderer(picture);
    if (renderer.isValid())
        renderer.render(&painter);
    return pixmap;
}

// The tile's picture at this size, from the cache folder when it was kept there at this size.
QPixmap TilePixmap(const QString& path, const QByteArray& picture, QSize size)
{
    const QString kept = KeptTilePath(path);
    const QByteArray mark = TileMark(picture, size);
    if (QFile in(kept); !kept.isEmpty() && in.open(QIODevice::ReadOnly) && in.readLine(mark.size() + 1) == mark) {
        QImage image(size, QImage::Format_RGB32);
        const qint64 bytes = image.sizeInBytes();
        if (!image.isNull() && in.read(reinterpret_cast<char*>(image.bits()), bytes) == bytes && in.atEnd())
            return QPixmap::fromImage(std::move(image));
    }
    QPixmap pixmap = DrawTile(picture, size);
    static QSet<QString> written;
    if (!kept.isEmpty() && !written.contains(kept) && QDir().mkpath(QFileInfo(kept).path())) {
        written.insert(kept);
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        QSaveFile out(kept);
        if (out.open(QIODevice::WriteOnly) && out.write(mark) == mark.size() &&
            out.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) == image.sizeInBytes())
            out.commit();
    }
    return pixmap;
}

QPixmap RenderTile(const QString& path, QSize size, bool highlight)
{
    QFile file(path);
    const QByteArray picture = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!highlight)
        return TilePixmap(path, picture, size);
    QPixmap pixmap = DrawTile(picture, size);
    QPainter painter(&pixmap);
    // The highlighted picture: the same tile under a light wash with a strong frame.
    painter.fillRect(pixmap.rect(), QColor(255, 200, 40, 60));
    QPen pen(QColor(230, 140, 0));
    pen.setWidth(4);
    painter.setPen(pen);
    painter.drawRect(pixmap.rect().adjusted(2, 2, -2, -2));
    painter.end();
    return pixmap;
}
}  // namespace

HomePage::HomePage(EditionId edition, QWidget* parent)
    : QWidget(parent), hasProducts(edition != EditionId::Nimbry)
{
    InitHomeResources();
    setObjectName(QStringLiteral("LogoBox"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMouseTracking(true);
    scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("scrHome"));
    scroller->setAccessibleName(QStringLiteral("Home page"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(false);
    scroller->viewport()->setAutoFillBackground(true);
    scroller->viewport()->setPalette(p);
    canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("HomeTiles"));
    canvas->setAutoFillBackground(true);
    canvas->setPalette(p);
    canvas->setMouseTracking(true);
    canvas->installEventFilter(this);
    scroller->setWidget(canvas);

    for (int i = 0; i < HomeTileCount; ++i) {
        const auto tile = static_cast<HomeTile>(i);
        if (tile == HomeTile::Products && !hasProducts)
            continue;
        const QString path = TilePicture(tile, edition);
        auto* n = new TileLabel(canvas);
        n->setObjectName(QStringLiteral("img%1").arg(QLatin1String(TileNames[i])));
        n->setAccessibleName(QLatin1String(TileTitles[i]));
        n->setAccessibleDescription(QLatin1String(TileDescriptions[i]));
        n->setToolTip(QLatin1String(TileDescriptions[i]));
        n->Activated = [this, i] {
            HideHighlights();
            if (actions[i])
                actions[i]();
        };
        n->setMouseTracking(true);
        n->installEventFilter(this);
        auto* h = new QLabel(canvas);
        h->setObjectName(QStringLiteral("img%12").arg(QLatin1String(TileNames[i])));
        h->setCursor(Qt::PointingHandCursor);
        // The highlight only draws the pointed-at or focused tile; the tile itself is what is named and pressed.
        h->setAccessibleName(QLatin1String(TileTitles[i]));
        h->setToolTip(QLatin1String(TileDescriptions[i]));
        n->FocusChanged = [this, i](bool in) {
            if (!in) {
                highlighted[i]->hide();
                return;
            }
            HideHighlights();
            EnsurePicture(highlighted[i], true);
            highlighted[i]->raise();
            highlighted[i]->show();
        };
        h->setMouseTracking(true);
        h->installEventFilter(this);
        n->setProperty("TilePath", path);
        h->setProperty("TilePath", path);
        n->hide();
        h->hide();
        normal[i] = n;
        highlighted[i] = h;
    }
}

void HomePage::SetTileAction(HomeTile tile, std::function<void()> action)
{
    actions[static_cast<int>(tile)] = std::move(action);
    if (isVisible())
        PlaceTiles();
}

void HomePage::SetRegisterAction(std::function<void()> action)
{
    cmdRegister = new QPushButton(QStringLiteral("Exposure &Register"), canvas);
    cmdRegister->setObjectName(QStringLiteral("cmdRegister"));
    connect(cmdRegister, &QPushButton::clicked, this, std::move(action));
    PlaceTiles();
}

double HomePage::PixelsPerTwip() const { return logicalDpiX() / 1440.0; }

void HomePage::PlaceTiles()
{
    const double scale = PixelsPerTwip();
    // The tiles need 10560 by 3685.5 twips and the register button its room; a page smaller than that scrolls
    // a canvas of that size, a larger one spreads them over the whole page.
    scroller->setGeometry(rect());
    const QSize button = cmdRegister ? cmdRegister->sizeHint() : QSize();
    // The tiles are centred over the page's height, so the button takes its room (and a gap) above them too.
    const int buttonRoom = cmdRegister ? 2 * (button.height() + 24) : 0;
    const QSize needed(qCeil(10560 * scale), qCeil(3685.5 * scale) + buttonRoom);
    QSize room = scroller->maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
    // A scroll bar for one direction takes room from the other.
    const bool wide = needed.width() > room.width();
    if (wide)
        room.rheight() -= bar;
    if (needed.height() > room.height()) {
        room.rwidth() -= bar;
        if (!wide && needed.width() > room.width())
            room.rheight() -= bar;
    }
    canvas->resize(std::max(room.width(), needed.width()), std::max(room.height(), needed.height()));
    const HomeTileLayout layout = LayOutHomeTiles(canvas->width() / scale, canvas->height() / scale, hasProducts);
    for (int i = 0; i < HomeTileCount; ++i) {
        if (!normal[i])
            continue;
        const QRectF& twips = layout.Tiles[i];
        const QRect rect(qRound(twips.x() * scale), qRound(twips.y() * scale), qRound(twips.width() * scale),
                         qRound(twips.height() * scale));
        normal[i]->setGeometry(rect);
        highlighted[i]->setGeometry(rect);
        normal[i]->setVisible(static_cast<bool>(actions[i]));
        highlighted[i]->hide();
        // Pictures are drawn only for a page on screen, at its final size; a highlight when it is first shown.
        if (isVisible())
            EnsurePicture(normal[i], false);
    }
    if (cmdRegister) {
        const QSize size = cmdRegister->sizeHint();
        cmdRegister->setGeometry((canvas->width() - size.width()) / 2, canvas->height() - size.height() - 12,
                                 size.width(), size.height());
    }
}

void HomePage::EnsurePicture(QLabel* label, bool highlight)
{
    if (label->pixmap().size() != label->size() && !label->size().isEmpty())
        label->setPixmap(RenderTile(label->property("TilePath").toString(), label->size(), highlight));
}

void HomePage::showEvent(QShowEvent*) { PlaceTiles(); }

void HomePage::HideHighlights()
{
    for (QLabel* h : highlighted)
        if (h)
            h->hide();
}

void HomePage::resizeEvent(QResizeEvent*)
{
    if (isVisible())
        PlaceTiles();
}

void HomePage::mouseMoveEvent(QMouseEvent*) { HideHighlights(); }

bool HomePage::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < HomeTileCount; ++i) {
        if (!normal[i])
            continue;
        if (watched == normal[i] && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
            HideHighlights();
            EnsurePicture(highlighted[i], true);
            highlighted[i]->raise();
            highlighted[i]->show();
            return false;
        }
        if (watched == highlighted[i] && event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && highlighted[i]->rect().contains(mouse->position().toPoint())) {
                HideHighlights();
                if (actions[i])
                    actions[i]();
            }
            return true;
        }
        if (watched == highlighted[i] && event->type() == QEvent::Leave) {
            highlighted[i]->hide();
            return false;
        }
    }
    // The pointer over the page between the tiles.
    if (watched == canvas && event->type() == QEvent::MouseMove)
        HideHighlights();
    return QWidget::eventFilter(watched, event);
}
