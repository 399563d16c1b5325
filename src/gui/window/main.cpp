#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "core/app/HeapHeadroom.h"
#include "gui/window/Main.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Qt's own options, which QApplication takes out of the arguments itself (with one dash or two): those followed by
// a value and those that stand alone.
constexpr const char* QtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "display", "geometry",   "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "title",         "name",   "style",   "stylesheet", "session"};
constexpr const char* QtFlagOptions[] = {"reverse", "nograb", "dograb", "sync", "widgetcount", "testability"};

bool Named(const char* const* names, std::size_t count, const QString& name)
{
    for (std::size_t i = 0; i < count; ++i)
        if (name == QLatin1String(names[i]))
            return true;
    return false;
}

// The arguments without Qt's own options, for the program's parser.
QStringList ProgramArguments(int argc, char* argv[])
{
    QStringList arguments{QStringLiteral("tremora")};
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--")) {
            for (; i < argc; ++i)
                arguments << QString::fromLocal8Bit(argv[i]);
            break;
        }
        QString name = arg;
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        if (arg.startsWith(QLatin1Char('-')) && !name.isEmpty()) {
            if (name.startsWith(QLatin1String("qmljsdebugger=")) ||
                Named(QtFlagOptions, std::size(QtFlagOptions), name))
                continue;
            if (Named(QtValueOptions, std::size(QtValueOptions), name)) {
                ++i;
                continue;
            }
        }
        arguments << arg;
    }
    return arguments;
}

// Reads the command line before any window system is needed, so --help, --version and a wrong option are answered
// on a terminal without a display. The exit code when the program ends here.
std::optional<int> ReadCommandLine(int argc, char* argv[], StartupRequest& request)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("help"));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("version"));
    const QCommandLineOption download(QStringLiteral("download"), QStringLiteral("download"));
    parser.addOptions({help, version, download});
    if (!parser.parse(ProgramArguments(argc, argv))) {
        std::fprintf(stderr, "tremora: %s\nRun 'tremora --help' for the options.\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::printf("Usage: tremora [--download] [--] [DATAFILE...]\n"
                    "Starts the vibration exposure workbench and opens the datafiles named (.cd5, .cd3, .cd8)\n"
                    "as File, Open does.\n"
                    "  --download     start File, Download as soon as the window is up\n"
                    "  -h, --help     show this help and exit\n"
                    "  --version      show the product name and version and exit\n"
                    "  --             end the options: the datafiles follow\n"
                    "Qt's own options (such as -platform NAME) are accepted as well.\n");
        return 0;
    }
    if (parser.isSet(version)) {
        // The edition's full name, as the menu entry and the window title give it.
        std::printf("%s %s\n", qPrintable(InitApplication(BuildInfo::ProductName()).AppTitle),
                    qPrintable(BuildInfo::VersionDisplayText()));
        return 0;
    }
    request.Files = parser.positionalArguments();
    request.Download = parser.isSet(download);
    return std::nullopt;
}

}  // namespace

int main(int argc, char* argv[])
{
    StartupRequest request;
    if (const auto done = ReadCommandLine(argc, argv, request))
        return *done;
    KeepHeapHeadroom();
    QApplication application(argc, argv);
    return Main(BuildInfo::ProductName(), request);
}
