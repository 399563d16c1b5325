// Garnock's class and interface, for C++ clients. Clients in other languages need only the identifiers below
// and the slot order: IUnknown's three methods, IDispatch's four, then IComm's five.
#pragma once

#include "comlite/ComBase.h"

// {6C1A5E0B-3F2D-4B8E-9A71-2D4C8F0E5B13}
inline constexpr CLSID CLSID_Comm = {0x6C1A5E0B, 0x3F2D, 0x4B8E, {0x9A, 0x71, 0x2D, 0x4C, 0x8F, 0x0E, 0x5B, 0x13}};
// {A3E9D4F2-7B16-4C05-8D2A-59F1C6B0E847}
inline constexpr IID IID_IComm = {0xA3E9D4F2, 0x7B16, 0x4C05, {0x8D, 0x2A, 0x59, 0xF1, 0xC6, 0xB0, 0xE8, 0x47}};
// {0F7B2C91-D84E-4A36-B5C3-8E21A9D07F64}
inline constexpr GUID LIBID_GARNOCKLib = {0x0F7B2C91, 0xD84E, 0x4A36, {0xB5, 0xC3, 0x8E, 0x21, 0xA9, 0xD0, 0x7F, 0x64}};

// Dispatch ids of IComm's methods.
enum : DISPID {
    DISPID_Initialise = 1,
    DISPID_Uninitialise = 2,
    DISPID_WriteAndRead = 3,
    DISPID_WriteBuffer = 4,
    DISPID_ReadBuffer = 5,
};

struct IComm : IDispatch {
    virtual HRESULT Initialise(BSTR bstrQuenbyLogFile, BSTR bstrQuenbySimFile, int32_t lSimMode, int32_t lDriverSleep) = 0;
    virtual HRESULT Uninitialise() = 0;
    virtual HRESULT WriteAndRead(BSTR WriteBuffer, BSTR* ReadBuffer) = 0;
    virtual HRESULT WriteBuffer(int32_t lInstruction, BSTR bstrIndex, int32_t lOffset) = 0;
    virtual HRESULT ReadBuffer(SAFEARRAY** pLarr, int32_t* plReadLength) = 0;
};
