#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// What went wrong in a port operation: a number and a description, as shown in "ERROR - n: description".
struct PortError {
    int Number = 0;
    QString Description;
    // The port exists but this user may not open it (on Linux: not in the 'dialout' group).
    bool PermissionDenied = false;
    QString Device;  // the device path the port number stood for, when known
    // The line to the meter is gone: the cable was pulled, the meter switched off or hung up.
    bool ConnectionLost = false;
};

// The error number of an operation on a port that is not open.
constexpr int kPortNotOpenError = 10;

// The numbered serial port, reduced to the operations the instrument link needs.
// Operations that can fail return false and leave the failure in LastError().
class SerialPort {
public:
    enum class InputMode { Text = 0, Binary = 1 };

    virtual ~SerialPort() = default;

    // 1-255; takes effect at the next Open.
    virtual void SetPortNumber(int number) = 0;
    virtual int PortNumber() const = 0;
    // "115200,N,8,1": baud, parity letter, data bits, stop bits.
    virtual bool SetLineSettings(const QString& settings) = 0;
    virtual void SetInputMode(InputMode mode) = 0;
    // Fails at once for a number with no device or a device that is in use or not permitted.
    virtual bool Open() = 0;
    // Harmless on a closed port.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Discards the bytes waiting in both directions.
    virtual bool ClearBuffers() = 0;
    virtual bool Write(const QByteArray& bytes) = 0;
    // Received bytes not yet read.
    virtual int BytesWaiting() = 0;
    // All waiting bytes; the input buffer is then empty.
    virtual QByteArray Read() = 0;
    // Blocks at most msecs for more input to arrive (the short wait of each polling turn). False when none came
    // or the port failed (see LastError).
    virtual bool WaitForData(int msecs) = 0;

    // The failure of the last failed operation (or of the line while open).
    virtual PortError LastError() const = 0;
    // True while an error raised since the last ClearError is pending.
    virtual bool HasError() const = 0;
    virtual void ClearError() = 0;

    // Line events and errors reported by the port while it is open, as event codes (see CommEventHandler).
    std::function<void(int eventCode, const PortError& error)> OnCommEvent;
};
