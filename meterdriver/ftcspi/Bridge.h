// The operations behind the C functions, implemented by the libftdi1 bridge and the simulated one.
#pragma once

#include "ftcspi/Ftcspi.h"

// OpenEx gives out the handle that InitDevice, Write, Read and Close take. Lengths of control and
// data are in bits, but receivedBytes counts bytes.
class Bridge {
public:
    virtual ~Bridge() = default;
    virtual FTC_STATUS GetNumDevices(uint32_t* count) = 0;
    virtual FTC_STATUS GetDeviceNameLocID(uint32_t index, char* name, uint32_t nameSize, uint32_t* locationId) = 0;
    virtual FTC_STATUS OpenEx(const char* name, uint32_t locationId, FTC_HANDLE* handle) = 0;
    virtual FTC_STATUS GetClock(uint32_t divisor, uint32_t* frequency) = 0;
    virtual FTC_STATUS InitDevice(FTC_HANDLE handle, uint32_t divisor) = 0;
    // Implementations divide the bit counts by 8 and drop a remainder, so callers pass whole
    // bytes, with at least one control byte; SPI_WriteFrame and SPI_ReadFrame check this.
    virtual FTC_STATUS Write(FTC_HANDLE handle, const uint8_t* control, uint32_t controlBits, const uint8_t* data,
                             uint32_t dataBits) = 0;
    virtual FTC_STATUS Read(FTC_HANDLE handle, const uint8_t* control, uint32_t controlBits, uint8_t* received,
                            uint32_t dataBits, uint32_t* receivedBytes) = 0;
    virtual FTC_STATUS Close(FTC_HANDLE handle) = 0;
};
