// comreg: registers an in-process component in the per-user registry by calling its DllRegisterServer, or
// removes it with -u by calling DllUnregisterServer.
#include "comlite/ComBase.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

// Asked for (-h), the usage goes to standard output and the exit status is 0; after a wrong call, to the error
// output with status 2.
int Usage(int code = 2)
{
    std::fprintf(code ? stderr : stdout,
                 "Usage: comreg [-u] MODULE.so\n"
                 "  Registers the component MODULE.so in the per-user registry (DllRegisterServer);\n"
                 "  -u removes its registration (DllUnregisterServer).\n"
                 "  -h, --help  show this help and exit\n");
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    bool unregister = false;
    const char* module = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0 || std::strcmp(argv[i], "/u") == 0)
            unregister = true;
        else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
            return Usage(0);
        else if (!module)
            module = argv[i];
        else
            return Usage();
    }
    if (!module)
        return Usage();
    // dlopen searches the library path for a bare name; the module named here is the file given.
    char full[PATH_MAX];
    if (!::realpath(module, full)) {
        std::fprintf(stderr, "comreg: cannot find %s\n", module);
        return 1;
    }
    void* handle = ::dlopen(full, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "comreg: cannot load %s: %s\n", full, ::dlerror());
        return 1;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto function = reinterpret_cast<HRESULT (*)()>(::dlsym(handle, entry));
    if (!function) {
        std::fprintf(stderr, "comreg: %s has no entry point %s\n", full, entry);
        return 1;
    }
    const HRESULT hr = function();
    if (FAILED(hr)) {
        std::fprintf(stderr, "comreg: %s in %s failed: 0x%08X\n", entry, full, static_cast<unsigned>(hr));
        return 1;
    }
    char registry[PATH_MAX] = "";
    ComRegistryPath(registry, sizeof registry);
    std::printf("%s %s in %s\n", unregister ? "Unregistered" : "Registered", full, registry);
    return 0;
}
