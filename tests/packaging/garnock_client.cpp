// A client program built against the installed headers and runtime only: it creates "Garnock.Comm" through the
// registry and calls WriteAndRead, which answers "Hello World" without a device.
#include "garnock/IComm.h"

#include <cstdio>

int main()
{
    CoInitialize(nullptr);
    CLSID clsid;
    if (CLSIDFromProgID(u"Garnock.Comm", &clsid) != S_OK) {
        std::fprintf(stderr, "Garnock.Comm is not registered\n");
        return 1;
    }
    IComm* comm = nullptr;
    if (CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IComm, reinterpret_cast<void**>(&comm)) != S_OK) {
        std::fprintf(stderr, "Garnock.Comm could not be created\n");
        return 1;
    }
    BSTR request = SysAllocString(u"ping");
    BSTR reply = nullptr;
    const HRESULT hr = comm->WriteAndRead(request, &reply);
    for (int i = 0; reply && reply[i]; ++i)
        std::putchar(static_cast<char>(reply[i]));
    std::putchar('\n');
    SysFreeString(request);
    SysFreeString(reply);
    comm->Release();
    return hr == S_OK ? 0 : 1;
}
