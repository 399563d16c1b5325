/* A client in C that knows only the object model's conventions (interface tables, HRESULT, GUID, BSTR,
 * SAFEARRAY, error objects), the runtime's entry points and Garnock's identifiers: it creates "Garnock.Comm"
 * through the registry, calls all five methods and reports the failures it provokes through GetErrorInfo.
 * Usage: garnock-c-client TRACE-LOG */
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <uchar.h>

/* Rebuilds by hand the binary layouts that a client needs, then runs one session through bare
   function-pointer tables. main finds the class, creates the object and calls its methods in
   working order: Initialise, a write, a read, Uninitialise, with Release last. Two further calls
   are meant to fail, and PrintError fetches the error object straight after each. Results are
   printed instead of judged here; ClientTest.cpp compares that text literally, so a change in
   wording or order must be made in both places. */
typedef int32_t HRESULT;
typedef char16_t OLECHAR;
typedef OLECHAR* BSTR;
/* The fields add up to 4 + 2 + 2 + 8 = 16 bytes with no padding, which lets PrintError compare two
   values with memcmp. */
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

typedef struct IComm IComm;
/* Slot order is the contract, since a call goes to a position and not to a name. The three
   IUnknown entries come first, then four IDispatch entries kept as void pointers just to hold
   their places, which puts Initialise at index 7. */
typedef struct {
    HRESULT (*QueryInterface)(IComm*, const GUID*, void**);
    uint32_t (*AddRef)(IComm*);
    uint32_t (*Release)(IComm*);
    void* GetTypeInfoCount;
    void* GetTypeInfo;
    void* GetIDsOfNames;
    void* Invoke;
    HRESULT (*Initialise)(IComm*, BSTR, BSTR, int32_t, int32_t);
    HRESULT (*Uninitialise)(IComm*);
    HRESULT (*WriteAndRead)(IComm*, BSTR, BSTR*);
    HRESULT (*WriteBuffer)(IComm*, int32_t, BSTR, int32_t);
    HRESULT (*ReadBuffer)(IComm*, SAFEARRAY**, int32_t*);
} ICommVtbl;
struct IComm {
    const ICommVtbl* lpVtbl;
};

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

HRESULT CLSIDFromProgID(const OLECHAR* progId, GUID* clsid);
HRESULT CoCreateInstance(const GUID* clsid, void* outer, uint32_t context, const GUID* iid, void** object);
BSTR SysAllocString(const OLECHAR* text);
void SysFreeString(BSTR text);
uint32_t SysStringLen(BSTR text);
SAFEARRAY* SafeArrayCreateVector(uint16_t vt, int32_t lowerBound, uint32_t count);
HRESULT SafeArrayDestroy(SAFEARRAY* array);
HRESULT GetErrorInfo(uint32_t reserved, IErrorInfo** info);

static const GUID IID_IComm = {0xA3E9D4F2, 0x7B16, 0x4C05, {0x8D, 0x2A, 0x59, 0xF1, 0xC6, 0xB0, 0xE8, 0x47}};
#define CLSCTX_INPROC_SERVER 1
#define VT_UI1 17

static void PrintText(const char* label, BSTR text)
{
    printf("%s", label);
    for (uint32_t i = 0; i < SysStringLen(text); ++i)
        putchar(text[i] < 0x80 ? (char)text[i] : '?');
    printf("\n");
}

/* GetErrorInfo takes the calling thread's pending error object and clears it, so this must run
   before another call can replace it. The two strings and the object then belong to this function,
   which frees them. */
static void PrintError(const char* call, HRESULT hr)
{
    IErrorInfo* info = NULL;
    printf("%s: 0x%08X\n", call, (unsigned)hr);
    if (GetErrorInfo(0, &info) == 0 && info) {
        BSTR description = NULL, source = NULL;
        GUID guid;
        info->lpVtbl->GetDescription(info, &description);
        info->lpVtbl->GetSource(info, &source);
        info->lpVtbl->GetGUID(info, &guid);
        PrintText("  description: ", description);
        PrintText("  source: ", source);
        printf("  interface is IComm: %s\n", memcmp(&guid, &IID_IComm, sizeof guid) == 0 ? "yes" : "no");
        SysFreeString(description);
        SysFreeString(source);
        info->lpVtbl->Release(info);
    }
}

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    OLECHAR logName[1024];
    size_t n = strlen(argv[1]);
    if (n >= 1024)
        return 2;
    /* Running to n inclusive copies the terminator too. The cast stops sign extension: byte 0xE9
       becomes 0x00E9, not 0xFFE9 where char is signed. */
    for (size_t i = 0; i <= n; ++i)
        logName[i] = (unsigned char)argv[1][i];

    GUID clsid;
    HRESULT hr = CLSIDFromProgID(u"Garnock.Comm", &clsid);
    if (hr != 0) {
        printf("CLSIDFromProgID: 0x%08X\n", (unsigned)hr);
        return 1;
    }
    IComm* comm = NULL;
    hr = CoCreateInstance(&clsid, NULL, CLSCTX_INPROC_SERVER, &IID_IComm, (void**)&comm);
    if (hr != 0) {
        printf("CoCreateInstance: 0x%08X\n", (unsigned)hr);
        return 1;
    }

    BSTR log = SysAllocString(logName);
    hr = comm->lpVtbl->Initialise(comm, log, NULL, 0, 0);
    SysFreeString(log);
    printf("Initialise: 0x%08X\n", (unsigned)hr);

    BSTR question = SysAllocString(u"Are you there?");
    /* Starts as NULL because WriteAndRead allocates the string it returns; the caller then frees
       it. */
    BSTR answer = NULL;
    hr = comm->lpVtbl->WriteAndRead(comm, question, &answer);
    PrintText("WriteAndRead: ", answer);
    SysFreeString(question);
    SysFreeString(answer);

    BSTR index = SysAllocString(u"0007");
    hr = comm->lpVtbl->WriteBuffer(comm, 5, index, 1234);
    printf("WriteBuffer: 0x%08X\n", (unsigned)hr);

    /* Seventy bytes cross the 64-byte chunk boundary, so this read arrives as 64 and then 6. */
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, 70);
    int32_t length = 70;
    hr = comm->lpVtbl->ReadBuffer(comm, &array, &length);
    printf("ReadBuffer: 0x%08X:", (unsigned)hr);
    for (int i = 0; i < length; ++i)
        printf(" %02X", ((const uint8_t*)array->pvData)[i]);
    printf("\n");

    length = 71;
    hr = comm->lpVtbl->ReadBuffer(comm, &array, &length);
    PrintError("ReadBuffer into a short array", hr);
    SafeArrayDestroy(array);

    hr = comm->lpVtbl->WriteBuffer(comm, 9, index, 0);
    PrintError("WriteBuffer 9", hr);
    SysFreeString(index);

    hr = comm->lpVtbl->Uninitialise(comm);
    printf("Uninitialise: 0x%08X\n", (unsigned)hr);
    /* The count printed is what remains after this release; 0 means no reference was left behind,
       and comm must not be used again. */
    printf("Release: %u\n", (unsigned)comm->lpVtbl->Release(comm));
    return 0;
}
