// garnock-demo: creates "Garnock.Comm" through the per-user registry, asks a meter (real, or the simulated one
// when FTCSPI_SIMULATOR is set) for its headers and one measurement record, and prints the bytes. With
// --record it keeps what it read in a simulation file that --playback later replays without a device.
#include "comlite/ComBase.h"
#include "comlite/Utf.h"
#include "garnock/IComm.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Runs one short session with the component: the command line is parsed first, then the class is
// looked up and created, and Initialise gets the file names and the mode. Two exchanges follow,
// first the headers and then the record, each a written request and a read into a byte array that
// is printed as hexadecimal. A failed step skips the exchanges after it. HRESULT failures are
// turned into a line on the error output and exit status 1, while a wrong call ends with the usage
// and status 2.
int Usage(int code)
{
    std::fprintf(code ? stderr : stdout,
                 "Usage: garnock-demo [--log FILE] [--record FILE | --playback FILE] [--index NNNN]\n"
                 "                    [--header-length N] [--record-length N]\n"
                 "  --log FILE          trace log (default garnock-trace.log)\n"
                 "  --record FILE       also write every byte read to a simulation file\n"
                 "  --playback FILE     replay a simulation file instead of talking to a meter\n"
                 "  --index NNNN        the measurement record to ask for (default 0001)\n"
                 "  --header-length N   bytes to read after requesting the headers (default 64)\n"
                 "  --record-length N   bytes to read after requesting the record (default 150)\n"
                 "  -h, --help          show this help and exit\n"
                 "Register the component first: comreg libgarnock.so\n");
    return code;
}

// Prints what failed, with the error object's description when there is one.
int Report(const char* what, HRESULT hr)
{
    std::string description;
    IErrorInfo* info = nullptr;
    // GetErrorInfo takes the error object out of its slot and hands over a reference, so the text
    // can be fetched once and info must be released here.
    if (GetErrorInfo(0, &info) == S_OK && info) {
        comlite::Bstr text;
        info->GetDescription(text.Out());
        description = text.Utf8();
        info->Release();
    }
    std::fprintf(stderr, "garnock-demo: %s failed (0x%08X)%s%s\n", what, static_cast<unsigned>(hr),
                 description.empty() ? "" : ": ", description.c_str());
    // The value serves as main's exit status; Exchange drops it and returns the HRESULT instead.
    return 1;
}

void Print(const char* title, const uint8_t* bytes, int32_t count)
{
    std::printf("%s (%d bytes):\n", title, static_cast<int>(count));
    // A line ends after every sixteenth byte and after the last one: with 18 bytes, the breaks
    // follow i = 15 and i = 17. A count of 0 prints the title alone.
    for (int32_t i = 0; i < count; ++i)
        std::printf("%02X%s", bytes[i], (i % 16 == 15 || i + 1 == count) ? "\n" : " ");
}

// Accepts a whole decimal number from 1 to 65536 and leaves out untouched otherwise, so the
// caller's default survives a refusal.
bool ParseLength(const char* text, int32_t& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // An empty text or leftover characters are refused: "64x" stops with end at the x. Numbers too
    // big for long come back as its limits and fail the range test.
    if (!*text || *end || value < 1 || value > 65536)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

// Sends one request and reads its answer into a new array.
HRESULT Exchange(IComm* comm, int32_t instruction, const char* index, int32_t length, const char* title)
{
    comlite::Bstr indexText(index);
    HRESULT hr = comm->WriteBuffer(instruction, indexText.Get(), 0);
    if (FAILED(hr))
        return Report("WriteBuffer", hr), hr;
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(length));
    if (!array)
        return E_OUTOFMEMORY;
    // Both arguments go in by address, so the length printed below is the one ReadBuffer leaves
    // behind, not necessarily the one asked for.
    hr = comm->ReadBuffer(&array, &length);
    if (FAILED(hr)) {
        Report("ReadBuffer", hr);
    } else {
        void* data = nullptr;
        SafeArrayAccessData(array, &data);
        Print(title, static_cast<const uint8_t*>(data), length);
        // The access lock has to be given back before the array is destroyed below.
        SafeArrayUnaccessData(array);
    }
    // Reached after success and failure alike, because this function owns the array.
    SafeArrayDestroy(array);
    return hr;
}

} // namespace

int main(int argc, char** argv)
{
    std::string log = "garnock-trace.log";
    std::string simulation;
    int32_t mode = 0;
    std::string index = "0001";
    int32_t headerLength = 64;
    int32_t recordLength = 150;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h")
            return Usage(0);
        // Every option from here on takes a value, so a last argument without one is a wrong call
        // whatever its name.
        if (!hasValue)
            return Usage(2);
        const char* value = argv[++i];
        if (arg == "--log") {
            log = value;
        } else if (arg == "--record" || arg == "--playback") {
            // The two options share simulation and mode, so a second one of either kind is
            // refused. Mode stays 0 with neither, and becomes 1 to record or 2 to play back.
            if (mode != 0)
                return Usage(2);
            simulation = value;
            mode = arg == "--record" ? 1 : 2;
        } else if (arg == "--index") {
            index = value;
        } else if (arg == "--header-length") {
            if (!ParseLength(value, headerLength))
                return Usage(2);
        } else if (arg == "--record-length") {
            if (!ParseLength(value, recordLength))
                return Usage(2);
        } else {
            return Usage(2);
        }
    }

    CoInitialize(nullptr);
    CLSID clsid{};
    // Clears any older error object, so that one found after the lookup must come from the lookup.
    SetErrorInfo(0, nullptr);
    HRESULT hr = CLSIDFromProgID(u"Garnock.Comm", &clsid);
    // A registry file that cannot be read says why; only a readable one without the class means "not registered".
    IErrorInfo* registryError = nullptr;
    if (FAILED(hr) && GetErrorInfo(0, &registryError) == S_OK && registryError) {
        // The test above took the error object out of its slot; it is put back because Report
        // fetches it again for the description. The slot then holds its own reference, and the
        // local one can go.
        SetErrorInfo(0, registryError);
        registryError->Release();
        return Report("finding \"Garnock.Comm\" in the registry", hr);
    }
    if (FAILED(hr)) {
        std::fprintf(stderr, "garnock-demo: \"Garnock.Comm\" is not registered (0x%08X); run comreg libgarnock.so\n",
                     static_cast<unsigned>(hr));
        return 1;
    }
    IComm* comm = nullptr;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IComm, reinterpret_cast<void**>(&comm));
    if (FAILED(hr))
        return Report("creating Garnock.Comm", hr);
    int result = 0;
    {
        comlite::Bstr logName(log);
        comlite::Bstr simulationName(simulation);
        hr = comm->Initialise(logName.Get(), simulationName.Get(), mode, 0);
        if (FAILED(hr))
            result = Report("Initialise", hr);
    }
    // The result check keeps this from running after a failed Initialise, and the next one from
    // asking for the record once the headers have failed.
    if (result == 0 && FAILED(Exchange(comm, 1, "0000", headerLength, "Headers")))
        result = 1;
    if (result == 0 && FAILED(Exchange(comm, 4, index.c_str(), recordLength, "Measurement record")))
        result = 1;
    comm->Uninitialise();
    // The interface is released before CoUninitialize, since the component's code may be unloaded
    // after that.
    comm->Release();
    CoUninitialize();
    return result;
}
