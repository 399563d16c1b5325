/* libftcspi: SPI master operations over a USB bridge chip in MPSSE mode, as C functions.
 * Real bridges are driven through libftdi1. When the environment variable FTCSPI_SIMULATOR is set, every
 * operation talks to one simulated meter instead (see SimulatedBridge.h for its settings and behaviour). */
#ifndef FTCSPI_FTCSPI_H
#define FTCSPI_FTCSPI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t FTC_STATUS;
typedef uint32_t FTC_HANDLE;

enum {
    FTCSPI_OK = 0,
    FTCSPI_INVALID_HANDLE = 1,
    FTCSPI_DEVICE_NOT_FOUND = 2,
    FTCSPI_DEVICE_NOT_OPENED = 3,
    FTCSPI_IO_ERROR = 4,
    FTCSPI_INSUFFICIENT_RESOURCES = 5,
    FTCSPI_INVALID_PARAMETER = 6,
    FTCSPI_INVALID_DEVICE_INDEX = 7,
    FTCSPI_NULL_BUFFER = 8,
    FTCSPI_BUFFER_TOO_SMALL = 9,
    FTCSPI_DEVICE_IN_USE = 10,
    FTCSPI_INVALID_CLOCK_DIVISOR = 11,
    FTCSPI_MPSSE_NOT_SYNCHRONISED = 12,
    FTCSPI_WRITE_FAILED = 13,
    FTCSPI_READ_FAILED = 14,
    FTCSPI_INVALID_LANGUAGE = 15,
    FTCSPI_UNKNOWN_STATUS = 16,
    FTCSPI_SIMULATOR_SETTING = 17
};

/* How the chip-select and data lines rest before a transfer. A zeroed record: all low, chip select on ADBUS3. */
typedef struct SpiStartCondition {
    int32_t ClockIdleHigh;
    int32_t DataOutIdleHigh;
    int32_t ChipSelectIdleHigh;
    uint32_t ChipSelectPin;
} SpiStartCondition;

/* Waiting for a line to signal the end of a write. A zeroed record: no wait. */
typedef struct SpiWaitRecord {
    int32_t WaitForWriteComplete;
    uint32_t WaitPin;
    int32_t CompleteWhenHigh;
    uint32_t TimeoutMs;
} SpiWaitRecord;

/* The four general-purpose high pins. A zeroed record: left as they are. */
typedef struct SpiPinRecord {
    int32_t Drive[4];
    int32_t High[4];
} SpiPinRecord;

/* The number of bridge devices attached. */
FTC_STATUS SPI_GetNumDevices(uint32_t* count);
/* Device `index`'s name (zero-terminated, at most nameSize bytes with the zero) and its USB location id. */
FTC_STATUS SPI_GetDeviceNameLocID(uint32_t index, char* name, uint32_t nameSize, uint32_t* locationId);
/* Opens the device with that name and location id. */
FTC_STATUS SPI_OpenEx(const char* name, uint32_t locationId, FTC_HANDLE* handle);
/* The SPI clock frequency in Hz that a clock divisor gives. */
FTC_STATUS SPI_GetClock(uint32_t clockDivisor, uint32_t* frequency);
/* Puts the opened device into SPI master mode at that clock divisor. */
FTC_STATUS SPI_InitDevice(FTC_HANDLE handle, uint32_t clockDivisor);
/* With chip select active: clocks out controlBits of the control bytes, then (when writeData) dataBits of the
 * data bytes, most significant bit first unless lsbFirst. */
FTC_STATUS SPI_WriteFrame(FTC_HANDLE handle, const SpiStartCondition* start, int32_t clockOutOnRisingEdge,
                          int32_t lsbFirst, uint32_t controlBits, const uint8_t* control, uint32_t controlBytes,
                          int32_t writeData, uint32_t dataBits, const uint8_t* data, uint32_t dataBytes,
                          const SpiWaitRecord* wait, const SpiPinRecord* pins);
/* With chip select active: clocks out controlBits of the control bytes, then clocks in dataBits into `received`
 * (which holds at least (dataBits + 7) / 8 bytes) and gives the number of bytes received. */
FTC_STATUS SPI_ReadFrame(FTC_HANDLE handle, const SpiStartCondition* start, int32_t clockOutOnRisingEdge,
                         int32_t lsbFirst, uint32_t controlBits, const uint8_t* control, uint32_t controlBytes,
                         int32_t clockInOnRisingEdge, int32_t lsbFirstIn, uint32_t dataBits, uint8_t* received,
                         uint32_t* receivedBytes, const SpiWaitRecord* wait);
/* Closes the device. */
FTC_STATUS SPI_Close(FTC_HANDLE handle);
/* A readable text for a status, in a language ("EN" only), zero-terminated in at most textSize bytes. */
FTC_STATUS SPI_GetStatusText(const char* language, FTC_STATUS status, char* text, uint32_t textSize);

#ifdef __cplusplus
}
#endif

#endif
