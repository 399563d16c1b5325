/* A C client built against the installed garnock/garnock.h and runtime only: it creates "Garnock.Comm" through
 * the registry, calls WriteAndRead ("Hello World" without a device), then provokes a failure (an instruction
 * with no frame) and prints the error object's description. */
#include "garnock/garnock.h"

#include <stdio.h>

static void Print(BSTR text)
{
    for (uint32_t i = 0; text && i < SysStringLen(text); ++i)
        putchar(text[i] < 0x80 ? (char)text[i] : '?');
    putchar('\n');
}

int main(void)
{
    CoInitialize(NULL);
    GUID clsid;
    IComm* comm = NULL;
    if (CLSIDFromProgID(u"Garnock.Comm", &clsid) != S_OK ||
        CoCreateInstance(&clsid, NULL, CLSCTX_INPROC_SERVER, &IID_IComm, (void**)&comm) != S_OK) {
        fprintf(stderr, "Garnock.Comm could not be created\n");
        return 1;
    }
    BSTR request = SysAllocString(u"ping");
    BSTR reply = NULL;
    const HRESULT hr = comm->lpVtbl->WriteAndRead(comm, request, &reply);
    Print(reply);
    SysFreeString(request);
    SysFreeString(reply);

    BSTR index = SysAllocString(u"0001");
    IErrorInfo* info = NULL;
    if (comm->lpVtbl->WriteBuffer(comm, 9, index, 0) != S_OK && GetErrorInfo(0, &info) == S_OK && info) {
        BSTR description = NULL;
        info->lpVtbl->GetDescription(info, &description);
        Print(description);
        SysFreeString(description);
        info->lpVtbl->Release(info);
    }
    SysFreeString(index);
    comm->lpVtbl->Release(comm);
    return hr == S_OK ? 0 : 1;
}
