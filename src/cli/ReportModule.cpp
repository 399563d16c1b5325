/*
 * Finds the report library on disk, loads it with QLibrary and hands the command line to the
 * function it exports, whose exit code becomes the result. Two places are tried in order; if
 * neither works, the last recorded reason goes into the message on the error stream.
 */
#include "ReportModule.h"

#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <cstdio>

namespace {

// The program's folder; no application exists yet to ask.
QString ProgramFolder()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

}  // namespace

int RunInReportModule(int argc, char** argv)
{
    const QString program = ProgramFolder();
    const QString file = QLatin1String(ReportModuleFileName);
    QString reason = QStringLiteral("not found beside the program or in ../lib/tremora/reports");
    // Loaded once and kept: the command runs in it until the program ends.
    static QLibrary module;
    const QStringList places = {program + QLatin1Char('/') + file,
                                program + QStringLiteral("/../lib/tremora/reports/") + file};
    for (const QString& place : places) {
        // A place without the file leaves reason alone, so a load error from the first place is
        // still reported when the second is empty.
        if (!QFileInfo::exists(place))
            continue;
        module.setFileName(QFileInfo(place).absoluteFilePath());
        if (!module.load()) {
            reason = module.errorString();
            continue;
        }
        if (const auto run = reinterpret_cast<ReportModuleEntry>(module.resolve(ReportModuleEntryName)))
            return run(argc, argv);
        reason = QStringLiteral("%1 does not provide %2").arg(place, QLatin1String(ReportModuleEntryName));
        module.unload();
    }
    // argv[1] is read here, so callers must have checked argc > 1, as main does.
    const QString text = QStringLiteral("tremora-cli %1: the report module %2 is missing or cannot be loaded (%3); "
                                        "reports and PDF output need it")
                             .arg(QString::fromLocal8Bit(argv[1]), file, reason);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return 1;
}
