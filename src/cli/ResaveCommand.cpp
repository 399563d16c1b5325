// tremora-cli resave IN OUT: opens a datafile and writes its folders to another file of the same kind.
#include "CliCommand.h"
#include "app/Workspace.h"
#include "datafiles/FileManager.h"

int RunResave(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 2) {
        err << "usage: tremora-cli resave IN OUT" << Qt::endl;
        return 2;
    }
    if (!OpenDatafile(ws, args[0])) {
        if (!args[0].contains(QLatin1String(".cd8")) && !args[0].contains(QLatin1String(".cd5")) &&
            !args[0].contains(QLatin1String(".cd3")))
            err << "tremora-cli: " << args[0] << " is not a datafile (.cd5, .cd3 or .cd8)" << Qt::endl;
        return 1;
    }
    if (ws.OpenFolders.IsEmpty()) {
        err << "tremora-cli: " << args[0] << " holds no folders; nothing written" << Qt::endl;
        return 1;
    }
    // All folders of the file share one file record: pointing it at OUT writes them all there.
    ws.OpenFolders.Item(1)->File->File_Name = args[1];
    return SaveDatafile(ws, 1) ? 0 : 1;
}
