/*
 * Stands in for a serial device, so code that probes ports and exchanges requests can run without
 * hardware or real waiting. Open tests the current number against Denied and then Present; once
 * open, Write puts the answer into Input, and Read hands over all of Input and empties it. A
 * failure sets an error that stays until ClearError, because a later success does not reset it.
 */
#pragma once
#include "core/instrument/transport/SerialPort.h"

#include <QByteArray>
#include <functional>
#include <set>
#include <vector>

// An in-memory port for the exchange logic: the numbers in Present open, every write is answered at once by
// Responder (whose answer becomes waiting input), and what happened is recorded.
class FakeSerialPort : public SerialPort {
public:
    std::set<int> Present;
    std::set<int> Denied;  // exist, but may not be opened
    // May be left empty: writes then succeed and nothing comes back, like a silent device.
    std::function<QByteArray(const QByteArray& written)> Responder;
    std::vector<int> OpenAttempts;  // port numbers, in order
    QByteArray Written;
    QByteArray Input;
    int number = 1;
    bool open = false;
    PortError error;
    bool hasError = false;

    void SetPortNumber(int n) override { number = n; }
    int PortNumber() const override { return number; }
    bool SetLineSettings(const QString&) override { return true; }
    void SetInputMode(InputMode) override {}
    bool Open() override
    {
        // Recorded before the checks, so refused attempts are listed too.
        OpenAttempts.push_back(number);
        if (Denied.count(number)) {
            Fail(2, QStringLiteral("Permission denied"));
            // Set after Fail, which overwrites the whole error with PermissionDenied false and no
            // device. Port 1 gives /dev/ttyUSB0.
            error.PermissionDenied = true;
            error.Device = QStringLiteral("/dev/ttyUSB%1").arg(number - 1);
            return false;
        }
        if (open || !Present.count(number)) {
            Fail(1, QStringLiteral("No such port"));
            return false;
        }
        open = true;
        return true;
    }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    bool ClearBuffers() override
    {
        if (!open)
            return Fail(kPortNotOpenError, QStringLiteral("Port is not open"));
        Input.clear();
        return true;
    }
    bool Write(const QByteArray& bytes) override
    {
        if (!open)
            return Fail(kPortNotOpenError, QStringLiteral("Port is not open"));
        Written += bytes;
        if (Responder)
            Input += Responder(bytes);
        return true;
    }
    int BytesWaiting() override { return static_cast<int>(Input.size()); }
    QByteArray Read() override
    {
        QByteArray r = Input;
        Input.clear();
        return r;
    }
    // Answers are already in Input when Write returns, so waiting could bring nothing more.
    bool WaitForData(int) override { return false; }
    PortError LastError() const override { return error; }
    bool HasError() const override { return hasError; }
    void ClearError() override
    {
        hasError = false;
        error = {};
    }

private:
    bool Fail(int n, const QString& text)
    {
        hasError = true;
        error = {n, text, false, {}};
        return false;
    }
};
