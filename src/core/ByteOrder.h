/*
 * Inline helpers that move 16- and 32-bit values between integers and raw byte buffers; the caller
 * must supply at least 2 or 4 valid bytes, or `length` for reverseBytes.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace orbedit::core {

// Records keep their fields little-endian; only the section headers use big-endian values.
inline std::uint16_t readLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t readLe32(const std::uint8_t* p) {
    // Each byte is widened to uint32_t before shifting, so shifting p[3] by 24 cannot overflow a
    // signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void writeLe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void writeLe32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

inline std::uint32_t readBigEndian32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

inline void reverseBytes(std::uint8_t* p, std::size_t length) {
    // Swaps inward from both ends until they meet; a length of 0 or 1 leaves the buffer untouched.
    for (std::size_t i = 0, j = length; i + 1 < j; ++i, --j) {
        const std::uint8_t t = p[i];
        p[i] = p[j - 1];
        p[j - 1] = t;
    }
}

inline void writeBigEndian32(std::uint8_t* p, std::uint32_t v) {
    // Writes little-endian, then reverses: 0x12345678 goes 78 56 34 12, then 12 34 56 78.
    writeLe32(p, v);
    reverseBytes(p, 4);
}

} // namespace orbedit::core
