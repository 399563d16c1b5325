// tremora-cli resave IN OUT: opens a datafile and writes its folders to another file, in the layout OUT's name
// calls for (a log datafile's folders only to a log datafile, measurements only to a measurement datafile).
#include "CliCommand.h"
#include "CommandLine.h"
#include "core/app/Workspace.h"
#include "core/assessment/SafeText.h"
#include "core/datafiles/FileManager.h"

#include <QCoreApplication>

// The help and the errors are translated (context "ResaveCommand"); the datafile is written as in every language.

int RunResave(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err)
{
    CommandLine line(QStringLiteral("resave"), QStringLiteral("IN OUT"),
                     QCoreApplication::translate("ResaveCommand",
                                                 "Open the datafile IN and write its folders to OUT, in the layout "
                                                 "OUT's name calls for\n(.cd5, .cd3 or .cd8)."));
    if (const auto done = line.Read(args, out, err))
        return *done;
    const QStringList files = line.Positional();
    if (files.size() != 2)
        return line.Wrong(
            err, QCoreApplication::translate("ResaveCommand", "name the datafile to read and the file to write"));
    if (!OpenDatafileFor(ws, QStringLiteral("resave"), files[0], err))
        return 1;
    if (ws.OpenFolders.IsEmpty()) {
        err << "tremora-cli resave: "
            << QCoreApplication::translate("ResaveCommand", "%1 holds no folders; nothing written")
                   .arg(VisibleControls(files[0]))
            << Qt::endl;
        return 1;
    }
    // All folders of the file share one file record: pointing it at OUT writes them all there, in the layout
    // OUT's name calls for.
    if (!SetDatafileName(ws, 1, files[1]))
        return 1;
    return SaveDatafile(ws, 1) ? 0 : 1;
}
