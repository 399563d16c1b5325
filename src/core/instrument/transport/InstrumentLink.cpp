#include "core/instrument/transport/InstrumentLink.h"

#include "core/app/Workspace.h"
#include "core/instrument/transport/ByteCodecs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

namespace {

const QByteArray kNoResponse = QByteArrayLiteral("NORESPONSE");

}  // namespace

QByteArray MakeFrame(MeterCommand command, const QByteArray& payload)
{
    QByteArray frame;
    frame.reserve(payload.size() + 4);
    frame.append(char(0x02));
    frame.append(static_cast<char>(command));
    frame.append(static_cast<char>(static_cast<std::uint8_t>(payload.size())));
    frame.append(payload);
    frame.append(char(0x03));
    return frame;
}

QString PortErrorText(const PortError& error)
{
    return QStringLiteral("ERROR - %1: %2").arg(error.Number).arg(error.Description);
}

bool IsErrorReply(const QByteArray& reply)
{
    return reply.startsWith("ERROR");
}

bool IsErrorReply(const QString& reply)
{
    return reply.startsWith(QLatin1String("ERROR"));
}

QByteArray InstrumentLink::ErrorReply() const
{
    return PortErrorText(Comm.LastError()).toLatin1();
}

void InstrumentLink::ClosePort()
{
    if (Comm.IsOpen())
        Comm.Close();
}

bool InstrumentLink::ConnectionLost() const
{
    return !Comm.IsOpen() || (Comm.HasError() && Comm.LastError().ConnectionLost);
}

QByteArray InstrumentLink::SendCommand(const QByteArray& frame, int minimum, bool oneAtATime)
{
    return Exchange(frame, minimum, oneAtATime, SerialPort::InputMode::Text, TextTimeoutMs);
}

QByteArray InstrumentLink::SendBinaryCommand(const QByteArray& frame, int minimum)
{
    return Exchange(frame, minimum, false, SerialPort::InputMode::Binary, BinaryTimeoutMs);
}

QByteArray InstrumentLink::Exchange(const QByteArray& frame, int minimum, bool oneAtATime,
                                    SerialPort::InputMode mode, int limitMs)
{
    Comm.ClearError();
    Comm.SetInputMode(mode);
    if (!Comm.ClearBuffers())
        return ErrorReply();
    if (oneAtATime) {
        for (char c : frame)
            if (!Comm.Write(QByteArray(1, c)))
                return ErrorReply();
    } else if (!Comm.Write(frame)) {
        return ErrorReply();
    }

    QElapsedTimer elapsed;
    elapsed.start();
    QByteArray reply;
    for (;;) {
        if (Comm.HasError() || !Comm.IsOpen()) {
            if (!Comm.HasError())
                return PortErrorText({kPortNotOpenError, QStringLiteral("The port was closed"), false, {}}).toLatin1();
            return ErrorReply();
        }
        if (Comm.BytesWaiting() > 0)
            reply += Comm.Read();
        if (reply.size() >= minimum)
            return reply;
        if (elapsed.elapsed() > limitMs)
            return QByteArrayLiteral("ERROR - TIMED OUT");
        // A turn that waits lets the window events run first (a Cancel sets AbortRequested), at most every
        // EventTurnMs; a reply that is already complete is returned without a turn of the event loop.
        LetEventsRun();
        if (ws_.AbortRequested)
            return {};
        Comm.WaitForData(PollWaitMs);
    }
}

void InstrumentLink::LetEventsRun()
{
    if (eventsRan_.isValid() && eventsRan_.elapsed() < EventTurnMs)
        return;
    QCoreApplication::processEvents();
    eventsRan_.start();
}

QByteArray InstrumentLink::RequestUsbInfo()
{
    const QByteArray frame = MakeFrame(MeterCommand::USB_INFO);
    for (int attempt = 0;; ++attempt) {
        Comm.ClearError();
        Comm.SetInputMode(SerialPort::InputMode::Text);
        if (!Comm.ClearBuffers() || !Comm.Write(frame))
            return ErrorReply();

        QElapsedTimer quiet;
        quiet.start();
        int last = 0;
        int waiting = 0;
        for (;;) {
            QCoreApplication::processEvents();
            if (ws_.AbortRequested)
                return {};
            if (Comm.HasError())
                return ErrorReply();
            waiting = Comm.BytesWaiting();
            if (waiting != last) {
                last = waiting;
                quiet.restart();
            }
            if (waiting == 20 || quiet.elapsed() >= UsbInfoQuietMs)
                break;
            Comm.WaitForData(PollWaitMs);
        }

        if (waiting > 0) {
            const QByteArray reply = Comm.Read();
            return reply.isEmpty() ? kNoResponse : reply;
        }
        if (attempt > 0)
            return kNoResponse;
        // Some meters answer only on a freshly opened port.
        Comm.Close();
        Comm.ClearError();
        if (!Comm.Open())
            return ErrorReply();
    }
}

bool InstrumentLink::TryOpenPort(int portNumber)
{
    Comm.Close();
    Comm.SetPortNumber(portNumber);
    Comm.SetInputMode(SerialPort::InputMode::Text);
    Comm.ClearError();
    const bool opened = Comm.Open();
    if (!opened) {
        const PortError error = Comm.LastError();
        if (error.PermissionDenied && PortAccessHint.isEmpty())
            PortAccessHint = QStringLiteral("The serial port %1 exists but this user may not open it: add the user "
                                            "to the 'dialout' group and log in again.")
                                 .arg(error.Device);
    }
    Comm.Close();
    return opened;
}

bool InstrumentLink::IdentifyInstrument(QString& message)
{
    DeviceModel.clear();
    DeviceProduct.clear();
    DeviceSerialNumber.clear();
    FirmwareVersion.clear();
    PortAccessHint.clear();
    ws_.InstrumentResponded = false;

    std::vector<int> order;
    const int usePort = ws_.Prefs.UsePort;
    if (usePort >= 1 && usePort <= 255)
        order.push_back(usePort);
    for (int n = 1; n <= 255; ++n)
        if (n != usePort)
            order.push_back(n);

    bool anyOpened = false;
    bool silent = false;
    QString errorText;
    for (int n : order) {
        if (!TryOpenPort(n))
            continue;
        anyOpened = true;
        Comm.SetPortNumber(n);
        if (!Comm.Open()) {
            // The port went away between the trial and now.
            message = PortErrorText(Comm.LastError());
            return false;
        }
        const QByteArray reply = RequestUsbInfo();
        if (ws_.AbortRequested) {
            message.clear();
            return false;
        }
        if (reply == kNoResponse) {
            silent = true;
            ws_.InstrumentResponded = false;
            continue;
        }
        ws_.InstrumentResponded = true;
        if (IsErrorReply(reply)) {
            errorText = QString::fromLatin1(reply);
        } else if (reply.size() == 16 || reply.size() == 20) {
            const bool familyB = reply.size() == 20;
            const int m = familyB ? 11 : 7;
            FirmwareVersion = QString::number(LongAt(reply, 3));
            DeviceModel = QString::number(LongAt(reply, m));
            DeviceSerialNumber = QString::number(LongAt(reply, m + 4));
            DeviceProduct = familyB ? QStringLiteral("*") + QString::number(LongAt(reply, 7)) : QString();
            return true;
        } else {
            errorText = QStringLiteral("ERROR - Unexpected USB_INFO length returned");
        }
        if (!silent)
            break;
    }

    if (anyOpened) {
        if (!errorText.isEmpty())
            message = errorText;
        else if (silent)
            message = QStringLiteral("Instrument not responding. Acquire function aborted.");
    } else {
        message = QStringLiteral("Could not find a valid serial port on this machine");
        if (!PortAccessHint.isEmpty())
            message += QLatin1Char('\n') + PortAccessHint;
    }
    return false;
}
