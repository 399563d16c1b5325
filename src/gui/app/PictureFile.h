#pragma once
#include <QString>

class QImage;

// Writes a picture (a screenshot, a chart) as every document is written (OutputFile): where a symbolic link leads,
// through a temporary file renamed into place, refusing a FIFO, device or folder, "-" for standard output. The
// format is the file name's suffix where Qt writes it ("shot.jpg"), otherwise PNG. False with error naming the
// path when that fails.
bool WritePictureFile(const QImage& picture, const QString& path, QString& error);
