#pragma once
#include <QByteArray>
#include <cstdint>

// Little-endian codecs of the meter protocol: 32-bit two's-complement integers and 8-byte IEEE 754 doubles.

// The four bytes of value, lowest byte first.
QByteArray LongToBytes(std::int32_t value);
// b0 is the lowest byte.
std::int32_t BytesToLong(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
// b0 is the lowest byte of the IEEE 754 bit pattern.
double BytesToDouble(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                     std::uint8_t b5, std::uint8_t b6, std::uint8_t b7);

// Readers of a byte buffer at an offset; bytes beyond the buffer's end count as 0.
std::uint8_t ByteAt(const QByteArray& data, int offset);
std::int32_t LongAt(const QByteArray& data, int offset);
double DoubleAt(const QByteArray& data, int offset);
// Writers into a buffer (which grows with zero bytes as needed); used by the simulated meter and tests.
void PutLong(QByteArray& data, int offset, std::int32_t value);
void PutDouble(QByteArray& data, int offset, double value);
void PutByte(QByteArray& data, int offset, std::uint8_t value);
