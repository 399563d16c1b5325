// Feeds arbitrary bytes to the log datafile reader.
#include "FuzzSupport.h"
#include "core/datafiles/FileManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzReader(data, size, true, false, [](Workspace& ws, const std::shared_ptr<clsFile>& file, QIODevice& input) {
        return ReadLogDatafile(ws, file, input);
    });
}
