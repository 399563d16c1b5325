/*
 * Runs programs and prepares what they work on, so that tests can compare files, output and error
 * objects as plain strings and byte vectors. A TempDir owns a folder for as long as it lives;
 * RegisterComponent points XDG_DATA_HOME there and runs comreg, after which CreateComm can find
 * the class by its name. That variable belongs to the process, so it reaches later child programs
 * too and stays set until another test changes it. The remaining helpers compute the replies
 * expected of the simulated meter and bring text into a comparable form.
 */
#include "MeterDriverSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mdtest {

// mkdtemp writes the name it chose over the X's of the pattern. On failure path_ stays empty,
// which the destructor relies on.
TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/garnock-test-XXXXXX";
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
    EXPECT_FALSE(path_.empty()) << "cannot make a temporary folder";
}

// Contents are removed before their folder (FTW_DEPTH), as remove needs an empty one. Symbolic
// links are removed, not followed (FTW_PHYS), so what they name elsewhere stays.
TempDir::~TempDir()
{
    if (path_.empty())
        return;
    ::nftw(path_.c_str(), [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); }, 16,
           FTW_DEPTH | FTW_PHYS);
}

// A file that cannot be opened reads as "", the same as an empty one; use Exists to tell them
// apart.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the contents but creates no folders. An existing file keeps its mode, and a symbolic
// link is written through.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// "a\n\nb\n" gives "a", "" and "b": empty lines are kept, and the final line break adds none.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The description of the error object the last failing call left, "" when none.
std::string LastErrorDescription()
{
    // GetErrorInfo hands the object over, so a second call finds none, and the reference is
    // released here.
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return {};
    BSTR text = nullptr;
    info->GetDescription(&text);
    const std::string description = comlite::BstrToUtf8(text);
    SysFreeString(text);
    info->Release();
    return description;
}

// Exit stays -1 when no pipe can be made, is 127 when the program cannot be started, and is 128
// plus the signal's number when a signal ended it: 137 for SIGKILL. execv searches no PATH, so the
// first argument must be a path.
RunResult RunProgram(const std::vector<std::string>& arguments)
{
    RunResult result;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::vector<char*> argv;
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    ssize_t n;
    // Reading ends once no process holds the write end, which is why the parent closed its own
    // copy. Waiting before reading could block for ever on a child that has filled the pipe.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.Output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

void RegisterComponent(const TempDir& dir)
{
    ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    const RunResult r = RunProgram({GARNOCK_COMREG, GARNOCK_MODULE});
    ASSERT_EQ(r.Exit, 0) << r.Output;
}

std::string RegistryText(const TempDir& dir) { return ReadFile(dir.File("com-registry/user.reg")); }

// The caller owns the reference and must release it.
IComm* CreateComm()
{
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(u"Garnock.Comm", &clsid);
    EXPECT_EQ(hr, S_OK);
    IComm* comm = nullptr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IComm, reinterpret_cast<void**>(&comm));
    EXPECT_EQ(hr, S_OK);
    return SUCCEEDED(hr) ? comm : nullptr;
}

// Takes the object as LastErrorDescription does, so only one of the two can be used after a
// failure.
ErrorDetails TakeError()
{
    ErrorDetails details;
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return details;
    details.Present = true;
    comlite::Bstr description, source;
    info->GetDescription(description.Out());
    info->GetSource(source.Out());
    info->GetGUID(&details.Interface);
    details.Description = description.Utf8();
    details.Source = source.Utf8();
    info->Release();
    return details;
}

// Pads with 0xAA to 24 bytes; a longer lead would be cut to 24.
std::vector<uint8_t> Frame(std::vector<uint8_t> lead)
{
    lead.resize(24, 0xAA);
    return lead;
}

// `from` continues a reply already read in part: for Frame({0x05, 0x10}), whose sum is 3761, byte
// 0 is B1 and byte 64 is F1.
std::vector<uint8_t> ExpectedReply(const std::vector<uint8_t>& frame, std::size_t count, std::size_t from)
{
    unsigned sum = 0;
    for (const uint8_t b : frame)
        sum += b;
    std::vector<uint8_t> bytes;
    for (std::size_t k = from; k < from + count; ++k)
        bytes.push_back(static_cast<uint8_t>(sum + k));
    return bytes;
}

std::string MaskTimes(const std::string& text)
{
    // "Www Mmm dd hh:mm:ss yyyy\n": A upper-case letter, a lower-case letter, d digit, s space or digit.
    static const std::string shape = "Aaa Aaa sd dd:dd:dd dddd\n";
    // The length is checked first, so the comparison never reads past the end. Characters of the
    // shape other than A, a, d and s must match exactly.
    auto fits = [&](std::size_t at) {
        if (at + shape.size() > text.size())
            return false;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            const char c = text[at + i];
            const char s = shape[i];
            const bool ok = s == 'A'   ? (c >= 'A' && c <= 'Z')
                            : s == 'a' ? (c >= 'a' && c <= 'z')
                            : s == 'd' ? (c >= '0' && c <= '9')
                            : s == 's' ? (c == ' ' || (c >= '0' && c <= '9'))
                                       : c == s;
            if (!ok)
                return false;
        }
        return true;
    };
    std::string out;
    // The step is in the body: 25 characters after a time, one otherwise.
    for (std::size_t i = 0; i < text.size();) {
        if (fits(i)) {
            out += "<TIME>\n";
            i += shape.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The default format does not pad, so 0x05 becomes "5 ". One byte's text is cut after 7
// characters.
std::string HexDump(const std::vector<uint8_t>& bytes, const char* format)
{
    std::string out;
    char one[8];
    for (const uint8_t b : bytes) {
        std::snprintf(one, sizeof one, format, static_cast<unsigned>(b));
        out += one;
    }
    return out;
}

} // namespace mdtest
