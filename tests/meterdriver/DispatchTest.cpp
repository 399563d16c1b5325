// Late binding: IComm's methods called by name through GetIDsOfNames and Invoke.
#include "CommFixture.h"

using namespace mdtest;

namespace {

// Looks up a method's id by name with Id and hands its arguments to Invoke with Call, so that a
// test reads like a plain method call. Long and Text build the VARIANTs. Nothing here clears the
// arguments afterwards, so a string passed in still belongs to the caller and must outlive the
// call.
class Dispatch : public CommFixture {
protected:
    DISPID Id(const char16_t* name)
    {
        // GetIDsOfNames takes pointers to non-const text, hence the cast.
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = 0;
        EXPECT_EQ(comm->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << comlite::ToUtf8(name);
        return id;
    }
    // Arguments in the method's order; Invoke wants them last first.
    HRESULT Call(DISPID id, std::vector<VARIANT> arguments, VARIANT* result = nullptr, EXCEPINFO* exception = nullptr,
                 UINT* argumentError = nullptr)
    {
        // The vector is this function's own copy, so the caller's list keeps its order. {Long(5),
        // Text(index), Long(1234)} goes out as 1234, index, 5: the first argument ends up in
        // rgvarg[2].
        std::reverse(arguments.begin(), arguments.end());
        DISPPARAMS params{arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
        return comm->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, result, exception, argumentError);
    }
    static VARIANT Long(int32_t value)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = value;
        return v;
    }
    // Borrows the BSTR. A null one is a valid argument too, as COM takes a null BSTR for the empty
    // text.
    static VARIANT Text(BSTR text)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = text;
        return v;
    }
};

TEST_F(Dispatch, NamesGiveDispatchIdsOneToFive)
{
    EXPECT_EQ(Id(u"Initialise"), 1);
    EXPECT_EQ(Id(u"Uninitialise"), 2);
    EXPECT_EQ(Id(u"WriteAndRead"), 3);
    EXPECT_EQ(Id(u"WriteBuffer"), 4);
    // Lower case on purpose: ReadBuffer, as the tests below spell it, must be found whatever the
    // case.
    EXPECT_EQ(Id(u"readbuffer"), 5);
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Initialize")};
    DISPID id = 0;
    EXPECT_EQ(comm->GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    // Starts at 9, so the 0 checked below must come from the call.
    UINT count = 9;
    EXPECT_EQ(comm->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
}

TEST_F(Dispatch, LateBoundWriteBufferAndReadBufferReadTheMeter)
{
    comlite::Bstr log(TracePath());
    ASSERT_EQ(Call(Id(u"Initialise"), {Text(log.Get()), Text(nullptr), Long(0), Long(0)}), S_OK);
    comlite::Bstr index("0007");
    // The number is padded to eight digits, so 1234 becomes 30 30 30 30 31 32 33 34, and AA fills
    // the 16 bytes up to 24.
    ASSERT_EQ(Call(Id(u"WriteBuffer"), {Long(5), Text(index.Get()), Long(1234)}), S_OK);
    EXPECT_EQ(BridgeLines("write").back(),
              "write CC: 05 14 02 30 30 30 37 30 30 30 30 31 32 33 34 03 AA AA AA AA AA AA AA AA");

    // The array by reference and the length by reference, as a scripting client passes them.
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, 100);
    int32_t length = 100;
    VARIANT arrayArgument, lengthArgument;
    VariantInit(&arrayArgument);
    // With VT_BYREF the VARIANT holds the address of the SAFEARRAY pointer, so pparray is set and
    // not parray.
    arrayArgument.vt = VT_ARRAY | VT_UI1 | VT_BYREF;
    arrayArgument.pparray = &array;
    VariantInit(&lengthArgument);
    lengthArgument.vt = VT_I4 | VT_BYREF;
    lengthArgument.plVal = &length;
    ASSERT_EQ(Call(Id(u"ReadBuffer"), {arrayArgument, lengthArgument}), S_OK);
    const auto* data = static_cast<const uint8_t*>(array->pvData);
    // These 16 bytes and the eight AA add up to 1983, so the reply starts with 1983 mod 256 =
    // 0xBF.
    const std::vector<uint8_t> frame =
        Frame({0x05, 0x14, 0x02, 0x30, 0x30, 0x30, 0x37, 0x30, 0x30, 0x30, 0x30, 0x31, 0x32, 0x33, 0x34, 0x03});
    EXPECT_EQ(std::vector<uint8_t>(data, data + 100), ExpectedReply(frame, 100));
    EXPECT_EQ(array->cLocks, 0u);

    // By value too.
    VARIANT byValue;
    VariantInit(&byValue);
    byValue.vt = VT_ARRAY | VT_UI1;
    byValue.parray = array;
    ASSERT_EQ(Call(Id(u"ReadBuffer"), {byValue, Long(10)}), S_OK);
    // The second read goes on where the first one stopped: bytes 100 to 109 of the same reply,
    // stored from the array's start.
    EXPECT_EQ(std::vector<uint8_t>(data, data + 10), ExpectedReply(frame, 10, 100));
    SafeArrayDestroy(array);

    VARIANT result;
    VariantInit(&result);
    comlite::Bstr anything("ignored");
    ASSERT_EQ(Call(Id(u"WriteAndRead"), {Text(anything.Get())}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(comlite::BstrToUtf8(result.bstrVal), "Hello World");
    VariantClear(&result);
    ASSERT_EQ(Call(Id(u"Uninitialise"), {}), S_OK);
    EXPECT_EQ(BridgeLines("close").size(), 1u);
}

TEST_F(Dispatch, FailureArrivesAsAnExceptionWithTheErrorObjectsTexts)
{
    ASSERT_EQ(Init(), S_OK);
    ASSERT_EQ(Write(1), S_OK);
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, 10);
    VARIANT arrayArgument;
    VariantInit(&arrayArgument);
    arrayArgument.vt = VT_ARRAY | VT_UI1 | VT_BYREF;
    arrayArgument.pparray = &array;
    EXCEPINFO exception{};
    // Eleven bytes are asked of an array of ten. Invoke itself answers DISP_E_EXCEPTION, and the
    // method's own code travels in scode.
    EXPECT_EQ(Call(Id(u"ReadBuffer"), {arrayArgument, Long(11)}, nullptr, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(comlite::BstrToUtf8(exception.bstrDescription), "The array holds 10 bytes, fewer than the 11 asked for");
    EXPECT_EQ(comlite::BstrToUtf8(exception.bstrSource), "Garnock.Comm.1");
    EXPECT_EQ(exception.scode, E_INVALIDARG);
    // The strings in an EXCEPINFO belong to the caller.
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    // The error object is still there for GetErrorInfo.
    EXPECT_EQ(TakeError().Description, "The array holds 10 bytes, fewer than the 11 asked for");

    // A failure without an error object is returned as it is, and no stale object fills the exception.
    SAFEARRAY* none = nullptr;
    arrayArgument.pparray = &none;
    // The strings were freed above, so the old pointers must go before the null check below can
    // mean anything.
    exception = EXCEPINFO{};
    EXPECT_EQ(Call(Id(u"ReadBuffer"), {arrayArgument, Long(11)}, nullptr, &exception), E_INVALIDARG);
    EXPECT_EQ(exception.bstrDescription, nullptr);
    SafeArrayDestroy(array);
}

TEST_F(Dispatch, WrongArgumentsAreRefusedBeforeTheMethodRuns)
{
    ASSERT_EQ(Init(), S_OK);
    // Drops what Init logged, so that the check at the end sees only what the refused calls sent.
    ClearBridgeLog();
    comlite::Bstr index("0001");
    UINT argumentError = 99;
    // The instruction as a text.
    EXPECT_EQ(Call(Id(u"WriteBuffer"), {Text(index.Get()), Text(index.Get()), Long(0)}, nullptr, nullptr, &argumentError),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argumentError, 2u); // rgvarg counts from the last argument
    EXPECT_EQ(Call(Id(u"WriteBuffer"), {Long(1), Text(index.Get())}), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(9, {}), DISP_E_MEMBERNOTFOUND);
    DISPID named = 0;
    VARIANT arg = Long(1);
    // One argument that is also a named one. Id 4 is WriteBuffer, which takes three, yet the
    // answer is about the name and not the count.
    DISPPARAMS withNames{&arg, &named, 1, 1};
    EXPECT_EQ(comm->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &withNames, nullptr, nullptr, nullptr), DISP_E_NONAMEDARGS);
    EXPECT_EQ(ReadFile(BridgeLogPath()), "");
}

} // namespace
