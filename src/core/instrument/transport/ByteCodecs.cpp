/*
 * Turns integers and doubles into bytes, lowest first, and back, whatever the byte order of the
 * host. The readers go through ByteAt and the writers through PutByte, so the handling of short
 * buffers sits in those two functions.
 */
#include "core/instrument/transport/ByteCodecs.h"

#include <bit>

QByteArray LongToBytes(std::int32_t value)
{
    // Shifting the unsigned pattern keeps negative values exact: -2 becomes FE FF FF FF, and 258
    // becomes 02 01 00 00.
    const auto u = static_cast<std::uint32_t>(value);
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((u >> (8 * i)) & 0xFFu);
    return bytes;
}

std::int32_t BytesToLong(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    // Each byte is widened before its shift; a plain uint8_t would promote to signed int, and b3
    // could then reach the sign bit.
    const std::uint32_t u = std::uint32_t(b0) | (std::uint32_t(b1) << 8) | (std::uint32_t(b2) << 16) |
                            (std::uint32_t(b3) << 24);
    return static_cast<std::int32_t>(u);
}

double BytesToDouble(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                     std::uint8_t b5, std::uint8_t b6, std::uint8_t b7)
{
    const std::uint8_t b[8] = {b0, b1, b2, b3, b4, b5, b6, b7};
    std::uint64_t u = 0;
    // Starts at the highest byte, so b[0] ends in the lowest eight bits.
    for (int i = 7; i >= 0; --i)
        u = (u << 8) | b[i];
    return std::bit_cast<double>(u);
}

std::uint8_t ByteAt(const QByteArray& data, int offset)
{
    if (offset < 0 || offset >= data.size())
        return 0;
    // The cast keeps 0xFF at 255 where char is signed.
    return static_cast<std::uint8_t>(data[offset]);
}

std::int32_t LongAt(const QByteArray& data, int offset)
{
    return BytesToLong(ByteAt(data, offset), ByteAt(data, offset + 1), ByteAt(data, offset + 2),
                       ByteAt(data, offset + 3));
}

double DoubleAt(const QByteArray& data, int offset)
{
    return BytesToDouble(ByteAt(data, offset), ByteAt(data, offset + 1), ByteAt(data, offset + 2),
                         ByteAt(data, offset + 3), ByteAt(data, offset + 4), ByteAt(data, offset + 5),
                         ByteAt(data, offset + 6), ByteAt(data, offset + 7));
}

void PutByte(QByteArray& data, int offset, std::uint8_t value)
{
    // Writing at offset 5 of a two-byte buffer appends four zero bytes first. The offset must not
    // be negative.
    if (data.size() < offset + 1)
        data.append(QByteArray(offset + 1 - data.size(), '\0'));
    data[offset] = static_cast<char>(value);
}

void PutLong(QByteArray& data, int offset, std::int32_t value)
{
    const QByteArray b = LongToBytes(value);
    for (int i = 0; i < 4; ++i)
        PutByte(data, offset + i, static_cast<std::uint8_t>(b[i]));
}

void PutDouble(QByteArray& data, int offset, double value)
{
    const auto u = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        PutByte(data, offset + i, static_cast<std::uint8_t>((u >> (8 * i)) & 0xFFu));
}
