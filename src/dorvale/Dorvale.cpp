/*
 * Turns a packed firmware image into the bare bytes for a meter. Both exported functions go
 * through Convert, which reads the whole input into memory, has dorvale::Unpack check it against
 * the family letter, then truncates the output and fills it only if that check passed.
 */
#include "Dorvale.h"

#include "DorvaleImage.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Images are small; anything larger is not one.
constexpr std::streamoff kLargestImage = 64 * 1024 * 1024;

bool ReadAll(const char* path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kLargestImage)
        return false;
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        return false;
    return true;
}

std::int32_t Convert(const char* input, const char* output, char family)
{
    if (!input || !output)
        return 0;
    std::vector<unsigned char> image;
    std::vector<unsigned char> payload;
    std::uint32_t crc = 0;
    const bool good = ReadAll(input, image) && dorvale::Unpack(image, family, payload, crc);

    // Opening empties the output even for a bad image, so no payload from an earlier run stays
    // behind.
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    if (!out || !good)
        return 0;
    if (!payload.empty())
        out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
    // Closing flushes buffered bytes, so a full disk may show only here; hence the second test of
    // the stream.
    out.close();
    if (!out) {
        // A partly written output must not pass for a converted image.
        std::ofstream(output, std::ios::binary | std::ios::trunc);
        return 0;
    }
    std::int32_t result = 0;
    // Copies the bits unchanged: a CRC of 0xFFFFFFFF is returned as -1.
    std::memcpy(&result, &crc, sizeof result);
    return result;
}

}  // namespace

extern "C" {

std::int32_t WriteFileFunction(const char* input, const char* output)
{
    return Convert(input, output, 'A');
}

std::int32_t WriteFileTrevan(const char* input, const char* output)
{
    return Convert(input, output, 'B');
}
}
