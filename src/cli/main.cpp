// tremora-cli: reads and writes Tremora's datafiles and downloads meters without the desktop program.
#include "CliCommand.h"
#include "CommandLine.h"
#include "ReportModule.h"
#include "StderrPrompter.h"
#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "core/app/Translations.h"
#include "core/model/Clock.h"
#include "core/app/HeapHeadroom.h"
#include "core/app/Workspace.h"
#include "core/assessment/SafeText.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <iterator>

namespace {

// The synopses are what is typed: option names and placeholders, the same in every language.
const CliCommand Commands[] = {
    {"dump", "[--format legacy|json] FILE", &RunDump},
    {"resave", "IN OUT", &RunResave},
    {"export", "FILE [--fields all] [--vdv] [--locations] [--tab TAB [--group NAME] [--row N]] [--csv-locale LOCALE]",
     &RunExport},
    {"download", "--device PATH [--logs all|N,N,...] [--merge FILE] [--no-combine] --out FILE", &RunDownload},
    {"firmware", "--device PATH [--update]", &RunFirmware},
    {"register",
     "[--db FILE|postgresql://USER@HOST[:PORT]/DBNAME] (add FILE... | employees [--csv [--no-bom] [--csv-locale LOCALE]|--pdf OUT]"
     " | employee NAME [--csv|--pdf OUT] [--hand-arm|--whole-body] | tools [--csv|--pdf OUT]"
     " | surveillance [--min-days N] [--as-of YYYY-MM-DD] [--csv|--pdf OUT] | export --xlsx OUT)",
     &RunRegister},
#ifdef TREMORA_CLI_REPORT_MODULE
    // Run by the report module, to which main hands the command over (no Run here).
    {"report",
     "FILE --out REPORT.pdf (--group NAME [--tab calculator|vdv|cumulative|history-table|history-graph|trend|alarms]"
     " [--row N] | --all-groups | --location NAME [--chart] | --snapshot NAME | --compare FIRST SECOND)",
     nullptr},
#endif
};

// On the error stream after a wrong call; on standard output when asked for with --help.
void Usage(QTextStream& stream)
{
    stream << QCoreApplication::translate("Cli", "usage: tremora-cli COMMAND ARGUMENTS") << Qt::endl;
    for (const auto& c : Commands)
        stream << "  tremora-cli " << c.Name << ' ' << c.Usage << Qt::endl;
    stream << "  tremora-cli -h | --help" << Qt::endl
           << "  tremora-cli --version" << Qt::endl
           << QCoreApplication::translate("Cli", "Every command takes --help (its own options) and --version.")
           << Qt::endl;
}

// Whether the command's arguments ask for a PDF (register ... --pdf OUT or --pdf=OUT), before the options end.
bool AsksForPdf(int argc, char** argv)
{
    for (int i = 2; i < argc && qstrcmp(argv[i], "--") != 0; ++i)
        if (qstrcmp(argv[i], "--pdf") == 0 || qstrncmp(argv[i], "--pdf=", 6) == 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    KeepHeapHeadroom();
#ifdef TREMORA_CLI_REPORT_MODULE
    // The reports, and the register's tables printed as PDF, draw with the GUI modules: they run in the report
    // module, loaded only now, so that the other commands need none of those libraries.
    if (argc > 1 && (qstrcmp(argv[1], "report") == 0 || (qstrcmp(argv[1], "register") == 0 && AsksForPdf(argc, argv))))
        return RunInReportModule(argc, argv);
#endif
    const auto application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    InstallProgramTranslations(app, BuildInfo::ProductName());
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        err << "tremora-cli: " << QCoreApplication::translate("Cli", "name a command") << Qt::endl;
        Usage(err);
        return 2;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        Usage(out);
        return 0;
    }
    if (name == QLatin1String("--version")) {
        out << VersionLine(QStringLiteral("tremora-cli")) << Qt::endl;
        return 0;
    }
    for (const auto& c : Commands) {
        if (name == QLatin1String(c.Name) && c.Run) {
            StderrPrompter prompter(err);
            SystemClock clock;
            Workspace ws(InitApplication(BuildInfo::ProductName()), prompter, clock);
            const int code = c.Run(ws, args, out, err);
            out.flush();
            err.flush();
            return code;
        }
    }
    err << "tremora-cli: "
        << QCoreApplication::translate("Cli", "unknown command %1 (the commands are listed below)")
               .arg(VisibleControls(name))
        << Qt::endl;
    Usage(err);
    return 2;
}
