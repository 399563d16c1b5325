// tremora-cli: reads and writes Tremora's datafiles and downloads meters without the desktop program.
#include "CliCommand.h"
#include "StderrPrompter.h"
#include "app/Application.h"
#include "app/BuildInfo.h"
#include "app/Clock.h"
#include "app/HeapHeadroom.h"
#include "app/Workspace.h"

#include <QCoreApplication>
#include <cstdio>
#include <iterator>

namespace {

const CliCommand Commands[] = {
    {"dump", "FILE", &RunDump},
    {"resave", "IN OUT", &RunResave},
    {"export", "FILE [--fields all] [--vdv] [--locations]", &RunExport},
    {"download", "--device PATH [--logs all|N,N,...] [--merge FILE] [--no-combine] --out FILE", &RunDownload},
    {"firmware", "--device PATH [--update]", &RunFirmware},
};

void Usage(QTextStream& err)
{
    err << "usage: tremora-cli COMMAND ARGUMENTS" << Qt::endl;
    for (const auto& c : Commands)
        err << "  tremora-cli " << c.Name << ' ' << c.Usage << Qt::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    KeepHeapHeadroom();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        Usage(err);
        return 2;
    }
    const QString name = args.takeFirst();
    for (const auto& c : Commands) {
        if (name == QLatin1String(c.Name)) {
            StderrPrompter prompter(err);
            SystemClock clock;
            Workspace ws(InitApplication(BuildInfo::ProductName()), prompter, clock);
            const int code = c.Run(ws, args, out, err);
            out.flush();
            err.flush();
            return code;
        }
    }
    err << "tremora-cli: unknown command " << name << Qt::endl;
    Usage(err);
    return 2;
}
