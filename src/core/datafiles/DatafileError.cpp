#include "core/datafiles/DatafileError.h"

#include "core/app/Workspace.h"

#include <QFile>
#include <sys/stat.h>

void ReportDatafileError(Workspace& ws, const DatafileError& error, const QString& path, bool saving, std::int64_t line)
{
    QString text = (saving ? QStringLiteral("Cannot save") : QStringLiteral("Cannot open")) +
                   (path.isEmpty() ? QString() : QLatin1Char(' ') + path) + QStringLiteral(": ");
    if (line > 0)
        text += QStringLiteral("line ") + QString::number(line) + QStringLiteral(": ");
    text += error.Cause.isEmpty() ? error.Description : error.Cause;
    text += QStringLiteral(" (") + error.Text() + QLatin1Char(')');
    ws.Prompt().ShowMessage(text, ws.App.AppTitle, Prompter::Icon::Critical);
}

QString NonRegularKind(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(st.st_mode))
        return QStringLiteral("a block device");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a file");
}
