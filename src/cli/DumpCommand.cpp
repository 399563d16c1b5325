// tremora-cli dump FILE: the folders of a datafile as JSON.
#include "CliCommand.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"
#include "core/datafiles/FolderJson.h"

#include <QIODevice>

int RunDump(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 1) {
        err << "usage: tremora-cli dump FILE" << Qt::endl;
        return 2;
    }
    const QString& path = args.front();
    const bool opened = OpenDatafile(ws, path);
    if (!opened) {
        if (DatafileKindOfName(path) == DatafileKind::None)
            err << "tremora-cli: " << path << " is not a datafile (.cd5, .cd3 or .cd8)" << Qt::endl;
        return 1;
    }
    // Written as the folders are walked, so the text is never held whole.
    out.flush();
    QIODevice* device = out.device();
    WriteFoldersJson(ws.OpenFolders, [&](const QByteArray& piece) {
        if (device)
            device->write(piece);
        else
            out << QString::fromUtf8(piece);
    });
    return 0;
}
