// Little-endian fields of the binary formats, decoded byte by byte.
#pragma once

#include <cstdint>
#include <cstring>

inline std::uint16_t LoadU16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t LoadU32(const unsigned char* p)
{
    // Each byte is widened before shifting, as a byte of 0x80 or more moved up 24 bits would
    // overflow int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline float LoadF32(const unsigned char* p)
{
    std::uint32_t bits = LoadU32(p);
    float value;
    // Copying the bits keeps the exact pattern: 0x3F800000 gives 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
