#pragma once

#include "core/ReceiverModel.h"
#include "core/Records.h"

#include <algorithm>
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

// zlib's compressBound: the most a deflate stream of n bytes can take, whatever the data.
constexpr std::size_t deflateBound(std::size_t n) {
    return n + (n >> 12) + (n >> 14) + (n >> 25) + 13;
}

// The largest file a model's tables can produce: its config block, a full transponder table and a service stream
// as long as the reader accepts for a full service table.
constexpr std::size_t largestFileSize(ReceiverModel m) {
    return kSectionHeaderSize + configSize(m) + kSectionHeaderSize + kTransponderBlockFixed +
           std::size_t{kMaxTransponders} * TransponderRecord::kSize + kSectionHeaderSize + kServiceBlockFixed +
           deflateBound(serviceCapacity(m) * ServiceRecord::kSize);
}

// Inputs are refused above this size before a byte is read. Twice the largest real file leaves room for trailing
// bytes some tools append (the whole-file CRC still decides) while a wrong file cannot cost more than a few MB.
constexpr std::size_t kMaxFileSize =
    2 * std::max({largestFileSize(ReceiverModel::Model1), largestFileSize(ReceiverModel::Model2),
                  largestFileSize(ReceiverModel::Model3)});

// A 64-byte section header: magic, length (big-endian), name, six 0xFF, and 11 22 33 44 at offset 60 (the file
// header's CRC goes there instead).
std::array<std::uint8_t, kSectionHeaderSize> sectionHeader(std::string_view name, std::uint32_t length);

} // namespace format
} // namespace orbedit::core
