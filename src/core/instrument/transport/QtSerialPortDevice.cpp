#include "core/instrument/transport/QtSerialPortDevice.h"

#include "core/instrument/transport/CommEventHandler.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

bool IsUsbDevice(const QString& name)
{
    return name.startsWith(QLatin1String("ttyUSB")) || name.startsWith(QLatin1String("ttyACM"));
}

}  // namespace

QtSerialPortDevice::QtSerialPortDevice()
{
    QObject::connect(&port_, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) { OnError(e); });
}

QtSerialPortDevice::~QtSerialPortDevice()
{
    port_.disconnect();
    if (port_.isOpen())
        port_.close();
}

QStringList QtSerialPortDevice::PortList()
{
    const QString fromEnv = qEnvironmentVariable("TREMORA_PORTS");
    if (!fromEnv.isEmpty())
        return fromEnv.split(QLatin1Char(':'), Qt::SkipEmptyParts);

    QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    std::stable_sort(ports.begin(), ports.end(), [](const QSerialPortInfo& a, const QSerialPortInfo& b) {
        const bool ua = IsUsbDevice(a.portName()), ub = IsUsbDevice(b.portName());
        if (ua != ub)
            return ua;
        if (a.portName().size() != b.portName().size())
            return a.portName().size() < b.portName().size();  // ttyUSB2 before ttyUSB10
        return a.portName() < b.portName();
    });
    QStringList list;
    for (const auto& info : ports)
        list << info.systemLocation();
    return list;
}

void QtSerialPortDevice::SetPortNumber(int number)
{
    portNumber_ = number;
}

bool QtSerialPortDevice::SetLineSettings(const QString& settings)
{
    const QStringList parts = settings.split(QLatin1Char(','));
    bool ok = parts.size() == 4;
    const int baud = ok ? parts[0].trimmed().toInt(&ok) : 0;
    const QString parity = ok ? parts[1].trimmed().toUpper() : QString();
    const int dataBits = ok ? parts[2].trimmed().toInt(&ok) : 0;
    const QString stop = ok ? parts[3].trimmed() : QString();
    if (!ok || baud <= 0 || dataBits < 5 || dataBits > 8 || !QStringLiteral("NEOMS").contains(parity) ||
        parity.size() != 1 || (stop != QLatin1String("1") && stop != QLatin1String("2") && stop != QLatin1String("1.5"))) {
        Fail(QSerialPort::UnsupportedOperationError, QStringLiteral("Invalid line settings: %1").arg(settings));
        return false;
    }
    lineSettings_ = settings;
    const QSerialPort::Parity p = parity == QLatin1String("N")   ? QSerialPort::NoParity
                                  : parity == QLatin1String("E") ? QSerialPort::EvenParity
                                  : parity == QLatin1String("O") ? QSerialPort::OddParity
                                  : parity == QLatin1String("M") ? QSerialPort::MarkParity
                                                                 : QSerialPort::SpaceParity;
    port_.setBaudRate(baud);
    port_.setParity(p);
    port_.setDataBits(static_cast<QSerialPort::DataBits>(dataBits));
    port_.setStopBits(stop == QLatin1String("1")   ? QSerialPort::OneStop
                      : stop == QLatin1String("2") ? QSerialPort::TwoStop
                                                   : QSerialPort::OneAndHalfStop);
    return true;
}

bool QtSerialPortDevice::Open()
{
    if (port_.isOpen()) {
        Fail(QSerialPort::OpenError, QStringLiteral("Port already open"));
        return false;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!cachedAt_.isValid() || cachedAt_.msecsTo(now) > 1000 || portNumber_ == 1) {
        cachedList_ = PortList();
        cachedAt_ = now;
    }
    if (portNumber_ < 1 || portNumber_ > cachedList_.size()) {
        Fail(QSerialPort::DeviceNotFoundError, QStringLiteral("No serial port number %1").arg(portNumber_));
        return false;
    }
    const QString device = cachedList_[portNumber_ - 1];
    if (!QFileInfo::exists(device)) {
        Fail(QSerialPort::DeviceNotFoundError, QStringLiteral("No such device: %1").arg(device));
        error_.Device = device;
        return false;
    }
    port_.setPortName(device);
    device_ = device;
    ClearError();
    opening_ = true;
    const bool opened = port_.open(QIODevice::ReadWrite);
    opening_ = false;
    if (!opened) {
        const QSerialPort::SerialPortError code = port_.error();
        Fail(code, port_.errorString());
        error_.Device = device;
        // A device in use by another program also gives a permission error; only a device this user may not
        // read and write is a matter of group membership.
        const QFileInfo info(device);
        error_.PermissionDenied = code == QSerialPort::PermissionError && !(info.isReadable() && info.isWritable());
        port_.clearError();
        return false;
    }
    port_.clearError();
    return true;
}

void QtSerialPortDevice::Close()
{
    if (port_.isOpen())
        port_.close();
    port_.clearError();
}

bool QtSerialPortDevice::IsOpen() const
{
    return port_.isOpen();
}

bool QtSerialPortDevice::ClearBuffers()
{
    if (!port_.isOpen()) {
        Fail(QSerialPort::NotOpenError, QStringLiteral("Port is not open"));
        return false;
    }
    // Bytes already taken into Qt's own buffer are discarded with those still in the driver.
    port_.readAll();
    return port_.clear(QSerialPort::AllDirections) || !hasError_;
}

bool QtSerialPortDevice::Write(const QByteArray& bytes)
{
    if (!port_.isOpen()) {
        Fail(QSerialPort::NotOpenError, QStringLiteral("Port is not open"));
        return false;
    }
    // Straight to the device while Qt holds nothing unwritten: Qt's own write wakes its event notifiers and
    // waits for them even when the device takes the bytes at once, which costs more than a short exchange with
    // the meter. Whatever the device does not take at once, and any failure, goes through Qt's write below,
    // which reports it as before.
    qsizetype done = 0;
    const int handle = port_.handle();
    if (handle >= 0 && port_.bytesToWrite() == 0) {
        while (done < bytes.size()) {
            const ssize_t n = ::write(handle, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (!(n < 0 && errno == EINTR))
                break;
        }
    }
    if (done == bytes.size())
        return !hasError_;
    const QByteArray rest = bytes.mid(done);
    if (port_.write(rest) != rest.size())
        return false;
    // Hand the bytes to the driver now rather than at the next event-loop turn.
    port_.waitForBytesWritten(50);
    if (port_.error() == QSerialPort::TimeoutError)
        port_.clearError();
    return !hasError_;
}

int QtSerialPortDevice::BytesWaiting()
{
    if (!port_.isOpen())
        return 0;
    return static_cast<int>(port_.bytesAvailable());
}

QByteArray QtSerialPortDevice::Read()
{
    if (!port_.isOpen())
        return {};
    return port_.readAll();
}

bool QtSerialPortDevice::WaitForData(int msecs)
{
    if (!port_.isOpen())
        return false;
    const bool more = port_.waitForReadyRead(msecs);
    if (port_.error() == QSerialPort::TimeoutError)
        port_.clearError();
    return more;
}

void QtSerialPortDevice::ClearError()
{
    hasError_ = false;
    error_ = {};
}

void QtSerialPortDevice::Fail(QSerialPort::SerialPortError code, const QString& description)
{
    hasError_ = true;
    error_ = {};
    error_.Number = static_cast<int>(code);
    error_.Description = description;
}

void QtSerialPortDevice::OnError(QSerialPort::SerialPortError code)
{
    // Timeouts are the short waits of polling; open failures are reported by Open itself.
    if (code == QSerialPort::NoError || code == QSerialPort::TimeoutError || opening_)
        return;
    Fail(code, port_.errorString());
    error_.Device = device_;
    // A read or resource failure of a device that is no longer there says little by itself (a hung-up line
    // often reports a stale system error); say what happened.
    const bool gone = !QFileInfo::exists(device_);
    if ((code == QSerialPort::ReadError || code == QSerialPort::ResourceError) && gone)
        error_.Description = QStringLiteral("The device %1 went away (cable unplugged or meter switched off)").arg(device_);
    // A resource error is the device being removed; a read error on an open line is its hang-up.
    error_.ConnectionLost = code == QSerialPort::ResourceError || code == QSerialPort::ReadError;
    const PortError error = error_;
    const int eventCode = CommEventCodeFor(code);
    // Delivered at the next turn of the event loop (every wait runs one), not from inside the port's own
    // notification, since the handler may ask the user and close the port.
    QMetaObject::invokeMethod(
        &port_,
        [this, eventCode, error] {
            if (OnCommEvent)
                OnCommEvent(eventCode, error);
        },
        Qt::QueuedConnection);
}
