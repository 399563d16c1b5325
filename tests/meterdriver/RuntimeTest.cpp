// The runtime's texts, byte arrays, variants, identifiers and per-thread error objects.
#include "comlite/ComBase.h"
#include "comlite/Utf.h"

#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Reads the byte count kept in the four bytes in front of the first character. text must come from
// a SysAlloc function and not be null, or the subtraction lands in foreign memory.
uint32_t BytePrefix(BSTR text)
{
    uint32_t length = 0;
    std::memcpy(&length, reinterpret_cast<const unsigned char*>(text) - 4, 4);
    return length;
}

TEST(RuntimeTexts, BstrHoldsItsByteLengthInFrontAndAZeroUnitBehind)
{
    BSTR text = SysAllocString(u"Garnock");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 7u);
    EXPECT_EQ(SysStringByteLen(text), 14u);
    EXPECT_EQ(BytePrefix(text), 14u);
    EXPECT_EQ(text[7], 0);
    EXPECT_EQ(std::u16string(text), u"Garnock");
    SysFreeString(text);

    // A length may include zero units; without a source the units are zero.
    BSTR embedded = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(SysStringLen(embedded), 3u);
    EXPECT_EQ(embedded[2], u'b');
    EXPECT_EQ(embedded[3], 0);
    SysFreeString(embedded);
    BSTR blank = SysAllocStringLen(nullptr, 4);
    EXPECT_EQ(SysStringLen(blank), 4u);
    // The loop runs to index 4 inclusive so that the terminator behind the four units is checked
    // too.
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(blank[i], 0);
    SysFreeString(blank);

    // A null source gives a null BSTR, which the length and free functions must accept like any
    // other.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
    // A length whose byte count does not fit the prefix is refused.
    EXPECT_EQ(SysAllocStringLen(nullptr, 0x80000000u), nullptr);
}

TEST(RuntimeTexts, Utf8ConversionsKeepCharactersBeyondTheBasicPlane)
{
    // Units counted: 11 for the first word and its space, 2 for the dash and space, 3 for m/s, 1
    // for the superscript, 1 for the space and 2 for the surrogate pair, 20 in all.
    const std::string text = "Vibrations \xE2\x80\x93 m/s\xC2\xB2 \xF0\x9F\x94\xA7";
    comlite::Bstr b(text);
    EXPECT_EQ(SysStringLen(b.Get()), 20u); // the wrench takes two units
    EXPECT_EQ(b.Utf8(), text);
    // A high surrogate without its partner becomes U+FFFD, three bytes in UTF-8, and the x after
    // it survives.
    EXPECT_EQ(comlite::ToUtf8(u"\xD800x", 2), "\xEF\xBF\xBDx");
}

TEST(RuntimeArrays, ByteVectorLocksUnlocksAndRefusesToDieLocked)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, 10);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->cDims, 1);
    EXPECT_EQ(array->cbElements, 1u);
    EXPECT_EQ(array->rgsabound[0].cElements, 10u);
    EXPECT_EQ(array->rgsabound[0].lLbound, 0);

    void* data = nullptr;
    // Handing out the data pointer also takes a lock, so this call has to be matched by
    // SafeArrayUnaccessData.
    ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
    EXPECT_EQ(data, array->pvData);
    EXPECT_EQ(array->cLocks, 1u);
    static_cast<uint8_t*>(data)[9] = 0x42;
    // The refused destroy must leave the array intact, since the calls below go on using it.
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    ASSERT_EQ(SafeArrayLock(array), S_OK);
    EXPECT_EQ(array->cLocks, 2u);
    // Two locks are held here, one from the access and one from SafeArrayLock; either release
    // function takes one off, 2 to 1 to 0.
    EXPECT_EQ(SafeArrayUnlock(array), S_OK);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
    EXPECT_EQ(array->cLocks, 0u);
    EXPECT_EQ(SafeArrayUnlock(array), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);

    EXPECT_EQ(SafeArrayCreateVector(VT_I4, 0, 10), nullptr);
    EXPECT_EQ(SafeArrayLock(nullptr), E_INVALIDARG);
    SAFEARRAY* empty = SafeArrayCreateVector(VT_UI1, 0, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SafeArrayDestroy(empty), S_OK);
}

TEST(RuntimeVariants, ClearFreesWhatTheVariantOwnsAndNothingItOnlyPointsAt)
{
    VARIANT text;
    VariantInit(&text);
    EXPECT_EQ(text.vt, VT_EMPTY);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"owned");
    EXPECT_EQ(VariantClear(&text), S_OK); // the leak checker would see a BSTR left behind
    EXPECT_EQ(text.vt, VT_EMPTY);

    // kept stays with the test. The variant holds only its address, so if VariantClear followed
    // the pointer, the read and the free below would touch freed memory.
    BSTR kept = SysAllocString(u"kept");
    VARIANT reference;
    VariantInit(&reference);
    reference.vt = VT_BSTR | VT_BYREF;
    reference.pbstrVal = &kept;
    EXPECT_EQ(VariantClear(&reference), S_OK);
    EXPECT_EQ(std::u16string(kept), u"kept");
    SysFreeString(kept);

    VARIANT array;
    VariantInit(&array);
    array.vt = VT_ARRAY | VT_UI1;
    array.parray = SafeArrayCreateVector(VT_UI1, 0, 3);
    SafeArrayLock(array.parray);
    // The failed clear has to leave the variant as it is, or the unlock and the second clear would
    // have no array to work on.
    EXPECT_EQ(VariantClear(&array), DISP_E_ARRAYISLOCKED);
    SafeArrayUnlock(array.parray);
    EXPECT_EQ(VariantClear(&array), S_OK);
}

TEST(RuntimeIdentifiers, GuidTextRoundTripsAndMalformedTextIsRefused)
{
    const GUID guid = {0x0F7B2C91, 0xD84E, 0x4A36, {0xB5, 0xC3, 0x8E, 0x21, 0xA9, 0xD0, 0x7F, 0x64}};
    // Two braces, 32 hex digits and four hyphens make 38 characters; the terminator makes 39, so a
    // buffer of 38 is too small and gives 0.
    OLECHAR text[39];
    ASSERT_EQ(StringFromGUID2(guid, text, 39), 39);
    EXPECT_EQ(comlite::ToUtf8(text), "{0F7B2C91-D84E-4A36-B5C3-8E21A9D07F64}");
    EXPECT_EQ(StringFromGUID2(guid, text, 38), 0);
    CLSID back{};
    ASSERT_EQ(CLSIDFromString(u"{0f7b2c91-d84e-4a36-b5c3-8e21a9d07f64}", &back), S_OK);
    EXPECT_TRUE(back == guid);
    // Each text breaks the form in its own way, such as missing braces, a digit too few, text
    // behind the closing brace or a wrong separator.
    for (const char16_t* bad : {u"0F7B2C91-D84E-4A36-B5C3-8E21A9D07F64", u"{0F7B2C91-D84E-4A36-B5C3-8E21A9D07F6}",
                                u"{0F7B2C91-D84E-4A36-B5C3-8E21A9D07F64}x", u"{0F7B2C91+D84E-4A36-B5C3-8E21A9D07F64}",
                                u"{0G7B2C91-D84E-4A36-B5C3-8E21A9D07F64}", u"{", u""}) {
        CLSID ignored{};
        EXPECT_EQ(CLSIDFromString(bad, &ignored), CO_E_CLASSSTRING) << comlite::ToUtf8(bad);
    }
    // The standard identifiers.
    ASSERT_EQ(StringFromGUID2(IID_IDispatch, text, 39), 39);
    EXPECT_EQ(comlite::ToUtf8(text), "{00020400-0000-0000-C000-000000000046}");
    ASSERT_EQ(StringFromGUID2(IID_IErrorInfo, text, 39), 39);
    EXPECT_EQ(comlite::ToUtf8(text), "{1CF2B120-547D-101B-8E65-08002B2BD119}");
}

// Builds an error object and returns it with one reference, which the caller must release.
// QueryInterface adds that reference, so releasing create afterwards leaves the object alive. The
// casts only satisfy the setters' non-const parameters.
IErrorInfo* MakeError(const char16_t* description)
{
    ICreateErrorInfo* create = nullptr;
    EXPECT_EQ(CreateErrorInfo(&create), S_OK);
    create->SetDescription(const_cast<LPOLESTR>(description));
    create->SetSource(const_cast<LPOLESTR>(u"Test.Source"));
    create->SetGUID(IID_IDispatch);
    create->SetHelpContext(7);
    IErrorInfo* info = nullptr;
    EXPECT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
    create->Release();
    return info;
}

TEST(RuntimeErrors, ErrorObjectIsPerThreadAndHandedOverOnce)
{
    IErrorInfo* info = MakeError(u"first");
    // The thread's slot takes its own reference, so the object outlives the release of info and is
    // still there for GetErrorInfo.
    ASSERT_EQ(SetErrorInfo(0, info), S_OK);
    info->Release();

    // Another thread has its own, empty slot; what it sets stays there.
    std::thread([] {
        IErrorInfo* none = nullptr;
        EXPECT_EQ(GetErrorInfo(0, &none), S_FALSE);
        EXPECT_EQ(none, nullptr);
        IErrorInfo* theirs = MakeError(u"other thread");
        SetErrorInfo(0, theirs);
        theirs->Release();
    }).join();

    IErrorInfo* got = nullptr;
    // Reading empties the slot and passes its reference to got, which is why the second read below
    // finds nothing.
    ASSERT_EQ(GetErrorInfo(0, &got), S_OK);
    BSTR description = nullptr, source = nullptr;
    got->GetDescription(&description);
    got->GetSource(&source);
    GUID guid{};
    got->GetGUID(&guid);
    DWORD context = 0;
    got->GetHelpContext(&context);
    EXPECT_EQ(std::u16string(description), u"first");
    EXPECT_EQ(std::u16string(source), u"Test.Source");
    EXPECT_TRUE(guid == IID_IDispatch);
    EXPECT_EQ(context, 7u);
    SysFreeString(description);
    SysFreeString(source);
    got->Release();
    IErrorInfo* again = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &again), S_FALSE);

    // Setting a new one replaces (and releases) the old; setting nothing clears.
    IErrorInfo* replaced = MakeError(u"replaced");
    SetErrorInfo(0, replaced);
    replaced->Release();
    IErrorInfo* newer = MakeError(u"newer");
    SetErrorInfo(0, newer);
    newer->Release();
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(GetErrorInfo(0, &again), S_FALSE);
}

} // namespace
