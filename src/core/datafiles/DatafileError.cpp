/*
 * Puts a datafile failure into words for the user and names what stands at a path that is not a
 * regular file. ReportDatafileError builds one message from the cause, the line, the path and the
 * error number, then shows it through the workspace's prompter. The fixed wording passes through
 * Tr.
 */
#include "core/datafiles/DatafileError.h"

#include "core/app/Workspace.h"

#include <QCoreApplication>
#include <QFile>
#include <sys/stat.h>

// The context must match the one in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing and
// the source text comes back.
QString DatafileError::Tr(const char* text)
{
    return QCoreApplication::translate("DatafileError", text);
}

void ReportDatafileError(Workspace& ws, const DatafileError& error, const QString& path, bool saving, std::int64_t line)
{
    QString cause = error.Cause.isEmpty() ? error.Description : error.Cause;
    if (line > 0)
        cause = DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "line %1: %2")).arg(QString::number(line), cause);
    QString text;
    if (path.isEmpty())
        text = (saving ? DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "Cannot save: %1"))
                       : DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "Cannot open: %1")))
                   .arg(cause);
    else
        text = (saving ? DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "Cannot save %1: %2"))
                       : DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "Cannot open %1: %2")))
                   .arg(path, cause);
    // The old error code, as earlier versions showed it (the command line leaves it out).
    text += QStringLiteral(" (") + error.Text() + QLatin1Char(')');
    ws.Prompt().ShowMessage(text, ws.App.AppTitle, Prompter::Icon::Critical);
}

// Empty also when stat fails for another reason, such as a folder that may not be searched, so an
// empty result does not prove that a file can be opened.
QString NonRegularKind(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "a folder"));
    if (S_ISCHR(st.st_mode))
        return DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "a character device"));
    if (S_ISBLK(st.st_mode))
        return DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "a block device"));
    if (S_ISFIFO(st.st_mode))
        return DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "a FIFO"));
    if (S_ISSOCK(st.st_mode))
        return DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "a socket"));
    return DatafileError::Tr(QT_TRANSLATE_NOOP("DatafileError", "not a file"));
}
