#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// The simulated meter as a child process. Start() waits for the device path it prints and points
// TREMORA_PORTS at it, so port 1 is the meter.
class SimMeterProcess {
public:
    ~SimMeterProcess() { Stop(); }

    bool Start(const QStringList& arguments)
    {
        process_.setProgram(QStringLiteral(TREMORA_METERSIM));
        process_.setArguments(arguments);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start();
        if (!process_.waitForStarted(5000))
            return false;
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(5000))
                return false;
        Device = QString::fromLocal8Bit(process_.readLine()).trimmed();
        qputenv("TREMORA_PORTS", Device.toLocal8Bit());
        return !Device.isEmpty();
    }

    void Stop()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(2000)) {
                process_.kill();
                process_.waitForFinished(2000);
            }
        }
        qunsetenv("TREMORA_PORTS");
    }

    bool Running() const { return process_.state() == QProcess::Running; }

    QString Device;

private:
    QProcess process_;
};
