// The Comm class: talks to a meter through the SPI bridge library, records what it reads to a simulation file
// or plays such a file back, and writes an optional trace log.
#pragma once

#include "SimulationPlayback.h"
#include "TraceLog.h"
#include "ftcspi/Ftcspi.h"
#include "garnock/IComm.h"

#include <atomic>
#include <fstream>
#include <string>

namespace garnock {

constexpr const char* ProgId = "Garnock.Comm.1";
constexpr const char* VersionIndependentProgId = "Garnock.Comm";
constexpr int FrameLength = 24;
constexpr int MaxChunk = 64;
constexpr int MaxPolls = 500;
constexpr uint32_t ClockDivisor = 29;
constexpr uint8_t WriteControl = 0xCC;
constexpr uint8_t ReadControl = 0xCD;
constexpr uint8_t ReadyWithExtraByte = 0xAB;
constexpr uint8_t Ready = 0xAC;

class CComm final : public IComm, public ISupportErrorInfo {
public:
    CComm();
    CComm(const CComm&) = delete;
    CComm& operator=(const CComm&) = delete;

    // IUnknown
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IDispatch
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // IComm
    HRESULT Initialise(BSTR bstrQuenbyLogFile, BSTR bstrQuenbySimFile, int32_t lSimMode, int32_t lDriverSleep) override;
    HRESULT Uninitialise() override;
    HRESULT WriteAndRead(BSTR WriteBuffer, BSTR* ReadBuffer) override;
    HRESULT WriteBuffer(int32_t lInstruction, BSTR bstrIndex, int32_t lOffset) override;
    HRESULT ReadBuffer(SAFEARRAY** pLarr, int32_t* plReadLength) override;

    // ISupportErrorInfo
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

private:
    ~CComm();
    void Trace(std::string_view text);
    void TraceEntry(std::string_view label);
    void TraceBytes(const uint8_t* bytes, std::size_t count);
    // Sets the error object (description, IComm, the programmatic identifier) and returns hr.
    HRESULT Fail(const std::string& description, HRESULT hr = DISP_E_EXCEPTION);
    // A bridge call failed: the library's text for the status, traced after `tracePrefix`.
    HRESULT BridgeFail(FTC_STATUS status, std::string_view tracePrefix);
    // Reads chunk bytes from the meter (live) into out.
    HRESULT ReadChunkLive(uint8_t* out, int chunk);
    HRESULT ReadChunkPlayback(uint8_t* out, int chunk);

    std::atomic<ULONG> refs_{1};
    bool initialised_ = false;
    int32_t simMode_ = 0;
    FTC_HANDLE device_ = 0;
    bool deviceOpen_ = false;
    TraceLog log_;
    std::fstream simFile_;
    bool tracing_ = true;
};

} // namespace garnock
