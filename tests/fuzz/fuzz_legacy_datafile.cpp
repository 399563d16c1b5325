// Feeds arbitrary bytes to the legacy datafile reader, read in order and on a second core.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzMeasurementReadings(data, size, true);
}
