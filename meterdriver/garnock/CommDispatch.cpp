// Late binding of IComm: names to dispatch ids and Invoke's variants to the methods' arguments.
#include "CComm.h"

#include "comlite/Utf.h"

#include <cctype>
#include <optional>

namespace garnock {

namespace {

// Arguments is the exact count Invoke demands; there are no optional arguments.
struct Member {
    const char* Name;
    DISPID Id;
    UINT Arguments;
};

// GetIDsOfNames searches this table by name and Invoke by id. A new method needs a row here and a
// case in Invoke's switch, or calls to it end in DISP_E_MEMBERNOTFOUND.
const Member Members[] = {
    {"Initialise", DISPID_Initialise, 4},   {"Uninitialise", DISPID_Uninitialise, 0},
    {"WriteAndRead", DISPID_WriteAndRead, 1}, {"WriteBuffer", DISPID_WriteBuffer, 3},
    {"ReadBuffer", DISPID_ReadBuffer, 2},
};

// Compares without regard to case, for ASCII only. Characters above 0x7F are refused before
// tolower, which is defined only for unsigned char values and EOF. Both strings must end together,
// so "Read" does not match "ReadBuffer".
bool SameName(const OLECHAR* name, const char* member)
{
    for (; *name && *member; ++name, ++member)
        if (*name > 0x7F || std::tolower(static_cast<int>(*name)) != std::tolower(static_cast<unsigned char>(*member)))
            return false;
    return *name == 0 && *member == 0;
}

// The argument at a position in the method's order (rgvarg holds them last first).
VARIANT& Argument(DISPPARAMS* params, UINT position) { return params->rgvarg[params->cArgs - 1 - position]; }

// Accepts a 32-bit integer directly or by reference and converts nothing: a VT_I2 or a numeric
// string gives no value, which Invoke reports as a type mismatch.
std::optional<int32_t> AsLong(const VARIANT& v)
{
    if (v.vt == VT_I4)
        return v.lVal;
    if (v.vt == (VT_I4 | VT_BYREF) && v.plVal)
        return *v.plVal;
    return std::nullopt;
}

// A missing text (VT_EMPTY) is a null BSTR.
std::optional<BSTR> AsText(const VARIANT& v)
{
    if (v.vt == VT_BSTR)
        return v.bstrVal;
    if (v.vt == (VT_BSTR | VT_BYREF) && v.pbstrVal)
        return *v.pbstrVal;
    // An empty optional means the wrong type, while an optional holding a null BSTR is a valid,
    // empty text.
    if (v.vt == VT_EMPTY)
        return static_cast<BSTR>(nullptr);
    return std::nullopt;
}

} // namespace

HRESULT CComm::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    // The type description is a file registered with the type library, not an object this class hands out.
    *pctinfo = 0;
    return S_OK;
}

HRESULT CComm::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

// Looks up the first name only. Further names would be argument names, so they keep DISPID_UNKNOWN
// and make the call return DISP_E_UNKNOWNNAME even when the method itself was found and its id
// filled in.
HRESULT CComm::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId)
{
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    if (!rgszNames || !rgDispId)
        return E_POINTER;
    if (cNames == 0)
        return E_INVALIDARG;
    // One name each: the methods have no named arguments.
    HRESULT hr = S_OK;
    for (UINT i = 0; i < cNames; ++i)
        rgDispId[i] = DISPID_UNKNOWN;
    for (const Member& m : Members)
        if (rgszNames[0] && SameName(rgszNames[0], m.Name))
            rgDispId[0] = m.Id;
    if (rgDispId[0] == DISPID_UNKNOWN || cNames > 1)
        hr = DISP_E_UNKNOWNNAME;
    return hr;
}

namespace {

// One late-bound call: its arguments, and whether the method was called. An argument of the wrong type stops
// the call with DISP_E_TYPEMISMATCH and its position (counted from the last) in *ArgErr.
struct DispatchCall {
    DISPPARAMS* Params;
    UINT* ArgErr;
    bool Called = true;

    HRESULT Mismatch(UINT position)
    {
        Called = false;
        if (ArgErr)
            *ArgErr = Params->cArgs - 1 - position;
        return DISP_E_TYPEMISMATCH;
    }
};

HRESULT CallInitialise(CComm& comm, DispatchCall& call)
{
    const auto log = AsText(Argument(call.Params, 0));
    if (!log)
        return call.Mismatch(0);
    const auto sim = AsText(Argument(call.Params, 1));
    if (!sim)
        return call.Mismatch(1);
    const auto mode = AsLong(Argument(call.Params, 2));
    if (!mode)
        return call.Mismatch(2);
    const auto sleep = AsLong(Argument(call.Params, 3));
    if (!sleep)
        return call.Mismatch(3);
    return comm.Initialise(*log, *sim, *mode, *sleep);
}

HRESULT CallWriteAndRead(CComm& comm, DispatchCall& call, VARIANT* result)
{
    const auto text = AsText(Argument(call.Params, 0));
    if (!text)
        return call.Mismatch(0);
    BSTR reply = nullptr;
    const HRESULT hr = comm.WriteAndRead(*text, &reply);
    if (SUCCEEDED(hr) && result) {
        VariantClear(result);
        result->vt = VT_BSTR;
        result->bstrVal = reply;
    } else {
        SysFreeString(reply);
    }
    return hr;
}

HRESULT CallWriteBuffer(CComm& comm, DispatchCall& call)
{
    const auto instruction = AsLong(Argument(call.Params, 0));
    if (!instruction)
        return call.Mismatch(0);
    const auto index = AsText(Argument(call.Params, 1));
    if (!index)
        return call.Mismatch(1);
    const auto offset = AsLong(Argument(call.Params, 2));
    if (!offset)
        return call.Mismatch(2);
    return comm.WriteBuffer(*instruction, *index, *offset);
}

// The byte array and the length are taken by value or by reference; by value, the results stay with the call.
HRESULT CallReadBuffer(CComm& comm, DispatchCall& call)
{
    VARIANT& array = Argument(call.Params, 0);
    SAFEARRAY* byValue = nullptr;
    SAFEARRAY** target = nullptr;
    if (array.vt == (VT_ARRAY | VT_UI1 | VT_BYREF) && array.pparray) {
        target = array.pparray;
    } else if (array.vt == (VT_ARRAY | VT_UI1)) {
        byValue = array.parray;
        target = &byValue;
    } else {
        return call.Mismatch(0);
    }
    VARIANT& lengthArgument = Argument(call.Params, 1);
    int32_t length = 0;
    int32_t* lengthTarget = nullptr;
    if (lengthArgument.vt == (VT_I4 | VT_BYREF) && lengthArgument.plVal) {
        lengthTarget = lengthArgument.plVal;
    } else if (lengthArgument.vt == VT_I4) {
        length = lengthArgument.lVal;
        lengthTarget = &length;
    } else {
        return call.Mismatch(1);
    }
    return comm.ReadBuffer(target, lengthTarget);
}

HRESULT CallMember(CComm& comm, DISPID id, DispatchCall& call, VARIANT* result)
{
    switch (id) {
    case DISPID_Initialise: return CallInitialise(comm, call);
    case DISPID_Uninitialise: return comm.Uninitialise();
    case DISPID_WriteAndRead: return CallWriteAndRead(comm, call, result);
    case DISPID_WriteBuffer: return CallWriteBuffer(comm, call);
    case DISPID_ReadBuffer: return CallReadBuffer(comm, call);
    default: call.Called = false; return DISP_E_MEMBERNOTFOUND;
    }
}

// A failure with an error object reaches a late-bound caller as an exception carrying its texts; the error
// object stays set for GetErrorInfo as well.
HRESULT AsException(HRESULT hr, EXCEPINFO* exception)
{
    if (!FAILED(hr) || !exception)
        return hr;
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return hr;
    *exception = EXCEPINFO{};
    info->GetSource(&exception->bstrSource);
    info->GetDescription(&exception->bstrDescription);
    exception->scode = hr;
    SetErrorInfo(0, info);
    info->Release();
    return DISP_E_EXCEPTION;
}

} // namespace

HRESULT CComm::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                      VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    const Member* member = nullptr;
    for (const Member& m : Members)
        if (m.Id == dispIdMember)
            member = &m;
    if (!member || !(wFlags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!pDispParams)
        pDispParams = &none;
    if (pDispParams->cNamedArgs > 0)
        return DISP_E_NONAMEDARGS;
    if (pDispParams->cArgs != member->Arguments)
        return DISP_E_BADPARAMCOUNT;
    if (pDispParams->cArgs > 0 && !pDispParams->rgvarg)
        return E_INVALIDARG;

    // Only this call's failure may fill the exception.
    SetErrorInfo(0, nullptr);
    DispatchCall call{pDispParams, puArgErr};
    const HRESULT hr = CallMember(*this, dispIdMember, call, pVarResult);
    return call.Called ? AsException(hr, pExcepInfo) : hr;
}

} // namespace garnock
