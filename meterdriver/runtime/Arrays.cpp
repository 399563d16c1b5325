// One-dimensional byte arrays and the variants that carry them.
#include "comlite/ComBase.h"

#include <cstdlib>
#include <new>

// Returns null for an element type other than VT_UI1 or when memory runs out. The new array is
// zero-filled and unlocked; the caller owns it and frees it with SafeArrayDestroy.
extern "C" SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    if (vt != VT_UI1)
        return nullptr;
    auto* psa = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
    if (!psa)
        return nullptr;
    // At least one byte, so an empty array still has a data pointer to hand out.
    psa->pvData = std::calloc(cElements ? cElements : 1, 1);
    if (!psa->pvData) {
        std::free(psa);
        return nullptr;
    }
    psa->cDims = 1;
    psa->fFeatures = FADF_HAVEVARTYPE;
    psa->cbElements = 1;
    psa->rgsabound[0].cElements = cElements;
    psa->rgsabound[0].lLbound = lLbound;
    return psa;
}

extern "C" HRESULT SafeArrayLock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    // The count stops at 65535 and further locks are refused.
    if (psa->cLocks == 0xFFFFu)
        return E_UNEXPECTED;
    ++psa->cLocks;
    return S_OK;
}

extern "C" HRESULT SafeArrayUnlock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    if (psa->cLocks == 0)
        return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

extern "C" HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (!psa || !ppvData)
        return E_INVALIDARG;
    // Success takes a lock, so each one needs a SafeArrayUnaccessData; until then SafeArrayDestroy
    // refuses the array.
    const HRESULT hr = SafeArrayLock(psa);
    *ppvData = SUCCEEDED(hr) ? psa->pvData : nullptr;
    return hr;
}

extern "C" HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

extern "C" HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (!psa)
        return S_OK;
    // A lock means that someone may still be using pvData, so nothing is freed.
    if (psa->cLocks > 0)
        return DISP_E_ARRAYISLOCKED;
    std::free(psa->pvData);
    std::free(psa);
    return S_OK;
}

// Overwrites the contents without freeing them, so it suits new storage or, as in VariantClear,
// contents already released.
extern "C" void VariantInit(VARIANT* pvarg)
{
    if (!pvarg)
        return;
    pvarg->vt = VT_EMPTY;
    pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
    pvarg->brecVal.pvRecord = nullptr;
    pvarg->brecVal.pRecInfo = nullptr;
}

extern "C" HRESULT VariantClear(VARIANT* pvarg)
{
    if (!pvarg)
        return E_INVALIDARG;
    // A reference variant does not own what it points at.
    if (!(pvarg->vt & VT_BYREF)) {
        if (pvarg->vt == VT_BSTR) {
            SysFreeString(pvarg->bstrVal);
        } else if (pvarg->vt == (VT_ARRAY | VT_UI1)) {
            // A locked array ends the call before VariantInit, so the variant still holds it and
            // can be cleared again after the unlock.
            const HRESULT hr = SafeArrayDestroy(pvarg->parray);
            if (FAILED(hr))
                return hr;
        } else if (pvarg->vt != VT_EMPTY && pvarg->vt != VT_I4 && pvarg->vt != VT_UI1) {
            // The variant is left unchanged, as its contents could not be released properly.
            return DISP_E_BADVARTYPE;
        }
    }
    VariantInit(pvarg);
    return S_OK;
}
