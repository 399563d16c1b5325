// The standard interface identifiers and the text form of GUIDs.
#include "comlite/ComBase.h"

extern "C" {
const IID IID_NULL = {0x00000000, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0}};
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_ISupportErrorInfo = {0xDF0B3D60, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_IErrorInfo = {0x1CF2B120, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
const IID IID_ICreateErrorInfo = {0x22F03340, 0x547D, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};
}

namespace {

// Digits of the text form in order: 8, 4, 4, 2+2, 6 x 2 bytes, with hyphens after 8, 12, 16 and 20 digits.
int HexValue(OLECHAR c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    // The terminating null also ends up here, which is how CLSIDFromString stops at a text that is
    // too short.
    return -1;
}

} // namespace

// Returns the characters written including the null, which is 39, or 0 with nothing written if the
// buffer is missing or too small.
extern "C" int StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax)
{
    // Two braces, 32 digits and four hyphens.
    constexpr int Length = 38;
    if (!lpsz || cchMax < Length + 1)
        return 0;
    uint8_t bytes[16];
    // Shifting puts the highest byte first whatever the machine's byte order: 0x6C1A5E0B becomes
    // 6C, 1A, 5E, 0B.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(rguid.Data1 >> (24 - 8 * i));
    bytes[4] = static_cast<uint8_t>(rguid.Data2 >> 8);
    bytes[5] = static_cast<uint8_t>(rguid.Data2);
    bytes[6] = static_cast<uint8_t>(rguid.Data3 >> 8);
    bytes[7] = static_cast<uint8_t>(rguid.Data3);
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = rguid.Data4[i];
    static const char digits[] = "0123456789ABCDEF";
    int pos = 0;
    lpsz[pos++] = u'{';
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            lpsz[pos++] = u'-';
        lpsz[pos++] = static_cast<OLECHAR>(digits[bytes[i] >> 4]);
        lpsz[pos++] = static_cast<OLECHAR>(digits[bytes[i] & 0xF]);
    }
    lpsz[pos++] = u'}';
    lpsz[pos++] = 0;
    return pos;
}

// Accepts only the braced form with hyphens, with digits in either case. The result is written
// after the whole text has been checked, so a refused text leaves pclsid unchanged.
extern "C" HRESULT CLSIDFromString(LPCOLESTR lpsz, CLSID* pclsid)
{
    if (!lpsz || !pclsid)
        return E_INVALIDARG;
    uint8_t bytes[16] = {};
    int pos = 0;
    if (lpsz[pos++] != u'{')
        return CO_E_CLASSSTRING;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            if (lpsz[pos++] != u'-')
                return CO_E_CLASSSTRING;
        }
        const int high = HexValue(lpsz[pos]);
        // The second digit is read only if the first was valid, as the first may be the
        // terminating null and the next character would lie past the end.
        const int low = high < 0 ? -1 : HexValue(lpsz[pos + 1]);
        if (low < 0)
            return CO_E_CLASSSTRING;
        // For the digits 6 and C this gives 6 * 16 + 12 = 108, which is 0x6C.
        bytes[i] = static_cast<uint8_t>(high * 16 + low);
        pos += 2;
    }
    // Text after the closing brace is refused. The null is looked for only once the brace has
    // matched, again to stay within the text.
    if (lpsz[pos++] != u'}' || lpsz[pos] != 0)
        return CO_E_CLASSSTRING;
    // The bytes are widened to unsigned before shifting, since a first byte of 0x80 or more would
    // not fit a signed int when shifted by 24.
    pclsid->Data1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    pclsid->Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    pclsid->Data3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        pclsid->Data4[i] = bytes[8 + i];
    return S_OK;
}
