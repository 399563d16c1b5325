// Feeds arbitrary bytes to the meter driver component's two file readers: the per-user registry file
// (REGEDIT4 text) and the playback of a simulation file.
//
// Registry: text that reads must write back as text that reads to the same text again, and merging it into
// an empty registry must give the same keys.
// Playback: the first byte chooses how many reads are made and the next bytes their lengths (1 to 64); the
// rest is the file. Each read must succeed exactly when the file holds that many bytes followed by 0x0A at that
// point, and must then give those bytes; the first failure ends the playback.
#include "RegistryFile.h"
#include "SimulationPlayback.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

void FuzzRegistry(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto file = comlite::RegistryFile::Parse(text);
    if (!file)
        return;
    const std::string written = file->Serialise();
    const auto again = comlite::RegistryFile::Parse(written);
    if (!again || again->Serialise() != written)
        std::abort();
    // Merged into an empty registry (as written, so without removals), every key keeps its values; merging
    // only adds the keys' parents.
    comlite::RegistryFile merged;
    merged.Merge(*again);
    for (const auto* key : file->Keys()) {
        const auto* same = merged.FindKey(key->Path);
        if (!same || same->Values.size() != key->Values.size())
            std::abort();
        for (const auto& value : key->Values)
            if (file->GetString(key->Path, value.Name) != merged.GetString(key->Path, value.Name))
                std::abort();
    }
}

void FuzzPlayback(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return;
    const std::size_t reads = std::min<std::size_t>(data[0] % 16, size - 1);
    std::vector<std::size_t> lengths;
    for (std::size_t i = 0; i < reads; ++i)
        lengths.push_back(data[1 + i] % 64 + 1);
    const std::string file(reinterpret_cast<const char*>(data) + 1 + reads, size - 1 - reads);
    std::istringstream in(file);
    std::size_t position = 0;
    for (const std::size_t length : lengths) {
        std::uint8_t chunk[64];
        std::string error;
        const bool ok = garnock::ReadSimulationRecord(in, chunk, length, error);
        const bool expected = position + length < file.size() && file[position + length] == '\n';
        if (ok != expected || (!ok && error.empty()))
            std::abort();
        if (!ok)
            return;
        if (std::memcmp(chunk, file.data() + position, length) != 0)
            std::abort();
        position += length + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] & 0x80)
        FuzzPlayback(data + 1, size - 1);
    else
        FuzzRegistry(data + 1, size - 1);
    return 0;
}
