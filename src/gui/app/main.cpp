#include "app/BuildInfo.h"
#include "app/Main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return Main(BuildInfo::ProductName());
}
