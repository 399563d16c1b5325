// A registered component, a Comm object made through the registry, and the simulated bridge logging every
// operation to a file in the test's folder.
#pragma once

#include "MeterDriverSupport.h"

#include <gtest/gtest.h>

namespace mdtest {

class CommFixture : public ::testing::Test {
protected:
    TempDir dir;
    IComm* comm = nullptr;

    void SetUp() override
    {
        RegisterComponent(dir);
        Simulate("");
        comm = CreateComm();
        ASSERT_NE(comm, nullptr);
    }
    void TearDown() override
    {
        if (comm)
            comm->Release();
        ::unsetenv("FTCSPI_SIMULATOR");
    }

    std::string BridgeLogPath() const { return dir.File("bridge.log"); }
    std::string TracePath() const { return dir.File("trace.log"); }
    // Settings for the simulated bridge (besides its log); a change starts the simulated meter afresh.
    void Simulate(const std::string& settings)
    {
        std::string value = "log=" + BridgeLogPath();
        if (!settings.empty())
            value += "," + settings;
        ::setenv("FTCSPI_SIMULATOR", value.c_str(), 1);
    }
    std::vector<std::string> BridgeLog() const { return Lines(ReadFile(BridgeLogPath())); }
    void ClearBridgeLog() const { WriteFile(BridgeLogPath(), ""); }
    std::string Trace() const { return ReadFile(TracePath()); }
    void ClearTrace() const { WriteFile(TracePath(), ""); }

    HRESULT Init(int32_t mode = 0, const std::string& simulationFile = "")
    {
        comlite::Bstr log(TracePath());
        comlite::Bstr sim(simulationFile);
        return comm->Initialise(log.Get(), simulationFile.empty() ? nullptr : sim.Get(), mode, 0);
    }
    HRESULT Write(int32_t instruction, const std::string& index = "0000", int32_t offset = 0)
    {
        comlite::Bstr text(index);
        return comm->WriteBuffer(instruction, text.Get(), offset);
    }

    struct ReadResult {
        HRESULT Hr = E_FAIL;
        std::vector<uint8_t> Bytes;
        ULONG LocksAfter = 0;
    };
    // Reads into a new array of arraySize bytes (length when 0) filled with 0x5A; Bytes is the whole array.
    ReadResult Read(int32_t length, ULONG arraySize = 0)
    {
        ReadResult result;
        const ULONG size = arraySize ? arraySize : static_cast<ULONG>(length > 0 ? length : 1);
        SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, size);
        std::fill_n(static_cast<uint8_t*>(array->pvData), size, 0x5A);
        result.Hr = comm->ReadBuffer(&array, &length);
        result.LocksAfter = array->cLocks;
        const auto* data = static_cast<const uint8_t*>(array->pvData);
        result.Bytes.assign(data, data + size);
        EXPECT_EQ(SafeArrayDestroy(array), S_OK);
        return result;
    }

    // The bridge log's lines that start with a prefix.
    std::vector<std::string> BridgeLines(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& line : BridgeLog())
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
};

} // namespace mdtest
