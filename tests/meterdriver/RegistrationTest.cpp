// comreg and the component's self-registration in a registry file in a temporary folder, and creation of the
// class through it.
#include "MeterDriverSupport.h"
#include "RegistryFile.h"

#include <climits>
#include <dlfcn.h>
#include <sys/stat.h>
#include <gtest/gtest.h>

using comlite::RegistryFile;
using namespace mdtest;

namespace {

// Keys are stored under their full path, so the tests put this in front of each name.
const std::string Classes = "HKEY_CURRENT_USER\\Software\\Classes\\";
// The three identifiers are spelled out as text, so one that changes in the registration or in
// Garnock.idl shows up as a failure.
const std::string Clsid = "{6C1A5E0B-3F2D-4B8E-9A71-2D4C8F0E5B13}";
const std::string Iid = "{A3E9D4F2-7B16-4C05-8D2A-59F1C6B0E847}";
const std::string Libid = "{0F7B2C91-D84E-4A36-B5C3-8E21A9D07F64}";

// Each test has a registry of its own, in a fresh folder named by XDG_DATA_HOME. Child processes
// inherit the variable, so comreg and the calls made in this process work on the same file.
class Registration : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1); }
    // Parses the file as it is now, so a test must call this again after a change. Malformed text
    // fails the test and gives an empty registry, so that later lookups fail instead of reading
    // through an empty optional.
    RegistryFile Registry() const
    {
        std::string error;
        auto file = RegistryFile::Parse(RegistryText(dir), &error);
        EXPECT_TRUE(file) << error;
        return file ? *file : RegistryFile();
    }
};

TEST_F(Registration, ComregWritesTheClassProgIdsInterfaceAndTypeLibrary)
{
    // Someone else's class is registered already.
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Classes + "CLSID\\{11111111-2222-3333-4444-555555555555}]\n"
                                "@=\"Other Class\"\n").c_str()), S_OK);
    const RunResult r = RunProgram({GARNOCK_COMREG, GARNOCK_MODULE});
    ASSERT_EQ(r.Exit, 0) << r.Output;
    char module[PATH_MAX];
    // The path is registered in resolved form, so the expected one is resolved too; a symbolic
    // link in the build folder would otherwise make them differ.
    ASSERT_NE(::realpath(GARNOCK_MODULE, module), nullptr);
    // What comes before the last slash: "/a/b/x.so" gives "/a/b". The type library entries point
    // into this folder.
    const std::string folder = std::string(module).substr(0, std::string(module).rfind('/'));

    const RegistryFile reg = Registry();
    // Each row is a key below Classes, then a value's name and its text. The name "" is the key's
    // default value, written as @ in the file. A key with two values, such as InprocServer32,
    // takes two rows. The last row is the other class, which must have survived.
    const std::pair<std::string, std::pair<std::string, std::string>> expected[] = {
        {"Garnock.Comm.1", {"", "Comm Class"}},
        {"Garnock.Comm.1\\CLSID", {"", Clsid}},
        {"Garnock.Comm", {"", "Comm Class"}},
        {"Garnock.Comm\\CLSID", {"", Clsid}},
        {"Garnock.Comm\\CurVer", {"", "Garnock.Comm.1"}},
        {"CLSID\\" + Clsid, {"", "Comm Class"}},
        {"CLSID\\" + Clsid + "\\ProgID", {"", "Garnock.Comm.1"}},
        {"CLSID\\" + Clsid + "\\VersionIndependentProgID", {"", "Garnock.Comm"}},
        {"CLSID\\" + Clsid + "\\InprocServer32", {"", module}},
        {"CLSID\\" + Clsid + "\\InprocServer32", {"ThreadingModel", "Apartment"}},
        {"CLSID\\" + Clsid + "\\TypeLib", {"", Libid}},
        {"Interface\\" + Iid, {"", "IComm"}},
        {"Interface\\" + Iid + "\\TypeLib", {"", Libid}},
        {"Interface\\" + Iid + "\\TypeLib", {"Version", "1.0"}},
        {"TypeLib\\" + Libid + "\\1.0", {"", "Garnock 1.0 Type Library"}},
        {"TypeLib\\" + Libid + "\\1.0\\0\\linux64", {"", folder + "/Garnock.idl"}},
        {"TypeLib\\" + Libid + "\\1.0\\HELPDIR", {"", folder}},
        {"CLSID\\{11111111-2222-3333-4444-555555555555}", {"", "Other Class"}},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(reg.GetString(Classes + key, value.first), value.second) << key << " " << value.first;
    // Only the presence of this key is checked, not a value in it.
    EXPECT_NE(reg.FindKey(Classes + "CLSID\\" + Clsid + "\\Programmable"), nullptr);

    // The registered type description names the same identifiers.
    const std::string idl = ReadFile(folder + "/Garnock.idl");
    // A GUID with its braces has 38 characters; substr(1, 36) drops the braces, which the uuid
    // attribute does without.
    for (const std::string& guid : {Clsid, Iid, Libid})
        EXPECT_NE(idl.find("uuid(" + guid.substr(1, 36) + ")"), std::string::npos) << guid;
    EXPECT_NE(idl.find("helpstring(\"Garnock 1.0 Type Library\")"), std::string::npos);
    EXPECT_NE(idl.find("library GARNOCKLib"), std::string::npos);

    // Registering twice gives the same file.
    const std::string once = RegistryText(dir);
    ASSERT_EQ(RunProgram({GARNOCK_COMREG, GARNOCK_MODULE}).Exit, 0);
    EXPECT_EQ(RegistryText(dir), once);
}

TEST_F(Registration, UnregisterRemovesTheEntriesButKeepsTheSharedClsidKey)
{
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Classes + "CLSID\\{11111111-2222-3333-4444-555555555555}]\n"
                                "@=\"Other Class\"\n").c_str()), S_OK);
    // Registered first, so that the removal below has something to undo and its effect can be told
    // from an empty file.
    ASSERT_EQ(RunProgram({GARNOCK_COMREG, GARNOCK_MODULE}).Exit, 0);
    const RunResult r = RunProgram({GARNOCK_COMREG, "-u", GARNOCK_MODULE});
    ASSERT_EQ(r.Exit, 0) << r.Output;
    const RegistryFile reg = Registry();
    std::vector<std::string> keys;
    for (const auto* k : reg.Keys())
        keys.push_back(k->Path);
    // The component's own keys are gone with what was below them. CLSID, Interface and TypeLib
    // stay because other components register there too, even though the last two are now empty.
    // The comparison covers the order of the keys as well.
    EXPECT_EQ(keys, (std::vector<std::string>{Classes + "CLSID", Classes + "CLSID\\{11111111-2222-3333-4444-555555555555}",
                                              Classes + "Interface", Classes + "TypeLib"}));
    CLSID clsid{};
    // This process sees the change the child made to the file: the name no longer leads to a
    // class.
    EXPECT_EQ(CLSIDFromProgID(u"Garnock.Comm", &clsid), CO_E_CLASSSTRING);
}

TEST_F(Registration, ComregReportsWhatItCannotDo)
{
    // Wrong usage ends with 2, while the failures below, where the work itself goes wrong, end
    // with 1.
    RunResult r = RunProgram({GARNOCK_COMREG});
    EXPECT_EQ(r.Exit, 2);
    EXPECT_NE(r.Output.find("Usage: comreg [-u] MODULE.so"), std::string::npos);
    r = RunProgram({GARNOCK_COMREG, dir.File("missing.so")});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Output.find("cannot find " + dir.File("missing.so") + ": No such file or directory (HRESULT 0x800401F8)"),
              std::string::npos)
        << r.Output;
    // A library without the entry points.
    r = RunProgram({GARNOCK_COMREG, GARNOCK_COMREG});
    EXPECT_EQ(r.Exit, 1);
    // Nothing has been registered in this test so far, so a file here would mean that comreg wrote
    // before it had loaded the module.
    EXPECT_FALSE(Exists(dir.File("com-registry/user.reg")));
    EXPECT_NE(r.Output.find("comreg: cannot load " + std::string(GARNOCK_COMREG)), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("(HRESULT 0x800401F9)"), std::string::npos) << r.Output;

    // A registry file the user made read-only, and one that is malformed: each failure in words and its code.
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Classes + "Other]\n").c_str()), S_OK);
    const std::string file = dir.File("com-registry/user.reg");
    // Kept to show that the failed run leaves the file the same byte for byte.
    const std::string before = ReadFile(file);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    r = RunProgram({GARNOCK_COMREG, GARNOCK_MODULE});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Output.find("failed: cannot write the registry file " + file +
                            ": it is read-only; it was left unchanged (HRESULT 0x80040151)"),
              std::string::npos)
        << r.Output;
    EXPECT_EQ(ReadFile(file), before);
    // Writable again, so that WriteFile can replace the text and the next failure comes from the
    // content and not from the mode.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    WriteFile(file, "not a registry\n");
    r = RunProgram({GARNOCK_COMREG, GARNOCK_MODULE});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Output.find("failed: the registry file " + file +
                            " is malformed (line 1: the first line is not REGEDIT4); it was left unchanged (HRESULT "
                            "0x80040153)"),
              std::string::npos)
        << r.Output;
    // Malformed text is kept rather than replaced by a new registry, so the user can still repair
    // it.
    EXPECT_EQ(ReadFile(file), "not a registry\n");
}

TEST_F(Registration, CreationByProgIdFollowsCurVerToTheClass)
{
    RegisterComponent(dir);
    // Without its own CLSID entry, the version-independent identifier still leads to the class through CurVer.
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[-" + Classes + "Garnock.Comm\\CLSID]\n").c_str()), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Garnock.Comm", &clsid), S_OK);
    EXPECT_TRUE(clsid == CLSID_Comm);
    // The versioned name has a CLSID key of its own, and the lower-case spelling shows that names
    // are matched whatever their case.
    ASSERT_EQ(CLSIDFromProgID(u"garnock.comm.1", &clsid), S_OK);
    EXPECT_TRUE(clsid == CLSID_Comm);

    IDispatch* dispatch = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    IComm* comm = nullptr;
    ASSERT_EQ(dispatch->QueryInterface(IID_IComm, reinterpret_cast<void**>(&comm)), S_OK);
    // IComm derives from IDispatch, and the object gives out the same pointer for both.
    EXPECT_EQ(static_cast<IDispatch*>(comm), dispatch);
    IUnknown* unknown = nullptr;
    EXPECT_EQ(comm->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&unknown)), E_NOINTERFACE);
    EXPECT_EQ(unknown, nullptr);
    comm->Release();
    // CoCreateInstance gave one reference and the first QueryInterface another. With comm
    // released, this must be the last, so a reference leaked by the refused QueryInterface would
    // show here.
    EXPECT_EQ(dispatch->Release(), 0u);

    // The second text is the path of a key that does exist, but it is not a ProgID; the empty one
    // names no key at all. Both must fail like a name that was never registered.
    for (const char16_t* bad : {u"Not.Registered", u"CLSID\\" u"{6C1A5E0B-3F2D-4B8E-9A71-2D4C8F0E5B13}", u""})
        EXPECT_EQ(CLSIDFromProgID(bad, &clsid), CO_E_CLASSSTRING) << comlite::ToUtf8(bad);
    const CLSID unknownClass = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    void* object = nullptr;
    // An identifier without an entry has its own code, different from the one for a registered
    // class whose module cannot be loaded.
    EXPECT_EQ(CoCreateInstance(unknownClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
}

TEST_F(Registration, ModuleWithARelativePathIsNotLoaded)
{
    RegisterComponent(dir);
    // Replaces only the default value of InprocServer32. The class is still found, so the failure
    // below is about the path: dlopen would search the library folders for a bare name like this
    // one.
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Classes + "CLSID\\" + Clsid + "\\InprocServer32]\n"
                                "@=\"libgarnock.so\"\n").c_str()), S_OK);
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_Comm, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_DLLNOTFOUND);
}

TEST_F(Registration, ModuleCountsObjectsAndLocksForUnloading)
{
    // Loaded directly and not through the registry, so that the test calls the module's exported
    // functions itself and sees its count without the help of CoCreateInstance.
    void* module = ::dlopen(GARNOCK_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    auto getClassObject = reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(::dlsym(module, "DllGetClassObject"));
    auto canUnloadNow = reinterpret_cast<HRESULT (*)()>(::dlsym(module, "DllCanUnloadNow"));
    ASSERT_TRUE(getClassObject && canUnloadNow);

    const CLSID other = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    IClassFactory* factory = nullptr;
    EXPECT_EQ(getClassObject(other, IID_IClassFactory, reinterpret_cast<void**>(&factory)), CLASS_E_CLASSNOTAVAILABLE);
    // A refused class must not leave a factory behind that keeps the module loaded.
    EXPECT_EQ(canUnloadNow(), S_OK);
    ASSERT_EQ(getClassObject(CLSID_Comm, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE); // the factory is held
    IComm* comm = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IComm, reinterpret_cast<void**>(&comm)), S_OK);
    // A non-null outer object is what asks for aggregation, and the class refuses it. The object
    // just made serves as one.
    IUnknown* outer = reinterpret_cast<IUnknown*>(comm);
    void* aggregated = nullptr;
    EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &aggregated), CLASS_E_NOAGGREGATION);
    // The object outlives the factory that made it, so from here on it alone must keep the module
    // in use.
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE); // an object is alive
    // Locked before the last object goes, so there is no moment in between at which the module
    // could be unloaded.
    factory->LockServer(1);
    comm->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE); // the server is locked
    factory->LockServer(0);
    // Factory, object and lock are all given back, and the count is down to zero again.
    EXPECT_EQ(canUnloadNow(), S_OK);
}

} // namespace
