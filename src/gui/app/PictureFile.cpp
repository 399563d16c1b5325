/*
 * Encodes the picture in memory and passes only finished bytes to WriteOutputFile, so a failed
 * encoding leaves the target untouched.
 */
#include "gui/app/PictureFile.h"

#include "core/datafiles/OutputFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

bool WritePictureFile(const QImage& picture, const QString& path, QString& error)
{
    // "shot.JPG" gives "jpg"; a name without a suffix gives an empty format, which becomes PNG.
    QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        format = "png";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, format.constData())) {
        error =
            QStringLiteral("Cannot write %1: the picture could not be encoded.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return WriteOutputFile(path, bytes, error);
}
