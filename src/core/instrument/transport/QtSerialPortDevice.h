#pragma once
#include "core/instrument/transport/SerialPort.h"

#include <QDateTime>
#include <QSerialPort>
#include <QStringList>

// The serial port over QSerialPort. Port n is the n-th device of the port list: the colon-separated
// TREMORA_PORTS when that environment variable is set, otherwise the system's serial ports with USB devices
// (ttyUSB*, ttyACM*) first.
class QtSerialPortDevice : public SerialPort {
public:
    QtSerialPortDevice();
    ~QtSerialPortDevice() override;

    void SetPortNumber(int number) override;
    int PortNumber() const override { return portNumber_; }
    bool SetLineSettings(const QString& settings) override;
    void SetInputMode(InputMode mode) override { mode_ = mode; }
    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    bool ClearBuffers() override;
    bool Write(const QByteArray& bytes) override;
    int BytesWaiting() override;
    QByteArray Read() override;
    bool WaitForData(int msecs) override;
    PortError LastError() const override { return error_; }
    bool HasError() const override { return hasError_; }
    void ClearError() override;

    // The device paths that port numbers 1, 2, ... stand for at this moment.
    static QStringList PortList();

private:
    void Fail(QSerialPort::SerialPortError code, const QString& description);
    void OnError(QSerialPort::SerialPortError code);

    QSerialPort port_;
    int portNumber_ = 1;
    InputMode mode_ = InputMode::Text;
    QString lineSettings_;
    QString device_;
    PortError error_;
    bool hasError_ = false;
    bool opening_ = false;
    // The system list is asked at most once a second, so a scan over 255 numbers asks it once.
    QStringList cachedList_;
    QDateTime cachedAt_;
};
