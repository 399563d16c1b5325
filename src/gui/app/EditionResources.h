#pragma once
#include "core/app/Edition.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// The edition's own pictures, from the program's resources.
// The splash picture, 450 by 335 pixels (it may share the program's read-only resource memory).
QImage EditionSplash(EditionId edition);
QIcon EditionIcon(EditionId edition);
// The resource path of the edition's icon picture (SVG).
QString EditionIconFile(EditionId edition);
QPixmap EditionLogo(EditionId edition);
// The resource path of the edition's logo picture (SVG), drawn on printed reports.
QString EditionLogoFile(EditionId edition);
