// tremora-cli resave IN OUT: opens a datafile and writes its folders to another file, in the layout OUT's name
// calls for (a log datafile's folders only to a log datafile, measurements only to a measurement datafile).
#include "CliCommand.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FileManager.h"

int RunResave(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err)
{
    if (args.size() != 2) {
        err << "usage: tremora-cli resave IN OUT" << Qt::endl;
        return 2;
    }
    if (!OpenDatafile(ws, args[0])) {
        if (DatafileKindOfName(args[0]) == DatafileKind::None)
            err << "tremora-cli: " << args[0] << " is not a datafile (.cd5, .cd3 or .cd8)" << Qt::endl;
        return 1;
    }
    if (ws.OpenFolders.IsEmpty()) {
        err << "tremora-cli: " << args[0] << " holds no folders; nothing written" << Qt::endl;
        return 1;
    }
    // All folders of the file share one file record: pointing it at OUT writes them all there, in the layout
    // OUT's name calls for.
    if (!SetDatafileName(ws, 1, args[1]))
        return 1;
    return SaveDatafile(ws, 1) ? 0 : 1;
}
