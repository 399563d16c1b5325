/*
 * Shows one picture file unscaled, in a label that fills a dialog of fixed size.
 */
#include "gui/editing/frmToolImage.h"

#include <QLabel>
#include <QPixmap>

frmToolImage::frmToolImage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmToolImage"));
    setWindowTitle(QStringLiteral("Full Size Image"));
    picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("toolPic"));
    picture->move(0, 0);
}

bool frmToolImage::SetPicture(const QString& strPicture)
{
    QPixmap pixmap;
    // On failure the picture and window size from an earlier call stay as they are.
    if (!pixmap.load(strPicture))
        return false;
    picture->setPixmap(pixmap);
    picture->resize(pixmap.size());
    picture->move(0, 0);
    setFixedSize(pixmap.size());
    return true;
}
