#pragma once
#include "MeterLogs.h"

#include <QString>
#include <cstdio>

struct SimOptions {
    QString RecordPath;  // every frame received, one line of hexadecimal bytes each
    bool RecordCloses = false;  // and a line "closed" each time the client closes the line after using it
    // "", "silence", "reopen", "usbinfo-length", "short-data", "garbled-data", "late-data", "hangup"
    QString Fault;
    int BlockDelayMs = 0;  // before every LOG_DATA and FIRMWARE_DATA reply
    int LateMs = 7000;     // how late a "late-data" reply comes
    int HangupAfter = 1;   // LOG_DATA replies sent before a "hangup" closes the line
};

// The simulated meter on the master side of a pseudo-terminal.
class MeterSim {
public:
    MeterSim(SimMeter meter, SimOptions options) : meter_(std::move(meter)), options_(std::move(options)) {}
    ~MeterSim();

    // Opens the pseudo-terminal; false with a reason on failure.
    bool Open(QString& error);
    // The device path clients open.
    QString DevicePath() const { return devicePath_; }
    // Serves requests until the line is hung up (fault) or the process is ended.
    int Run();

private:
    void Handle(const QByteArray& frame);
    void Reply(const QByteArray& bytes);
    void Record(const QByteArray& frame);
    void LineClosed();
    QByteArray Lead(std::uint8_t command) const;

    SimMeter meter_;
    SimOptions options_;
    int master_ = -1;
    QString devicePath_;
    std::FILE* record_ = nullptr;
    QByteArray input_;
    bool usbInfoIgnored_ = false;
    int dataReplies_ = 0;
    bool hungUp_ = false;
    bool lineUsed_ = false;  // the client sent something since it last closed the line
};
