// The simulation file: one record per chunk read from the meter, the chunk's bytes followed by 0x0A.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

namespace garnock {

constexpr uint8_t RecordEnd = 0x0A;

// Reads the next record of exactly `length` bytes into `out`. False, with a description, when the file ends
// before the record does or the record does not end where a chunk of that length should (the reads do not
// follow the recording's lengths).
bool ReadSimulationRecord(std::istream& in, uint8_t* out, std::size_t length, std::string& error);

} // namespace garnock
