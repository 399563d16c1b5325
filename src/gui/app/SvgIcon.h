#pragma once
#include <QIcon>
#include <QString>

// An icon drawn from a vector picture at whatever size it is asked for, when it is first asked for. Unlike an
// icon made from the file name, making one reads nothing and loads no icon plugin, which keeps the program's
// start-up short; the pictures are drawn with the vector renderer the program links anyway.
QIcon SvgIcon(const QString& path);
