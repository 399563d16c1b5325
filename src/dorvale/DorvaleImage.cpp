/*
 * Builds and checks the firmware container. Pack appends the header fields in file order and then
 * the payload; Unpack reads the same offsets back and sets its results only after its checks have
 * passed. Both rely on Crc32, whose lookup table is built once, on first use.
 */
#include "DorvaleImage.h"

#include <array>

namespace dorvale {

namespace {

constexpr unsigned char kMagic[4] = {'D', 'V', 'F', 'W'};

// Entry n is byte n after eight shifts, low bit first, which lets Crc32 take a whole byte per
// step. For n = 128, seven shifts give 1 and the eighth gives 0xEDB88320.
std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

void PutLe32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::uint32_t Le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

std::uint32_t Crc32(const unsigned char* data, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = MakeTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    // With no data the two inversions cancel, so an empty payload has CRC 0.
    return c ^ 0xFFFFFFFFu;
}

std::vector<unsigned char> Pack(char family, const std::vector<unsigned char>& payload)
{
    std::vector<unsigned char> image(kMagic, kMagic + 4);
    image.push_back(static_cast<unsigned char>(family));
    image.insert(image.end(), 3, 0);
    PutLe32(image, static_cast<std::uint32_t>(payload.size()));
    PutLe32(image, Crc32(payload.data(), payload.size()));
    image.insert(image.end(), payload.begin(), payload.end());
    return image;
}

bool Unpack(const std::vector<unsigned char>& image, char family, std::vector<unsigned char>& payload,
            std::uint32_t& crc)
{
    // Must come first: the fixed offsets and the subtraction below need at least 16 bytes.
    if (image.size() < kHeaderSize)
        return false;
    for (int i = 0; i < 4; ++i)
        if (image[static_cast<std::size_t>(i)] != kMagic[i])
            return false;
    if (image[4] != static_cast<unsigned char>(family) || image[5] != 0 || image[6] != 0 || image[7] != 0)
        return false;
    const std::uint32_t length = Le32(image.data() + 8);
    // A 20-byte image must state length 4; trailing bytes fail just as missing ones do.
    if (image.size() - kHeaderSize != length)
        return false;
    const std::uint32_t stated = Le32(image.data() + 12);
    const unsigned char* body = image.data() + kHeaderSize;
    if (Crc32(body, length) != stated)
        return false;
    payload.assign(body, body + length);
    crc = stated;
    return true;
}

}  // namespace dorvale
