// The registry file: REGEDIT4 text read and written, changes merged, and ComRegistryApply's locking and
// replacing of the file.
#include "MeterDriverSupport.h"
#include "RegistryFile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <thread>

using comlite::RegistryFile;
using namespace mdtest;

namespace {

// Keys in these tests are built below this path. Parse refuses a key that is not under it, so a
// new case needs this prefix unless the refusal is what it checks.
const std::string Root = "HKEY_CURRENT_USER\\Software\\Classes";

// Sends one text through Parse, Serialise and Parse again. The input has CRLF line ends, a
// comment, a hex value continued over two lines and names out of order, so the expected output
// shows what is normalised and what is kept.
TEST(RegistryFileText, ReadsWritesAndReadsBackTheSameKeysAndValues)
{
    // Count stands before Blob here, while the written form has them the other way round. The
    // subkey spells its parent "thing.one" where the first key says "Thing.One", and each key is
    // written back with the spelling it came with.
    const std::string text = "REGEDIT4\r\n"
                             "\r\n"
                             "; a comment\r\n"
                             "[" + Root + "\\Thing.One]\r\n"
                             "@=\"A \\\"quoted\\\" C:\\\\path\"\r\n"
                             "\"Count\"=dword:0000002a\r\n"
                             "\"Blob\"=hex:01,02,\\\r\n"
                             "  03,ff\r\n"
                             "\r\n"
                             "[" + Root + "\\thing.one\\Sub]\r\n"
                             "\"Name\"=\"tab\there\"\r\n";
    std::string error;
    const auto file = RegistryFile::Parse(text, &error);
    // The result is dereferenced from here on, so a refused text has to end the test; the parser's
    // own message is shown as the reason.
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->GetString(Root + "\\Thing.One", ""), "A \"quoted\" C:\\path");
    // Keys and value names are found whatever their case.
    EXPECT_EQ(file->GetString(Root + "\\THING.ONE\\sub", "name"), "tab\there");
    // A value of another type and a missing key both come back as no text, so a caller cannot tell
    // the two apart from GetString alone.
    EXPECT_FALSE(file->GetString(Root + "\\Thing.One", "Count")) << "a dword is not a text";
    EXPECT_FALSE(file->GetString(Root + "\\Thing.Two", ""));

    const std::string written = file->Serialise();
    // The written form uses plain LF, drops the comment, joins the continued hex bytes into one
    // line and puts the default value first with the others by name. The dword keeps its eight
    // digits, 0000002a.
    EXPECT_EQ(written, "REGEDIT4\n"
                       "\n[" + Root + "\\Thing.One]\n"
                       "@=\"A \\\"quoted\\\" C:\\\\path\"\n"
                       "\"Blob\"=hex:01,02,03,ff\n"
                       "\"Count\"=dword:0000002a\n"
                       "\n[" + Root + "\\thing.one\\Sub]\n"
                       "\"Name\"=\"tab\there\"\n");
    const auto again = RegistryFile::Parse(written);
    ASSERT_TRUE(again);
    // Writing what was just read must give the same bytes. Otherwise the registry file would
    // change a little at each Apply, even where nothing in it was touched.
    EXPECT_EQ(again->Serialise(), written);
}

TEST(RegistryFileText, MalformedTextIsRefused)
{
    // A well-formed key line put before the faulty value lines, so that in those cases the value
    // alone can be the reason for the refusal.
    const std::string key = "[" + Root + "\\K]\n";
    // Each text breaks one rule. Root followed by "X\\K" begins with the right characters but has
    // no backslash after Root, so a plain prefix comparison would let it through. The short dword
    // has two digits instead of eight, the bad hex has bytes of one digit, and the last text ends
    // in a continuation that nothing follows.
    const std::pair<const char*, std::string> cases[] = {
        {"no header", key},
        {"other header", "Windows Registry Editor Version 5.00\n" + key},
        {"key outside the classes", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software]\n"},
        {"key beside the classes", "REGEDIT4\n[" + Root + "X\\K]\n"},
        {"empty part", "REGEDIT4\n[" + Root + "\\\\K]\n"},
        {"trailing backslash", "REGEDIT4\n[" + Root + "\\K\\]\n"},
        {"unclosed key", "REGEDIT4\n[" + Root + "\\K\n"},
        {"value before a key", "REGEDIT4\n@=\"x\"\n"},
        {"unterminated text", "REGEDIT4\n" + key + "@=\"x\n"},
        {"unknown escape", "REGEDIT4\n" + key + "@=\"a\\nb\"\n"},
        {"text and more", "REGEDIT4\n" + key + "@=\"a\" b\n"},
        {"short dword", "REGEDIT4\n" + key + "\"n\"=dword:2a\n"},
        {"bad hex", "REGEDIT4\n" + key + "\"n\"=hex:1,2\n"},
        {"unquoted name", "REGEDIT4\n" + key + "n=\"x\"\n"},
        {"no value", "REGEDIT4\n" + key + "\"n\"=\n"},
        {"continued at the end", "REGEDIT4\n" + key + "\"n\"=hex:01,\\\n"},
    };
    for (const auto& [what, text] : cases) {
        std::string error;
        EXPECT_FALSE(RegistryFile::Parse(text, &error)) << what;
        // ComRegistryApply puts the parser's message into its error description, so a refusal
        // without a message would leave the user with half a sentence.
        EXPECT_FALSE(error.empty()) << what;
    }
    // A text with nothing in it is an empty registry and needs no header, whereas the "no header"
    // case above, which holds a key, is refused.
    EXPECT_TRUE(RegistryFile::Parse(""));
    EXPECT_TRUE(RegistryFile::Parse("REGEDIT4\n"));
}

TEST(RegistryFileText, ChangesRemoveSubtreesCreateParentsAndRemoveValues)
{
    // AB is a sibling whose path merely starts with the same letters as A. It has to survive a
    // removal aimed at A\B, which takes A\B\C along with it.
    auto file = RegistryFile::Parse("REGEDIT4\n"
                                     "[" + Root + "\\A]\n@=\"a\"\n"
                                     "[" + Root + "\\A\\B]\n\"x\"=\"1\"\n\"y\"=\"2\"\n"
                                     "[" + Root + "\\A\\B\\C]\n"
                                     "[" + Root + "\\AB]\n@=\"not below A\"\n");
    ASSERT_TRUE(file);
    // The changes cover removal of a subtree, named in lower case though it is stored in upper
    // case, removal of a default value in the section that adds another, a key three levels deep
    // without its parents, and removal of a value that does not exist.
    const auto changes = RegistryFile::Parse("REGEDIT4\n"
                                             "[-" + Root + "\\a\\b]\n"
                                             "[" + Root + "\\A]\n\"new\"=\"n\"\n@=-\n"
                                             "[" + Root + "\\D\\E\\F]\n@=\"deep\"\n"
                                             "[" + Root + "\\AB]\n\"missing\"=-\n");
    ASSERT_TRUE(changes);
    file->Merge(*changes);
    std::vector<std::string> keys;
    for (const auto* k : file->Keys())
        keys.push_back(k->Path);
    // A\B and A\B\C are gone, and D and D\E have been made on the way to D\E\F although no section
    // named them. Keys returns the paths in a fixed order, which the comparison relies on.
    EXPECT_EQ(keys, (std::vector<std::string>{Root + "\\A", Root + "\\AB", Root + "\\D", Root + "\\D\\E",
                                              Root + "\\D\\E\\F"}));
    EXPECT_FALSE(file->GetString(Root + "\\A", ""));
    EXPECT_EQ(file->GetString(Root + "\\A", "new"), "n");
    EXPECT_EQ(file->GetString(Root + "\\AB", ""), "not below A");
    EXPECT_EQ(file->GetString(Root + "\\D\\E\\F", ""), "deep");
}

TEST(RegistryFileText, TextsThatRegedit4CannotHoldAreNotQuoted)
{
    // The quote and the backslash each get a backslash in front and the whole is put in quotes:
    // a"b\c, five characters, becomes the nine characters "a\"b\\c".
    EXPECT_EQ(RegistryFile::Quote("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_FALSE(RegistryFile::Quote("two\nlines"));
    // The length is given because a string made from the bare literal would end at the zero byte.
    // It counts four letters, the zero and four more letters, so 9.
    EXPECT_FALSE(RegistryFile::Quote(std::string("zero\0byte", 9)));
    // Whatever a file may hold can be written back: a name with DEL in it, for one.
    const auto file = RegistryFile::Parse("REGEDIT4\n[" + Root + "\\K]\n\"a\x7F\"=\"b\x7F\"\n");
    ASSERT_TRUE(file);
    const auto again = RegistryFile::Parse(file->Serialise());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetString(Root + "\\K", "a\x7F"), "b\x7F");
}

// Gives each test its own data folder, so that the ComRegistry functions work on a file the test
// controls. The environment belongs to the whole process and is not put back afterwards; SetUp
// points XDG_DATA_HOME at the new folder before each test body runs.
class RegistryStore : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1); }
    // Only names the path. Neither the file nor its com-registry folder exists until Apply or the
    // test itself makes them.
    std::string File() const { return dir.File("com-registry/user.reg"); }
};

// Follows the file from an absolute XDG_DATA_HOME to the fallback under HOME, and checks how
// ComRegistryGetString treats its buffer size along the way.
TEST_F(RegistryStore, ApplyCreatesTheFileWhereTheDataFolderSays)
{
    char path[4096];
    ASSERT_EQ(ComRegistryPath(path, sizeof path), S_OK);
    EXPECT_EQ(std::string(path), File());
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Root + "\\K]\n@=\"v\"\n").c_str()), S_OK);
    EXPECT_EQ(ReadFile(File()), "REGEDIT4\n\n[" + Root + "\\K]\n@=\"v\"\n");
    char value[8];
    // Goes in as the room in the buffer and comes back as the size needed when the text does not
    // fit, so it has to be set again before a call that depends on it.
    uint32_t size = sizeof value;
    // A null name reads the default value, as the empty name does below, and the key is found
    // although its case differs.
    ASSERT_EQ(ComRegistryGetString((Root + "\\k").c_str(), nullptr, value, &size), S_OK);
    EXPECT_EQ(std::string(value), "v");
    // The text "v" needs two bytes with its terminating zero. With room for one the call fails and
    // reports 2, and that 2 is then the size passed to the next call.
    size = 1;
    EXPECT_EQ(ComRegistryGetString((Root + "\\K").c_str(), "", value, &size), E_NOT_SUFFICIENT_BUFFER);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(ComRegistryGetString((Root + "\\K").c_str(), "other", value, &size), REGDB_E_KEYMISSING);

    // Without XDG_DATA_HOME (or with a relative one) the file lives under HOME.
    TempDir home;
    ::setenv("HOME", home.Path().c_str(), 1);
    // The XDG rules have a relative path ignored, so a relative setting and a missing one must
    // both lead to the same path under HOME.
    for (const bool relative : {false, true}) {
        if (relative)
            ::setenv("XDG_DATA_HOME", "relative/data", 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        ASSERT_EQ(ComRegistryPath(path, sizeof path), S_OK);
        EXPECT_EQ(std::string(path), home.File(".local/share/com-registry/user.reg"));
    }
    // The relative setting from the loop's second turn is still in force, so this Apply has to
    // create the folders below HOME itself.
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Root + "\\H]\n").c_str()), S_OK);
    EXPECT_TRUE(Exists(home.File(".local/share/com-registry/user.reg")));
}

TEST_F(RegistryStore, ApplyKeepsWhatOthersRegisteredAndLeavesNoTemporaryFiles)
{
    // The second Apply must read what the first one wrote and merge into it; writing just its own
    // keys would lose the first registration.
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Root + "\\Other.Class]\n@=\"theirs\"\n").c_str()), S_OK);
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Root + "\\Mine]\n@=\"mine\"\n").c_str()), S_OK);
    const auto file = RegistryFile::Parse(ReadFile(File()));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetString(Root + "\\Other.Class", ""), "theirs");
    EXPECT_EQ(file->GetString(Root + "\\Mine", ""), "mine");
    std::vector<std::string> names;
    DIR* folder = ::opendir(dir.File("com-registry").c_str());
    ASSERT_NE(folder, nullptr);
    while (const dirent* e = ::readdir(folder))
        if (e->d_name[0] != '.')
            names.push_back(e->d_name);
    ::closedir(folder);
    // readdir promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    // The lock file stays beside the registry file after Apply has finished, so its presence does
    // not mean that someone holds the lock.
    EXPECT_EQ(names, (std::vector<std::string>{"user.reg", "user.reg.lock"}));
}

TEST_F(RegistryStore, AFileThatCannotBeReadIsNotReplaced)
{
    // This first Apply creates the folder, so that the damaged text can be written straight over
    // the file.
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Root + "\\K]\n").c_str()), S_OK);
    const std::string damaged = "REGEDIT4\n[" + Root + "\\K]\n@=\"unterminated\n";
    WriteFile(File(), damaged);
    // The change itself is well formed, so the error code speaks of the stored file. Going on
    // would mean replacing entries that could not be read.
    EXPECT_EQ(ComRegistryApply(("REGEDIT4\n[" + Root + "\\New]\n").c_str()), REGDB_E_INVALIDVALUE);
    EXPECT_EQ(ReadFile(File()), damaged);
    // A malformed change is refused before the file is looked at.
    EXPECT_EQ(ComRegistryApply("[HKEY_LOCAL_MACHINE\\X]\n"), E_INVALIDARG);
    // The damaged file is still in place, so getting E_INVALIDARG and not REGDB_E_INVALIDVALUE
    // shows that the argument is checked first, for a null text as well.
    EXPECT_EQ(ComRegistryApply(nullptr), E_INVALIDARG);
}

namespace {

// Reads a file's status, following a symbolic link unless follow is false, when the link itself is
// described. A failed call is recorded against the test but does not end it, and the caller then
// gets the zeroed structure.
struct stat StatOf(const std::string& path, bool follow = true)
{
    struct stat st {};
    EXPECT_EQ(follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st), 0) << path;
    return st;
}

} // namespace

// A registry file the user made read-only stays as it is, and the failure says so.
TEST_F(RegistryStore, AReadOnlyFileIsLeftUnchanged)
{
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Root + "\\K]\n").c_str()), S_OK);
    const std::string before = ReadFile(File());
    ASSERT_EQ(::chmod(File().c_str(), 0444), 0);
    // Comparing the text is not enough: a file replaced through a rename could hold the same
    // bytes, but it would have another inode number.
    const ino_t inode = StatOf(File()).st_ino;
    // A rename needs write permission for the folder, not for the file it replaces, so mode 0444
    // alone would not stop the replacement. Apply has to look at the file's permissions itself.
    EXPECT_EQ(ComRegistryApply(("REGEDIT4\n[" + Root + "\\New]\n").c_str()), REGDB_E_WRITEREGDB);
    EXPECT_EQ(LastErrorDescription(),
              "cannot write the registry file " + File() + ": it is read-only; it was left unchanged");
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(StatOf(File()).st_ino, inode);
    EXPECT_EQ(StatOf(File()).st_mode & 07777, 0444u);
}

// A symbolic link stays a link: the file it names is replaced whole in that file's own folder (by a temporary
// file there and a rename), keeping its permissions and leaving nothing beside it. A link to nothing, or to what
// is not a regular file, is refused and left as it is.
TEST_F(RegistryStore, ASymbolicLinkStaysAndTheFileItNamesIsReplacedWhole)
{
    TempDir elsewhere;
    const std::string target = elsewhere.File("shared.reg");
    WriteFile(target, "REGEDIT4\n\n[" + Root + "\\Theirs]\n@=\"kept\"\n");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // The folder is made by hand because the link must be in place before the first Apply, which
    // would otherwise create a regular file there.
    ASSERT_EQ(::mkdir(dir.File("com-registry").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(target.c_str(), File().c_str()), 0);
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Root + "\\Mine]\n@=\"mine\"\n").c_str()), S_OK);
    EXPECT_TRUE(S_ISLNK(StatOf(File(), false).st_mode));
    char linked[4096] = {};
    // readlink does not end its result with a zero. The zeroed buffer and the size reduced by one
    // make sure that there is one.
    ASSERT_GT(::readlink(File().c_str(), linked, sizeof linked - 1), 0);
    EXPECT_EQ(std::string(linked), target);
    EXPECT_EQ(StatOf(target).st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFile(target), "REGEDIT4\n\n[" + Root + "\\Mine]\n@=\"mine\"\n\n[" + Root +
                                    "\\Theirs]\n@=\"kept\"\n");
    // A shorter text leaves nothing of the longer one behind.
    ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[-" + Root + "\\Theirs]\n").c_str()), S_OK);
    EXPECT_EQ(ReadFile(target), "REGEDIT4\n\n[" + Root + "\\Mine]\n@=\"mine\"\n");
    std::vector<std::string> names;
    DIR* folder = ::opendir(elsewhere.Path().c_str());
    ASSERT_NE(folder, nullptr);
    while (const dirent* e = ::readdir(folder))
        if (e->d_name[0] != '.')
            names.push_back(e->d_name);
    ::closedir(folder);
    // The folder of the linked file holds that file and nothing else, so neither a temporary file
    // nor the lock has been left there.
    EXPECT_EQ(names, (std::vector<std::string>{"shared.reg"}));

    struct Case {
        const char* name;
        std::string linkTo;
        std::string description;
    };
    const Case cases[] = {
        {"a link to nothing", elsewhere.File("absent.reg"),
         "the registry file " + File() + " is a symbolic link to nothing (No such file or directory); it was left unchanged"},
        {"a link to a folder", elsewhere.Path(),
         "the registry file " + File() + " is not a regular file; it was left unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // unlink removes the link and not what it points to. The first turn takes away the link
        // used above, the second the one from the first case.
        ASSERT_EQ(::unlink(File().c_str()), 0);
        ASSERT_EQ(::symlink(c.linkTo.c_str(), File().c_str()), 0);
        EXPECT_EQ(ComRegistryApply(("REGEDIT4\n[" + Root + "\\New]\n").c_str()), REGDB_E_WRITEREGDB);
        EXPECT_EQ(LastErrorDescription(), c.description);
        EXPECT_TRUE(S_ISLNK(StatOf(File(), false).st_mode));
        // Opening a dangling link for writing with O_CREAT would create the file it names; the
        // refusal must come before anything like that.
        EXPECT_FALSE(Exists(elsewhere.File("absent.reg")));
    }
}

// Every failure of ComRegistryApply leaves an error object that says what failed; a success leaves none.
TEST_F(RegistryStore, FailuresSayWhatFailed)
{
    struct Case {
        const char* name;
        std::string text;  // "" for no text at all
        std::string damaged;  // the registry file's text first, when not empty
        HRESULT hr;
        std::string description;
    };
    const Case cases[] = {
        {"no text", "", "", E_INVALIDARG, "no registration text was given"},
        {"a malformed change", "[HKEY_LOCAL_MACHINE\\X]\n", "", E_INVALIDARG,
         "the registration text is malformed: line 1: the first line is not REGEDIT4"},
        {"a malformed file", "REGEDIT4\n[" + Root + "\\New]\n", "REGEDIT4\n[" + Root + "\\K]\n@=\"open\n",
         REGDB_E_INVALIDVALUE,
         "the registry file " + File() + " is malformed (line 3: malformed text value); it was left unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Apply runs first to create the folder and a good file, which the damaged text then
        // overwrites.
        if (!c.damaged.empty()) {
            ASSERT_EQ(ComRegistryApply(("REGEDIT4\n[" + Root + "\\K]\n").c_str()), S_OK);
            WriteFile(File(), c.damaged);
        }
        EXPECT_EQ(ComRegistryApply(c.text.empty() ? nullptr : c.text.c_str()), c.hr);
        EXPECT_EQ(LastErrorDescription(), c.description);
    }
    ::unlink(File().c_str());
    // The last case left a malformed file behind. It was deleted just before this, so that Apply
    // starts from no file and can succeed.
    EXPECT_EQ(ComRegistryApply(("REGEDIT4\n[" + Root + "\\K]\n").c_str()), S_OK);
    EXPECT_EQ(LastErrorDescription(), "");
}

// Four threads register 25 keys each, 100 in all. Apply reads the file, merges and replaces it, so
// two writers that read the same state would lose one registration unless the lock covers all
// three steps.
TEST_F(RegistryStore, RegistrationsAtTheSameTimeAllLand)
{
    constexpr int Writers = 4;
    constexpr int KeysEach = 25;
    std::vector<std::thread> threads;
    for (int w = 0; w < Writers; ++w)
        threads.emplace_back([w] {
            for (int k = 0; k < KeysEach; ++k) {
                // Each key gets a value of its own, since k stays below 100: writer 2 with key 7
                // writes "207". A registration that landed under the wrong key would show as a
                // wrong value and not just as a missing one.
                const std::string text = "REGEDIT4\n[" + Root + "\\Writer" + std::to_string(w) + "\\Key" +
                                         std::to_string(k) + "]\n@=\"" + std::to_string(w * 100 + k) + "\"\n";
                EXPECT_EQ(ComRegistryApply(text.c_str()), S_OK);
            }
        });
    for (auto& t : threads)
        t.join();
    // Read after all threads are joined, so the file is in its final state, and parsed directly so
    // that the check does not depend on ComRegistryGetString.
    const auto file = RegistryFile::Parse(ReadFile(File()));
    ASSERT_TRUE(file);
    for (int w = 0; w < Writers; ++w)
        for (int k = 0; k < KeysEach; ++k)
            EXPECT_EQ(file->GetString(Root + "\\Writer" + std::to_string(w) + "\\Key" + std::to_string(k), ""),
                      std::to_string(w * 100 + k));
}

} // namespace
