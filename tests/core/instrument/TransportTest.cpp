/*
 * Runs the serial link against a fake port, from single byte conversions up to the search for a
 * meter. A test lists the ports that exist in Present, sets Responder to turn a write into a
 * reply, and then checks the result, the bytes in Written or the ports in OpenAttempts.
 * SendCommand needs the port opened first; the identification opens ports itself and leaves the
 * meter's port open. The link also works through the workspace, which supplies the preferred port
 * and the abort flag and records whether an instrument responded.
 */
#include "FakeSerialPort.h"
#include "ScriptedPrompter.h"
#include "core/app/Workspace.h"
#include "core/instrument/transport/ByteCodecs.h"
#include "core/instrument/transport/CommEventHandler.h"
#include "core/instrument/transport/InstrumentLink.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

// fromHex skips characters that are not hex digits, so a mistyped digit shortens the bytes instead
// of raising an error.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// Members are built in the order they are declared: the workspace takes the prompter and clock,
// and the link takes the workspace and port, so the link has to stay last.
struct LinkFixture : ::testing::Test {
    ScriptedPrompter prompter;
    SystemClock clock;
    Workspace ws{Application{}, prompter, clock};
    FakeSerialPort port;
    InstrumentLink link{ws, port};
    LinkFixture()
    {
        // Short waits, since a test with a silent port sits through the whole timeout, and a
        // repeated request does so again.
        link.TextTimeoutMs = 200;
        link.BinaryTimeoutMs = 100;
        link.UsbInfoQuietMs = 50;
    }
};

}  // namespace

TEST(ByteCodecs, LongToBytesIsLittleEndian)
{
    EXPECT_EQ(LongToBytes(52), Hex("34000000"));
    EXPECT_EQ(LongToBytes(-1), Hex("ffffffff"));
    EXPECT_EQ(LongToBytes(0x01020304), Hex("04030201"));
}

TEST(ByteCodecs, BytesToLongTable)
{
    // Each row is checked both ways. The last value, 16777217, is 2^24 + 1, which a float cannot
    // hold, so a detour through float would show up.
    struct Case {
        std::uint8_t b[4];
        std::int32_t value;
    } cases[] = {
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {{0x34, 0, 0, 0}, 52},
        {{0, 0, 0, 0x80}, INT32_MIN},
        {{0xFF, 0xFF, 0xFF, 0x7F}, INT32_MAX},
        {{0x01, 0x00, 0x00, 0x01}, 0x1000001},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BytesToLong(c.b[0], c.b[1], c.b[2], c.b[3]), c.value);
        EXPECT_EQ(LongToBytes(c.value), QByteArray(reinterpret_cast<const char*>(c.b), 4));
    }
}

TEST(ByteCodecs, BytesToDoubleReadsTheBitPattern)
{
    // 2.5 is 0x4004000000000000, -0.1 is 0xBFB999999999999A.
    EXPECT_EQ(BytesToDouble(0, 0, 0, 0, 0, 0, 0x04, 0x40), 2.5);
    EXPECT_EQ(BytesToDouble(0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0xBF), -0.1);
    QByteArray b;
    // The array starts empty and has to grow to 3 + 8 = 11 bytes.
    PutDouble(b, 3, 1234.5678);
    EXPECT_EQ(b.size(), 11);
    EXPECT_EQ(DoubleAt(b, 3), 1234.5678);
    // Beyond the end reads as zero bytes.
    EXPECT_EQ(LongAt(Hex("0102"), 0), 0x0201);
    EXPECT_EQ(DoubleAt(QByteArray(), 0), 0.0);
}

TEST(Frames, CommandFramesAreExact)
{
    // A frame is 02, the command, the payload length, the payload and 03. Two longs make the
    // length 08 in the last line, and 52 goes out as 34 00 00 00.
    EXPECT_EQ(MakeFrame(MeterCommand::LOG_COUNT), Hex("02020003"));
    EXPECT_EQ(MakeFrame(MeterCommand::USB_INFO), Hex("02010003"));
    EXPECT_EQ(MakeFrame(MeterCommand::LOG_HEADER, LongToBytes(0)), Hex("0203040000000003"));
    EXPECT_EQ(MakeFrame(MeterCommand::LOG_DATA, LongToBytes(2) + LongToBytes(52)), Hex("0204080200000034000000" "03"));
}

// The length passed in is the number of bytes to wait for, not a limit: ten bytes arrive for an
// expected eight, and the two extra ones stay in the reply.
TEST_F(LinkFixture, SendCommandReturnsWholeReplyIncludingExtraBytes)
{
    port.Present = {1};
    port.Responder = [](const QByteArray&) { return Hex("0202000500000003aabb"); };
    port.SetPortNumber(1);
    ASSERT_TRUE(port.Open());
    const InstrumentResult reply = link.SendCommand(MakeFrame(MeterCommand::LOG_COUNT), 8);
    EXPECT_EQ(reply.Status, InstrumentStatus::Success);
    EXPECT_EQ(reply.Bytes, Hex("0202000500000003aabb"));
    EXPECT_EQ(port.Written, Hex("02020003"));
}

TEST_F(LinkFixture, SendCommandTimesOutOnAShortReply)
{
    port.Present = {1};
    port.Responder = [](const QByteArray&) { return Hex("020200"); };
    port.SetPortNumber(1);
    ASSERT_TRUE(port.Open());
    // Both commands are sent before the loop body runs, because the list is built first. Three
    // bytes of eight arrive, and the partial reply is dropped.
    for (const InstrumentResult& reply : {link.SendCommand(MakeFrame(MeterCommand::LOG_COUNT), 8),
                                          link.SendBinaryCommand(MakeFrame(MeterCommand::LOG_COUNT), 8)}) {
        EXPECT_EQ(reply.Status, InstrumentStatus::Timeout);
        EXPECT_TRUE(reply.Bytes.isEmpty());
        EXPECT_EQ(InstrumentErrorText(reply), QStringLiteral("ERROR - TIMED OUT"));
    }
}

TEST_F(LinkFixture, SendCommandOnAClosedPortGivesAPortErrorText)
{
    const InstrumentResult reply = link.SendCommand(MakeFrame(MeterCommand::LOG_COUNT), 8);
    EXPECT_EQ(reply.Status, InstrumentStatus::IoError);
    EXPECT_EQ(reply.ErrorNumber, kPortNotOpenError);
    EXPECT_EQ(reply.ErrorText, QStringLiteral("Port is not open"));
    EXPECT_EQ(InstrumentErrorText(reply), QStringLiteral("ERROR - 10: Port is not open"));
    // The firmware window shows a port failure without the prefix.
    EXPECT_EQ(InstrumentFailureDetail(reply), QStringLiteral("10: Port is not open"));
}

TEST_F(LinkFixture, CancelEndsAWaitWithAnEmptyReply)
{
    port.Present = {1};
    port.SetPortNumber(1);
    ASSERT_TRUE(port.Open());
    // Long enough that the flag set after 20 ms has to be what ends the wait. The timer fires only
    // if SendCommand lets Qt events run while it waits.
    link.TextTimeoutMs = 5000;
    QTimer::singleShot(20, [this] { ws.AbortRequested = true; });
    const InstrumentResult reply = link.SendCommand(MakeFrame(MeterCommand::LOG_COUNT), 8);
    EXPECT_EQ(reply.Status, InstrumentStatus::Cancelled);
    EXPECT_TRUE(reply.Bytes.isEmpty());
    EXPECT_EQ(InstrumentErrorText(reply), QString());
}

TEST_F(LinkFixture, OneCharacterAtATimeWritesTheSameBytes)
{
    port.Present = {1};
    port.SetPortNumber(1);
    ASSERT_TRUE(port.Open());
    // Answers only when 03 arrives as a write of its own. A frame sent in one piece would be a
    // write of four bytes, get no reply and time out.
    port.Responder = [](const QByteArray& w) { return w.size() == 1 && w[0] == char(3) ? Hex("02060003") : QByteArray(); };
    EXPECT_EQ(link.SendCommand(MakeFrame(MeterCommand::FIRMWARE_START), 4, true).Bytes, Hex("02060003"));
    EXPECT_EQ(port.Written, Hex("02060003"));
}

TEST_F(LinkFixture, PortOrderStartsWithThePreferredPort)
{
    struct Case {
        int usePort;
        // The preferred port moves to the front and the rest follow in ascending order. 0 and 256
        // lie outside 1 to 255 and change nothing. The total stays at 255, so the preferred port
        // is not tried a second time.
        std::vector<int> first;
    } cases[] = {{3, {3, 1, 2, 4, 5}}, {0, {1, 2, 3, 4, 5}}, {256, {1, 2, 3, 4, 5}}};
    for (const auto& c : cases) {
        port.OpenAttempts.clear();
        ws.Prefs.UsePort = c.usePort;
        QString message;
        EXPECT_FALSE(link.IdentifyInstrument(message));
        EXPECT_EQ(message, QStringLiteral("Could not find a valid serial port on this machine"));
        ASSERT_EQ(port.OpenAttempts.size(), 255u) << c.usePort;
        EXPECT_EQ(std::vector<int>(port.OpenAttempts.begin(), port.OpenAttempts.begin() + 5), c.first);
    }
}

TEST_F(LinkFixture, IdentificationDecodesBothReplyLengths)
{
    port.Present = {2};
    ws.Prefs.UsePort = 2;
    // Three bytes, four longs and 03 make 20 bytes: firmware, product, model and serial number in
    // that order.
    port.Responder = [](const QByteArray&) {
        return Hex("020100") + LongToBytes(310) + LongToBytes(1) + LongToBytes(590) + LongToBytes(80042) + Hex("03");
    };
    QString message = QStringLiteral("untouched");
    ASSERT_TRUE(link.IdentifyInstrument(message));
    EXPECT_EQ(message, QStringLiteral("untouched"));
    EXPECT_EQ(link.DeviceProduct, QStringLiteral("*1"));
    EXPECT_EQ(link.DeviceModel, QStringLiteral("590"));
    EXPECT_EQ(link.DeviceSerialNumber, QStringLiteral("80042"));
    EXPECT_EQ(link.FirmwareVersion, QStringLiteral("310"));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.PortNumber(), 2);
    EXPECT_TRUE(ws.InstrumentResponded);

    // Three longs make 16 bytes, and this shorter reply has no product. The field must be emptied,
    // or the "*1" of the first reply would remain.
    port.Responder = [](const QByteArray&) {
        return Hex("020100") + LongToBytes(215) + LongToBytes(7) + LongToBytes(-5) + Hex("03");
    };
    ASSERT_TRUE(link.IdentifyInstrument(message));
    EXPECT_EQ(link.DeviceProduct, QString());
    EXPECT_EQ(link.DeviceModel, QStringLiteral("7"));
    EXPECT_EQ(link.DeviceSerialNumber, QStringLiteral("-5"));
    EXPECT_EQ(link.FirmwareVersion, QStringLiteral("215"));
}

TEST_F(LinkFixture, WrongLengthEndsTheSearchUnlessAnEarlierPortWasSilent)
{
    // Port 1 answers with 18 bytes: the search ends there.
    port.Present = {1, 2};
    // One fake port plays all of them, so the reply depends on the number it is set to at that
    // moment. Port 2 would answer with an accepted length of 16 bytes, but the search does not get
    // there.
    port.Responder = [this](const QByteArray&) {
        return port.PortNumber() == 1 ? QByteArray(18, 'x') : QByteArray(16, 'y');
    };
    QString message;
    EXPECT_FALSE(link.IdentifyInstrument(message));
    EXPECT_EQ(message, QStringLiteral("ERROR - Unexpected USB_INFO length returned"));
    EXPECT_TRUE(ws.InstrumentResponded);

    // Port 1 silent, port 2 wrong, port 3 right: found on port 3.
    port.Present = {1, 2, 3};
    port.Responder = [this](const QByteArray&) {
        const int n = port.PortNumber();
        return n == 1 ? QByteArray() : n == 2 ? QByteArray(18, 'x') : QByteArray(16, '\0');
    };
    EXPECT_TRUE(link.IdentifyInstrument(message));
    EXPECT_EQ(port.PortNumber(), 3);
}

TEST_F(LinkFixture, SilenceEverywhereSaysNotResponding)
{
    port.Present = {1};
    int requests = 0;
    port.Responder = [&requests](const QByteArray&) {
        ++requests;
        return QByteArray();
    };
    QString message;
    EXPECT_FALSE(link.IdentifyInstrument(message));
    EXPECT_EQ(message, QStringLiteral("Instrument not responding. Acquire function aborted."));
    EXPECT_FALSE(ws.InstrumentResponded);
    EXPECT_EQ(requests, 2);  // the request is repeated once on a reopened port
}

// The identification's outcome as a status, before any text is made of it: each kind of failure keeps its
// own status, and the port's number and description travel with an I/O error.
TEST_F(LinkFixture, IdentificationStatusNamesTheKindOfFailure)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        InstrumentStatus status;
        QString errorText;
    } cases[] = {
        {"no port at all", [] {}, InstrumentStatus::NoDevice, QString()},
        {"a port this user may not open", [this] { port.Denied = {1}; }, InstrumentStatus::NoAccess,
         QStringLiteral("The serial port /dev/ttyUSB0 exists but this user may not open it: add the user to the "
                        "'dialout' group and log in again.")},
        {"a silent meter",
         [this] {
             port.Present = {1};
             port.Responder = [](const QByteArray&) { return QByteArray(); };
         },
         InstrumentStatus::Timeout, QString()},
        {"a reply of 18 bytes",
         [this] {
             port.Present = {1};
             port.Responder = [](const QByteArray&) { return QByteArray(18, 'x'); };
         },
         InstrumentStatus::ProtocolError, QStringLiteral("Unexpected USB_INFO length returned")},
        {"a meter of 16 bytes",
         [this] {
             port.Present = {1};
             port.Responder = [](const QByteArray&) { return QByteArray(16, '\0'); };
         },
         InstrumentStatus::Success, QString()},
    };
    for (const Case& c : cases) {
        // Cases share the fixture, so ports and replies left by one would decide the next.
        port.Present.clear();
        port.Denied.clear();
        port.Responder = nullptr;
        c.arrange();
        // ErrorText has no prefix here; IdentifyInstrument reports the same wrong length with
        // "ERROR - " in front.
        const InstrumentResult result = link.Identify();
        EXPECT_EQ(result.Status, c.status) << c.what;
        EXPECT_EQ(result.ErrorText, c.errorText) << c.what;
        link.ClosePort();
    }
}

TEST(CommEvents, ErrorsAskAndCancelClosesThePort)
{
    ScriptedPrompter prompter;
    FakeSerialPort port;
    port.Present = {1};
    ASSERT_TRUE(port.Open());
    CommEventHandler handler(prompter, port);
    handler.Attach();
    // 1004 has a text of its own, 1005 falls back to the general one, and 3 is a line event, not
    // an error.
    EXPECT_EQ(CommEventHandler::TextFor(1004), QStringLiteral("Framing Error"));
    EXPECT_EQ(CommEventHandler::TextFor(1005), QStringLiteral("Unknown error or event"));
    EXPECT_EQ(CommEventHandler::TextFor(3), QStringLiteral("Change in CTS Detected"));

    // OK is queued for the first prompt only. The second error has no answer queued and ends as 2,
    // Cancel, which closes the port.
    prompter.Answers.push_back(Prompter::Answer::OK);
    port.OnCommEvent(1009, PortError{});
    ASSERT_EQ(prompter.Log.size(), 1u);
    EXPECT_EQ(prompter.Log[0].Text, QStringLiteral("Parity Error"));
    EXPECT_EQ(prompter.Log[0].Title, QStringLiteral("Click Cancel to quit, OK to ignore."));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(handler.LastAnswer, 1);

    port.OnCommEvent(CommEventCodeFor(QSerialPort::ResourceError), PortError{});
    EXPECT_EQ(prompter.Log.back().Text, QStringLiteral("Unknown error or event"));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(handler.LastAnswer, 2);

    // Once a line event was stored, errors are no longer shown.
    handler.HandleEvent(4);
    // Counted after the line event, so that the comparison covers event 1001 alone. Its text is
    // still stored though no prompt appears.
    const auto shown = prompter.Log.size();
    handler.HandleEvent(1001);
    EXPECT_EQ(prompter.Log.size(), shown);
    EXPECT_EQ(handler.ErrorText, QStringLiteral("Break Received"));
}

TEST_F(LinkFixture, APortWithoutPermissionIsNamedWithTheGroupToJoin)
{
    port.Denied = {1};
    QString message;
    EXPECT_FALSE(link.IdentifyInstrument(message));
    EXPECT_EQ(message, QStringLiteral("Could not find a valid serial port on this machine\n"
                                      "The serial port /dev/ttyUSB0 exists but this user may not open it: add the "
                                      "user to the 'dialout' group and log in again."));
    // The message is the general line, a line break and the hint, so what follows the first line
    // has to equal the stored hint.
    EXPECT_EQ(link.PortAccessHint, message.section(QLatin1Char('\n'), 1));
    EXPECT_FALSE(ws.InstrumentResponded);

    // A meter found on another port leaves no hint behind.
    port.Present = {2};
    port.Responder = [](const QByteArray&) { return QByteArray(16, '\0'); };
    EXPECT_TRUE(link.IdentifyInstrument(message));
}
