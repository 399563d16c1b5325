/*
 * Runs an FTDI chip's MPSSE engine as an SPI master: each transfer is put together as a list of
 * command bytes and sent in one go. Listing devices uses a short-lived context, while OpenEx
 * creates one for each opened device and keeps it in a map under its handle. InitDevice has to
 * follow OpenEx before the first Write or Read, since it puts the chip into MPSSE mode and sets
 * the clock. The mutex guards the map and is held through a whole transfer; the listing calls and
 * GetClock use no shared state and do not take it.
 */
#include "MpsseBridge.h"

#include <chrono>
#include <cstring>
#include <ftdi.h>
#include <libusb.h>
#include <string>
#include <vector>

namespace {

constexpr uint8_t PinsIdle = 0x08;      // chip select high, clock and data low
constexpr uint8_t PinsSelected = 0x00;  // chip select low
// One bit for each pin, 1 meaning output: bits 0, 1 and 3 make 0x0B, and bit 2, data in, stays an
// input.
constexpr uint8_t PinDirections = 0x0B; // clock, data out and chip select are outputs
constexpr int ReadTimeoutMs = 1000;

// Walks the attached FTDI devices; `visit` returns true to stop.
template <typename Visit>
FTC_STATUS ForEachDevice(Visit visit)
{
    ftdi_context* ctx = ftdi_new();
    if (!ctx)
        return FTCSPI_INSUFFICIENT_RESOURCES;
    ftdi_device_list* list = nullptr;
    // Vendor and product 0 make libftdi look for its default FTDI ids.
    const int found = ftdi_usb_find_all(ctx, &list, 0, 0);
    if (found < 0) {
        ftdi_free(ctx);
        return FTCSPI_IO_ERROR;
    }
    uint32_t index = 0;
    for (ftdi_device_list* d = list; d; d = d->next, ++index)
        if (visit(ctx, d->dev, index))
            break;
    // Freeing the list drops its references to the devices, so a visitor must finish with its
    // device before it returns; OpenEx opens the device inside the visit for this reason. A walk
    // that finds nothing still succeeds, which is why callers set their "not found" result
    // beforehand.
    ftdi_list_free(&list);
    ftdi_free(ctx);
    return FTCSPI_OK;
}

// The bus number sits above the low byte, which holds the port: bus 2, port 3 gives 0x0203.
uint32_t LocationOf(libusb_device* dev)
{
    return (static_cast<uint32_t>(libusb_get_bus_number(dev)) << 8) | libusb_get_port_number(dev);
}

// The product description, or an empty string when it cannot be read. OpenEx compares against the
// same text that GetDeviceNameLocID hands out.
std::string NameOf(ftdi_context* ctx, libusb_device* dev)
{
    char description[128] = "";
    if (ftdi_usb_get_strings(ctx, dev, nullptr, 0, description, sizeof description, nullptr, 0) < 0)
        return {};
    return description;
}

// The engine takes the length less one, low byte first: 300 bytes are sent as 299, 0x2B then 0x01.
// Zero therefore cannot be expressed and adds no command at all, and 65536 bytes is the most for
// one command.
void AppendBytesOut(std::vector<uint8_t>& commands, const uint8_t* bytes, uint32_t count)
{
    if (count == 0)
        return;
    commands.push_back(0x11); // bytes out on the falling edge, most significant bit first
    commands.push_back(static_cast<uint8_t>((count - 1) & 0xFF));
    commands.push_back(static_cast<uint8_t>((count - 1) >> 8));
    commands.insert(commands.end(), bytes, bytes + count);
}

// Command 0x80 carries levels and directions together, so the directions are repeated each time
// the chip select changes.
void AppendPins(std::vector<uint8_t>& commands, uint8_t value)
{
    commands.insert(commands.end(), {0x80, value, PinDirections});
}

// A partial write counts as a failure, because the engine would be left with half a command.
bool Send(ftdi_context* ctx, const std::vector<uint8_t>& commands)
{
    return ftdi_write_data(ctx, commands.data(), static_cast<int>(commands.size())) == static_cast<int>(commands.size());
}

// Reads exactly `count` bytes or gives up after the timeout; the number read.
uint32_t ReceiveAll(ftdi_context* ctx, uint8_t* buffer, uint32_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ReadTimeoutMs);
    uint32_t done = 0;
    while (done < count && std::chrono::steady_clock::now() < deadline) {
        // Returns 0 while nothing has arrived yet, so the loop keeps asking until the deadline. An
        // error ends it early, and the bytes read so far still count.
        const int n = ftdi_read_data(ctx, buffer + done, static_cast<int>(count - done));
        if (n < 0)
            break;
        done += static_cast<uint32_t>(n);
    }
    return done;
}

} // namespace

// Closes the devices that callers left open.
MpsseBridge::~MpsseBridge()
{
    for (auto& [handle, ctx] : open_) {
        ftdi_usb_close(ctx);
        ftdi_free(ctx);
    }
}

// The caller holds mutex_, and keeps it while using the context, since Close frees it.
ftdi_context* MpsseBridge::Find(FTC_HANDLE handle)
{
    const auto it = open_.find(handle);
    return it == open_.end() ? nullptr : it->second;
}

FTC_STATUS MpsseBridge::GetNumDevices(uint32_t* count)
{
    uint32_t n = 0;
    const FTC_STATUS status = ForEachDevice([&](ftdi_context*, libusb_device*, uint32_t) {
        ++n;
        return false;
    });
    if (status == FTCSPI_OK)
        *count = n;
    return status;
}

FTC_STATUS MpsseBridge::GetDeviceNameLocID(uint32_t index, char* name, uint32_t nameSize, uint32_t* locationId)
{
    FTC_STATUS result = FTCSPI_INVALID_DEVICE_INDEX;
    const FTC_STATUS status = ForEachDevice([&](ftdi_context* ctx, libusb_device* dev, uint32_t i) {
        if (i != index)
            return false;
        const std::string text = NameOf(ctx, dev);
        if (nameSize < text.size() + 1) {
            result = FTCSPI_BUFFER_TOO_SMALL;
        } else {
            std::memcpy(name, text.c_str(), text.size() + 1);
            *locationId = LocationOf(dev);
            result = FTCSPI_OK;
        }
        return true;
    });
    // A failure of the walk itself goes before the visitor's result.
    return status == FTCSPI_OK ? result : status;
}

FTC_STATUS MpsseBridge::OpenEx(const char* name, uint32_t locationId, FTC_HANDLE* handle)
{
    std::lock_guard lock(mutex_);
    FTC_STATUS result = FTCSPI_DEVICE_NOT_FOUND;
    const FTC_STATUS status = ForEachDevice([&](ftdi_context* list, libusb_device* dev, uint32_t) {
        if (LocationOf(dev) != locationId || NameOf(list, dev) != name)
            return false;
        ftdi_context* ctx = ftdi_new();
        if (!ctx) {
            result = FTCSPI_INSUFFICIENT_RESOURCES;
            return true;
        }
        // The channel has to be chosen before the device is opened. A failure of either step is
        // reported as the device being in use.
        if (ftdi_set_interface(ctx, INTERFACE_A) < 0 || ftdi_usb_open_dev(ctx, dev) < 0) {
            ftdi_free(ctx);
            result = FTCSPI_DEVICE_IN_USE;
            return true;
        }
        *handle = next_++;
        // Handles count up from 1 and Close does not hand a number back, so an old handle finds
        // nothing instead of a device opened later.
        open_[*handle] = ctx;
        result = FTCSPI_OK;
        return true;
    });
    return status == FTCSPI_OK ? result : status;
}

FTC_STATUS MpsseBridge::GetClock(uint32_t divisor, uint32_t* frequency)
{
    // The chip takes a 16-bit divisor. Divisor 0 gives 6 MHz, 5 gives 1 MHz and 0xFFFF, rounded
    // down, 91 Hz.
    if (divisor > 0xFFFF)
        return FTCSPI_INVALID_CLOCK_DIVISOR;
    // The MPSSE clock is 12 MHz (the faster chips divide their 60 MHz by five, which InitDevice leaves on),
    // halved once more for each SPI clock cycle.
    *frequency = 6000000 / (divisor + 1);
    return FTCSPI_OK;
}

FTC_STATUS MpsseBridge::InitDevice(FTC_HANDLE handle, uint32_t divisor)
{
    std::lock_guard lock(mutex_);
    ftdi_context* ctx = Find(handle);
    if (!ctx)
        return FTCSPI_INVALID_HANDLE;
    if (divisor > 0xFFFF)
        return FTCSPI_INVALID_CLOCK_DIVISOR;
    // The order matters: old bytes are flushed so that they are not taken for the echo below, and
    // the bit mode is reset before MPSSE is switched on. The first failure skips the rest.
    if (ftdi_usb_reset(ctx) < 0 || ftdi_tcioflush(ctx) < 0 || ftdi_set_latency_timer(ctx, 2) < 0 ||
        ftdi_set_bitmode(ctx, 0, BITMODE_RESET) < 0 || ftdi_set_bitmode(ctx, PinDirections, BITMODE_MPSSE) < 0)
        return FTCSPI_IO_ERROR;
    // An unknown command is answered with 0xFA and the command: the engine is listening.
    const std::vector<uint8_t> bogus = {0xAA};
    uint8_t echo[2] = {};
    if (!Send(ctx, bogus) || ReceiveAll(ctx, echo, 2) != 2 || echo[0] != 0xFA || echo[1] != 0xAA)
        return FTCSPI_MPSSE_NOT_SYNCHRONISED;
    // 0x85 turns the loopback off; 0x86 sets the clock divisor, low byte first. The pins are then
    // put at idle, so that the first frame begins with chip select falling.
    std::vector<uint8_t> setup = {0x85, 0x86, static_cast<uint8_t>(divisor & 0xFF), static_cast<uint8_t>(divisor >> 8)};
    AppendPins(setup, PinsIdle);
    return Send(ctx, setup) ? FTCSPI_OK : FTCSPI_IO_ERROR;
}

FTC_STATUS MpsseBridge::Write(FTC_HANDLE handle, const uint8_t* control, uint32_t controlBits, const uint8_t* data,
                              uint32_t dataBits)
{
    std::lock_guard lock(mutex_);
    ftdi_context* ctx = Find(handle);
    if (!ctx)
        return FTCSPI_INVALID_HANDLE;
    // Chip select falls, control and data follow, and it rises again, all in one buffer. Two
    // control bytes without data make 3 + 5 + 3 = 11 command bytes.
    std::vector<uint8_t> commands;
    AppendPins(commands, PinsSelected);
    AppendBytesOut(commands, control, controlBits / 8);
    AppendBytesOut(commands, data, dataBits / 8);
    AppendPins(commands, PinsIdle);
    return Send(ctx, commands) ? FTCSPI_OK : FTCSPI_WRITE_FAILED;
}

FTC_STATUS MpsseBridge::Read(FTC_HANDLE handle, const uint8_t* control, uint32_t controlBits, uint8_t* received,
                             uint32_t dataBits, uint32_t* receivedBytes)
{
    std::lock_guard lock(mutex_);
    ftdi_context* ctx = Find(handle);
    if (!ctx)
        return FTCSPI_INVALID_HANDLE;
    // Has to be at least 1, which SPI_ReadFrame ensures: the length goes out less one, and 0 would
    // wrap round to 65536 bytes.
    const uint32_t count = dataBits / 8;
    std::vector<uint8_t> commands;
    AppendPins(commands, PinsSelected);
    AppendBytesOut(commands, control, controlBits / 8);
    commands.push_back(0x20); // bytes in on the rising edge, most significant bit first
    commands.push_back(static_cast<uint8_t>((count - 1) & 0xFF));
    commands.push_back(static_cast<uint8_t>((count - 1) >> 8));
    AppendPins(commands, PinsIdle);
    // Without this the chip would hold a short answer back until its latency timer runs out.
    commands.push_back(0x87); // send what was read at once
    if (!Send(ctx, commands))
        return FTCSPI_READ_FAILED;
    *receivedBytes = ReceiveAll(ctx, received, count);
    // A timeout is a success here too, with fewer bytes in receivedBytes, so the caller has to
    // compare that count with what it asked for.
    return FTCSPI_OK;
}

FTC_STATUS MpsseBridge::Close(FTC_HANDLE handle)
{
    std::lock_guard lock(mutex_);
    ftdi_context* ctx = Find(handle);
    if (!ctx)
        return FTCSPI_INVALID_HANDLE;
    ftdi_usb_close(ctx);
    ftdi_free(ctx);
    open_.erase(handle);
    return FTCSPI_OK;
}
