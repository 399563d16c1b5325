/*
 * Works out what a save dialog opens with, a file name and a starting folder, and completes a
 * typed path that lacks an extension.
 */
#include "core/app/SuggestedNames.h"

#include "core/app/Workspace.h"
#include "core/model/clsFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace SuggestedNames {

QString FileName(const QString& subject, const QDate& date, const QString& extension)
{
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    QString name = subject.simplified();
    // Runs after simplified(), which has already turned tabs and line breaks into single spaces;
    // "a/b:c" becomes "a-b-c".
    name.replace(unsafe, QStringLiteral("-"));
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    if (date.isValid())
        name += QLatin1Char(' ') + date.toString(Qt::ISODate);
    return name + QLatin1Char('.') + extension;
}

QString DialogFolder(const clsFolder* folder, const QString& dataFolder)
{
    if (folder && folder->File && !folder->File->File_Name.isEmpty()) {
        const QFileInfo file(folder->File->File_Name);
        // A datafile whose folder no longer exists falls through to the data folder, so the dialog
        // isn't sent to a missing place.
        if (file.absoluteDir().exists())
            return file.absolutePath();
    }
    return dataFolder;
}

QString DialogFolder(const Workspace& ws) { return DialogFolder(ws.CurrentFolder.get(), ws.Prefs.DataPath); }

QString WithExtension(const QString& path, const QString& extension)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + extension : path;
}

}  // namespace SuggestedNames
