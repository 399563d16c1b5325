// Feeds arbitrary bytes to the measurement datafile reader.
#include "FuzzSupport.h"
#include "datafiles/FileManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzReader(data, size, false, false, [](Workspace& ws, const std::shared_ptr<clsFile>& file, QIODevice& input) {
        return ReadMeasurementDatafile(ws, file, input);
    });
}
