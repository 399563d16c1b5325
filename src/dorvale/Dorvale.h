#pragma once
#include <cstdint>

// The flasher library's entry points. Each reads the firmware image at `input` (a file made by
// tremora-firmware-pack) and writes the bytes the meter is sent to `output`, replacing what was there.
// A well-formed image of the entry point's family gives its payload in `output` and returns the payload's
// CRC-32 (as a signed 32-bit value), which a family-A meter is sent in the closing block. An image that is
// unreadable or malformed (wrong magic, family, length or CRC) leaves `output` empty and returns 0.
#define DORVALE_EXPORT __attribute__((visibility("default")))

extern "C" {
// Family-A meters.
DORVALE_EXPORT std::int32_t WriteFileFunction(const char* input, const char* output);
// Family-B meters.
DORVALE_EXPORT std::int32_t WriteFileTrevan(const char* input, const char* output);
}
