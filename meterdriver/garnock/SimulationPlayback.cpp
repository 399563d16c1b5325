/*
 * Plays recorded chunks back by count: it takes the requested bytes, then one more that must be
 * RecordEnd.
 */
#include "SimulationPlayback.h"

namespace garnock {

bool ReadSimulationRecord(std::istream& in, uint8_t* out, std::size_t length, std::string& error)
{
    // Taken before the read, because tellg returns -1 once a read has failed.
    const std::streamoff start = in.tellg();
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(length));
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    if (got != length) {
        error = "Simulation file ended after " + std::to_string(got) + " of " + std::to_string(length) +
                " bytes at position " + std::to_string(start);
        return false;
    }
    // A data byte may itself be 0x0A, so the end is checked by position: with length 3, 41 0A 42
    // 0A is one valid record.
    const int end = in.get();
    if (end == std::char_traits<char>::eof()) {
        error = "Simulation file ended before the end of the record at position " + std::to_string(start);
        return false;
    }
    if (end != RecordEnd) {
        error = "Simulation file record at position " + std::to_string(start) + " does not end after " +
                std::to_string(length) + " bytes";
        return false;
    }
    return true;
}

} // namespace garnock
