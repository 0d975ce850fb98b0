#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace orbedit::core {

// Framing constants of the channel file.
namespace format {

constexpr std::size_t kSectionHeaderSize = 64;
constexpr std::string_view kMagic = "VORNA_V_VN_ALL";
constexpr std::uint16_t kTransponderVersion = 512;
constexpr std::uint16_t kServiceVersion = 768;
constexpr std::size_t kTransponderBlockFixed = 12;
constexpr std::size_t kServiceBlockFixed = 16;

// A 64-byte section header: magic, length (big-endian), name, six 0xFF, and 11 22 33 44 at offset 60 (the file
// header's CRC goes there instead).
std::array<std::uint8_t, kSectionHeaderSize> sectionHeader(std::string_view name, std::uint32_t length);

} // namespace format
} // namespace orbedit::core
