// Feeds arbitrary bytes to the legacy datafile reader.
#include "FuzzSupport.h"
#include "datafiles/FileManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzReader(data, size, false, true, [](Workspace& ws, const std::shared_ptr<clsFile>& file, QIODevice& input) {
        return ReadMeasurementDatafile(ws, file, input);
    });
}
