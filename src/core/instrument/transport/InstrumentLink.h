#pragma once
#include "core/instrument/transport/InstrumentResult.h"
#include "core/instrument/transport/SerialPort.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <cstdint>

struct Workspace;

// The meter protocol's command codes.
enum class MeterCommand : std::uint8_t {
    USB_INFO = 0x01,
    LOG_COUNT = 0x02,
    LOG_HEADER = 0x03,
    LOG_DATA = 0x04,
    FIRMWARE_DATA = 0x05,
    FIRMWARE_START = 0x06,
};

// 0x02, command, payload length, payload, 0x03. The payload is at most 255 bytes.
QByteArray MakeFrame(MeterCommand command, const QByteArray& payload = {});
// A port's failure as a result: IoError with the port's error number and description.
InstrumentResult PortFailure(const PortError& error);

// The serial exchanges with a meter and its identification. Owned by the main window together with the port
// (`Comm`); the drivers and the firmware update use it while the port is open. Every wait is a polling loop on
// the calling thread: each turn lets pending events run, reads ws.AbortRequested, then waits a few
// milliseconds for input.
class InstrumentLink {
public:
    InstrumentLink(Workspace& ws, SerialPort& port) : ws_(ws), Comm(port) {}

    Workspace& ws() const { return ws_; }

    // Text-flavour exchange: the reply (at least `minimum` bytes, possibly more), Cancelled, Timeout after
    // 5 seconds, or the port's IoError.
    InstrumentResult SendCommand(const QByteArray& frame, int minimum, bool oneAtATime = false);
    // Binary-flavour exchange: the same with a 2-second limit.
    InstrumentResult SendBinaryCommand(const QByteArray& frame, int minimum);
    // USB_INFO on the open port: the raw reply, Timeout when the meter stayed silent (asked twice, the second
    // time on a reopened port), Cancelled, or the port's IoError.
    InstrumentResult RequestUsbInfo();
    // True when port n can be opened; leaves it closed either way.
    bool TryOpenPort(int portNumber);
    // Finds the meter: fills the identification and leaves its port open (Success). Otherwise NoDevice (no port
    // opened), NoAccess (none opened, and one was refused for lack of permission: ErrorText is PortAccessHint),
    // Timeout (no meter answered), ProtocolError (a reply of the wrong length), IoError or Cancelled.
    InstrumentResult Identify();
    // Identify for the callers that show its outcome: true on success, otherwise false with the message to show
    // ("" after a cancel).
    bool IdentifyInstrument(QString& message);

    // Closes the port when open.
    void ClosePort();
    // After an exchange failed: true when the line to the meter is gone (hung up, cable pulled, port closed).
    bool ConnectionLost() const;

    // The last identification, decimal text ("" before any). DeviceProduct is "*" and the product number for
    // a second-family meter, empty for a first-family one.
    QString DeviceModel;
    QString DeviceProduct;
    QString DeviceSerialNumber;
    QString FirmwareVersion;

    // After a failed identification: a line naming a port that exists but could not be opened for lack of
    // permission, and how to mend it; empty when there was none.
    QString PortAccessHint;

    // Milliseconds of the limits, replaceable so tests of the limits stay quick.
    int TextTimeoutMs = 5000;
    int BinaryTimeoutMs = 2000;
    int UsbInfoQuietMs = 2000;
    // Longest wait for input within one polling turn.
    int PollWaitMs = 5;
    // The window's events run at most this often while an exchange waits: a turn of the event loop costs more
    // than a whole exchange with a meter that answers at once.
    int EventTurnMs = 10;

private:
    InstrumentResult Exchange(const QByteArray& frame, int minimum, bool oneAtATime, SerialPort::InputMode mode,
                              int limitMs);
    InstrumentResult LastPortFailure() const;
    // Lets the window's events run unless they ran less than EventTurnMs ago.
    void LetEventsRun();

    Workspace& ws_;
    QElapsedTimer eventsRan_;

public:
    SerialPort& Comm;
};
