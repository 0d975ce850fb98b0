#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orbedit::core {

// The zlib / IEEE 802.3 CRC-32; feeding 0 as the running value gives the CRC of the bytes alone.
std::uint32_t crc32(std::uint32_t running, const std::uint8_t* data, std::size_t length);

inline std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    return crc32(0, bytes.data(), bytes.size());
}

} // namespace orbedit::core
