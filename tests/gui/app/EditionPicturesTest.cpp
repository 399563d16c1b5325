#include "core/app/Edition.h"
#include "gui/app/EditionResources.h"
#include "gui/app/SplashPictureFile.h"
#include "gui/app/SvgIcon.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The largest difference of any colour channel between two pictures of the same size.
int LargestDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

}  // namespace

// The splash pictures are drawn at build time and shown from the resources as they are stored; each must be
// the edition's own vector picture.
TEST(EditionPicturesTest, SplashIsTheEditionsVectorPictureDrawnAtBuildTime)
{
    for (const EditionInfo& info : Editions()) {
        const EditionId edition = info.Id;
        const QString folder = QStringLiteral(":/editions/%1/").arg(info.ResourceName);
        const QResource stored(folder + QStringLiteral("splash.picture"));
        ASSERT_TRUE(stored.isValid()) << folder.toStdString();
        EXPECT_EQ(stored.compressionAlgorithm(), QResource::NoCompression);

        const QImage splash = EditionSplash(edition);
        ASSERT_EQ(splash.size(), QSize(450, 335));
        QImage drawn(450, 335, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        QSvgRenderer(folder + QStringLiteral("splash.svg")).render(&painter);
        painter.end();
        // Text anti-aliasing may differ by a shade between the build's drawing and this one.
        EXPECT_LE(LargestDifference(splash, drawn), 8) << folder.toStdString();
        EXPECT_EQ(EditionLogo(edition).size(), QSize(450, 335));
    }
}

TEST(EditionPicturesTest, SplashFileRefusesTruncatedOrForeignBytes)
{
    // An opaque picture is kept as RGB, one with transparency as premultiplied ARGB; both read back as written.
    QImage picture(3, 2, SplashPictureFile::Format);
    picture.fill(QColor(10, 20, 30));
    EXPECT_EQ(SplashPictureFile::Read(SplashPictureFile::Write(picture)).format(), QImage::Format_RGB32);
    EXPECT_EQ(SplashPictureFile::Read(SplashPictureFile::Write(picture)), picture.convertToFormat(QImage::Format_RGB32));
    picture.setPixel(1, 1, qRgba(0, 0, 0, 0));
    const QByteArray bytes = SplashPictureFile::Write(picture);
    EXPECT_EQ(SplashPictureFile::Read(bytes), picture);
    EXPECT_TRUE(SplashPictureFile::Read(bytes.left(bytes.size() - 1)).isNull());
    EXPECT_TRUE(SplashPictureFile::Read(QByteArray("\x89PNG\r\n\x1a\n0000000000000000")).isNull());
    EXPECT_TRUE(SplashPictureFile::Read(QByteArray()).isNull());
}

// Icons from vector pictures are drawn at the size asked for, keep the picture's proportions, and show a
// greyed picture when disabled.
TEST(EditionPicturesTest, VectorIconsAreDrawnAtEverySizeAskedFor)
{
    const QIcon icon = SvgIcon(QStringLiteral(":/toolbar/save.svg"));
    ASSERT_FALSE(icon.isNull());
    for (const int side : {16, 24, 48, 256}) {
        const QImage normal = icon.pixmap(QSize(side, side)).toImage();
        ASSERT_EQ(normal.size(), QSize(side, side));
        int opaque = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                opaque += qAlpha(normal.pixel(x, y)) > 0 ? 1 : 0;
        EXPECT_GT(opaque, side * side / 10) << side;
    }
    const QImage normal = icon.pixmap(QSize(24, 24), QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage();
    EXPECT_GT(LargestDifference(normal, disabled), 0);
    EXPECT_TRUE(SvgIcon(QStringLiteral(":/toolbar/no-such-picture.svg")).pixmap(QSize(16, 16)).isNull());
    EXPECT_FALSE(EditionIcon(Editions().front().Id).pixmap(QSize(32, 32)).isNull());
}
