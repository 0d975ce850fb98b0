/*
 * Builds the fixed 64-byte headers that the writer puts in front of the file and in front of each
 * section.
 */
#include "core/ChannelFileFormat.h"

#include "core/ByteOrder.h"

#include <cstring>

namespace orbedit::core::format {

std::array<std::uint8_t, kSectionHeaderSize> sectionHeader(std::string_view name, std::uint32_t length) {
    std::array<std::uint8_t, kSectionHeaderSize> h{};
    std::memcpy(h.data(), kMagic.data(), kMagic.size());
    writeBigEndian32(&h[16], length);
    // A name longer than 16 bytes is cut to 16. Every byte not written here stays zero because
    // `h{}` value-initialises the array.
    std::memcpy(&h[32], name.data(), name.size() < 16 ? name.size() : 16);
    for (int i = 48; i < 54; ++i) {
        h[i] = 0xFF;
    }
    h[60] = 0x11;
    h[61] = 0x22;
    h[62] = 0x33;
    h[63] = 0x44;
    return h;
}

} // namespace orbedit::core::format
