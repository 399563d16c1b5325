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

// Checks the call's shape, unpacks the variants in the method's own order, calls the method and
// translates a failure into exception data. Nothing is called until all arguments have the right
// type.
HRESULT CComm::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                      VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    if (!(riid == IID_NULL))
        return DISP_E_UNKNOWNINTERFACE;
    const Member* member = nullptr;
    for (const Member& m : Members)
        if (m.Id == dispIdMember)
            member = &m;
    // Tests the method bit alone, so a caller that combines it with DISPATCH_PROPERTYGET is
    // accepted too.
    if (!member || !(wFlags & DISPATCH_METHOD))
        return DISP_E_MEMBERNOTFOUND;
    // A null parameter block counts as one with no arguments, which is enough for Uninitialise;
    // the other methods then fail the count check.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!pDispParams)
        pDispParams = &none;
    if (pDispParams->cNamedArgs > 0)
        return DISP_E_NONAMEDARGS;
    // The exact count, together with the null check after it, keeps the positions used in the
    // switch within rgvarg.
    if (pDispParams->cArgs != member->Arguments)
        return DISP_E_BADPARAMCOUNT;
    if (pDispParams->cArgs > 0 && !pDispParams->rgvarg)
        return E_INVALIDARG;
    // Reports the index in rgvarg, not the position in the method: for WriteBuffer's three
    // arguments, a bad instruction at position 0 is reported as 2.
    auto mismatch = [&](UINT position) {
        if (puArgErr)
            *puArgErr = pDispParams->cArgs - 1 - position;
        return DISP_E_TYPEMISMATCH;
    };

    // Only this call's failure may fill the exception below.
    SetErrorInfo(0, nullptr);
    HRESULT hr = S_OK;
    switch (dispIdMember) {
    case DISPID_Initialise: {
        const auto log = AsText(Argument(pDispParams, 0));
        if (!log)
            return mismatch(0);
        const auto sim = AsText(Argument(pDispParams, 1));
        if (!sim)
            return mismatch(1);
        const auto mode = AsLong(Argument(pDispParams, 2));
        if (!mode)
            return mismatch(2);
        const auto sleep = AsLong(Argument(pDispParams, 3));
        if (!sleep)
            return mismatch(3);
        hr = Initialise(*log, *sim, *mode, *sleep);
        break;
    }
    case DISPID_Uninitialise:
        hr = Uninitialise();
        break;
    case DISPID_WriteAndRead: {
        const auto text = AsText(Argument(pDispParams, 0));
        if (!text)
            return mismatch(0);
        BSTR reply = nullptr;
        hr = WriteAndRead(*text, &reply);
        // The string passes to the caller through the result variant. If no result is wanted, it
        // is freed here, since nobody else holds it.
        if (SUCCEEDED(hr) && pVarResult) {
            VariantClear(pVarResult);
            pVarResult->vt = VT_BSTR;
            pVarResult->bstrVal = reply;
        } else {
            SysFreeString(reply);
        }
        break;
    }
    case DISPID_WriteBuffer: {
        const auto instruction = AsLong(Argument(pDispParams, 0));
        if (!instruction)
            return mismatch(0);
        const auto index = AsText(Argument(pDispParams, 1));
        if (!index)
            return mismatch(1);
        const auto offset = AsLong(Argument(pDispParams, 2));
        if (!offset)
            return mismatch(2);
        hr = WriteBuffer(*instruction, *index, *offset);
        break;
    }
    case DISPID_ReadBuffer: {
        // ReadBuffer wants a pointer to the array pointer. An array passed by value gets one
        // through the local byValue; the bytes still land in the caller's array, because
        // ReadBuffer fills it in place and does not replace it.
        VARIANT& array = Argument(pDispParams, 0);
        SAFEARRAY* byValue = nullptr;
        SAFEARRAY** target = nullptr;
        if (array.vt == (VT_ARRAY | VT_UI1 | VT_BYREF) && array.pparray) {
            target = array.pparray;
        } else if (array.vt == (VT_ARRAY | VT_UI1)) {
            byValue = array.parray;
            target = &byValue;
        } else {
            return mismatch(0);
        }
        // The length may likewise come by value, through a local copy.
        VARIANT& lengthArgument = Argument(pDispParams, 1);
        int32_t length = 0;
        int32_t* lengthTarget = nullptr;
        if (lengthArgument.vt == (VT_I4 | VT_BYREF) && lengthArgument.plVal) {
            lengthTarget = lengthArgument.plVal;
        } else if (lengthArgument.vt == VT_I4) {
            length = lengthArgument.lVal;
            lengthTarget = &length;
        } else {
            return mismatch(1);
        }
        hr = ReadBuffer(target, lengthTarget);
        break;
    }
    default:
        return DISP_E_MEMBERNOTFOUND;
    }

    // A failure with an error object reaches a late-bound caller as an exception carrying its texts; the
    // error object stays set for GetErrorInfo as well.
    if (FAILED(hr) && pExcepInfo) {
        IErrorInfo* info = nullptr;
        // GetErrorInfo removes the object from the thread and hands over a reference, which is why
        // it is set again below and then released. Failures that set no object, such as E_POINTER
        // from ReadBuffer, skip this and return their own code.
        if (GetErrorInfo(0, &info) == S_OK && info) {
            *pExcepInfo = EXCEPINFO{};
            info->GetSource(&pExcepInfo->bstrSource);
            info->GetDescription(&pExcepInfo->bstrDescription);
            // The method's code survives in scode: for instruction 6, WriteBuffer fails with
            // E_INVALIDARG, and the caller sees DISP_E_EXCEPTION with E_INVALIDARG in scode.
            // Without pExcepInfo, E_INVALIDARG is returned directly.
            pExcepInfo->scode = hr;
            SetErrorInfo(0, info);
            info->Release();
            return DISP_E_EXCEPTION;
        }
    }
    return hr;
}

} // namespace garnock
