// tremora-desktopfiles [--metainfo TEMPLATE] FOLDER: writes the built edition's desktop entry, datafile types and
// icons below FOLDER, for installing with the program, and with --metainfo its AppStream metadata
// (metainfo/<id>.metainfo.xml) from the template, with the edition's full name put in: the menu, the window title,
// the metadata and --version give the one name.
#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "gui/app/DesktopIntegration.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Pictures are drawn without any display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Read before anything is written: --help and a wrong call never make the folder.
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Print the program's name and version and exit."));
    const QCommandLineOption metainfo(QStringLiteral("metainfo"), QStringLiteral("The AppStream metadata's template."),
                                      QStringLiteral("TEMPLATE"));
    parser.addOptions({help, version, metainfo});
    const char* const usage = "usage: tremora-desktopfiles [--metainfo TEMPLATE] [--] FOLDER\n";
    if (!parser.parse(QGuiApplication::arguments())) {
        std::fprintf(stderr, "tremora-desktopfiles: %s\n%sRun 'tremora-desktopfiles --help' for the options.\n",
                     qPrintable(parser.errorText()), usage);
        return 2;
    }
    if (parser.isSet(help)) {
        std::printf("%sWrites the edition's desktop entry, datafile types and icons below FOLDER.\n"
                    "  --metainfo TEMPLATE  Also write the AppStream metadata from this template.\n"
                    "  -h, --help     Print this help and exit.\n"
                    "  --version      Print the program's name and version and exit.\n",
                    usage);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("tremora-desktopfiles (%s) %s\n", qPrintable(InitApplication(BuildInfo::ProductName()).AppTitle),
                    qPrintable(BuildInfo::VersionDisplayText()));
        return 0;
    }
    const QStringList folders = parser.positionalArguments();
    if (folders.size() != 1) {
        std::fprintf(stderr, "tremora-desktopfiles: name the folder to write into\n%s", usage);
        return 2;
    }
    const Application app = InitApplication(BuildInfo::ProductName());
    if (!DesktopIntegration::WriteDesktopFiles(app, folders[0])) {
        std::fprintf(stderr, "tremora-desktopfiles: could not write the desktop files to %s\n", qPrintable(folders[0]));
        return 1;
    }
    if (parser.isSet(metainfo)) {
        QFile in(parser.value(metainfo));
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tremora-desktopfiles: cannot read the template %s\n", qPrintable(in.fileName()));
            return 1;
        }
        const QString text = QString::fromUtf8(in.readAll())
                                 .replace(QStringLiteral("${TREMORA_EDITION_TITLE}"), app.AppTitle.toHtmlEscaped());
        const QString path = QDir(folders[0])
                                 .filePath(QStringLiteral("metainfo/") + QLatin1String(DesktopIntegration::BaseName) +
                                           QStringLiteral(".metainfo.xml"));
        QSaveFile out(path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !out.open(QIODevice::WriteOnly) ||
            out.write(text.toUtf8()) < 0 || !out.commit()) {
            std::fprintf(stderr, "tremora-desktopfiles: could not write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
