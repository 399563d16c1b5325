// tremora-cli export FILE [--fields all] [--vdv] [--locations]: the measurement tables of a datafile as the
// clipboard copy of the calculator gives them (tab-separated, CR LF), with the user's field lists and
// criteria; with --locations the tables of its legacy locations as the location table's copy gives them.
#include "CliCommand.h"
#include "app/PreferencesStore.h"
#include "app/Workspace.h"
#include "assessment/ClipboardText.h"
#include "assessment/MeasurementExport.h"
#include "datafiles/FileManager.h"

namespace {
const char* const ExportUsage = "usage: tremora-cli export FILE [--fields all] [--vdv] [--locations]";
}

int RunExport(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err)
{
    ExportOptions options;
    bool locations = false;
    QString path;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--vdv")) {
            options.VdvTable = true;
        } else if (arg == QLatin1String("--locations")) {
            locations = true;
        } else if (arg == QLatin1String("--fields") && i + 1 < args.size() && args[i + 1] == QLatin1String("all")) {
            options.AllFields = true;
            ++i;
        } else if (arg == QLatin1String("--fields=all")) {
            options.AllFields = true;
        } else if (!arg.startsWith(QLatin1String("--")) && path.isEmpty()) {
            path = arg;
        } else {
            err << ExportUsage << Qt::endl;
            return 2;
        }
    }
    if (path.isEmpty()) {
        err << ExportUsage << Qt::endl;
        return 2;
    }

    // The same field lists and criteria as the desktop program; the store is only read.
    LoadSettings(ws);
    if (!OpenDatafile(ws, path))
        return 1;

    QStringList blocks;
    for (const auto& folder : ws.OpenFolders) {
        const QString text =
            locations ? LocationTablesText(ws, *folder) : ExportMeasurementTables(ws, *folder, options);
        if (!text.isEmpty())
            blocks << text;
    }
    // A measurement table ends without a line end, a location table with one: either way one empty line
    // stands between two tables.
    out << blocks.join(locations ? QStringLiteral("\r\n") : QStringLiteral("\r\n\r\n"));
    return 0;
}
