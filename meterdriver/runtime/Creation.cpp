// Creation of registered classes: the class identifier's InprocServer32 entry names the module, which is
// loaded and asked for its class factory.
#include "comlite/ComBase.h"
#include "comlite/Utf.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace comlite {
std::optional<std::string> RegistryString(const std::string& key, const std::string& name);
// Leaves an error object with the description for the caller and returns hr.
HRESULT ReportError(HRESULT hr, const std::string& description);
}

namespace {

const std::string Classes = "HKEY_CURRENT_USER\\Software\\Classes\\";

std::string GuidText(REFGUID guid)
{
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    return comlite::ToUtf8(text);
}

typedef HRESULT (*GetClassObjectFunction)(REFCLSID, REFIID, void**);

} // namespace

extern "C" HRESULT CoInitialize(void*) { return S_OK; }

// Loaded modules stay loaded: objects they made may still be in use.
extern "C" void CoUninitialize(void) {}

extern "C" HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid)
{
    if (!lpszProgID || !lpclsid)
        return E_INVALIDARG;
    std::string progId = comlite::ToUtf8(lpszProgID);
    // A programmatic identifier is one key name: it may not reach into other parts of the registry.
    auto valid = [](const std::string& id) {
        return !id.empty() && id.size() <= 255 && id.find('\\') == std::string::npos && id.front() != '{';
    };
    if (!valid(progId))
        return CO_E_CLASSSTRING;
    // Follow "CurVer" from a version-independent identifier to the current version, a few steps at most.
    for (int step = 0; step < 4; ++step) {
        const auto next = comlite::RegistryString(Classes + progId + "\\CurVer", "");
        if (!next || !valid(*next) || *next == progId)
            break;
        progId = *next;
    }
    const auto clsid = comlite::RegistryString(Classes + progId + "\\CLSID", "");
    if (!clsid)
        return CO_E_CLASSSTRING;
    const std::u16string wide = comlite::ToUtf16(*clsid);
    return CLSIDFromString(wide.c_str(), lpclsid) == S_OK ? S_OK : REGDB_E_INVALIDVALUE;
}

extern "C" HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void*, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!(dwClsContext & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    const auto module = comlite::RegistryString(Classes + "CLSID\\" + GuidText(rclsid) + "\\InprocServer32", "");
    if (!module)
        return REGDB_E_CLASSNOTREG;
    // Only a full path: a relative one would load whatever the current folder holds.
    if (module->empty() || module->front() != '/')
        return CO_E_DLLNOTFOUND;
    // Loading runs the module's code: only a regular file that no one but its owner (this user or root) can
    // change is loaded. A FIFO or a device named there would also keep the loader waiting for ever.
    struct stat info {};
    if (::stat(module->c_str(), &info) != 0) {
        const int error = errno;
        return comlite::ReportError(CO_E_DLLNOTFOUND,
                                    "cannot find the registered module " + *module + ": " + std::strerror(error));
    }
    if (!S_ISREG(info.st_mode))
        return comlite::ReportError(CO_E_DLLNOTFOUND,
                                    "the registered module " + *module + " is not a regular file; it was not loaded");
    if (info.st_uid != 0 && info.st_uid != ::geteuid())
        return comlite::ReportError(CO_E_DLLNOTFOUND, "the registered module " + *module +
                                                          " belongs to another user; it was not loaded");
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return comlite::ReportError(CO_E_DLLNOTFOUND, "the registered module " + *module +
                                                          " can be changed by other users; it was not loaded");
    void* handle = ::dlopen(module->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return CO_E_DLLNOTFOUND;
    auto getClassObject = reinterpret_cast<GetClassObjectFunction>(::dlsym(handle, "DllGetClassObject"));
    if (!getClassObject)
        return CO_E_ERRORINDLL;
    return getClassObject(rclsid, riid, ppv);
}

extern "C" HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    factory->Release();
    return hr;
}
