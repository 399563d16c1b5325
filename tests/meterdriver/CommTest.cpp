// Comm against the simulated bridge: request frames, the poll-for-ready read, the simulation file, the trace
// log and the errors.
#include "CommFixture.h"


using namespace mdtest;

namespace {

using CommTest = CommFixture;

// Drives one Comm object through Init, Write and Read and checks the results from several sides:
// the HRESULT, the error object, the returned bytes, the bridge log and the trace. Simulate picks
// how the bridge behaves and has to run before the Init that should meet it. Where a test clears
// the logs after its setup calls, an exact comparison covers just the step under test. TakeError
// collects the error object before another call can replace it. An empty bridge log is the proof
// that a call was refused, or served from a file, without touching the device.
std::string FrameLine(const std::vector<uint8_t>& frame)
{
    std::string line = "write CC: ";
    line += HexDump(frame, "%02X ");
    // The format leaves a space after each byte, while the bridge log line ends at the last digit.
    line.pop_back();
    return line;
}

TEST_F(CommTest, InitialiseOpensTheOnlyDeviceAndTracesEachStep)
{
    ASSERT_EQ(Init(), S_OK);
    // Order matters as much as content here: a device is counted, named and opened before the
    // clock and init steps use it. SPI_SetMode shows up in the trace below but leaves no line of
    // its own in this log.
    EXPECT_EQ(BridgeLog(), (std::vector<std::string>{"count 1", "name 0", "open 20736", "clock 29", "init 29"}));
    EXPECT_EQ(MaskTimes(Trace()), "\nREVISED DRIVER PROTOCOL\n\n\nCComm::Initialise() <TIME>\n"
                                  "SPI_GetNumDevices\nSPI_GetDeviceNameLocID\nSPI_OpenEx\nSPI_GetClock\nSPI_InitDevice\n"
                                  "SPI_SetMode\nSuccess\n");
}

TEST_F(CommTest, TwoDevicesOpenTheSecondWithoutTraceLines)
{
    Simulate("devices=2");
    ASSERT_EQ(Init(), S_OK);
    // Indexes start at 0, so name 1 is the second device. The count, clock and init steps are
    // traced as for one device; naming and opening are not, which the finds below pin down.
    EXPECT_EQ(BridgeLog(), (std::vector<std::string>{"count 2", "name 1", "open 20737", "clock 29", "init 29"}));
    const std::string trace = Trace();
    EXPECT_EQ(trace.find("SPI_GetDeviceNameLocID"), std::string::npos);
    EXPECT_EQ(trace.find("SPI_OpenEx"), std::string::npos);
    EXPECT_NE(trace.find("SPI_GetNumDevices\nSPI_GetClock\nSPI_InitDevice\nSPI_SetMode\nSuccess\n"), std::string::npos);
}

TEST_F(CommTest, WriteBufferSendsEachInstructionsFrame)
{
    struct Case {
        int32_t Instruction;
        const char* Index;
        int32_t Offset;
        std::vector<uint8_t> Lead;
        const char* Label;
    };
    // Requests with an index put four characters between 02 and 03, so "0042" becomes 30 30 34 32.
    // Instruction 5 adds the offset as eight zero-padded digits, 1234 becoming 30 30 30 30 31 32
    // 33 34. In the case with C4 80, those two UTF-8 bytes are the one character U+0100, whose low
    // byte is 00; x, y and z fill the other places and w is dropped.
    const Case cases[] = {
        {1, "0000", 0, {0x05, 0x10}, "*** Request Headers           ***  "},
        {2, "AB12", 0, {0x05, 0x11, 0x02, 0x41, 0x42, 0x31, 0x32, 0x03}, "*** Request Header Length     ***  "},
        {3, "", 0, {0x06}, "*** Send acknowledgement      ***  "},
        {4, "0042", 0, {0x05, 0x13, 0x02, 0x30, 0x30, 0x34, 0x32, 0x03}, "*** Request Measurement Record ***  "},
        {5, "0007", 1234,
         {0x05, 0x14, 0x02, 0x30, 0x30, 0x30, 0x37, 0x30, 0x30, 0x30, 0x30, 0x31, 0x32, 0x33, 0x34, 0x03},
         "*** Request Time History Record ***  "},
        // Only the low byte of each character, and only the first four characters.
        {4, "\xC4\x80" "xyzw", 0, {0x05, 0x13, 0x02, 0x00, 0x78, 0x79, 0x7A, 0x03}, "*** Request Measurement Record ***  "},
        {5, "0001", 0,
         {0x05, 0x14, 0x02, 0x30, 0x30, 0x30, 0x31, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x03},
         "*** Request Time History Record ***  "},
    };
    ASSERT_EQ(Init(), S_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Instruction);
        ClearBridgeLog();
        ClearTrace();
        ASSERT_EQ(Write(c.Instruction, c.Index, c.Offset), S_OK);
        const std::vector<uint8_t> frame = Frame(c.Lead);
        EXPECT_EQ(BridgeLog(), std::vector<std::string>{FrameLine(frame)});
        EXPECT_EQ(MaskTimes(Trace()), "\n\nCComm::WriteBuffer() <TIME>\n" + std::string(c.Label) + HexDump(frame));
    }
}

TEST_F(CommTest, InstructionThreeAndFiveFramesByteForByte)
{
    ASSERT_EQ(Init(), S_OK);
    ClearBridgeLog();
    ASSERT_EQ(Write(3), S_OK);
    ASSERT_EQ(Write(5, "0007", 1234), S_OK);
    // Written out as text instead of built with Frame, so a wrong fill byte or length in that
    // helper would show. Both lines are 24 bytes: instruction 3 has one byte and 23 of AA,
    // instruction 5 has 16 bytes and 8 of AA.
    EXPECT_EQ(BridgeLog(), (std::vector<std::string>{
                               "write CC: 06 AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA AA",
                               "write CC: 05 14 02 30 30 30 37 30 30 30 30 31 32 33 34 03 AA AA AA AA AA AA AA AA"}));
}

TEST_F(CommTest, ReadOf150BytesComesInChunksOf64And64And22EachAfterItsPolls)
{
    ASSERT_EQ(Init(), S_OK);
    ASSERT_EQ(Write(5, "0007", 1234), S_OK);
    ClearBridgeLog();
    ClearTrace();
    const ReadResult r = Read(150);
    ASSERT_EQ(r.Hr, S_OK);
    EXPECT_EQ(r.LocksAfter, 0u);
    const std::vector<uint8_t> frame =
        Frame({0x05, 0x14, 0x02, 0x30, 0x30, 0x30, 0x37, 0x30, 0x30, 0x30, 0x30, 0x31, 0x32, 0x33, 0x34, 0x03});
    // The first and third chunks follow 0xAB and carry one extra byte in front, which is dropped.
    EXPECT_EQ(r.Bytes, ExpectedReply(frame, 150));
    const std::vector<std::string> polls3 = {"poll CD: 00", "poll CD: 00", "poll CD: 00"};
    std::vector<std::string> expected;
    // A chunk announced by AB is asked for with one byte more than its data, 64 + 1 = 65 and 22 +
    // 1 = 23; after AC the count is the plain 64. Three idle polls come before each ready byte by
    // default.
    for (const auto& [ready, count] : {std::pair{"AB", "65"}, {"AC", "64"}, {"AB", "23"}}) {
        expected.insert(expected.end(), polls3.begin(), polls3.end());
        expected.push_back(std::string("poll CD: ") + ready);
        expected.push_back(std::string("read CD: ") + count);
    }
    EXPECT_EQ(BridgeLog(), expected);

    const std::vector<uint8_t> bytes = r.Bytes;
    // The trace shows a poll in unpadded hex, 0 where the bridge log has 00, and lists a chunk's
    // data without the extra byte.
    const std::string body = "Poll:0 Poll:0 Poll:0 Poll:AB " +
                             HexDump({bytes.begin(), bytes.begin() + 64}) + "\nPoll:0 Poll:0 Poll:0 Poll:AC " +
                             HexDump({bytes.begin() + 64, bytes.begin() + 128}) + "\nPoll:0 Poll:0 Poll:0 Poll:AB " +
                             HexDump({bytes.begin() + 128, bytes.end()}) + "\n";
    EXPECT_EQ(MaskTimes(Trace()), "\n\nCComm::ReadBuffer() <TIME>\n" + body);
}

TEST_F(CommTest, ReadyByteAbMeansOneExtraLeadingByteAcNone)
{
    Simulate("busy=0");
    ASSERT_EQ(Init(), S_OK);
    ASSERT_EQ(Write(1), S_OK);
    ClearBridgeLog();
    // The reply and the alternation of AB and AC both carry on from one ReadBuffer call to the
    // next, so the second read continues at byte 64.
    const ReadResult first = Read(64);  // after 0xAB
    const ReadResult second = Read(10); // after 0xAC
    ASSERT_EQ(first.Hr, S_OK);
    ASSERT_EQ(second.Hr, S_OK);
    EXPECT_EQ(BridgeLog(), (std::vector<std::string>{"poll CD: AB", "read CD: 65", "poll CD: AC", "read CD: 10"}));
    const std::vector<uint8_t> frame = Frame({0x05, 0x10});
    EXPECT_EQ(first.Bytes, ExpectedReply(frame, 64));
    // The simulated meter's extra byte is 0xEE; it must not show up in the data.
    EXPECT_EQ(second.Bytes, ExpectedReply(frame, 10, 64));
}

TEST_F(CommTest, RecordingThenPlaybackGivesTheSameBytesWithoutTheDevice)
{
    const std::string sim = dir.File("meter.sim");
    ASSERT_EQ(Init(1, sim), S_OK);
    ASSERT_EQ(Write(4, "0001"), S_OK);
    const ReadResult live = Read(150);
    ASSERT_EQ(live.Hr, S_OK);
    const std::vector<uint8_t> data = live.Bytes;
    std::string expectedFile;
    // One newline follows each chunk, so the three records begin at positions 0, 65 and 130; the
    // playback trace below names the same positions.
    for (const auto& [from, to] : {std::pair{0, 64}, {64, 128}, {128, 150}}) {
        expectedFile.append(data.begin() + from, data.begin() + to);
        expectedFile += '\n';
    }
    // Read while the object is still initialised, so the records must already be in the file when
    // ReadBuffer returns.
    EXPECT_EQ(ReadFile(sim), expectedFile);
    ASSERT_EQ(comm->Uninitialise(), S_OK);
    comm->Release();
    // TearDown releases whatever comm points at, so the released pointer is cleared before
    // anything else can end the test.
    comm = nullptr;

    ClearBridgeLog();
    ClearTrace();
    comm = CreateComm();
    ASSERT_NE(comm, nullptr);
    ASSERT_EQ(Init(2, sim), S_OK);
    ASSERT_EQ(Write(4, "0001"), S_OK);
    const ReadResult played = Read(150);
    ASSERT_EQ(played.Hr, S_OK);
    EXPECT_EQ(played.Bytes, data);
    EXPECT_EQ(ReadFile(BridgeLogPath()), "") << "playback touched the bridge";
    const std::string trace = Trace();
    EXPECT_NE(trace.find("Bef----0----" + HexDump({data.begin(), data.begin() + 64}) + "\nBef----65----"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("\nBef----130----" + HexDump({data.begin() + 128, data.end()}) + "\n"), std::string::npos);
    // The recording is read, never written, in playback.
    EXPECT_EQ(ReadFile(sim), expectedFile);
}

TEST_F(CommTest, InitialiseForPlaybackTouchesNoDeviceAndTracesOnlyItsEntry)
{
    const std::string sim = dir.File("meter.sim");
    WriteFile(sim, "");
    ASSERT_EQ(Init(2, sim), S_OK);
    EXPECT_EQ(ReadFile(BridgeLogPath()), "");
    EXPECT_EQ(MaskTimes(Trace()), "\nREVISED DRIVER PROTOCOL\n\n\nCComm::Initialise() <TIME>\n");
}

TEST_F(CommTest, ZeroOrNegativeLengthLocksAndUnlocksAndDoesNothingElse)
{
    ASSERT_EQ(Init(), S_OK);
    ClearBridgeLog();
    for (const int32_t length : {0, -5}) {
        ClearTrace();
        const ReadResult r = Read(length, 4);
        EXPECT_EQ(r.Hr, S_OK);
        EXPECT_EQ(r.LocksAfter, 0u);
        EXPECT_EQ(r.Bytes, std::vector<uint8_t>(4, 0x5A));
        EXPECT_EQ(MaskTimes(Trace()), "\n\nCComm::ReadBuffer() <TIME>\n");
    }
    EXPECT_EQ(ReadFile(BridgeLogPath()), "");
}

TEST_F(CommTest, LockFailureIsReturnedWithoutAnErrorObject)
{
    ASSERT_EQ(Init(), S_OK);
    SAFEARRAY* none = nullptr;
    int32_t length = 10;
    // The same code is returned for an array that is too small, but there with an error object; a
    // client tells the two apart by that.
    EXPECT_EQ(comm->ReadBuffer(&none, &length), E_INVALIDARG);
    EXPECT_FALSE(TakeError().Present);
}

TEST_F(CommTest, WriteAndReadAnswersHelloWorldWhateverItIsGiven)
{
    // No Init comes first, so the answer depends on neither the device nor the argument, null
    // included.
    for (const char* given : {"", "anything", "Hello"}) {
        comlite::Bstr in(given), out;
        ASSERT_EQ(comm->WriteAndRead(in.Get(), out.Out()), S_OK);
        EXPECT_EQ(out.Utf8(), "Hello World");
        EXPECT_EQ(SysStringLen(out.Get()), 11u);
    }
    comlite::Bstr out;
    ASSERT_EQ(comm->WriteAndRead(nullptr, out.Out()), S_OK);
    EXPECT_EQ(out.Utf8(), "Hello World");
    EXPECT_EQ(ReadFile(BridgeLogPath()), "");
}

TEST_F(CommTest, NoReadyByteAfter500PollsIsATimeout)
{
    Simulate("never-ready");
    ASSERT_EQ(Init(), S_OK);
    ASSERT_EQ(Write(1), S_OK);
    ClearBridgeLog();
    const ReadResult r = Read(20);
    EXPECT_EQ(r.Hr, DISP_E_EXCEPTION);
    EXPECT_EQ(r.LocksAfter, 0u);
    // The wait gives up after 500 polls, and no read follows.
    EXPECT_EQ(BridgeLines("poll").size(), 500u);
    EXPECT_EQ(BridgeLines("read").size(), 0u);
    const ErrorDetails error = TakeError();
    EXPECT_EQ(error.Description, "Timeout waiting for meter response");
    const std::string trace = Trace();
    const std::string tail = "Poll:0 Thrown Error : Timeout waiting for meter response";
    ASSERT_GE(trace.size(), tail.size());
    EXPECT_EQ(trace.substr(trace.size() - tail.size()), tail);
}

TEST_F(CommTest, ReadyOnThe500thPollIsNoTimeout)
{
    // The first 499 polls answer busy and the 500th brings the ready byte, the last that still
    // counts. Together with the test above this fixes the limit exactly.
    Simulate("busy=499");
    ASSERT_EQ(Init(), S_OK);
    ASSERT_EQ(Write(1), S_OK);
    ClearBridgeLog();
    const ReadResult r = Read(8);
    EXPECT_EQ(r.Hr, S_OK);
    EXPECT_EQ(BridgeLines("poll").size(), 500u);
    EXPECT_EQ(r.Bytes, ExpectedReply(Frame({0x05, 0x10}), 8));
}

// Each failing bridge operation: its status text is the description, and the trace shows it.
TEST_F(CommTest, BridgeFailuresReachTheClientThroughTheErrorObject)
{
    struct Case {
        const char* Fail;
        int Step; // 0 Initialise, 1 WriteBuffer, 2 ReadBuffer
        const char* Description;
    };
    const Case cases[] = {
        {"count", 0, "Input/output error talking to the bridge"},
        {"name", 0, "Bridge device not found"},
        {"open", 0, "Bridge device is in use by another program"},
        {"clock", 0, "Clock divisor out of range"},
        {"init", 0, "The bridge did not enter SPI mode"},
        {"write", 1, "Writing to the bridge failed"},
        {"poll", 2, "Reading from the bridge failed"},
        {"read", 2, "Reading from the bridge failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fail);
        Simulate(std::string("fail=") + c.Fail);
        ClearTrace();
        HRESULT hr = Init();
        // The step is where the failure is due, so the calls before it must succeed: the poll and
        // read cases need both Init and Write to return S_OK before Read fails.
        if (c.Step >= 1) {
            ASSERT_EQ(hr, S_OK);
            hr = Write(1);
        }
        if (c.Step == 2) {
            ASSERT_EQ(hr, S_OK);
            const ReadResult r = Read(16);
            EXPECT_EQ(r.LocksAfter, 0u);
            hr = r.Hr;
        }
        EXPECT_EQ(hr, DISP_E_EXCEPTION);
        const ErrorDetails error = TakeError();
        ASSERT_TRUE(error.Present);
        EXPECT_EQ(error.Description, c.Description);
        EXPECT_EQ(error.Source, "Garnock.Comm.1");
        EXPECT_TRUE(error.Interface == IID_IComm);
        const std::string tail = std::string(c.Step == 0 ? " Thrown Error " : "Thrown Error ") + c.Description;
        const std::string trace = Trace();
        ASSERT_GE(trace.size(), tail.size());
        EXPECT_EQ(trace.substr(trace.size() - tail.size()), tail) << trace;
        comm->Uninitialise();
    }
}

TEST_F(CommTest, NoDeviceFailsWithItsOwnDescription)
{
    Simulate("devices=0");
    EXPECT_EQ(Init(), DISP_E_EXCEPTION);
    // This text is traced as it stands, with its own leading space and newline and without a
    // Thrown Error prefix.
    EXPECT_EQ(TakeError().Description, " No Devices found\n");
    const std::string trace = Trace();
    const std::string tail = "SPI_GetNumDevices\n No Devices found\n";
    ASSERT_GE(trace.size(), tail.size());
    EXPECT_EQ(trace.substr(trace.size() - tail.size()), tail);
}

TEST_F(CommTest, ClassSaysItsInterfaceSupportsErrorInformation)
{
    ISupportErrorInfo* support = nullptr;
    ASSERT_EQ(comm->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IComm), S_OK);
    // S_FALSE is a success code, so the answer no has to be compared by value; FAILED would not
    // catch it.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
    support->Release();
}

// Faults mended.

TEST_F(CommTest, ArraySmallerThanTheLengthAskedForIsRefusedBeforeReading)
{
    ASSERT_EQ(Init(), S_OK);
    ASSERT_EQ(Write(1), S_OK);
    ClearBridgeLog();
    const ReadResult r = Read(100, 99);
    EXPECT_EQ(r.Hr, E_INVALIDARG);
    EXPECT_EQ(r.LocksAfter, 0u);
    // The untouched 5A fill and the empty bridge log place the size check before the first poll,
    // and the lock count of 0 shows that the refusal leaves no lock behind.
    EXPECT_EQ(r.Bytes, std::vector<uint8_t>(99, 0x5A));
    EXPECT_EQ(ReadFile(BridgeLogPath()), "");
    const ErrorDetails error = TakeError();
    EXPECT_EQ(error.Description, "The array holds 99 bytes, fewer than the 100 asked for");
    EXPECT_EQ(error.Source, "Garnock.Comm.1");
    // An array of exactly the length is fine.
    EXPECT_EQ(Read(100, 100).Hr, S_OK);
}

TEST_F(CommTest, ThreeOrMoreDevicesFailInsteadOfInitialisingAnUnopenedHandle)
{
    for (const char* devices : {"devices=3", "devices=7"}) {
        SCOPED_TRACE(devices);
        Simulate(devices);
        EXPECT_EQ(Init(), DISP_E_EXCEPTION);
        const std::string count = std::string(devices).substr(8);
        EXPECT_EQ(TakeError().Description, "Found " + count + " bridge devices; connect no more than two");
        // The count is the last thing asked of the bridge; nothing is named or opened.
        EXPECT_EQ(BridgeLog(), std::vector<std::string>{"count " + count});
        ClearBridgeLog();
    }
}

TEST_F(CommTest, InstructionOutsideOneToFiveSendsNothing)
{
    ASSERT_EQ(Init(), S_OK);
    ClearBridgeLog();
    // -1 and 255 have the same low byte, so the messages also show that the whole 32-bit value is
    // checked and reported.
    for (const int32_t instruction : {0, 6, -1, 255}) {
        SCOPED_TRACE(instruction);
        EXPECT_EQ(Write(instruction), E_INVALIDARG);
        EXPECT_EQ(TakeError().Description,
                  "Unknown instruction " + std::to_string(instruction) + "; instructions are 1 to 5");
    }
    EXPECT_EQ(ReadFile(BridgeLogPath()), "");
}

TEST_F(CommTest, IndexShorterThanFourCharactersOrOffsetTooLongSendsNothing)
{
    ASSERT_EQ(Init(), S_OK);
    ClearBridgeLog();
    EXPECT_EQ(Write(2, "007"), E_INVALIDARG);
    EXPECT_EQ(TakeError().Description, "The index must have four characters");
    EXPECT_EQ(comm->WriteBuffer(4, nullptr, 0), E_INVALIDARG);
    // Nine digits, one more than the eight-character field holds; 99999999 below is the largest
    // that fits.
    EXPECT_EQ(Write(5, "0001", 100000000), E_INVALIDARG);
    EXPECT_EQ(TakeError().Description, "The offset 100000000 does not fit in eight characters");
    EXPECT_EQ(ReadFile(BridgeLogPath()), "");
    // Instructions without an index take any text, and eight digits fit.
    EXPECT_EQ(Write(1, ""), S_OK);
    EXPECT_EQ(Write(5, "0001", 99999999), S_OK);
    EXPECT_EQ(BridgeLines("write").back(),
              "write CC: 05 14 02 30 30 30 31 39 39 39 39 39 39 39 39 03 AA AA AA AA AA AA AA AA");
}

TEST_F(CommTest, UninitialiseClosesOnlyAnOpenedDevice)
{
    // Never initialised.
    ASSERT_EQ(comm->Uninitialise(), S_OK);
    EXPECT_EQ(ReadFile(BridgeLogPath()), "");
    // Initialisation failed before anything was opened.
    Simulate("devices=0");
    EXPECT_EQ(Init(), DISP_E_EXCEPTION);
    ClearBridgeLog();
    ASSERT_EQ(comm->Uninitialise(), S_OK);
    EXPECT_EQ(ReadFile(BridgeLogPath()), "");
    // Opened: closed once, however often Uninitialise is called.
    Simulate("");
    ASSERT_EQ(Init(), S_OK);
    ClearBridgeLog();
    ASSERT_EQ(comm->Uninitialise(), S_OK);
    ASSERT_EQ(comm->Uninitialise(), S_OK);
    // The number is the one the device was opened with, as in the first test; two calls give one
    // close.
    EXPECT_EQ(BridgeLog(), std::vector<std::string>{"close 20736"});
    EXPECT_NE(Trace().find("\n\nCComm::UnInitialise() "), std::string::npos);
}

TEST_F(CommTest, PlaybackPastTheEndOfTheFileFails)
{
    const std::string sim = dir.File("meter.sim");
    std::string recorded(40, 'x');
    recorded += '\n';
    WriteFile(sim, recorded);
    ASSERT_EQ(Init(2, sim), S_OK);
    const ReadResult first = Read(40);
    ASSERT_EQ(first.Hr, S_OK);
    EXPECT_EQ(first.Bytes, std::vector<uint8_t>(40, 'x'));
    // The first read took 40 bytes and the newline after them, which leaves the position at 41,
    // the end of the file.
    const ReadResult second = Read(40);
    EXPECT_EQ(second.Hr, DISP_E_EXCEPTION);
    EXPECT_EQ(second.LocksAfter, 0u);
    EXPECT_EQ(TakeError().Description, "Simulation file ended after 0 of 40 bytes at position 41");
    EXPECT_NE(Trace().find("Bef----41----Thrown Error Simulation file ended"), std::string::npos);
}

TEST_F(CommTest, PlaybackWithOtherLengthsThanTheRecordingFails)
{
    const std::string sim = dir.File("meter.sim");
    WriteFile(sim, std::string(64, 'a') + "\n" + std::string(10, 'b') + "\n");
    ASSERT_EQ(Init(2, sim), S_OK);
    // 70 bytes were never read as one request: the second chunk would be 6 bytes, the record holds 10.
    EXPECT_EQ(Read(70).Hr, DISP_E_EXCEPTION);
    // The first record fills 64 bytes plus its newline, so the second starts at 65; after 6 of its
    // 10 bytes comes another b where a newline is due.
    EXPECT_EQ(TakeError().Description, "Simulation file record at position 65 does not end after 6 bytes");
}

TEST_F(CommTest, SimulationFileThatCannotBeOpenedFailsInitialise)
{
    for (const int32_t mode : {1, 2}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(Init(mode, dir.File("missing/meter.sim")), DISP_E_EXCEPTION);
        EXPECT_NE(TakeError().Description.find("Cannot open the simulation file"), std::string::npos);
    }
    // Recording fails as playback does before the bridge is touched, so the file is opened first
    // and a bad path leaves no open device.
    EXPECT_EQ(ReadFile(BridgeLogPath()), "");
}

TEST_F(CommTest, BridgeReturningFewerBytesThanAskedIsAnError)
{
    Simulate("short-read,busy=0");
    ASSERT_EQ(Init(), S_OK);
    ASSERT_EQ(Write(1), S_OK);
    // Thirty bytes after AB means 31 asked for; the message counts the extra leading byte, so 30
    // returned is one short even though it equals the length requested.
    const ReadResult r = Read(30);
    EXPECT_EQ(r.Hr, DISP_E_EXCEPTION);
    EXPECT_EQ(TakeError().Description, "The bridge returned 30 of 31 bytes");
}

TEST_F(CommTest, WithoutALogFileNothingIsTraced)
{
    // Called directly because Init passes the trace path each time; a null log path turns tracing
    // off without affecting writes or reads.
    ASSERT_EQ(comm->Initialise(nullptr, nullptr, 0, 0), S_OK);
    ASSERT_EQ(Write(1), S_OK);
    EXPECT_EQ(Read(10).Hr, S_OK);
    EXPECT_FALSE(Exists(TracePath()));
}

} // namespace
