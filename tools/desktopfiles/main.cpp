// tremora-desktopfiles FOLDER: writes the built edition's desktop entry, datafile types and icons below FOLDER,
// for installing with the program.
#include "core/app/Application.h"
#include "core/app/BuildInfo.h"
#include "gui/app/DesktopIntegration.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Pictures are drawn without any display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: tremora-desktopfiles FOLDER\n");
        return 2;
    }
    const Application app = InitApplication(BuildInfo::ProductName());
    if (!DesktopIntegration::WriteDesktopFiles(app, args[1])) {
        std::fprintf(stderr, "tremora-desktopfiles: could not write the desktop files to %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
