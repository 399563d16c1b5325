// Programs outside the component: garnock-demo and a client written in C, both creating the class through
// the registry with the simulated bridge behind it.
#include "MeterDriverSupport.h"

#include <gtest/gtest.h>

using namespace mdtest;

namespace {

// Both programs run as child processes, so the fixture configures them through environment
// variables that RunProgram's children inherit: the registry folder and the simulated bridge's
// settings. A test that needs other settings changes the variable before it starts a program.
class Clients : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override
    {
        RegisterComponent(dir);
        ::setenv("FTCSPI_SIMULATOR", ("log=" + dir.File("bridge.log")).c_str(), 1);
    }
    // A test may already have removed the variable; removing it again does no harm.
    void TearDown() override { ::unsetenv("FTCSPI_SIMULATOR"); }
};

// The demo's hexadecimal rows of 16 bytes.
std::string Rows(const std::vector<uint8_t>& bytes)
{
    std::string out;
    // A line break follows bytes 15, 31 and so on and also the last byte, never twice at the same
    // place. 150 bytes give nine full rows and one of 6.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char one[4];
        std::snprintf(one, sizeof one, "%02X", bytes[i]);
        out += one;
        out += (i % 16 == 15 || i + 1 == bytes.size()) ? "\n" : " ";
    }
    return out;
}

TEST_F(Clients, DemoReadsTheSimulatedMeterRecordsAndPlaysBack)
{
    // The live run writes both files: the trace, and the recording that the second run plays back.
    const std::string trace = dir.File("trace.log");
    const std::string sim = dir.File("meter.sim");
    const RunResult live = RunProgram({GARNOCK_DEMO, "--log", trace, "--record", sim});
    ASSERT_EQ(live.Exit, 0) << live.Output;
    // The replies are computed from the request frames. The first frame sums to 0x05 + 0x10 + 22 *
    // 0xAA = 3761, so the headers begin with B1; the second sums to 2942, so the record begins
    // with 7E.
    const std::string expected = "Headers (64 bytes):\n" + Rows(ExpectedReply(Frame({0x05, 0x10}), 64)) +
                                 "Measurement record (150 bytes):\n" +
                                 Rows(ExpectedReply(Frame({0x05, 0x13, 0x02, 0x30, 0x30, 0x30, 0x31, 0x03}), 150));
    EXPECT_EQ(live.Output, expected);
    const std::string log = ReadFile(trace);
    for (const char* label : {"REVISED DRIVER PROTOCOL", "CComm::Initialise() ", "SPI_OpenEx\n", "Success\n",
                              "*** Request Headers           ***  ", "*** Request Measurement Record ***  ",
                              "Poll:AB ", "\nCComm::UnInitialise() "})
        EXPECT_NE(log.find(label), std::string::npos) << label;
    // 218 bytes: the 64 of the headers, then the 150 of the record as 64 + 64 + 22, with one more
    // byte after each of these four blocks.
    EXPECT_EQ(ReadFile(sim).size(), 64u + 1 + 64 + 1 + 64 + 1 + 22 + 1);

    // Without any bridge at all.
    ::unsetenv("FTCSPI_SIMULATOR");
    // Taken before the playback, to show that the second run adds nothing to the bridge's log
    // while its output stays the same.
    const std::string before = ReadFile(dir.File("bridge.log"));
    const RunResult played = RunProgram({GARNOCK_DEMO, "--log", trace, "--playback", sim});
    ASSERT_EQ(played.Exit, 0) << played.Output;
    EXPECT_EQ(played.Output, expected);
    EXPECT_EQ(ReadFile(dir.File("bridge.log")), before);
}

TEST_F(Clients, DemoReportsTheErrorObjectsDescription)
{
    ::setenv("FTCSPI_SIMULATOR", "devices=0", 1);
    // The setting above replaces the fixture's whole value, so this run has no bridge log either.
    const RunResult r = RunProgram({GARNOCK_DEMO, "--log", dir.File("trace.log")});
    EXPECT_EQ(r.Exit, 1);
    EXPECT_EQ(r.Output, "garnock-demo: Initialise failed (0x80020009):  No Devices found\n\n");

    // Not registered.
    ASSERT_EQ(RunProgram({GARNOCK_COMREG, "-u", GARNOCK_MODULE}).Exit, 0);
    const RunResult unregistered = RunProgram({GARNOCK_DEMO});
    EXPECT_EQ(unregistered.Exit, 1);
    EXPECT_NE(unregistered.Output.find("\"Garnock.Comm\" is not registered"), std::string::npos);

    // A registry file that is damaged is named as such, not taken for a missing registration.
    WriteFile(dir.File("com-registry/user.reg"), "REGEDIT4\n[HKEY_CURRENT_USER\\Software\\Classes\\K]\n@=\"open\n");
    const RunResult damaged = RunProgram({GARNOCK_DEMO});
    EXPECT_EQ(damaged.Exit, 1);
    // 0x800401F3 is CO_E_CLASSSTRING, which an unregistered name gives too, so the description has
    // to tell the two cases apart.
    EXPECT_EQ(damaged.Output, "garnock-demo: finding \"Garnock.Comm\" in the registry failed (0x800401F3): the registry "
                              "file " + dir.File("com-registry/user.reg") + " is malformed (line 3: malformed text value)\n");
}

TEST_F(Clients, ClientInCCallsAllFiveMethodsAndGetsTheErrors)
{
    const RunResult r = RunProgram({GARNOCK_C_CLIENT, dir.File("trace.log")});
    ASSERT_EQ(r.Exit, 0) << r.Output;
    // The bytes sum to 1983 with the padding, so the reply starts at BF and wraps from FF to 00
    // after 65 of its 70 bytes.
    const std::vector<uint8_t> frame =
        Frame({0x05, 0x14, 0x02, 0x30, 0x30, 0x30, 0x37, 0x30, 0x30, 0x30, 0x30, 0x31, 0x32, 0x33, 0x34, 0x03});
    std::string bytes;
    for (const uint8_t b : ExpectedReply(frame, 70)) {
        char one[4];
        // The space comes first because the bytes follow the colon of "ReadBuffer: 0x00000000:"
        // directly.
        std::snprintf(one, sizeof one, " %02X", b);
        bytes += one;
    }
    // The whole output is compared, so the order of the calls counts as well. Both refused calls
    // give E_INVALIDARG and must leave a description, a source and the interface.
    EXPECT_EQ(r.Output, "Initialise: 0x00000000\n"
                        "WriteAndRead: Hello World\n"
                        "WriteBuffer: 0x00000000\n"
                        "ReadBuffer: 0x00000000:" + bytes + "\n"
                        "ReadBuffer into a short array: 0x80070057\n"
                        "  description: The array holds 70 bytes, fewer than the 71 asked for\n"
                        "  source: Garnock.Comm.1\n"
                        "  interface is IComm: yes\n"
                        "WriteBuffer 9: 0x80070057\n"
                        "  description: Unknown instruction 9; instructions are 1 to 5\n"
                        "  source: Garnock.Comm.1\n"
                        "  interface is IComm: yes\n"
                        "Uninitialise: 0x00000000\n"
                        "Release: 0\n");
    EXPECT_NE(ReadFile(dir.File("trace.log")).find("CComm::ReadBuffer() "), std::string::npos);
}

} // namespace
