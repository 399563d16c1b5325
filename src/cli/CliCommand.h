#pragma once
#include <QStringList>
#include <QTextStream>
#include <memory>

class QCoreApplication;

struct Workspace;

// One subcommand of tremora-cli. run gets the arguments after the command's name and returns the exit code.
struct CliCommand {
    const char* Name;
    const char* Usage;  // arguments, for the help text
    int (*Run)(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err);
};

// The commands, each defined in its own file.
int RunDump(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err);
int RunResave(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err);
int RunExport(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err);
int RunDownload(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err);
int RunFirmware(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err);
int RunRegister(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err);
int RunReport(Workspace& ws, const QStringList& args, QTextStream& out, QTextStream& err);

// The report command draws with the GUI modules on the offscreen platform; the others need only the core.
std::unique_ptr<QCoreApplication> MakeReportApplication(int& argc, char** argv);
