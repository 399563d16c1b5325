/*
 * Runs the registered Google Tests while one UserFolders object stays alive.
 */
#include "UserFolders.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const UserFolders folders;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
