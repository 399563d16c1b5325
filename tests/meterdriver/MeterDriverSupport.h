// Shared pieces of the meter driver tests: a temporary folder, the registry pointed at it, the component
// registered there, the simulated bridge's log, and running the programs.
#pragma once

#include "comlite/ComBase.h"
#include "comlite/Utf.h"
#include "garnock/IComm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mdtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
bool Exists(const std::string& path);
std::vector<std::string> Lines(const std::string& text);

// The description of the error object the last failing call left, "" when none.
std::string LastErrorDescription();

struct RunResult {
    int Exit = -1;
    std::string Output; // stdout and stderr together
};
// Runs a program with the current environment; arguments are passed as they are.
RunResult RunProgram(const std::vector<std::string>& arguments);

// Points XDG_DATA_HOME at `dir` and registers the component there with comreg.
void RegisterComponent(const TempDir& dir);
std::string RegistryText(const TempDir& dir);

// A Comm object created by "Garnock.Comm" through the registry; nullptr (with a test failure) when that fails.
IComm* CreateComm();

// The description of the calling thread's error object (empty when there is none), which it takes.
struct ErrorDetails {
    bool Present = false;
    std::string Description;
    std::string Source;
    GUID Interface{};
};
ErrorDetails TakeError();

// The simulated meter's data bytes for a frame: byte k of the reply stream is (sum of the frame + k) mod 256.
std::vector<uint8_t> ExpectedReply(const std::vector<uint8_t>& frame, std::size_t count, std::size_t from = 0);
std::vector<uint8_t> Frame(std::vector<uint8_t> lead);

// The text with each local time written in asctime's form ("Sun Dec 13 22:05:06 2026" and its line break)
// replaced by "<TIME>\n".
std::string MaskTimes(const std::string& text);

std::string HexDump(const std::vector<uint8_t>& bytes, const char* format = "%X ");

} // namespace mdtest
