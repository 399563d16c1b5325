/*
 * Turns a stored picture name into the file to show, and copies a newly chosen picture to where
 * that lookup finds it. Both functions cut their input down to a bare file name first, so a
 * picture placed from any folder is found again by its name alone.
 */
#include "core/views/ToolPicture.h"

#include "core/app/PreferencesStore.h"
#include "core/app/Workspace.h"
#include "core/folders/GroupEditing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString PictureName(const QString& image)
{
    QString name = image;
    // On Linux QFileInfo takes a backslash as an ordinary character, so "C:\Pics\saw.jpg" would
    // stay whole here; with slashes it gives "saw.jpg".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = QFileInfo(name).fileName();
    // As a file name either of these would lead to a folder, so they count as no name.
    return name == QStringLiteral(".") || name == QStringLiteral("..") ? QString() : name;
}
}  // namespace

QString ToolPicturePath(const Workspace& ws, const QString& image)
{
    const QString name = PictureName(image);
    if (name.isEmpty())
        return {};
    const QString own = QDir(PictureFolder(ws.Prefs)).filePath(name);
    if (QFileInfo(own).isFile())
        return own;
    const QString shipped = QDir(ProgramDataFolder() + QStringLiteral("/Images")).filePath(name);
    return QFileInfo(shipped).isFile() ? shipped : QString();
}

bool PlacePictureInFolder(Workspace& ws, const QString& chosen)
{
    const QString folder = PictureFolder(ws.Prefs);
    const QString name = PictureName(chosen);
    if (name.isEmpty())
        return false;
    const QString placed = QDir(folder).filePath(name);
    if (QFileInfo(placed).isFile() || QFileInfo(chosen).canonicalFilePath() == QFileInfo(placed).canonicalFilePath())
        return true;
    if (QDir().mkpath(folder) && QFile::copy(chosen, placed))
        return true;
    ws.Prompt().ShowMessage(QStringLiteral("The picture could not be copied into the picture folder:\r\n\r\n") + folder,
                            QStringLiteral("Add Picture"), Prompter::Icon::Warning);
    return false;
}
