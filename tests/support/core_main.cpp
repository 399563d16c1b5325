#include "UserFolders.h"
#include "core/instrument/firmware/HttpClient.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const UserFolders folders;
    QCoreApplication app(argc, argv);
    // The network module is beside the programs, not beside the tests.
    SetHttpModulePath(QStringLiteral(TREMORA_BINARY_DIR "/bin/libtremora-http.so"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
