// Real bridges: FTDI chips with an MPSSE engine (FT2232, FT4232H, FT232H) through libftdi1. Channel A is the
// SPI master: ADBUS0 clock, ADBUS1 data out, ADBUS2 data in, ADBUS3 chip select (active low).
#pragma once

#include "Bridge.h"

#include <map>
#include <mutex>

struct ftdi_context;

class MpsseBridge final : public Bridge {
public:
    ~MpsseBridge() override;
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

private:
    ftdi_context* Find(FTC_HANDLE handle);

    std::mutex mutex_;
    std::map<FTC_HANDLE, ftdi_context*> open_;
    FTC_HANDLE next_ = 1;
};
