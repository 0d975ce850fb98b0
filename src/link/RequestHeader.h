#pragma once

#include "link/LinkCodes.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace orbedit::link {

// The 64-byte block the editor sends after the receiver accepted an upload request. One block lives for the
// whole run; each upload overwrites its tag and its last four bytes.
class RequestHeader {
public:
    RequestHeader();

    void prepare(std::string_view tag);
    const std::array<std::uint8_t, kHeaderSize>& bytes() const { return m_bytes; }

    static constexpr std::string_view kMagic = "VORNA_V_VN100";

private:
    std::array<std::uint8_t, kHeaderSize> m_bytes{};
};

} // namespace orbedit::link
