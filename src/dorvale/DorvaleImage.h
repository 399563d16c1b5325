#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The firmware image container: a 16-byte header, then the payload the meter is sent.
//   0-3   magic "DVFW"
//   4     meter family, 'A' or 'B'
//   5-7   zero
//   8-11  payload length, 32-bit little-endian
//   12-15 CRC-32 (IEEE 802.3, as zlib) of the payload, 32-bit little-endian
namespace dorvale {

constexpr std::size_t kHeaderSize = 16;

std::uint32_t Crc32(const unsigned char* data, std::size_t size);

// The image of payload for a meter of family 'A' or 'B'.
std::vector<unsigned char> Pack(char family, const std::vector<unsigned char>& payload);

// True when image is a well-formed image for family: right magic, family, length (the file holds exactly the
// header and the payload) and CRC. Then payload and crc hold its payload and the payload's CRC-32.
bool Unpack(const std::vector<unsigned char>& image, char family, std::vector<unsigned char>& payload,
            std::uint32_t& crc);

}  // namespace dorvale
