// libtremora-reports-cli.so, tremora-cli's report module: the report command and the register's tables as PDF,
// which draw with the report library and so with the GUI modules. The program loads it only for those commands
// (see ReportModule.h), so its other commands run where no widget, chart or X11 library is installed.
#include "CliCommand.h"
#include "ReportModule.h"
#include "StderrPrompter.h"
#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "core/model/Clock.h"
#include "core/app/Translations.h"
#include "core/app/Workspace.h"

#include <QCoreApplication>
#include <memory>

extern "C" Q_DECL_EXPORT int TremoraReportCliMain(int argc, char** argv)
{
    const std::unique_ptr<QCoreApplication> application = MakeReportApplication(argc, argv);
    QCoreApplication& app = *application;
    InstallProgramTranslations(app, BuildInfo::ProductName());
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    args.removeFirst();
    const QString name = args.isEmpty() ? QString() : args.takeFirst();
    const auto run = name == QLatin1String("report") ? &RunReport : &RunRegister;
    StderrPrompter prompter(err);
    SystemClock clock;
    Workspace ws(InitApplication(BuildInfo::ProductName()), prompter, clock);
    const int code = run(ws, args, out, err);
    out.flush();
    err.flush();
    return code;
}
