/* Garnock's class and interface, and the runtime entry points a client needs, for C clients (C11: char16_t
 * texts from <uchar.h>). C++ clients include garnock/IComm.h instead. Link with -lcomlite.
 *
 * An interface pointer points at an object whose first word is its table of functions; each function takes the
 * object as its first argument: comm->lpVtbl->WriteBuffer(comm, 3, index, 0). */
#ifndef GARNOCK_GARNOCK_H
#define GARNOCK_GARNOCK_H

#ifdef __cplusplus
#error "garnock/garnock.h is for C clients; C++ clients include garnock/IComm.h"
#endif

#include <stdint.h>
#include <uchar.h>

typedef int32_t HRESULT;
typedef char16_t OLECHAR;
typedef OLECHAR* BSTR;
typedef struct {
    uint32_t Data1;
    uint16_t Data2, Data3;
    uint8_t Data4[8];
} GUID;
typedef struct {
    uint32_t cElements;
    int32_t lLbound;
} SAFEARRAYBOUND;
typedef struct {
    uint16_t cDims, fFeatures;
    uint32_t cbElements, cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
} SAFEARRAY;

#define S_OK ((HRESULT)0)
#define E_INVALIDARG ((HRESULT)0x80070057u)
#define DISP_E_EXCEPTION ((HRESULT)0x80020009u)
#define CLSCTX_INPROC_SERVER 1
#define VT_UI1 17

/* {6C1A5E0B-3F2D-4B8E-9A71-2D4C8F0E5B13}, programmatic identifiers "Garnock.Comm" and "Garnock.Comm.1" */
static const GUID CLSID_Comm = {0x6C1A5E0B, 0x3F2D, 0x4B8E, {0x9A, 0x71, 0x2D, 0x4C, 0x8F, 0x0E, 0x5B, 0x13}};
/* {A3E9D4F2-7B16-4C05-8D2A-59F1C6B0E847} */
static const GUID IID_IComm = {0xA3E9D4F2, 0x7B16, 0x4C05, {0x8D, 0x2A, 0x59, 0xF1, 0xC6, 0xB0, 0xE8, 0x47}};

/* IComm: IUnknown's three methods, IDispatch's four (not used from C), then its own five. */
typedef struct IComm IComm;
typedef struct {
    HRESULT (*QueryInterface)(IComm*, const GUID*, void**);
    uint32_t (*AddRef)(IComm*);
    uint32_t (*Release)(IComm*);
    void* GetTypeInfoCount;
    void* GetTypeInfo;
    void* GetIDsOfNames;
    void* Invoke;
    HRESULT (*Initialise)(IComm*, BSTR logFile, BSTR simFile, int32_t simMode, int32_t driverSleep);
    HRESULT (*Uninitialise)(IComm*);
    HRESULT (*WriteAndRead)(IComm*, BSTR writeBuffer, BSTR* readBuffer);
    HRESULT (*WriteBuffer)(IComm*, int32_t instruction, BSTR index, int32_t offset);
    HRESULT (*ReadBuffer)(IComm*, SAFEARRAY** bytes, int32_t* readLength);
} ICommVtbl;
struct IComm {
    const ICommVtbl* lpVtbl;
};

/* The error object a failing call (DISP_E_EXCEPTION) leaves for GetErrorInfo. */
typedef struct IErrorInfo IErrorInfo;
typedef struct {
    HRESULT (*QueryInterface)(IErrorInfo*, const GUID*, void**);
    uint32_t (*AddRef)(IErrorInfo*);
    uint32_t (*Release)(IErrorInfo*);
    HRESULT (*GetGUID)(IErrorInfo*, GUID*);
    HRESULT (*GetSource)(IErrorInfo*, BSTR*);
    HRESULT (*GetDescription)(IErrorInfo*, BSTR*);
    HRESULT (*GetHelpFile)(IErrorInfo*, BSTR*);
    HRESULT (*GetHelpContext)(IErrorInfo*, uint32_t*);
} IErrorInfoVtbl;
struct IErrorInfo {
    const IErrorInfoVtbl* lpVtbl;
};

/* The runtime (libcomlite). */
HRESULT CoInitialize(void* reserved);
void CoUninitialize(void);
HRESULT CLSIDFromProgID(const OLECHAR* progId, GUID* clsid);
HRESULT CoCreateInstance(const GUID* clsid, void* outer, uint32_t context, const GUID* iid, void** object);
BSTR SysAllocString(const OLECHAR* text);
void SysFreeString(BSTR text);
uint32_t SysStringLen(BSTR text);
SAFEARRAY* SafeArrayCreateVector(uint16_t vt, int32_t lowerBound, uint32_t count);
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT GetErrorInfo(uint32_t reserved, IErrorInfo** info);

#endif
