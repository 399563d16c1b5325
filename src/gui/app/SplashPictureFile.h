#pragma once
#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <cstring>

// The splash pictures drawn at build time: "TRSPLASH", the width, the height and the pixel format as 32-bit
// little-endian numbers, then the rows of 32-bit pixels as QImage holds them: premultiplied ARGB, or RGB
// (alpha 255 throughout) for an opaque picture, which is then drawn by copying rather than blending. Reading
// one back is a copy, where a compressed picture format would cost more than the rest of the splash window.
namespace SplashPictureFile {

inline constexpr QImage::Format Format = QImage::Format_ARGB32_Premultiplied;
inline constexpr char Magic[8] = {'T', 'R', 'S', 'P', 'L', 'A', 'S', 'H'};
inline constexpr qsizetype HeaderSize = 20;

inline QByteArray Write(const QImage& picture)
{
    QImage image = picture.convertToFormat(Format);
    bool opaque = true;
    for (int y = 0; y < image.height() && opaque; ++y)
        for (int x = 0; x < image.width() && opaque; ++x)
            opaque = qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]) == 255;
    if (opaque)
        image = image.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes(HeaderSize, '\0');
    std::memcpy(bytes.data(), Magic, sizeof Magic);
    qToLittleEndian<quint32>(static_cast<quint32>(image.width()), bytes.data() + 8);
    qToLittleEndian<quint32>(static_cast<quint32>(image.height()), bytes.data() + 12);
    qToLittleEndian<quint32>(static_cast<quint32>(image.format()), bytes.data() + 16);
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    return bytes;
}

// The picture held in `size` bytes at `data`, without copying them: the bytes must outlive the image (the
// program's own resources do). A null image when they are not a whole splash picture file.
inline QImage View(const uchar* data, qsizetype size)
{
    if (size < HeaderSize || std::memcmp(data, Magic, sizeof Magic) != 0)
        return {};
    const auto width = qFromLittleEndian<quint32>(data + 8);
    const auto height = qFromLittleEndian<quint32>(data + 12);
    const auto format = static_cast<QImage::Format>(qFromLittleEndian<quint32>(data + 16));
    if ((format != Format && format != QImage::Format_RGB32) || width == 0 || height == 0 || width > 8192 ||
        height > 8192 || size != HeaderSize + static_cast<qsizetype>(width) * height * 4)
        return {};
    return QImage(data + HeaderSize, static_cast<int>(width), static_cast<int>(height),
                  static_cast<qsizetype>(width) * 4, format);
}

// The same, with its own copy of the pixels.
inline QImage Read(const QByteArray& bytes)
{
    return View(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()).copy();
}

}  // namespace SplashPictureFile
