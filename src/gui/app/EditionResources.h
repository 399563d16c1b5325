#pragma once
#include "app/Edition.h"

#include <QIcon>
#include <QPixmap>

// The edition's own pictures, from the program's resources.
QPixmap EditionSplash(EditionId edition);
QIcon EditionIcon(EditionId edition);
QPixmap EditionLogo(EditionId edition);
