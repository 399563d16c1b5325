// The module's exported entry points: the class factory, unloading, and (un)registration in the per-user
// registry.
#include "CComm.h"

#include "comlite/ComBase.h"
#include "comlite/Utf.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>

namespace garnock {

namespace {

// Live objects, as reported through ObjectCreated and ObjectDestroyed. DllCanUnloadNow answers
// S_OK only while this and locks are both zero, so each creation needs exactly one matching
// destruction.
std::atomic<long> objects{0};
// Counts references to the factory and LockServer calls together; either kind alone makes
// DllCanUnloadNow answer S_FALSE.
std::atomic<long> locks{0};

class CommFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The factory lives as long as the module; a reference to it holds the module like a lock.
    ULONG AddRef() override { return static_cast<ULONG>(++locks + 1); }
    // Nothing is deleted here, because the factory is a static object. The extra one stands for
    // that object: with no locks held, AddRef returns 2 and the matching Release returns 1.
    ULONG Release() override { return static_cast<ULONG>(--locks + 1); }

    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (pUnkOuter)
            return CLASS_E_NOAGGREGATION;
        auto* comm = new (std::nothrow) CComm;
        if (!comm)
            return E_OUTOFMEMORY;
        const HRESULT hr = comm->QueryInterface(riid, ppv);
        // Gives back the reference used while creating. After a successful QueryInterface the
        // caller's own reference remains; after a failed one nothing else holds the object, so
        // this must run in both cases.
        comm->Release();
        return hr;
    }
    // Changes the same counter as AddRef and Release, so each lock must be undone by one unlock
    // before the module can report that it may be unloaded.
    HRESULT LockServer(BOOL fLock) override
    {
        if (fLock)
            ++locks;
        else
            --locks;
        return S_OK;
    }
};

CommFactory factory;

std::string GuidText(REFGUID guid)
{
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    return comlite::ToUtf8(text);
}

// The full path of this module.
std::optional<std::string> ModulePath()
{
    // The address of a function in this module leads dladdr to the module's own file, not to the
    // host program's. realpath then makes the path absolute, as CoGetClassObject refuses an entry
    // that does not begin with a slash.
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&ModulePath), &info) || !info.dli_fname)
        return std::nullopt;
    char full[PATH_MAX];
    if (!::realpath(info.dli_fname, full))
        return std::nullopt;
    return std::string(full);
}

const std::string Classes = "HKEY_CURRENT_USER\\Software\\Classes\\";

// A REGEDIT4 text value: quoted, with backslashes and quotes escaped; nothing for a text with line breaks or
// other control characters, which the format cannot hold.
std::optional<std::string> Quote(const std::string& text)
{
    // The quotes are part of the result: the three characters a\b become "a\\b".
    std::string out = "\"";
    for (const char c : text) {
        // Without the cast, the bytes of UTF-8 text from 0x80 up would be negative where char is
        // signed, and would be refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

void ObjectCreated() { ++objects; }
void ObjectDestroyed() { --objects; }

} // namespace garnock

using namespace garnock;

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if (!(rclsid == CLSID_Comm))
        return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(riid, ppv);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow()
{
    return objects == 0 && locks == 0 ? S_OK : S_FALSE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()
{
    const auto module = ModulePath();
    if (!module)
        return E_FAIL;
    const std::string folder = module->substr(0, module->rfind('/'));
    // The type library's description is installed beside the module.
    const std::string typeLibrary = folder + "/Garnock.idl";
    // The checks come before any registry call, so a failure here leaves no entries behind.
    if (::access(typeLibrary.c_str(), R_OK) != 0)
        return TYPE_E_CANTLOADLIBRARY;
    const auto quotedModule = Quote(*module);
    const auto quotedLibrary = Quote(typeLibrary);
    const auto quotedFolder = Quote(folder);
    // A path that REGEDIT4 text cannot hold (a line break in a folder name) is not registered half-way.
    if (!quotedModule || !quotedLibrary || !quotedFolder)
        return E_INVALIDARG;

    const std::string clsid = GuidText(CLSID_Comm);
    const std::string iid = GuidText(IID_IComm);
    const std::string libid = GuidText(LIBID_GARNOCKLib);
    const std::string progId = ProgId;
    const std::string independent = VersionIndependentProgId;
    std::string text = "REGEDIT4\n";
    // Starts a section; the value calls that follow belong to it until the next key call, so the
    // order of the calls below matters.
    auto key = [&](const std::string& path) { text += "\n[" + Classes + path + "]\n"; };
    // An empty name writes the key's default value, as in @="Comm Class". The second argument is
    // copied unchanged and must already be quoted.
    auto value = [&](const std::string& name, const std::string& quoted) {
        text += (name.empty() ? std::string("@") : "\"" + name + "\"") + "=" + quoted + "\n";
    };
    key(progId);
    value("", "\"Comm Class\"");
    key(progId + "\\CLSID");
    value("", "\"" + clsid + "\"");
    key(independent);
    value("", "\"Comm Class\"");
    key(independent + "\\CLSID");
    value("", "\"" + clsid + "\"");
    // CLSIDFromProgID follows this entry from the version-independent identifier to progId, then
    // reads the CLSID key of that one.
    key(independent + "\\CurVer");
    value("", "\"" + progId + "\"");
    key("CLSID\\" + clsid);
    value("", "\"Comm Class\"");
    key("CLSID\\" + clsid + "\\ProgID");
    value("", "\"" + progId + "\"");
    key("CLSID\\" + clsid + "\\VersionIndependentProgID");
    value("", "\"" + independent + "\"");
    key("CLSID\\" + clsid + "\\Programmable");
    key("CLSID\\" + clsid + "\\InprocServer32");
    value("", *quotedModule);
    value("ThreadingModel", "\"Apartment\"");
    key("CLSID\\" + clsid + "\\TypeLib");
    value("", "\"" + libid + "\"");
    key("Interface\\" + iid);
    value("", "\"IComm\"");
    key("Interface\\" + iid + "\\ProxyStubClsid32");
    value("", "\"{00020424-0000-0000-C000-000000000046}\"");
    key("Interface\\" + iid + "\\TypeLib");
    value("", "\"" + libid + "\"");
    value("Version", "\"1.0\"");
    key("TypeLib\\" + libid + "\\1.0");
    value("", "\"Garnock 1.0 Type Library\"");
    key("TypeLib\\" + libid + "\\1.0\\0\\linux64");
    value("", *quotedLibrary);
    key("TypeLib\\" + libid + "\\1.0\\FLAGS");
    value("", "\"0\"");
    key("TypeLib\\" + libid + "\\1.0\\HELPDIR");
    value("", *quotedFolder);
    return ComRegistryApply(text.c_str());
}

// A minus sign after the bracket removes a key with everything below it, so the subkeys written by
// DllRegisterServer need no lines of their own. The TypeLib line removes the library's whole key,
// not just version 1.0.
extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer()
{
    // The class's own key goes; "CLSID" itself, shared by every class, stays.
    const std::string text = "REGEDIT4\n\n"
                             "[-" + Classes + ProgId + "]\n\n"
                             "[-" + Classes + VersionIndependentProgId + "]\n\n"
                             "[-" + Classes + "CLSID\\" + GuidText(CLSID_Comm) + "]\n\n"
                             "[-" + Classes + "Interface\\" + GuidText(IID_IComm) + "]\n\n"
                             "[-" + Classes + "TypeLib\\" + GuidText(LIBID_GARNOCKLib) + "]\n";
    return ComRegistryApply(text.c_str());
}
