/*
 * Builds one request block at construction: the magic string at the start, a fixed byte run at
 * offset 48, and a default tag.
 */
#include "link/RequestHeader.h"

#include <algorithm>

namespace orbedit::link {

RequestHeader::RequestHeader() {
    std::copy(kMagic.begin(), kMagic.end(), m_bytes.begin());
    static constexpr std::uint8_t kFixed[] = {0xB2, 0x00, 0x01, 0x00, 0x01, 0x00, '2', '7', '0', '3', '0', '7'};
    std::copy(std::begin(kFixed), std::end(kFixed), m_bytes.begin() + 48);
    prepare("SER");
}

void RequestHeader::prepare(std::string_view tag) {
    // Takes at most three tag characters and zero-fills the rest, so "SE" becomes 'S', 'E', 0 and
    // "SERX" is cut to "SER".
    for (std::size_t i = 0; i < 3; ++i) {
        m_bytes[kTagOffset + i] = i < tag.size() ? static_cast<std::uint8_t>(tag[i]) : 0;
    }
    m_bytes[60] = 0x44;
    m_bytes[61] = 0x33;
    m_bytes[62] = 0x22;
    m_bytes[63] = 0x11;
}

} // namespace orbedit::link
