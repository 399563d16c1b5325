/*
 * Frames commands, exchanges them with a meter over the serial port and searches the ports for
 * one. The drivers' exchanges share one polling loop in Exchange, while RequestUsbInfo has its own
 * because its reply length is not known beforehand. Identify tries the ports in turn through
 * TryOpenPort and RequestUsbInfo and, on success, leaves the port open for the exchanges that
 * follow. Waiting runs window events on the calling thread, so a cancel or a closed port can
 * appear in the middle of any wait.
 */
#include "core/instrument/transport/InstrumentLink.h"

#include "core/app/Workspace.h"
#include "core/instrument/transport/ByteCodecs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

QByteArray MakeFrame(MeterCommand command, const QByteArray& payload)
{
    QByteArray frame;
    // The four extra bytes are start, command, length and end; USB_INFO without a payload is 02 01
    // 00 03.
    frame.reserve(payload.size() + 4);
    frame.append(char(0x02));
    frame.append(static_cast<char>(command));
    frame.append(static_cast<char>(static_cast<std::uint8_t>(payload.size())));
    frame.append(payload);
    frame.append(char(0x03));
    return frame;
}

InstrumentResult PortFailure(const PortError& error)
{
    return InstrumentResult::PortFailure(error.Number, error.Description);
}

InstrumentResult InstrumentLink::LastPortFailure() const
{
    return PortFailure(Comm.LastError());
}

void InstrumentLink::ClosePort()
{
    if (Comm.IsOpen())
        Comm.Close();
}

bool InstrumentLink::ConnectionLost() const
{
    // Ask before the next exchange, which clears the port's error. A port closed by the user's
    // Cancel counts as lost too.
    return !Comm.IsOpen() || (Comm.HasError() && Comm.LastError().ConnectionLost);
}

InstrumentResult InstrumentLink::SendCommand(const QByteArray& frame, int minimum, bool oneAtATime)
{
    return Exchange(frame, minimum, oneAtATime, SerialPort::InputMode::Text, TextTimeoutMs);
}

InstrumentResult InstrumentLink::SendBinaryCommand(const QByteArray& frame, int minimum)
{
    return Exchange(frame, minimum, false, SerialPort::InputMode::Binary, BinaryTimeoutMs);
}

InstrumentResult InstrumentLink::Exchange(const QByteArray& frame, int minimum, bool oneAtATime,
                                          SerialPort::InputMode mode, int limitMs)
{
    // An old error would end the new exchange at once, and leftover input would be counted as part
    // of its reply, so both are cleared before sending.
    Comm.ClearError();
    Comm.SetInputMode(mode);
    if (!Comm.ClearBuffers())
        return LastPortFailure();
    if (oneAtATime) {
        for (char c : frame)
            if (!Comm.Write(QByteArray(1, c)))
                return LastPortFailure();
    } else if (!Comm.Write(frame)) {
        return LastPortFailure();
    }

    QElapsedTimer elapsed;
    elapsed.start();
    QByteArray reply;
    for (;;) {
        // Checked on every turn because the events run below may close the port without recording
        // an error.
        if (Comm.HasError() || !Comm.IsOpen()) {
            if (!Comm.HasError())
                return InstrumentResult::PortFailure(kPortNotOpenError, QStringLiteral("The port was closed"));
            return LastPortFailure();
        }
        if (Comm.BytesWaiting() > 0)
            reply += Comm.Read();
        // Completeness is tested before the time limit, so a reply completed on the last turn
        // still counts. Surplus bytes are returned as well.
        if (reply.size() >= minimum)
            return InstrumentResult::Received(reply);
        if (elapsed.elapsed() > limitMs)
            return InstrumentResult::Of(InstrumentStatus::Timeout);
        // A turn that waits lets the window events run first (a Cancel sets AbortRequested), at most every
        // EventTurnMs; a reply that is already complete is returned without a turn of the event loop.
        LetEventsRun();
        if (ws_.AbortRequested)
            return InstrumentResult::Of(InstrumentStatus::Cancelled);
        Comm.WaitForData(PollWaitMs);
    }
}

void InstrumentLink::LetEventsRun()
{
    // The timer is invalid until the first call, which therefore runs the events at once.
    if (eventsRan_.isValid() && eventsRan_.elapsed() < EventTurnMs)
        return;
    QCoreApplication::processEvents();
    // Started after the events have run, so the time they took does not count towards the pause.
    eventsRan_.start();
}

InstrumentResult InstrumentLink::RequestUsbInfo()
{
    const QByteArray frame = MakeFrame(MeterCommand::USB_INFO);
    // At most two attempts: silence on the first reopens the port, silence on the second is a
    // Timeout.
    for (int attempt = 0;; ++attempt) {
        Comm.ClearError();
        Comm.SetInputMode(SerialPort::InputMode::Text);
        if (!Comm.ClearBuffers() || !Comm.Write(frame))
            return LastPortFailure();

        QElapsedTimer quiet;
        quiet.start();
        int last = 0;
        int waiting = 0;
        for (;;) {
            QCoreApplication::processEvents();
            if (ws_.AbortRequested)
                return InstrumentResult::Of(InstrumentStatus::Cancelled);
            if (Comm.HasError())
                return LastPortFailure();
            waiting = Comm.BytesWaiting();
            // The bytes stay in the port while they are counted, and each change restarts the
            // quiet period.
            if (waiting != last) {
                last = waiting;
                quiet.restart();
            }
            // Twenty bytes is the longest reply Identify accepts and ends the wait at once. A
            // 16-byte reply could still be growing, so it is taken only after UsbInfoQuietMs
            // without a new byte.
            if (waiting == 20 || quiet.elapsed() >= UsbInfoQuietMs)
                break;
            Comm.WaitForData(PollWaitMs);
        }

        if (waiting > 0) {
            const QByteArray reply = Comm.Read();
            return reply.isEmpty() ? InstrumentResult::Of(InstrumentStatus::Timeout) : InstrumentResult::Received(reply);
        }
        if (attempt > 0)
            return InstrumentResult::Of(InstrumentStatus::Timeout);
        // Some meters answer only on a freshly opened port.
        Comm.Close();
        Comm.ClearError();
        if (!Comm.Open())
            return LastPortFailure();
    }
}

bool InstrumentLink::TryOpenPort(int portNumber)
{
    // The port may still be open from the previous trial, and opening an open port fails.
    Comm.Close();
    Comm.SetPortNumber(portNumber);
    Comm.SetInputMode(SerialPort::InputMode::Text);
    Comm.ClearError();
    const bool opened = Comm.Open();
    if (!opened) {
        const PortError error = Comm.LastError();
        // Only the first refused port supplies the hint; Identify clears it before each search.
        if (error.PermissionDenied && PortAccessHint.isEmpty())
            PortAccessHint = QStringLiteral("The serial port %1 exists but this user may not open it: add the user "
                                            "to the 'dialout' group and log in again.")
                                 .arg(error.Device);
    }
    Comm.Close();
    return opened;
}

InstrumentResult InstrumentLink::Identify()
{
    DeviceModel.clear();
    DeviceProduct.clear();
    DeviceSerialNumber.clear();
    FirmwareVersion.clear();
    PortAccessHint.clear();
    ws_.InstrumentResponded = false;

    // The preferred port comes first and is not repeated: a UsePort of 3 gives 3, 1, 2, 4 and so
    // on, while a value outside 1 to 255 gives plain ascending order.
    std::vector<int> order;
    const int usePort = ws_.Prefs.UsePort;
    if (usePort >= 1 && usePort <= 255)
        order.push_back(usePort);
    for (int n = 1; n <= 255; ++n)
        if (n != usePort)
            order.push_back(n);

    // Separates a search where no port opened, which ends as NoDevice or NoAccess, from one where
    // a port opened but no meter was identified.
    bool anyOpened = false;
    bool silent = false;
    // The failure of the first meter that answered wrongly; a silent port goes on to the next.
    InstrumentResult failure = InstrumentResult::Of(InstrumentStatus::Timeout);
    for (int n : order) {
        if (!TryOpenPort(n))
            continue;
        anyOpened = true;
        Comm.SetPortNumber(n);
        // The port went away between the trial and now.
        if (!Comm.Open())
            return LastPortFailure();
        const InstrumentResult reply = RequestUsbInfo();
        if (ws_.AbortRequested)
            return InstrumentResult::Of(InstrumentStatus::Cancelled);
        if (reply.Status == InstrumentStatus::Timeout) {
            silent = true;
            ws_.InstrumentResponded = false;
            continue;
        }
        // Anything but silence counts as a response here, a port failure included.
        ws_.InstrumentResponded = true;
        const QByteArray& bytes = reply.Bytes;
        if (!reply.Ok()) {
            failure = reply;
        } else if (bytes.size() == 16 || bytes.size() == 20) {
            // Fields are four bytes each from offset 3. The 16-byte reply holds firmware, model
            // and serial at 3, 7 and 11; the 20-byte one has the product at 7, which moves model
            // and serial to 11 and 15.
            const bool familyB = bytes.size() == 20;
            const int m = familyB ? 11 : 7;
            FirmwareVersion = QString::number(LongAt(bytes, 3));
            DeviceModel = QString::number(LongAt(bytes, m));
            DeviceSerialNumber = QString::number(LongAt(bytes, m + 4));
            DeviceProduct = familyB ? QStringLiteral("*") + QString::number(LongAt(bytes, 7)) : QString();
            return reply;
        } else {
            failure = InstrumentResult::Of(InstrumentStatus::ProtocolError,
                                           QStringLiteral("Unexpected USB_INFO length returned"));
        }
        if (!silent)
            break;
    }
    // When every opened port stayed silent, this is still the initial Timeout.
    if (anyOpened)
        return failure;
    return PortAccessHint.isEmpty() ? InstrumentResult::Of(InstrumentStatus::NoDevice)
                                    : InstrumentResult::Of(InstrumentStatus::NoAccess, PortAccessHint);
}

bool InstrumentLink::IdentifyInstrument(QString& message)
{
    // The message is set for every failure and left untouched on success.
    const InstrumentResult result = Identify();
    switch (result.Status) {
    case InstrumentStatus::Success: return true;
    case InstrumentStatus::Cancelled: message.clear(); break;
    case InstrumentStatus::Timeout: message = QStringLiteral("Instrument not responding. Acquire function aborted."); break;
    case InstrumentStatus::NoDevice:
    case InstrumentStatus::NoAccess:
        message = QStringLiteral("Could not find a valid serial port on this machine");
        if (!result.ErrorText.isEmpty())
            message += QLatin1Char('\n') + result.ErrorText;
        break;
    case InstrumentStatus::ProtocolError:
    case InstrumentStatus::IoError: message = InstrumentErrorText(result); break;
    }
    return false;
}
