// The C functions: argument checks shared by both bridges, then the simulated or the libftdi1 bridge.
#include "MpsseBridge.h"
#include "SimulatedBridge.h"
#include "ftcspi/Ftcspi.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Both bridges are built on the first call and live until the program ends, which keeps their open
// handles between calls. The variable is read anew on each call, and a handle is known only to the
// bridge that gave it out, so the variable has to stay set or unset from opening to closing. Set
// but empty also selects the simulator.
Bridge& Current()
{
    static SimulatedBridge simulated;
    static MpsseBridge mpsse;
    if (std::getenv("FTCSPI_SIMULATOR"))
        return simulated;
    return mpsse;
}

// Transfers move whole bytes.
bool WholeBytes(uint32_t bits, uint32_t bytes) { return bits % 8 == 0 && bits / 8 <= bytes; }

} // namespace

extern "C" FTC_STATUS SPI_GetNumDevices(uint32_t* count)
{
    if (!count)
        return FTCSPI_NULL_BUFFER;
    return Current().GetNumDevices(count);
}

extern "C" FTC_STATUS SPI_GetDeviceNameLocID(uint32_t index, char* name, uint32_t nameSize, uint32_t* locationId)
{
    if (!name || !locationId)
        return FTCSPI_NULL_BUFFER;
    return Current().GetDeviceNameLocID(index, name, nameSize, locationId);
}

extern "C" FTC_STATUS SPI_OpenEx(const char* name, uint32_t locationId, FTC_HANDLE* handle)
{
    if (!name || !handle)
        return FTCSPI_NULL_BUFFER;
    return Current().OpenEx(name, locationId, handle);
}

extern "C" FTC_STATUS SPI_GetClock(uint32_t clockDivisor, uint32_t* frequency)
{
    if (!frequency)
        return FTCSPI_NULL_BUFFER;
    return Current().GetClock(clockDivisor, frequency);
}

extern "C" FTC_STATUS SPI_InitDevice(FTC_HANDLE handle, uint32_t clockDivisor)
{
    return Current().InitDevice(handle, clockDivisor);
}

extern "C" FTC_STATUS SPI_WriteFrame(FTC_HANDLE handle, const SpiStartCondition* start, int32_t, int32_t,
                                     uint32_t controlBits, const uint8_t* control, uint32_t controlBytes,
                                     int32_t writeData, uint32_t dataBits, const uint8_t* data, uint32_t dataBytes,
                                     const SpiWaitRecord* wait, const SpiPinRecord* pins)
{
    // The start, wait and pin records have to be there, but nothing in them is read. Data may be
    // null when writeData is 0.
    if (!start || !control || !wait || !pins || (writeData && !data))
        return FTCSPI_NULL_BUFFER;
    // With a 2-byte control buffer, 16 bits pass; 12 bits fail as a broken byte and 24 bits as
    // more than the buffer holds.
    if (controlBits == 0 || !WholeBytes(controlBits, controlBytes))
        return FTCSPI_INVALID_PARAMETER;
    // Without data only the control bytes go out. Clearing the count before the check below means
    // that a leftover bit count cannot fail the call or make a bridge read `data`.
    if (!writeData)
        dataBits = 0;
    if (!WholeBytes(dataBits, dataBytes))
        return FTCSPI_INVALID_PARAMETER;
    return Current().Write(handle, control, controlBits, data, dataBits);
}

extern "C" FTC_STATUS SPI_ReadFrame(FTC_HANDLE handle, const SpiStartCondition* start, int32_t, int32_t,
                                    uint32_t controlBits, const uint8_t* control, uint32_t controlBytes, int32_t,
                                    int32_t, uint32_t dataBits, uint8_t* received, uint32_t* receivedBytes,
                                    const SpiWaitRecord* wait)
{
    if (!start || !control || !received || !receivedBytes || !wait)
        return FTCSPI_NULL_BUFFER;
    *receivedBytes = 0;
    // The received count is already 0 at this point, so a refused call reports nothing read. No
    // size of the receiving buffer is passed: the caller has to provide dataBits / 8 bytes. Zero
    // data bits are refused because the bridge encodes the byte count less one.
    if (controlBits == 0 || !WholeBytes(controlBits, controlBytes) || dataBits == 0 || dataBits % 8 != 0)
        return FTCSPI_INVALID_PARAMETER;
    return Current().Read(handle, control, controlBits, received, dataBits, receivedBytes);
}

extern "C" FTC_STATUS SPI_Close(FTC_HANDLE handle) { return Current().Close(handle); }

extern "C" FTC_STATUS SPI_GetStatusText(const char* language, FTC_STATUS status, char* text, uint32_t textSize)
{
    // Indexed by the status code, so the order has to follow the numbers of the FTCSPI_ codes, and
    // a new code needs its text at the same position.
    static const char* const texts[] = {
        "Success",
        "Invalid device handle",
        "Bridge device not found",
        "Bridge device not opened",
        "Input/output error talking to the bridge",
        "Not enough resources for the bridge",
        "Invalid parameter",
        "Invalid device index",
        "A buffer is missing",
        "A buffer is too small",
        "Bridge device is in use by another program",
        "Clock divisor out of range",
        "The bridge did not enter SPI mode",
        "Writing to the bridge failed",
        "Reading from the bridge failed",
        "Language not supported",
        "Unknown status",
        "FTCSPI_SIMULATOR holds a setting the simulator does not know",
    };
    if (!language || !text)
        return FTCSPI_NULL_BUFFER;
    // Upper and lower case are the same here, so "en" is accepted too.
    if (strcasecmp(language, "EN") != 0)
        return FTCSPI_INVALID_LANGUAGE;
    // With 18 texts, codes 0 to 17 have one; from 18 on the call fails and leaves the caller's
    // buffer as it was.
    if (status >= sizeof texts / sizeof texts[0])
        return FTCSPI_UNKNOWN_STATUS;
    const std::size_t length = std::strlen(texts[status]);
    // The terminating zero needs room too: "Success" takes 8 bytes. A text that does not fit is
    // not cut short but refused.
    if (textSize < length + 1)
        return FTCSPI_BUFFER_TOO_SMALL;
    std::memcpy(text, texts[status], length + 1);
    return FTCSPI_OK;
}
