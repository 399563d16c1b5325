// comreg and the component's self-registration in a registry file in a temporary folder, and creation of the
// class through it.
#include "MeterDriverSupport.h"
#include "RegistryFile.h"

#include <chrono>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>

using comlite::RegistryFile;
using namespace mdtest;

namespace {

// Ends with a backslash so that a key's name can be appended directly.
const std::string Classes = "HKEY_CURRENT_USER\\Software\\Classes\\";
const std::string Clsid = "{6C1A5E0B-3F2D-4B8E-9A71-2D4C8F0E5B13}";
const std::string Iid = "{A3E9D4F2-7B16-4C05-8D2A-59F1C6B0E847}";
const std::string Libid = "{0F7B2C91-D84E-4A36-B5C3-8E21A9D07F64}";

// Only points the registry at an empty folder. Nothing is registered yet, so each test decides
// what the file holds before comreg or the component runs.
class Registration : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1); }
    // Parses the file afresh at each call. A malformed file fails the test but yields an empty
    // registry, so the caller's checks can still run without a null value.
    RegistryFile Registry() const
    {
        std::string error;
        auto file = RegistryFile::Parse(RegistryText(dir), &error);
        EXPECT_TRUE(file) << error;
        return file ? *file : RegistryFile();
    }
};

// Starts with a foreign class in the file, so that the run has to add to a registry in use and not
// just create one.
TEST_F(Registration, ComregWritesTheClassProgIdsInterfaceAndTypeLibrary)
{
    // Someone else's class is registered already.
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Classes + "CLSID\\{11111111-2222-3333-4444-555555555555}]\n"
                                "@=\"Other Class\"\n").c_str()), S_OK);
    const RunResult r = RunProgram({GARNOCK_COMREG, GARNOCK_MODULE});
    ASSERT_EQ(r.Exit, 0) << r.Output;
    // The registered path is expected in resolved form, so the build's path is resolved before it
    // is compared.
    char module[PATH_MAX];
    ASSERT_NE(::realpath(GARNOCK_MODULE, module), nullptr);
    // The folder has no slash at its end: "/a/b/lib.so" gives "/a/b". The type library's entries
    // are built from it.
    const std::string folder = std::string(module).substr(0, std::string(module).rfind('/'));

    const RegistryFile reg = Registry();
    // Each row is a key below Classes, then a value's name and its data. The empty name stands for
    // the key's default value, written as @ in the file. InprocServer32 and the interface's
    // TypeLib key have two rows because they carry a named value too. The last row is the foreign
    // class, which must survive.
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
    // This key is checked for its presence only.
    EXPECT_NE(reg.FindKey(Classes + "CLSID\\" + Clsid + "\\Programmable"), nullptr);

    // The registered type description names the same identifiers.
    const std::string idl = ReadFile(folder + "/Garnock.idl");
    // The description writes identifiers without braces; substr(1, 36) drops the first and last of
    // the 38 characters.
    for (const std::string& guid : {Clsid, Iid, Libid})
        EXPECT_NE(idl.find("uuid(" + guid.substr(1, 36) + ")"), std::string::npos) << guid;
    EXPECT_NE(idl.find("helpstring(\"Garnock 1.0 Type Library\")"), std::string::npos);
    EXPECT_NE(idl.find("library GARNOCKLib"), std::string::npos);

    // Registering twice gives the same file.
    const std::string once = RegistryText(dir);
    // The texts are compared byte for byte, so a second run may neither repeat an entry nor
    // reorder the keys.
    ASSERT_EQ(RunProgram({GARNOCK_COMREG, GARNOCK_MODULE}).Exit, 0);
    EXPECT_EQ(RegistryText(dir), once);
}

// The foreign class gives the CLSID key something to hold besides the component's own entry, so
// removing that key as a whole would be noticed.
TEST_F(Registration, UnregisterRemovesTheEntriesButKeepsTheSharedClsidKey)
{
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Classes + "CLSID\\{11111111-2222-3333-4444-555555555555}]\n"
                                "@=\"Other Class\"\n").c_str()), S_OK);
    ASSERT_EQ(RunProgram({GARNOCK_COMREG, GARNOCK_MODULE}).Exit, 0);
    const RunResult r = RunProgram({GARNOCK_COMREG, "-u", GARNOCK_MODULE});
    ASSERT_EQ(r.Exit, 0) << r.Output;
    const RegistryFile reg = Registry();
    // The full list of keys is compared, in order, so a single leftover of the component fails the
    // test. Interface and TypeLib are expected to stay although nothing is left below them.
    std::vector<std::string> keys;
    for (const auto* k : reg.Keys())
        keys.push_back(k->Path);
    EXPECT_EQ(keys, (std::vector<std::string>{Classes + "CLSID", Classes + "CLSID\\{11111111-2222-3333-4444-555555555555}",
                                              Classes + "Interface", Classes + "TypeLib"}));
    CLSID clsid{};
    // With its ProgID keys gone, the name must no longer lead to a class.
    EXPECT_EQ(CLSIDFromProgID(u"Garnock.Comm", &clsid), CO_E_CLASSSTRING);
}

// Exit code 2 stands for a wrong command line and 1 for a registration that failed. The registry
// file is checked along the way, because a refused run must not create or change it.
TEST_F(Registration, ComregReportsWhatItCannotDo)
{
    RunResult r = RunProgram({GARNOCK_COMREG});
    EXPECT_EQ(r.Exit, 2);
    EXPECT_NE(r.Output.find("comreg: name the module to register"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("Run 'comreg --help' for the usage."), std::string::npos) << r.Output;
    // The conventions of every program: --help and --version answer, an unknown option is named (not taken for a
    // module to load), -- ends the options.
    r = RunProgram({GARNOCK_COMREG, "--help"});
    EXPECT_EQ(r.Exit, 0);
    EXPECT_NE(r.Output.find("Usage: comreg [-u] [--] MODULE.so"), std::string::npos) << r.Output;
    r = RunProgram({GARNOCK_COMREG, "--version"});
    EXPECT_EQ(r.Exit, 0);
    // rfind with position 0 matches only at the start of the text.
    EXPECT_EQ(r.Output.rfind("comreg (", 0), 0u) << r.Output;
    EXPECT_EQ(r.Output.find("HRESULT"), std::string::npos) << r.Output;
    r = RunProgram({GARNOCK_COMREG, "--verbose", GARNOCK_MODULE});
    EXPECT_EQ(r.Exit, 2);
    EXPECT_NE(r.Output.find("comreg: unknown option --verbose"), std::string::npos) << r.Output;
    // None of the runs so far may have created the file, not even the one that named a valid
    // module after an unknown option.
    EXPECT_FALSE(Exists(dir.File("com-registry/user.reg")));
    r = RunProgram({GARNOCK_COMREG, "-missing.so"});
    EXPECT_EQ(r.Exit, 2);
    EXPECT_NE(r.Output.find("comreg: unknown option -missing.so"), std::string::npos) << r.Output;
    // The same name as in the run before, now after "--": it is taken as a module, so the failure
    // changes from 2 to 1.
    r = RunProgram({GARNOCK_COMREG, "--", "-missing.so"});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Output.find("cannot find -missing.so"), std::string::npos) << r.Output;
    // 0x800401F8 is CO_E_DLLNOTFOUND. The system's own reason has to appear beside the code.
    r = RunProgram({GARNOCK_COMREG, dir.File("missing.so")});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Output.find("cannot find " + dir.File("missing.so") + ": No such file or directory (HRESULT 0x800401F8)"),
              std::string::npos)
        << r.Output;
    // A library without the entry points.
    r = RunProgram({GARNOCK_COMREG, GARNOCK_COMREG});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_FALSE(Exists(dir.File("com-registry/user.reg")));
    EXPECT_NE(r.Output.find("comreg: cannot load " + std::string(GARNOCK_COMREG)), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("(HRESULT 0x800401F9)"), std::string::npos) << r.Output;

    // A registry file the user made read-only, and one that is malformed: each failure in words and its code.
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Classes + "Other]\n").c_str()), S_OK);
    // The call above has created the file with one key, so there is something to protect from here
    // on.
    const std::string file = dir.File("com-registry/user.reg");
    const std::string before = ReadFile(file);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    r = RunProgram({GARNOCK_COMREG, GARNOCK_MODULE});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Output.find("failed: cannot write the registry file " + file +
                            ": it is read-only; it was left unchanged (HRESULT 0x80040151)"),
              std::string::npos)
        << r.Output;
    // The message claims the file was left unchanged; this holds it to that.
    EXPECT_EQ(ReadFile(file), before);
    // Write permission has to come back before WriteFile can replace the contents.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    WriteFile(file, "not a registry\n");
    r = RunProgram({GARNOCK_COMREG, GARNOCK_MODULE});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_NE(r.Output.find("failed: the registry file " + file +
                            " is malformed (line 1: the first line is not REGEDIT4); it was left unchanged (HRESULT "
                            "0x80040153)"),
              std::string::npos)
        << r.Output;
    // The malformed text must still be there: comreg may not start a new registry in its place.
    EXPECT_EQ(ReadFile(file), "not a registry\n");
}

// Follows a name to its class identifier, then to an object, and checks the references and the
// failures on the way.
TEST_F(Registration, CreationByProgIdFollowsCurVerToTheClass)
{
    RegisterComponent(dir);
    // Without its own CLSID entry, the version-independent identifier still leads to the class through CurVer.
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[-" + Classes + "Garnock.Comm\\CLSID]\n").c_str()), S_OK);
    // The minus sign in the text applied above deletes the key, so only CurVer is left to lead
    // from "Garnock.Comm" to "Garnock.Comm.1" and its CLSID.
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Garnock.Comm", &clsid), S_OK);
    EXPECT_TRUE(clsid == CLSID_Comm);
    // Written in lower case on purpose: names are found regardless of case.
    ASSERT_EQ(CLSIDFromProgID(u"garnock.comm.1", &clsid), S_OK);
    EXPECT_TRUE(clsid == CLSID_Comm);

    IDispatch* dispatch = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    IComm* comm = nullptr;
    ASSERT_EQ(dispatch->QueryInterface(IID_IComm, reinterpret_cast<void**>(&comm)), S_OK);
    // Both pointers must be the same one, as IComm is derived from IDispatch and no separate
    // object stands behind either.
    EXPECT_EQ(static_cast<IDispatch*>(comm), dispatch);
    IUnknown* unknown = nullptr;
    // A refused interface must also leave the pointer null.
    EXPECT_EQ(comm->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&unknown)), E_NOINTERFACE);
    EXPECT_EQ(unknown, nullptr);
    comm->Release();
    // Two references were handed out, so this second release must bring the count to 0. A higher
    // number would mean that a query or the creation kept one.
    EXPECT_EQ(dispatch->Release(), 0u);

    // The second name is the path of a key that does exist below Classes. It must still be
    // refused, since a ProgID is a name and not a path into the registry.
    for (const char16_t* bad : {u"Not.Registered", u"CLSID\\" u"{6C1A5E0B-3F2D-4B8E-9A71-2D4C8F0E5B13}", u""})
        EXPECT_EQ(CLSIDFromProgID(bad, &clsid), CO_E_CLASSSTRING) << comlite::ToUtf8(bad);
    // An identifier that was never registered: creation has to fail with its own code and leave
    // the pointer null.
    const CLSID unknownClass = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(unknownClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
}

// A registry of 25,000 keys of others, for the rewrites below.
std::string LargeRegistry()
{
    // The size makes a rewrite slow enough to be interrupted partway and fills a small disk to a
    // known level. Key7 holds "value 7", so each entry can be checked by its number.
    std::string text = "REGEDIT4\n";
    for (int k = 0; k < 25000; ++k)
        text += "\n[" + Classes + "Bulk\\Key" + std::to_string(k) + "]\n@=\"value " +
                std::to_string(k) + "\"\n";
    return text;
}

// How many of LargeRegistry's keys the file holds with their values; -1 when it is not a registry file at all.
int BulkKeysHeld(const std::string& text)
{
    // -1 keeps a file that does not parse apart from one that parses but has lost its keys, which
    // gives 0.
    const auto file = RegistryFile::Parse(text);
    if (!file)
        return -1;
    int held = 0;
    // Each comparison adds 1 or 0. Only a result of 25000 means that nothing was lost or altered.
    for (int k = 0; k < 25000; ++k)
        held += file->GetString(Classes + "Bulk\\Key" + std::to_string(k), "") ==
                "value " + std::to_string(k);
    return held;
}

// Names starting with a dot are left out, which covers "." and "..". Sorting makes the result
// independent of the order readdir gives. A folder that cannot be opened yields an empty list.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// comreg killed at any moment of rewriting a large registry file reached through a symbolic link leaves the old
// file or the new one, every key of others still there, and the link still a link.
TEST_F(Registration, AKillDuringARewriteThroughALinkLeavesTheOldOrTheNewFile)
{
    // The link's target lives in a folder of its own, so whatever a killed run leaves beside it
    // can be listed apart from the registry folder.
    TempDir elsewhere;
    const std::string target = elsewhere.File("shared.reg");
    const std::string original = LargeRegistry();
    ASSERT_EQ(::mkdir(dir.File("com-registry").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(target.c_str(), dir.File("com-registry/user.reg").c_str()), 0);
    // The time of a whole registration, to spread the kills over it.
    WriteFile(target, original);
    // This complete run also shows that the registration succeeds through the link when nothing
    // disturbs it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunProgram({GARNOCK_COMREG, GARNOCK_MODULE}).Exit, 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    // The waits run from 10/30 to 29/30 of the measured time: for a run of 300 ms, from 100 ms to
    // 290 ms in steps of 10 ms.
    for (int attempt = 0; attempt < 20; ++attempt) {
        SCOPED_TRACE(attempt);
        // Each attempt starts from the same old contents, as an earlier one may have completed its
        // registration.
        WriteFile(target, original);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // RunProgram cannot be used here because it waits for the end; the child is started by
            // hand and its messages are dropped.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(GARNOCK_COMREG, GARNOCK_COMREG, GARNOCK_MODULE, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // From a third of the run's time to its end, where the file is written.
        std::this_thread::sleep_for(whole * (10 + attempt) / 30);
        ::kill(pid, SIGKILL);
        // Waiting makes sure that the process is gone before its files are looked at. Until then
        // its number cannot be reused, so the kill above cannot hit another process even if the
        // run had already ended.
        int status = 0;
        ::waitpid(pid, &status, 0);
        // lstat looks at the link itself, where stat would follow it and report the target. A
        // rewrite that renamed its new file over the link would fail here.
        EXPECT_TRUE(S_ISLNK([&] {
            struct stat info {};
            ::lstat(dir.File("com-registry/user.reg").c_str(), &info);
            return info.st_mode;
        }()));
        const std::string after = ReadFile(target);
        // Holds for the old and the new file alike: both contain every bulk key, and a file cut
        // short would not.
        EXPECT_EQ(BulkKeysHeld(after), 25000);
        // A text that differs from the old one must be the complete new file, so the component's
        // own entry has to be in it.
        if (after != original) {
            const auto file = RegistryFile::Parse(after);
            ASSERT_TRUE(file);
            EXPECT_EQ(file->GetString(Classes + "Garnock.Comm\\CLSID", ""), Clsid);
        }
        // A temporary file may be left by the kill, never in place of the file.
        for (const std::string& name : Names(elsewhere.Path())) {
            // A leftover is accepted only if its name starts with the file's own name and a dot.
            if (name != "shared.reg") {
                EXPECT_EQ(name.rfind("shared.reg.", 0), 0u) << name;
            }
        }
    }
}

// On a full disk the registration fails with the system's reason and the file a link names stays as it was, with
// no temporary file left beside it. The disk is a small memory file system mounted in a namespace of the test's
// own, so no privileges are needed.
TEST_F(Registration, AFullDiskLeavesTheFileALinkNamesAsItWas)
{
    // Tries the namespace on a harmless program first, so that a system that forbids it skips the
    // test and does not fail it.
    const RunResult probe = RunProgram({"/usr/bin/unshare", "-rm", "/bin/true"});
    if (probe.Exit != 0)
        GTEST_SKIP() << "this system does not allow a mount namespace of the test's own: " << probe.Output;
    TempDir elsewhere;
    const std::string original = LargeRegistry();
    // The original is kept outside the small disk, both as the source of the copy and for the
    // comparison afterwards.
    WriteFile(elsewhere.File("original.reg"), original);
    ASSERT_EQ(::mkdir(elsewhere.File("disk").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir.File("com-registry").c_str(), 0700), 0);
    // The link's target does not exist yet: the script creates it after mounting, and the mount is
    // seen only inside its namespace. This is why the comparison and the listing are done by the
    // script too.
    ASSERT_EQ(::symlink(elsewhere.File("disk/shared.reg").c_str(), dir.File("com-registry/user.reg").c_str()), 0);
    // A file system exactly as large as the file: the file fits, nothing more.
    const std::size_t pages = (original.size() + 4095) / 4096;
    // The size is rounded up to whole pages of 4096 bytes; 10,000 bytes would give 3 pages, or
    // 12,288. "set -e" ends the script if the mount or the copy fails, but a failing comreg does
    // not end it, since it is the condition of an "if".
    const std::string script =
        "set -e; mount -t tmpfs -o size=" + std::to_string(pages * 4096) + " tmpfs \"$1/disk\"; "
        "cp \"$1/original.reg\" \"$1/disk/shared.reg\"; "
        "if \"$2\" \"$3\"; then echo registered; else echo refused; fi; "
        "if cmp -s \"$1/original.reg\" \"$1/disk/shared.reg\"; then echo unchanged; fi; "
        "ls -A \"$1/disk\"";
    // What follows the script are its parameters: "sh" becomes $0, the folder $1, comreg $2 and
    // the module $3. Passed this way, the paths need no quoting inside the script's text.
    const RunResult r = RunProgram({"/usr/bin/unshare", "-rm", "/bin/sh", "-c", script, "sh", elsewhere.Path(),
                                    GARNOCK_COMREG, GARNOCK_MODULE});
    // Only shows that the script ran to its end. Whether comreg was refused is read from the
    // output below.
    ASSERT_EQ(r.Exit, 0) << r.Output;
    EXPECT_NE(r.Output.find("No space left on device"), std::string::npos) << r.Output;
    // The three lines must follow one another: comreg failed, the file equals the original, and
    // the listing starts with the file itself.
    EXPECT_NE(r.Output.find("refused\nunchanged\nshared.reg\n"), std::string::npos) << r.Output;
}

// Loading runs a module's code: a registered module that is not a regular file (a FIFO would keep the loader
// waiting for ever) or that others than its owner can change is refused with a message naming it.
TEST_F(Registration, OnlyARegularModuleThatOthersCannotChangeIsLoaded)
{
    // The registration is complete at first; the cases below then change only the module's path.
    RegisterComponent(dir);
    TempDir elsewhere;
    const std::string fifo = elsewhere.File("module.so");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A copy, because its mode is changed from case to case and the built module must keep its
    // own.
    const std::string copy = elsewhere.File("copy.so");
    WriteFile(copy, ReadFile(GARNOCK_MODULE));
    // An empty description marks a case in which the module must load; any other text is the exact
    // message expected.
    struct Case {
        const char* name;
        std::string module;
        mode_t mode;  // 0: left as it is
        std::string description;
    };
    // The three cases that use the copy each set its mode anew. 0664 lets the group write and 0757
    // everyone but the group, so the two permissions are tested separately. The last case, 0755,
    // shows that the copy itself is loadable and was refused for its mode alone.
    const Case cases[] = {
        {"a FIFO", fifo, 0, "the registered module " + fifo + " is not a regular file; it was not loaded"},
        {"a folder", elsewhere.Path(), 0,
         "the registered module " + elsewhere.Path() + " is not a regular file; it was not loaded"},
        {"writable by its group", copy, 0664,
         "the registered module " + copy + " can be changed by other users; it was not loaded"},
        {"writable by anyone", copy, 0757,
         "the registered module " + copy + " can be changed by other users; it was not loaded"},
        {"missing", elsewhere.File("gone.so"), 0,
         "cannot find the registered module " + elsewhere.File("gone.so") + ": No such file or directory"},
        {"its owner's alone", copy, 0755, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mode 0 skips the change, which the missing file needs, as chmod would fail on it.
        if (c.mode) {
            ASSERT_EQ(::chmod(c.module.c_str(), c.mode), 0);
        }
        // Replaces the default value of InprocServer32, so each case overrides the path set by the
        // one before.
        ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Classes + "CLSID\\" + Clsid + "\\InprocServer32]\n@=\"" +
                                    c.module + "\"\n").c_str()), S_OK);
        // Clears the error object, so that a description left by an earlier case cannot pass for
        // this one's.
        SetErrorInfo(0, nullptr);
        void* object = nullptr;
        const auto start = std::chrono::steady_clock::now();
        const HRESULT hr = CoCreateInstance(CLSID_Comm, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object);
        // The refusal has to come from looking at the file, not from opening it: opening a FIFO
        // for reading waits until something opens it for writing.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        if (c.description.empty()) {
            EXPECT_EQ(hr, S_OK);
            ASSERT_NE(object, nullptr);
            static_cast<IUnknown*>(object)->Release();
            continue;
        }
        EXPECT_EQ(hr, CO_E_DLLNOTFOUND);
        // A refused module must leave no object behind, and the message must name the path and the
        // reason.
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(LastErrorDescription(), c.description);
    }
}

TEST_F(Registration, ModuleWithARelativePathIsNotLoaded)
{
    // A valid registration first, so that the relative path is the only thing that can cause the
    // refusal.
    RegisterComponent(dir);
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Classes + "CLSID\\" + Clsid + "\\InprocServer32]\n"
                                "@=\"libgarnock.so\"\n").c_str()), S_OK);
    void* object = nullptr;
    // A bare name would otherwise be left to the loader's search path, and which file it finds
    // would depend on the environment.
    EXPECT_EQ(CoCreateInstance(CLSID_Comm, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), CO_E_DLLNOTFOUND);
}

TEST_F(Registration, ModuleCountsObjectsAndLocksForUnloading)
{
    // Loads the module directly, without the registry, to reach its two exported functions and
    // watch the count behind DllCanUnloadNow change.
    void* module = ::dlopen(GARNOCK_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    auto getClassObject = reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(::dlsym(module, "DllGetClassObject"));
    auto canUnloadNow = reinterpret_cast<HRESULT (*)()>(::dlsym(module, "DllCanUnloadNow"));
    ASSERT_TRUE(getClassObject && canUnloadNow);

    // A request for an unknown class must fail without raising the count, so the module may still
    // be unloaded afterwards.
    const CLSID other = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    IClassFactory* factory = nullptr;
    EXPECT_EQ(getClassObject(other, IID_IClassFactory, reinterpret_cast<void**>(&factory)), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(canUnloadNow(), S_OK);
    ASSERT_EQ(getClassObject(CLSID_Comm, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE); // the factory is held
    IComm* comm = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IComm, reinterpret_cast<void**>(&comm)), S_OK);
    // Any outer object that is not null asks for aggregation, so the object just created serves as
    // one. The refusal is expected whatever the outer object is.
    IUnknown* outer = reinterpret_cast<IUnknown*>(comm);
    void* aggregated = nullptr;
    EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &aggregated), CLASS_E_NOAGGREGATION);
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE); // an object is alive
    factory->LockServer(1);
    comm->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE); // the server is locked
    factory->LockServer(0);
    EXPECT_EQ(canUnloadNow(), S_OK);
}

} // namespace
