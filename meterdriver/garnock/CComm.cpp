/*
 * Drives a meter over an SPI bridge on behalf of COM callers. Initialise picks the source of the
 * data: a live bridge, a live bridge with recording, or playback of a file with no bridge at all.
 * WriteBuffer then builds and sends one fixed-length request, and ReadBuffer fetches the answer
 * into the caller's array in chunks of at most 64 bytes, polling the meter before each live chunk.
 * simMode_ steers both, and device_ carries the handle from Initialise to the transfers. Failures
 * with a description leave through Fail, which puts the text into the thread's error object.
 */
#include "CComm.h"

#include "comlite/Utf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace garnock {

void ObjectCreated();
void ObjectDestroyed();

namespace {

// One request layout. Only the first LeadLength bytes of Lead are sent; the two flags say which of
// WriteBuffer's arguments are checked and placed in the frame. The rows below stand in instruction
// order, so instruction 5 is row 4, and a row inserted in the middle would renumber those after
// it.
struct Instruction {
    const char* Label;
    uint8_t Lead[3];
    int LeadLength;
    bool UsesIndex;
    bool UsesOffset;
};

// Frames: the lead bytes, the index's four characters, the offset's eight digits, 03, then 0xAA to 24 bytes.
const Instruction Instructions[] = {
    {"*** Request Headers           ***  ", {0x05, 0x10}, 2, false, false},
    {"*** Request Header Length     ***  ", {0x05, 0x11, 0x02}, 3, true, false},
    {"*** Send acknowledgement      ***  ", {0x06}, 1, false, false},
    {"*** Request Measurement Record ***  ", {0x05, 0x13, 0x02}, 3, true, false},
    {"*** Request Time History Record ***  ", {0x05, 0x14, 0x02}, 3, true, true},
};

// Unpadded upper-case hexadecimal: 0xAB gives "AB" and 0x05 gives "5".
std::string HexByte(uint8_t b)
{
    char text[4];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(b));
    return text;
}

} // namespace

// refs_ starts at 1, so whoever creates the object already owns a reference and gives it up with
// Release.
CComm::CComm() { ObjectCreated(); }

CComm::~CComm() { ObjectDestroyed(); }

// Both bases lead to IUnknown, so each answer is cast to one definite base. IUnknown goes through
// IComm every time, because COM compares IUnknown pointers to tell whether two interfaces belong
// to the same object.
HRESULT CComm::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IComm)
        *ppv = static_cast<IComm*>(this);
    else if (riid == IID_ISupportErrorInfo)
        *ppv = static_cast<ISupportErrorInfo*>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CComm::AddRef() { return ++refs_; }

ULONG CComm::Release()
{
    // The count is kept in a local because no member may be touched once the object has deleted
    // itself. The atomic decrement lets just one caller see zero.
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CComm::InterfaceSupportsErrorInfo(REFIID riid) { return riid == IID_IComm ? S_OK : S_FALSE; }

void CComm::Trace(std::string_view text)
{
    if (tracing_)
        log_.Write(text);
}

void CComm::TraceEntry(std::string_view label)
{
    if (tracing_)
        log_.Entry(label);
}

void CComm::TraceBytes(const uint8_t* bytes, std::size_t count)
{
    if (tracing_)
        log_.Bytes(bytes, count);
}

// Sets the thread's error object and hands back hr, so callers can write "return Fail(...)". If
// the error object cannot be created, hr is still returned, just without a description.
HRESULT CComm::Fail(const std::string& description, HRESULT hr)
{
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        const std::u16string text = comlite::ToUtf16(description);
        const std::u16string source = comlite::ToUtf16(ProgId);
        create->SetGUID(IID_IComm);
        create->SetSource(const_cast<LPOLESTR>(source.c_str()));
        create->SetDescription(const_cast<LPOLESTR>(text.c_str()));
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            // SetErrorInfo takes its own reference, so the ones obtained here are released
            // afterwards.
            SetErrorInfo(0, info);
            info->Release();
        }
        create->Release();
    }
    return hr;
}

// Turns a bridge status into a text for both the trace and the error object; the prefix goes into
// the trace alone. The caller gets DISP_E_EXCEPTION whatever the status was, so the text is what
// tells failures apart.
HRESULT CComm::BridgeFail(FTC_STATUS status, std::string_view tracePrefix)
{
    char text[100] = "";
    if (SPI_GetStatusText("EN", status, text, sizeof text) != FTCSPI_OK)
        std::snprintf(text, sizeof text, "Bridge status %u", static_cast<unsigned>(status));
    Trace(std::string(tracePrefix) + text);
    return Fail(text);
}

// Order matters here: the log opens first so that later steps can be traced, then the simulation
// file, then the bridge. Each step returns at its first failure.
HRESULT CComm::Initialise(BSTR bstrQuenbyLogFile, BSTR bstrQuenbySimFile, int32_t lSimMode, int32_t)
{
    if (SysStringLen(bstrQuenbyLogFile) > 0) {
        tracing_ = true;
        log_.Open(comlite::BstrToUtf8(bstrQuenbyLogFile));
        Trace("\nREVISED DRIVER PROTOCOL\n\n");
        TraceEntry("CComm::Initialise()");
    }
    // Without a file name lSimMode is ignored. Mode 1 records and goes on to open the bridge, mode
    // 2 plays back, and other values open no file and continue live.
    if (SysStringLen(bstrQuenbySimFile) > 0) {
        simMode_ = lSimMode;
        if (simFile_.is_open())
            simFile_.close();
        // Drops end-of-file or error flags left by an earlier playback or recording.
        simFile_.clear();
        const std::string name = comlite::BstrToUtf8(bstrQuenbySimFile);
        // A recording that silently goes nowhere, or a playback of nothing, is reported here rather than later.
        if (lSimMode == 1) {
            // Appending keeps earlier recordings in the file, and binary mode stops byte values
            // such as 0x0A from being translated.
            simFile_.open(name, std::ios::out | std::ios::app | std::ios::binary);
            if (!simFile_.is_open())
                return Fail("Cannot open the simulation file " + name + " for recording");
        } else if (lSimMode == 2) {
            simFile_.open(name, std::ios::in | std::ios::binary);
            if (!simFile_.is_open())
                return Fail("Cannot open the simulation file " + name + " for playback");
            // Playback ends here, before the first bridge call, so it works with no device
            // attached.
            return S_OK;
        }
    }

    Trace("SPI_GetNumDevices\n");
    uint32_t devices = 0;
    FTC_STATUS status = SPI_GetNumDevices(&devices);
    if (status != FTCSPI_OK)
        return BridgeFail(status, " Thrown Error ");
    if (devices == 0) {
        Trace(" No Devices found\n");
        return Fail(" No Devices found\n");
    }
    if (devices > 2) {
        // Which of several bridges leads to the meter cannot be told; opening none and going on would
        // initialise a handle that was never opened.
        const std::string description =
            "Found " + std::to_string(devices) + " bridge devices; connect no more than two";
        Trace(" Thrown Error " + description);
        return Fail(description);
    }
    // A repeated Initialise closes the handle of the previous one; otherwise device_ would be
    // overwritten and the old handle could no longer be closed.
    if (deviceOpen_) {
        SPI_Close(device_);
        deviceOpen_ = false;
    }
    char name[100] = "";
    uint32_t location = 0;
    // A single device is taken at index 0. With two, the one at index 1 is used.
    if (devices == 1) {
        Trace("SPI_GetDeviceNameLocID\n");
        status = SPI_GetDeviceNameLocID(0, name, 100, &location);
        if (status != FTCSPI_OK)
            return BridgeFail(status, " Thrown Error ");
        Trace("SPI_OpenEx\n");
    } else {
        status = SPI_GetDeviceNameLocID(1, name, 50, &location);
        if (status != FTCSPI_OK)
            return BridgeFail(status, " Thrown Error ");
    }
    status = SPI_OpenEx(name, location, &device_);
    if (status != FTCSPI_OK)
        return BridgeFail(status, " Thrown Error ");
    // Set as soon as the open succeeds, so that if the clock or mode setup below fails,
    // Uninitialise or the next Initialise still closes the handle.
    deviceOpen_ = true;

    Trace("SPI_GetClock\n");
    // The frequency is not used further; the call's status is what counts, stopping setup if the
    // divisor is refused.
    uint32_t frequency = 0;
    status = SPI_GetClock(ClockDivisor, &frequency);
    if (status != FTCSPI_OK)
        return BridgeFail(status, " Thrown Error ");
    Trace("SPI_InitDevice\n");
    status = SPI_InitDevice(device_, ClockDivisor);
    if (status != FTCSPI_OK)
        return BridgeFail(status, " Thrown Error ");
    Trace("SPI_SetMode\n");
    Trace("Success\n");
    initialised_ = true;
    return S_OK;
}

// May be called repeatedly or without a successful Initialise, since the handle is closed only
// while deviceOpen_ is set. The trace log, the simulation file and the mode stay as they are.
HRESULT CComm::Uninitialise()
{
    TraceEntry("\nCComm::UnInitialise()");
    initialised_ = false;
    if (deviceOpen_) {
        SPI_Close(device_);
        deviceOpen_ = false;
    }
    return S_OK;
}

// Answers with a fixed text and no bridge traffic. The caller owns the returned string and must
// free it.
HRESULT CComm::WriteAndRead(BSTR, BSTR* ReadBuffer)
{
    if (!ReadBuffer)
        return E_POINTER;
    *ReadBuffer = comlite::AllocBstr("Hello World");
    return *ReadBuffer ? S_OK : E_OUTOFMEMORY;
}

// Checks the arguments, builds a 24-byte frame, traces it and sends it. Arguments that the chosen
// instruction does not use are not checked. The answer is fetched separately with ReadBuffer.
HRESULT CComm::WriteBuffer(int32_t lInstruction, BSTR bstrIndex, int32_t lOffset)
{
    TraceEntry("\nCComm::WriteBuffer()");
    auto refuse = [&](const std::string& description) {
        Trace("Thrown Error " + description);
        return Fail(description, E_INVALIDARG);
    };
    if (lInstruction < 1 || lInstruction > 5)
        return refuse("Unknown instruction " + std::to_string(lInstruction) + "; instructions are 1 to 5");
    const Instruction& instruction = Instructions[lInstruction - 1];
    // The index's first four characters go into the frame: a shorter index would leave them undefined.
    if (instruction.UsesIndex && SysStringLen(bstrIndex) < 4)
        return refuse("The index must have four characters");
    // Eight digits fill the offset's place exactly; a longer number would push the frame out of shape.
    if (instruction.UsesOffset && (lOffset < -9999999 || lOffset > 99999999))
        return refuse("The offset " + std::to_string(lOffset) + " does not fit in eight characters");

    // The longest layout, instruction 5, takes 3 lead bytes, 4 index characters, 8 digits and the
    // 0x03, 16 in all, which leaves 8 bytes of padding. A longer layout must still fit in
    // FrameLength.
    uint8_t frame[FrameLength];
    int length = 0;
    for (int i = 0; i < instruction.LeadLength; ++i)
        frame[length++] = instruction.Lead[i];
    // Only the low byte of each UTF-16 unit is sent, so characters above 0xFF lose their upper
    // half.
    if (instruction.UsesIndex)
        for (int i = 0; i < 4; ++i)
            frame[length++] = static_cast<uint8_t>(bstrIndex[i] & 0xFF);
    if (instruction.UsesOffset) {
        char digits[16];
        // Zero-padded to eight characters with the sign counted: 42 gives "00000042" and -42 gives
        // "-0000042". This is why the lower limit has one digit fewer than the upper.
        std::snprintf(digits, sizeof digits, "%08d", static_cast<int>(lOffset));
        for (int i = 0; i < 8; ++i)
            frame[length++] = static_cast<uint8_t>(digits[i]);
    }
    if (instruction.UsesIndex)
        frame[length++] = 0x03;
    Trace(instruction.Label);
    std::fill(frame + length, frame + FrameLength, 0xAA);
    TraceBytes(frame, FrameLength);

    // In playback the request is checked and traced like a live one but not sent, as there is no
    // open device.
    if (simMode_ == 2)
        return S_OK;
    SpiStartCondition start{};
    SpiWaitRecord wait{};
    SpiPinRecord pins{};
    const uint8_t control = WriteControl;
    const FTC_STATUS status =
        SPI_WriteFrame(device_, &start, 0, 0, 8, &control, 1, 1, FrameLength * 8, frame, FrameLength, &wait, &pins);
    if (status != FTCSPI_OK)
        return BridgeFail(status, "Thrown Error ");
    return S_OK;
}

// Polls with one-byte reads until the meter signals ready, then reads the chunk in a single
// transfer. chunk must not exceed MaxChunk, the size the local buffer is made for. out is written
// only after a complete transfer.
HRESULT CComm::ReadChunkLive(uint8_t* out, int chunk)
{
    SpiStartCondition start{};
    SpiWaitRecord wait{};
    const uint8_t control = ReadControl;
    auto countFail = [&](uint32_t asked, uint32_t got) {
        const std::string description =
            "The bridge returned " + std::to_string(got) + " of " + std::to_string(asked) + " bytes";
        Trace("Thrown Error " + description);
        return Fail(description);
    };
    uint8_t ready = 0;
    for (int polls = 1;; ++polls) {
        uint32_t got = 0;
        const FTC_STATUS status = SPI_ReadFrame(device_, &start, 0, 0, 8, &control, 1, 0, 0, 8, &ready, &got, &wait);
        if (status != FTCSPI_OK)
            return BridgeFail(status, "Thrown Error ");
        if (got != 1)
            return countFail(1, got);
        Trace("Poll:" + HexByte(ready) + " ");
        if (ready == ReadyWithExtraByte || ready == Ready)
            break;
        // Tested after the ready check, so a ready byte on poll 500 still counts. There is no
        // pause between polls; the limit is a number of reads, not a time.
        if (polls >= MaxPolls) {
            Trace("Thrown Error : Timeout waiting for meter response");
            return Fail("Timeout waiting for meter response");
        }
    }
    // After 0xAB the data is preceded by one byte that is not part of it. A chunk of 64 is then
    // read as 65 bytes and copied from the second on; after 0xAC exactly 64 are read.
    const int extra = ready == ReadyWithExtraByte ? 1 : 0;
    const uint32_t want = static_cast<uint32_t>(chunk + extra);
    uint8_t buffer[MaxChunk + 1];
    uint32_t got = 0;
    const FTC_STATUS status =
        SPI_ReadFrame(device_, &start, 0, 0, 8, &control, 1, 0, 0, want * 8, buffer, &got, &wait);
    if (status != FTCSPI_OK)
        return BridgeFail(status, "Thrown Error ");
    if (got != want)
        return countFail(want, got);
    std::memcpy(out, buffer + extra, static_cast<std::size_t>(chunk));
    return S_OK;
}

// Stands in for ReadChunkLive with the same contract: on success chunk bytes are in out, otherwise
// the error object is set.
HRESULT CComm::ReadChunkPlayback(uint8_t* out, int chunk)
{
    std::string error;
    if (!simFile_.is_open()) {
        error = "No simulation file is open for playback";
    } else {
        Trace("Bef----" + std::to_string(static_cast<long long>(simFile_.tellg())) + "----");
        // Past the end the recording has nothing more to give: stale bytes would pass for the meter's.
        if (ReadSimulationRecord(simFile_, out, static_cast<std::size_t>(chunk), error))
            return S_OK;
    }
    Trace("Thrown Error " + error);
    return Fail(error);
}

// Fills the caller's array with *plReadLength bytes. The length is only read, never updated. Once
// the lock is taken, each way out has to release it, including the failures inside the loop.
HRESULT CComm::ReadBuffer(SAFEARRAY** pLarr, int32_t* plReadLength)
{
    TraceEntry("\nCComm::ReadBuffer()");
    if (!pLarr || !plReadLength)
        return E_POINTER;
    SAFEARRAY* array = *pLarr;
    HRESULT hr = SafeArrayLock(array);
    if (FAILED(hr))
        return hr;
    const int32_t length = *plReadLength;
    // A zero or negative length asks for nothing and succeeds without touching the meter.
    if (length < 1)
        return SafeArrayUnlock(array);
    // The bytes go from the array's first element on and the array is not resized: it must hold them all.
    if (array->cDims != 1 || array->cbElements != 1 || array->rgsabound[0].cElements < static_cast<ULONG>(length)) {
        SafeArrayUnlock(array);
        const std::string description = "The array holds " + std::to_string(array->rgsabound[0].cElements) +
                                        " bytes, fewer than the " + std::to_string(length) + " asked for";
        Trace("Thrown Error " + description);
        return Fail(description, E_INVALIDARG);
    }
    auto* bytes = static_cast<uint8_t*>(array->pvData);
    int32_t received = 0;
    while (received < length) {
        // A length of 150 is read as chunks of 64, 64 and 22. When a later chunk fails, the
        // earlier ones remain in the array although the call reports failure.
        const int chunk = std::min(MaxChunk, length - received);
        hr = simMode_ == 2 ? ReadChunkPlayback(bytes + received, chunk) : ReadChunkLive(bytes + received, chunk);
        if (FAILED(hr)) {
            SafeArrayUnlock(array);
            return hr;
        }
        // The record holds the chunk as delivered, with any extra leading byte already removed,
        // followed by RecordEnd. Flushing after each record puts it in the file before the next
        // chunk is requested and brings write errors to light here.
        if (simMode_ == 1 && simFile_.is_open()) {
            simFile_.write(reinterpret_cast<const char*>(bytes + received), chunk);
            simFile_.put(static_cast<char>(RecordEnd));
            simFile_.flush();
            if (!simFile_.good()) {
                SafeArrayUnlock(array);
                const std::string description = "Writing the simulation file failed";
                Trace("Thrown Error " + description);
                return Fail(description);
            }
        }
        TraceBytes(bytes + received, static_cast<std::size_t>(chunk));
        Trace("\n");
        received += chunk;
    }
    return SafeArrayUnlock(array);
}

} // namespace garnock
