#pragma once
#include "app/Edition.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

// The edition's own pictures, from the program's resources.
QPixmap EditionSplash(EditionId edition);
QIcon EditionIcon(EditionId edition);
// The resource path of the edition's icon picture (SVG).
QString EditionIconFile(EditionId edition);
QPixmap EditionLogo(EditionId edition);
