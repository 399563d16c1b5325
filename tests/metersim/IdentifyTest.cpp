#include "ScriptedPrompter.h"
#include "SimMeterProcess.h"
#include "core/app/Workspace.h"
#include "core/instrument/transport/ByteCodecs.h"
#include "core/instrument/transport/InstrumentLink.h"
#include "core/instrument/transport/QtSerialPortDevice.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Members are built in the order declared, so ws and port must stay above link, which is
// constructed from them. Destruction runs in reverse: sim stops the child and clears TREMORA_PORTS
// before link and port go.
struct Identify : ::testing::Test {
    ScriptedPrompter prompter;
    SystemClock clock;
    Workspace ws{Application{}, prompter, clock};
    QtSerialPortDevice port;
    InstrumentLink link{ws, port};
    SimMeterProcess sim;
    QTemporaryDir dir;
    QString record() const { return dir.filePath(QStringLiteral("frames.txt")); }

    // Gives one entry per recorded frame. A file that cannot be opened gives an empty list, just
    // as an empty file does, and SkipEmptyParts drops the empty piece after a final newline, so
    // the size can be used as a frame count.
    QStringList Recorded() const
    {
        QFile f(record());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

}  // namespace

TEST_F(Identify, PortListComesFromTheEnvironment)
{
    qputenv("TREMORA_PORTS", "/dev/nonexistent-a:/dev/nonexistent-b");
    EXPECT_EQ(QtSerialPortDevice::PortList(),
              (QStringList{QStringLiteral("/dev/nonexistent-a"), QStringLiteral("/dev/nonexistent-b")}));
    // Absent devices and numbers beyond the list fail at once.
    QElapsedTimer t;
    t.start();
    QString message;
    EXPECT_FALSE(link.IdentifyInstrument(message));
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(message, QStringLiteral("Could not find a valid serial port on this machine"));
    EXPECT_FALSE(ws.InstrumentResponded);
    qunsetenv("TREMORA_PORTS");
}

TEST_F(Identify, FamilyBMeterIsFoundAtOnce)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--record"), record()}));
    QElapsedTimer t;
    t.start();
    QString message;
    ASSERT_TRUE(link.IdentifyInstrument(message)) << message.toStdString();
    // Twenty bytes end the wait without the quiet time.
    EXPECT_LT(t.elapsed(), 1500);
    EXPECT_EQ(link.DeviceProduct, QStringLiteral("*1"));
    EXPECT_EQ(link.DeviceModel, QStringLiteral("590"));
    EXPECT_EQ(link.DeviceSerialNumber, QStringLiteral("80042"));
    EXPECT_EQ(link.FirmwareVersion, QStringLiteral("310"));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(ws.InstrumentResponded);

    // The port stays usable for the driver's exchanges.
    const QByteArray count = link.SendCommand(MakeFrame(MeterCommand::LOG_COUNT), 8).Bytes;
    ASSERT_GE(count.size(), 8);
    EXPECT_EQ(LongAt(count, 3), 4);
    link.ClosePort();
    EXPECT_EQ(Recorded(), (QStringList{QStringLiteral("02 01 00 03"), QStringLiteral("02 02 00 03")}));
}

TEST_F(Identify, FamilyAMeterAfterTheQuietTime)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("A")}));
    // Must be set before identification, which waits out this quiet time for a family A reply; 300
    // ms keeps the test short.
    link.UsbInfoQuietMs = 300;
    QString message;
    ASSERT_TRUE(link.IdentifyInstrument(message)) << message.toStdString();
    // Family A leaves the product empty, where family B reports "*1".
    EXPECT_EQ(link.DeviceProduct, QString());
    EXPECT_EQ(link.DeviceModel, QStringLiteral("7"));
    EXPECT_EQ(link.DeviceSerialNumber, QStringLiteral("40123"));
    EXPECT_EQ(link.FirmwareVersion, QStringLiteral("215"));
}

TEST_F(Identify, MeterThatAnswersOnlyAfterReopening)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--fault"),
                           QStringLiteral("reopen"), QStringLiteral("--record"), record()}));
    link.UsbInfoQuietMs = 300;
    QString message;
    ASSERT_TRUE(link.IdentifyInstrument(message)) << message.toStdString();
    EXPECT_EQ(link.DeviceProduct, QStringLiteral("*1"));
    // Two identical requests in one record show that the first went unanswered and that the same
    // simulator process received the second after the port was reopened.
    EXPECT_EQ(Recorded(), (QStringList{QStringLiteral("02 01 00 03"), QStringLiteral("02 01 00 03")}));
}

TEST_F(Identify, SilentMeter)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--fault"), QStringLiteral("silence"), QStringLiteral("--record"), record()}));
    link.UsbInfoQuietMs = 300;
    QString message;
    EXPECT_FALSE(link.IdentifyInstrument(message));
    EXPECT_EQ(message, QStringLiteral("Instrument not responding. Acquire function aborted."));
    EXPECT_FALSE(ws.InstrumentResponded);
    // Asked twice: once more on the reopened port.
    EXPECT_EQ(Recorded().size(), 2);
}

TEST_F(Identify, WrongUsbInfoLength)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--fault"),
                           QStringLiteral("usbinfo-length")}));
    link.UsbInfoQuietMs = 300;
    QString message;
    EXPECT_FALSE(link.IdentifyInstrument(message));
    EXPECT_EQ(message, QStringLiteral("ERROR - Unexpected USB_INFO length returned"));
    // A reply of the wrong length still counts as a response, so this flag alone does not mean
    // that identification succeeded.
    EXPECT_TRUE(ws.InstrumentResponded);
}

TEST_F(Identify, CancelWhileWaiting)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--fault"), QStringLiteral("silence")}));
    // The timer fires only while this thread processes events, so the test also depends on
    // IdentifyInstrument doing so as it waits.
    QTimer::singleShot(200, [this] { ws.AbortRequested = true; });
    QElapsedTimer t;
    t.start();
    // Starts non-empty so that the check at the end proves the call cleared it: a cancelled
    // identification reports no text.
    QString message = QStringLiteral("x");
    EXPECT_FALSE(link.IdentifyInstrument(message));
    EXPECT_LT(t.elapsed(), 1500);
    EXPECT_EQ(message, QString());
}

TEST_F(Identify, DataRepliesTimeOutWhenShort)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--fault"),
                           QStringLiteral("short-data")}));
    QString message;
    ASSERT_TRUE(link.IdentifyInstrument(message));
    link.TextTimeoutMs = 500;
    const InstrumentResult reply =
        link.SendCommand(MakeFrame(MeterCommand::LOG_DATA, LongToBytes(0) + LongToBytes(152)), 255 + 4);
    EXPECT_EQ(reply.Status, InstrumentStatus::Timeout);
    EXPECT_EQ(InstrumentErrorText(reply), QStringLiteral("ERROR - TIMED OUT"));
}

TEST_F(Identify, FirmwareFramesAreAcknowledgedAndRecorded)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B"), QStringLiteral("--record"), record()}));
    QString message;
    ASSERT_TRUE(link.IdentifyInstrument(message));
    EXPECT_EQ(link.SendCommand(MakeFrame(MeterCommand::FIRMWARE_START), 4, true).Bytes.size(), 4);
    const QByteArray block(136, char(0xA5));
    EXPECT_EQ(link.SendBinaryCommand(MakeFrame(MeterCommand::FIRMWARE_DATA, block), 5).Bytes.size(), 5);
    link.ClosePort();
    const QStringList frames = Recorded();
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[1], QStringLiteral("02 06 00 03"));
    EXPECT_EQ(frames[2], QString::fromLatin1(MakeFrame(MeterCommand::FIRMWARE_DATA, block).toHex(' ')));
}

TEST_F(Identify, LineSettingsTextIsCheckedAndStaysInForce)
{
    ASSERT_TRUE(sim.Start({QStringLiteral("--family"), QStringLiteral("B")}));
    // The first text has a speed that is not a number, the second an unknown parity letter. Both
    // are refused while the port is still closed.
    EXPECT_FALSE(port.SetLineSettings(QStringLiteral("fast,N,8,1")));
    EXPECT_FALSE(port.SetLineSettings(QStringLiteral("115200,X,8,1")));
    EXPECT_TRUE(port.SetLineSettings(QStringLiteral("115200,N,8,1")));
    QString message;
    ASSERT_TRUE(link.IdentifyInstrument(message)) << message.toStdString();
    EXPECT_EQ(link.DeviceProduct, QStringLiteral("*1"));
}
