// comreg: registers an in-process component in the per-user registry by calling its DllRegisterServer, or
// removes it with -u by calling DllUnregisterServer.
#include "comlite/ComBase.h"
#include "comlite/Utf.h"

#include <cerrno>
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
                 "Usage: comreg [-u] [--] MODULE.so\n"
                 "  Registers the component MODULE.so in the per-user registry (DllRegisterServer);\n"
                 "  -u removes its registration (DllUnregisterServer).\n"
                 "  -h, --help  show this help and exit\n"
                 "  --version   show the program's name and version and exit\n");
    return code;
}

// A wrong call: what is wrong and where the usage is, on the error output; status 2.
int Wrong(const std::string& message)
{
    std::fprintf(stderr, "comreg: %s\nRun 'comreg --help' for the usage.\n", message.c_str());
    return 2;
}

// What a failure's code means, for codes that come without an error object.
const char* HresultText(HRESULT hr)
{
    switch (static_cast<uint32_t>(hr)) {
    case 0x80040151u: return "the registry file cannot be written";
    case 0x80040153u: return "the registry file cannot be read or is malformed";
    case 0x80040152u: return "a registry key is missing";
    case 0x80070057u: return "an argument is not valid";
    case 0x8007000Eu: return "out of memory";
    case 0x80029C4Au: return "the type library cannot be loaded";
    case 0x800401F8u: return "the module cannot be found";
    case 0x800401F9u: return "the module cannot be loaded or lacks its entry point";
    case 0x80004005u: return "unspecified failure";
    default: return "failure";
    }
}

// Prints what failed: the error object's description when the failing call left one, else the code's meaning,
// and the code.
int Failed(const std::string& what, HRESULT hr)
{
    std::string description;
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR text = nullptr;
        if (SUCCEEDED(info->GetDescription(&text)))
            description = comlite::BstrToUtf8(text);
        SysFreeString(text);
        info->Release();
    }
    if (description.empty())
        description = HresultText(hr);
    std::fprintf(stderr, "comreg: %s failed: %s (HRESULT 0x%08X)\n", what.c_str(), description.c_str(),
                 static_cast<unsigned>(hr));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    bool unregister = false;
    const char* module = nullptr;
    // The conventions of the other programs, by hand (no Qt here): -- ends the options, an unknown option is named.
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-u" || arg == "/u")) {
            unregister = true;
        } else if (options && (arg == "-h" || arg == "--help")) {
            return Usage(0);
        } else if (options && arg == "--version") {
            std::printf("comreg (Garnock meter driver component) %s\n", TREMORA_VERSION);
            return 0;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return Wrong("unknown option " + arg.substr(0, arg.find('=')));
        } else if (!module) {
            module = argv[i];
        } else {
            return Wrong("one module at a time: " + std::string(module) + " and " + arg);
        }
    }
    if (!module)
        return Wrong("name the module to register (comreg MODULE.so) or to remove (comreg -u MODULE.so)");
    // dlopen searches the library path for a bare name; the module named here is the file given.
    char full[PATH_MAX];
    if (!::realpath(module, full)) {
        std::fprintf(stderr, "comreg: cannot find %s: %s (HRESULT 0x%08X)\n", module, std::strerror(errno),
                     static_cast<unsigned>(CO_E_DLLNOTFOUND));
        return 1;
    }
    void* handle = ::dlopen(full, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "comreg: cannot load %s: %s (HRESULT 0x%08X)\n", full, ::dlerror(),
                     static_cast<unsigned>(CO_E_ERRORINDLL));
        return 1;
    }
    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto function = reinterpret_cast<HRESULT (*)()>(::dlsym(handle, entry));
    if (!function) {
        std::fprintf(stderr, "comreg: %s has no entry point %s (HRESULT 0x%08X)\n", full, entry,
                     static_cast<unsigned>(CO_E_ERRORINDLL));
        return 1;
    }
    SetErrorInfo(0, nullptr);
    const HRESULT hr = function();
    if (FAILED(hr))
        return Failed(std::string(entry) + " in " + full, hr);
    char registry[PATH_MAX] = "";
    ComRegistryPath(registry, sizeof registry);
    std::printf("%s %s in %s\n", unregister ? "Unregistered" : "Registered", full, registry);
    return 0;
}
