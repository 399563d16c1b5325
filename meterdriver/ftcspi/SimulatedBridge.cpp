/*
 * Stands in for a bridge with a meter behind it, steered by the comma-separated settings in
 * FTCSPI_SIMULATOR. Each operation takes the mutex and calls Refresh first, which parses the
 * variable again only when its text has changed. A Write starts a new byte stream; after it, a
 * Read is a poll until one answers 0xAB or 0xAC, the next Read delivers data, and then polling
 * begins again. The stream and the polling state are shared by all handles, not kept for each one.
 */
#include "SimulatedBridge.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// The whole text has to be a number that fits: empty text, a sign or "12x" fails. `out` may have
// been changed by then, but Refresh marks the settings as not valid in that case.
bool ParseCount(std::string_view text, uint32_t& out)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string Hex(const uint8_t* bytes, uint32_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (uint32_t i = 0; i < count; ++i) {
        if (i)
            out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0xF];
    }
    return out;
}

} // namespace

// The letters begin again after Z, so devices 0 and 26 have the same name; OpenEx compares the
// location as well.
std::string SimulatedBridge::DeviceName(uint32_t index)
{
    return std::string("Simulated SPI bridge ") + static_cast<char>('A' + index % 26);
}

// Called with mutex_ held. False means that the variable holds something unknown, and the calling
// operation then stops with FTCSPI_SIMULATOR_SETTING.
bool SimulatedBridge::Refresh()
{
    const char* value = std::getenv("FTCSPI_SIMULATOR");
    const std::string current = value ? value : "";
    // The same text keeps the open handles and the stream between calls. An unset variable reads
    // like an empty one.
    if (current == source_)
        return settings_.Valid;
    source_ = current;
    settings_ = Settings{};
    // A changed setting starts from nothing: handles opened before it are no longer open.
    openMask_ = 0;
    pollsSinceReady_ = 0;
    ready_ = false;
    nextIsAb_ = true;
    lastWasAb_ = false;
    streamStart_ = 0;
    streamPosition_ = 0;
    std::string_view rest = current;
    // For "devices=2,busy=3" the first round takes "devices=2" and leaves "busy=3"; the second
    // finds no comma and takes the rest. Empty items and "1" change nothing, so the value 1 just
    // means the defaults.
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (item.empty() || item == "1")
            continue;
        if (item.substr(0, 8) == "devices=" && ParseCount(item.substr(8), settings_.Devices))
            continue;
        if (item.substr(0, 5) == "busy=" && ParseCount(item.substr(5), settings_.Busy))
            continue;
        if (item == "never-ready") {
            settings_.NeverReady = true;
            continue;
        }
        if (item == "short-read") {
            settings_.ShortRead = true;
            continue;
        }
        // A name that is not in the list falls through to the end of the loop and makes the
        // settings not valid.
        if (item.substr(0, 5) == "fail=") {
            static const char* const operations[] = {"count", "name", "open", "clock", "init", "write", "poll", "read"};
            bool known = false;
            for (const char* op : operations)
                known = known || item.substr(5) == op;
            if (known) {
                settings_.Fail = std::string(item.substr(5));
                continue;
            }
        }
        if (item.substr(0, 4) == "log=" && item.size() > 4) {
            settings_.Log = std::string(item.substr(4));
            continue;
        }
        // The remaining items are still read, but one unknown item is enough to fail each call
        // until the text changes.
        settings_.Valid = false;
    }
    return settings_.Valid;
}

void SimulatedBridge::Log(const std::string& line)
{
    if (settings_.Log.empty())
        return;
    // Opened and closed for each line, so the log is complete after each call. If it cannot be
    // opened, the line is dropped and the operation goes on.
    if (std::FILE* f = std::fopen(settings_.Log.c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

// One bit of the mask stands for each device. The range is tested first, which keeps the shift
// below 32.
bool SimulatedBridge::IsOpen(FTC_HANDLE handle) const
{
    return handle >= FirstHandle && handle < FirstHandle + 32 && (openMask_ & (1u << (handle - FirstHandle)));
}

FTC_STATUS SimulatedBridge::GetNumDevices(uint32_t* count)
{
    std::lock_guard lock(mutex_);
    if (!Refresh())
        return FTCSPI_SIMULATOR_SETTING;
    if (!count)
        return FTCSPI_NULL_BUFFER;
    Log("count " + std::to_string(settings_.Devices));
    if (Fails("count"))
        return FTCSPI_IO_ERROR;
    *count = settings_.Devices;
    return FTCSPI_OK;
}

FTC_STATUS SimulatedBridge::GetDeviceNameLocID(uint32_t index, char* name, uint32_t nameSize, uint32_t* locationId)
{
    std::lock_guard lock(mutex_);
    if (!Refresh())
        return FTCSPI_SIMULATOR_SETTING;
    Log("name " + std::to_string(index));
    if (Fails("name"))
        return FTCSPI_DEVICE_NOT_FOUND;
    // Only 32 devices have a bit in openMask_, so higher indexes are refused even if the setting
    // asks for more.
    if (index >= settings_.Devices || index >= 32)
        return FTCSPI_INVALID_DEVICE_INDEX;
    if (!name || !locationId)
        return FTCSPI_NULL_BUFFER;
    const std::string text = DeviceName(index);
    if (nameSize < text.size() + 1)
        return FTCSPI_BUFFER_TOO_SMALL;
    std::memcpy(name, text.c_str(), text.size() + 1);
    *locationId = LocationId(index);
    return FTCSPI_OK;
}

FTC_STATUS SimulatedBridge::OpenEx(const char* name, uint32_t locationId, FTC_HANDLE* handle)
{
    std::lock_guard lock(mutex_);
    if (!Refresh())
        return FTCSPI_SIMULATOR_SETTING;
    if (!name || !handle)
        return FTCSPI_NULL_BUFFER;
    if (Fails("open")) {
        Log("open failed");
        return FTCSPI_DEVICE_IN_USE;
    }
    for (uint32_t i = 0; i < settings_.Devices && i < 32; ++i) {
        if (DeviceName(i) == name && LocationId(i) == locationId) {
            // A device can be open only once. Its handle follows from its index, so closing and
            // opening it again gives the same number.
            if (openMask_ & (1u << i))
                return FTCSPI_DEVICE_IN_USE;
            openMask_ |= 1u << i;
            *handle = FirstHandle + i;
            Log("open " + std::to_string(*handle));
            return FTCSPI_OK;
        }
    }
    return FTCSPI_DEVICE_NOT_FOUND;
}

FTC_STATUS SimulatedBridge::GetClock(uint32_t divisor, uint32_t* frequency)
{
    std::lock_guard lock(mutex_);
    if (!Refresh())
        return FTCSPI_SIMULATOR_SETTING;
    Log("clock " + std::to_string(divisor));
    // The same limit and formula as in MpsseBridge, so a divisor gives the same frequency with
    // either bridge.
    if (Fails("clock") || divisor > 0xFFFF)
        return FTCSPI_INVALID_CLOCK_DIVISOR;
    if (!frequency)
        return FTCSPI_NULL_BUFFER;
    *frequency = 6000000 / (divisor + 1);
    return FTCSPI_OK;
}

FTC_STATUS SimulatedBridge::InitDevice(FTC_HANDLE handle, uint32_t divisor)
{
    std::lock_guard lock(mutex_);
    if (!Refresh())
        return FTCSPI_SIMULATOR_SETTING;
    Log("init " + std::to_string(divisor));
    if (!IsOpen(handle))
        return FTCSPI_INVALID_HANDLE;
    if (Fails("init"))
        return FTCSPI_MPSSE_NOT_SYNCHRONISED;
    if (divisor > 0xFFFF)
        return FTCSPI_INVALID_CLOCK_DIVISOR;
    return FTCSPI_OK;
}

FTC_STATUS SimulatedBridge::Write(FTC_HANDLE handle, const uint8_t* control, uint32_t controlBits, const uint8_t* data,
                                  uint32_t dataBits)
{
    std::lock_guard lock(mutex_);
    if (!Refresh())
        return FTCSPI_SIMULATOR_SETTING;
    if (!IsOpen(handle))
        return FTCSPI_INVALID_HANDLE;
    const uint32_t bytes = dataBits / 8;
    // Only the first control byte is logged, and it is read without a check, so there has to be
    // one. Data may be null when its count is 0.
    Log("write " + Hex(control, 1) + ": " + Hex(data, bytes));
    if (Fails("write"))
        return FTCSPI_WRITE_FAILED;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        sum += data[i];
    // The low byte of the sum starts the stream: 01 04 FF add up to 0x104 and start it at 04, so
    // the answer depends on the request. nextIsAb_ is left alone, and the alternation runs on
    // across requests.
    streamStart_ = static_cast<uint8_t>(sum);
    streamPosition_ = 0;
    ready_ = false;
    pollsSinceReady_ = 0;
    return FTCSPI_OK;
}

FTC_STATUS SimulatedBridge::Read(FTC_HANDLE handle, const uint8_t* control, uint32_t controlBits, uint8_t* received,
                                 uint32_t dataBits, uint32_t* receivedBytes)
{
    std::lock_guard lock(mutex_);
    if (!Refresh())
        return FTCSPI_SIMULATOR_SETTING;
    if (!IsOpen(handle))
        return FTCSPI_INVALID_HANDLE;
    const uint32_t bytes = dataBits / 8;
    if (!ready_) {
        // A poll: the meter says whether it has data.
        if (Fails("poll")) {
            Log("poll " + Hex(control, 1) + ": failed");
            return FTCSPI_READ_FAILED;
        }
        uint8_t answer = 0x00;
        // With busy=2 the first two polls answer 0x00 and the third says that data is ready. With
        // never-ready that answer does not come.
        if (!settings_.NeverReady && pollsSinceReady_ >= settings_.Busy) {
            answer = nextIsAb_ ? 0xAB : 0xAC;
            lastWasAb_ = nextIsAb_;
            nextIsAb_ = !nextIsAb_;
            ready_ = true;
            pollsSinceReady_ = 0;
        } else {
            ++pollsSinceReady_;
        }
        // The answer is repeated through the whole buffer, however many bytes the poll asks for.
        for (uint32_t i = 0; i < bytes; ++i)
            received[i] = answer;
        *receivedBytes = bytes;
        Log("poll " + Hex(control, 1) + ": " + Hex(&answer, 1));
        return FTCSPI_OK;
    }
    // Cleared before the failure test, so after a failed read the next Read is a poll again.
    ready_ = false;
    Log("read " + Hex(control, 1) + ": " + std::to_string(bytes));
    if (Fails("read"))
        return FTCSPI_READ_FAILED;
    uint32_t i = 0;
    // After 0xAB the data begins with an extra 0xEE that uses up no place in the stream. With
    // start 04, a read of four bytes gives EE 04 05 06, and the next one, after 0xAC, gives 07 08
    // 09 0A. Values wrap from FF to 00.
    if (lastWasAb_ && bytes > 0)
        received[i++] = 0xEE;
    for (; i < bytes; ++i)
        received[i] = static_cast<uint8_t>(streamStart_ + streamPosition_++);
    *receivedBytes = settings_.ShortRead && bytes > 0 ? bytes - 1 : bytes;
    // With short-read the buffer is filled and the stream moves on in full; only the reported
    // count is one less.
    return FTCSPI_OK;
}

FTC_STATUS SimulatedBridge::Close(FTC_HANDLE handle)
{
    std::lock_guard lock(mutex_);
    if (!Refresh())
        return FTCSPI_SIMULATOR_SETTING;
    Log("close " + std::to_string(handle));
    if (!IsOpen(handle))
        return FTCSPI_INVALID_HANDLE;
    // Frees the device for another OpenEx; the stream and polling state stay as they are.
    openMask_ &= ~(1u << (handle - FirstHandle));
    return FTCSPI_OK;
}
