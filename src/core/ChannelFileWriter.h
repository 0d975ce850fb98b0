#pragma once

#include "core/ChannelDatabase.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace orbedit::core {

struct WriteResult {
    bool ok = false;
    int zlibError = 0;
    std::vector<std::uint8_t> bytes;
};

// Builds a complete channel file in memory from a database: file header, sealed config block, transponder
// section, compressed service section, then the file header's length and CRC over everything after it.
class ChannelFileWriter {
public:
    // Stands in for the level-9 stream compressor; tests use it to make compression fail.
    using Compressor = std::function<int(std::span<const std::uint8_t>, std::vector<std::uint8_t>&)>;

    static WriteResult build(const ChannelDatabase& db, const Compressor& compressor = {});
};

} // namespace orbedit::core
