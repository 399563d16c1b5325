/*
 * Creates the QApplication after the KeepHeapHeadroom call and returns Main's result as the exit
 * code.
 */
#include "app/BuildInfo.h"
#include "app/HeapHeadroom.h"
#include "app/Main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    KeepHeapHeadroom();
    QApplication application(argc, argv);
    return Main(BuildInfo::ProductName());
}
