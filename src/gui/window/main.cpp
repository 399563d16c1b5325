#include "core/app/BuildInfo.h"
#include "core/app/HeapHeadroom.h"
#include "gui/window/Main.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

namespace {

// Answered before any window system is needed, so it works on a terminal without a display.
bool PrintInformation(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: tremora [--download] [DATAFILE...]\n"
                        "Starts the vibration exposure workbench and opens the datafiles named (.cd5, .cd3, .cd8)\n"
                        "as File, Open does.\n"
                        "  --download     start File, Download as soon as the window is up\n"
                        "  -h, --help     show this help and exit\n"
                        "  --version      show the product name and version and exit\n"
                        "Qt's own options (such as -platform NAME) are accepted as well.\n");
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", qPrintable(BuildInfo::ProductName()), qPrintable(BuildInfo::VersionDisplayText()));
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (PrintInformation(argc, argv))
        return 0;
    KeepHeapHeadroom();
    QApplication application(argc, argv);
    return Main(BuildInfo::ProductName());
}
