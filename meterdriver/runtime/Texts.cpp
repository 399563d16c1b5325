// BSTR: a 32-bit byte length, then the UTF-16 code units, then a zero unit; the pointer handed out points at
// the first code unit.
#include "comlite/ComBase.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t PrefixBytes = sizeof(uint32_t);
// The largest length whose byte count still fits the 32-bit prefix.
constexpr UINT MaxUnits = (0xFFFFFFFFu - PrefixBytes - sizeof(OLECHAR)) / sizeof(OLECHAR);

} // namespace

extern "C" BSTR SysAllocStringLen(const OLECHAR* strIn, UINT ui)
{
    if (ui > MaxUnits)
        return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(ui) * sizeof(OLECHAR);
    auto* block = static_cast<unsigned char*>(std::malloc(PrefixBytes + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    const uint32_t length = static_cast<uint32_t>(bytes);
    std::memcpy(block, &length, PrefixBytes);
    auto* text = reinterpret_cast<OLECHAR*>(block + PrefixBytes);
    if (strIn)
        std::memcpy(text, strIn, bytes);
    else
        std::memset(text, 0, bytes);
    text[ui] = 0;
    return text;
}

extern "C" BSTR SysAllocString(const OLECHAR* psz)
{
    if (!psz)
        return nullptr;
    UINT n = 0;
    while (psz[n])
        ++n;
    return SysAllocStringLen(psz, n);
}

extern "C" void SysFreeString(BSTR bstrString)
{
    if (bstrString)
        std::free(reinterpret_cast<unsigned char*>(bstrString) - PrefixBytes);
}

extern "C" UINT SysStringByteLen(BSTR bstr)
{
    if (!bstr)
        return 0;
    uint32_t length = 0;
    std::memcpy(&length, reinterpret_cast<unsigned char*>(bstr) - PrefixBytes, PrefixBytes);
    return length;
}

extern "C" UINT SysStringLen(BSTR pbstr) { return SysStringByteLen(pbstr) / sizeof(OLECHAR); }
