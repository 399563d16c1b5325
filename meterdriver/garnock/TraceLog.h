// The optional trace log: a text file that each method call appends an entry to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace garnock {

class TraceLog {
public:
    // Opens the file for appending (creating it); a failed open leaves the log closed.
    void Open(const std::string& path);
    bool IsOpen() const { return out_.is_open(); }
    void Write(std::string_view text);
    // A line break, the label, a space and the local time in asctime's form (which ends in a line break).
    void Entry(std::string_view label);
    // Each byte in uppercase hexadecimal without leading zeros and a space ("%X ").
    void Bytes(const uint8_t* bytes, std::size_t count);

private:
    std::ofstream out_;
};

} // namespace garnock
