#include "UserFolders.h"
#include "core/instrument/firmware/HttpClient.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Settings, data and state folders of the test's own: download journals and settings of the windows under
    // test never reach the user's folders.
    const UserFolders folders;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The network module is beside the programs, not beside the tests.
    SetHttpModulePath(QStringLiteral(TREMORA_BINARY_DIR "/bin/libtremora-http.so"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
