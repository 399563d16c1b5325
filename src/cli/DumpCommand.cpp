// tremora-cli dump [--format legacy|json] FILE: the folders of a datafile as JSON. "json" is the published
// interchange form (docs/dump-format.md); "legacy", the default, every property of the records under its
// internal name, as earlier versions printed it.
#include "CliCommand.h"
#include "CommandLine.h"
#include "FolderDumpJson.h"
#include "core/app/Workspace.h"
#include "core/datafiles/FolderJson.h"

#include <QCoreApplication>
#include <QIODevice>

// The help and the errors are translated (context "DumpCommand"); the output, the JSON keys of both forms and
// the values of --format are the same in every language, so scripts read them alike.

int RunDump(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err)
{
    CommandLine line(QStringLiteral("dump"), QStringLiteral("[--format legacy|json] FILE"),
                     QCoreApplication::translate("DumpCommand",
                                                 "Print the folders of a datafile as JSON: --format json in the "
                                                 "documented, stable form\n(docs/dump-format.md), legacy (the "
                                                 "default) with every property under its internal name."));
    line.Add(QCommandLineOption(
        QStringLiteral("format"),
        QCoreApplication::translate("DumpCommand", "json: the stable interchange form; legacy (default): as before."),
        QStringLiteral("legacy|json"), QStringLiteral("legacy")));
    if (const auto done = line.Read(args, out, err))
        return *done;
    const QString format = line.Value(QStringLiteral("format"));
    if (format != QLatin1String("legacy") && format != QLatin1String("json"))
        return line.Wrong(
            err, QCoreApplication::translate("DumpCommand", "--format takes legacy or json, not %1").arg(format));
    if (line.Positional().size() != 1)
        return line.Wrong(err, QCoreApplication::translate("DumpCommand", "name one datafile"));
    const QString path = line.Positional().front();
    if (!OpenDatafileFor(ws, QStringLiteral("dump"), path, err))
        return 1;
    // Written as the folders are walked, so the text is never held whole.
    out.flush();
    QIODevice* device = out.device();
    const auto write = [&](const QByteArray& piece) {
        if (device)
            device->write(piece);
        else
            out << QString::fromUtf8(piece);
    };
    if (format == QLatin1String("json"))
        WriteFolderDumpJson(ws.OpenFolders, write);
    else
        WriteFoldersJson(ws.OpenFolders, write);
    return 0;
}
