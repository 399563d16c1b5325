// Error objects: CreateErrorInfo makes one, SetErrorInfo and GetErrorInfo pass it through the calling thread's
// slot. GetErrorInfo hands the object over and empties the slot.
#include "comlite/ComBase.h"

#include <atomic>
#include <new>
#include <string>

namespace {

// One object with two faces: ICreateErrorInfo fills in the fields and IErrorInfo reads them. Both
// share one reference count, so a reference through either keeps the whole object.
class ErrorObject final : public ICreateErrorInfo, public IErrorInfo {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        // Both bases contain an IUnknown, so one must be chosen. It has to be the same one each
        // time, because clients compare IUnknown pointers to tell whether two interfaces belong to
        // one object.
        if (riid == IID_IUnknown || riid == IID_ICreateErrorInfo)
            *ppv = static_cast<ICreateErrorInfo*>(this);
        else if (riid == IID_IErrorInfo)
            *ppv = static_cast<IErrorInfo*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override
    {
        // The new count is kept in a local, since refs_ is gone once the object has deleted
        // itself.
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT SetGUID(REFGUID rguid) override
    {
        guid_ = rguid;
        return S_OK;
    }
    HRESULT SetSource(LPOLESTR s) override { return Store(source_, s); }
    HRESULT SetDescription(LPOLESTR s) override { return Store(description_, s); }
    HRESULT SetHelpFile(LPOLESTR s) override { return Store(helpFile_, s); }
    HRESULT SetHelpContext(DWORD context) override
    {
        helpContext_ = context;
        return S_OK;
    }

    HRESULT GetGUID(GUID* pGUID) override
    {
        if (!pGUID)
            return E_INVALIDARG;
        *pGUID = guid_;
        return S_OK;
    }
    HRESULT GetSource(BSTR* out) override { return Hand(source_, out); }
    HRESULT GetDescription(BSTR* out) override { return Hand(description_, out); }
    HRESULT GetHelpFile(BSTR* out) override { return Hand(helpFile_, out); }
    HRESULT GetHelpContext(DWORD* out) override
    {
        if (!out)
            return E_INVALIDARG;
        *out = helpContext_;
        return S_OK;
    }

private:
    // Copies the text, so the caller keeps its own string; null is stored as empty.
    static HRESULT Store(std::u16string& field, LPOLESTR text)
    {
        field = text ? std::u16string(text) : std::u16string();
        return S_OK;
    }
    // Each call allocates a new string, which the caller must free with SysFreeString.
    static HRESULT Hand(const std::u16string& field, BSTR* out)
    {
        if (!out)
            return E_INVALIDARG;
        *out = SysAllocStringLen(field.data(), static_cast<UINT>(field.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    // Starts at one, the reference that CreateErrorInfo hands to its caller without an AddRef.
    std::atomic<ULONG> refs_{1};
    GUID guid_{};
    std::u16string source_, description_, helpFile_;
    DWORD helpContext_ = 0;
};

// The thread's slot releases what it still holds when the thread ends.
struct ErrorSlot {
    IErrorInfo* Current = nullptr;
    ~ErrorSlot()
    {
        if (Current)
            Current->Release();
    }
};
thread_local ErrorSlot slot;

} // namespace

extern "C" HRESULT CreateErrorInfo(ICreateErrorInfo** pperrinfo)
{
    if (!pperrinfo)
        return E_INVALIDARG;
    *pperrinfo = new (std::nothrow) ErrorObject;
    return *pperrinfo ? S_OK : E_OUTOFMEMORY;
}

// Null empties the slot. The new object gains its reference before the previous one is released;
// otherwise setting the same object twice could destroy it in between.
extern "C" HRESULT SetErrorInfo(ULONG, IErrorInfo* perrinfo)
{
    if (perrinfo)
        perrinfo->AddRef();
    IErrorInfo* previous = slot.Current;
    slot.Current = perrinfo;
    if (previous)
        previous->Release();
    return S_OK;
}

extern "C" HRESULT GetErrorInfo(ULONG, IErrorInfo** pperrinfo)
{
    if (!pperrinfo)
        return E_INVALIDARG;
    *pperrinfo = slot.Current;
    // The slot's reference passes to the caller, so there is no AddRef here and the caller must
    // call Release. A second call in a row yields null and S_FALSE.
    slot.Current = nullptr;
    return *pperrinfo ? S_OK : S_FALSE;
}
