/*
 * Computes the zlib CRC-32 over lengths of any size_t by passing zlib at most uInt's maximum per
 * call and chaining the running value.
 */
#include "core/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace orbedit::core {

std::uint32_t crc32(std::uint32_t running, const std::uint8_t* data, std::size_t length) {
    uLong crc = running;
    while (length > 0) {
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(length, std::numeric_limits<uInt>::max()));
        crc = ::crc32(crc, data, chunk);
        data += chunk;
        length -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

} // namespace orbedit::core
