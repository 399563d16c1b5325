#pragma once

// Gives a test program settings, data, state, cache and temporary folders of its own (XDG_CONFIG_HOME,
// XDG_DATA_HOME, XDG_STATE_HOME, XDG_CACHE_HOME and TMPDIR under one fresh temporary folder, removed at exit), so
// neither the developer's own settings nor a test program running beside it can change a result, and whatever a
// test or a program it starts (and perhaps kills) leaves in its temporary folder goes with it. CTest runs every test in a process of its own, so each
// test starts from empty folders. A test that needs other folders still sets them itself.
//
// Plain C++ so that the meter driver component's tests, which do not use Qt, share it.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class UserFolders {
public:
    UserFolders()
    {
        std::error_code ec;
        std::string base = (std::filesystem::temp_directory_path(ec) / "tremora-test-XXXXXX").string();
        if (ec || ::mkdtemp(base.data()) == nullptr)
            std::abort();  // a test run without a temporary folder cannot be isolated; stop at once
        root = base;
        // Run as root, the tests start servers as an unprivileged user, who must reach their folders under TMPDIR:
        // the root folder may be passed through, not listed.
        if (::geteuid() == 0)
            std::filesystem::permissions(root, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                   std::filesystem::perms::others_exec, ec);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "TMPDIR"}) {
            const std::filesystem::path folder = root / name;
            std::filesystem::create_directories(folder);
            ::setenv(name, folder.c_str(), 1);
        }
    }
    ~UserFolders()
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

private:
    std::filesystem::path root;
};
