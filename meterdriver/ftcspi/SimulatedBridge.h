// A simulated bridge with one simulated meter behind it, chosen by setting FTCSPI_SIMULATOR.
//
// The variable's value is a comma-separated list of settings (an empty value or "1" takes the defaults):
//   devices=N      the number of bridge devices reported (default 1; all lead to the same meter)
//   busy=N         "not ready" bytes (0x00) the meter answers to polls before each ready byte (default 3)
//   never-ready    the meter answers every poll with 0x00
//   fail=OP        operation OP fails with its status: count, name, open, clock, init, write, poll, read
//                  (poll is a one-byte read while the meter is not ready, read the data transfer after it)
//   short-read     the data transfer returns one byte fewer than asked, with status 0
//   log=PATH       appends one line per operation to PATH (see below)
// The settings are read again whenever the variable's value changes; a change starts the meter afresh.
//
// The meter: after each ready byte it answers polls with `busy` bytes 0x00 and then a ready byte, 0xAB and
// 0xAC in turn (0xAB first). The read after a ready byte is the data transfer; after 0xAB it starts with one
// extra byte 0xEE. The data bytes form one stream per request: after a frame is written, byte k of the stream
// (k = 0, 1, 2, ... over all data transfers since that frame) is (S + k) mod 256, where S is the sum of the
// frame's bytes mod 256 (S = 0 before the first frame).
//
// Log lines: "count N", "name I", "open HANDLE", "clock DIVISOR", "init DIVISOR",
// "write CC: 06 AA ..." (the control byte, then the data bytes, in hexadecimal), "poll CD: 00" (the control
// byte and the answer), "read CD: N" (the control byte and the bytes transferred, extra byte included),
// "close HANDLE".
#pragma once

#include "Bridge.h"

#include <cstdio>
#include <mutex>
#include <string>

class SimulatedBridge final : public Bridge {
public:
    FTC_STATUS GetNumDevices(uint32_t* count) override;
    FTC_STATUS GetDeviceNameLocID(uint32_t index, char* name, uint32_t nameSize, uint32_t* locationId) override;
    FTC_STATUS OpenEx(const char* name, uint32_t locationId, FTC_HANDLE* handle) override;
    FTC_STATUS GetClock(uint32_t divisor, uint32_t* frequency) override;
    FTC_STATUS InitDevice(FTC_HANDLE handle, uint32_t divisor) override;
    FTC_STATUS Write(FTC_HANDLE handle, const uint8_t* control, uint32_t controlBits, const uint8_t* data,
                     uint32_t dataBits) override;
    FTC_STATUS Read(FTC_HANDLE handle, const uint8_t* control, uint32_t controlBits, uint8_t* received,
                    uint32_t dataBits, uint32_t* receivedBytes) override;
    FTC_STATUS Close(FTC_HANDLE handle) override;

    // The device names and location ids the simulator reports.
    static std::string DeviceName(uint32_t index);
    static uint32_t LocationId(uint32_t index) { return 0x1011 + index * 0x10; }
    static constexpr FTC_HANDLE FirstHandle = 0x5100;

private:
    struct Settings {
        bool Valid = true;
        uint32_t Devices = 1;
        uint32_t Busy = 3;
        bool NeverReady = false;
        std::string Fail;
        bool ShortRead = false;
        std::string Log;
    };
    // Reads FTCSPI_SIMULATOR again when it changed; false when its value is not understood.
    bool Refresh();
    void Log(const std::string& line);
    bool Fails(const char* operation) const { return settings_.Fail == operation; }
    bool IsOpen(FTC_HANDLE handle) const;

    std::mutex mutex_;
    std::string source_ = "\x01"; // never a value of the variable, so the first call reads it
    Settings settings_;
    // The meter.
    uint32_t openMask_ = 0;
    uint32_t pollsSinceReady_ = 0;
    bool ready_ = false;
    bool nextIsAb_ = true;
    bool lastWasAb_ = false;
    uint8_t streamStart_ = 0;
    uint32_t streamPosition_ = 0;
};
