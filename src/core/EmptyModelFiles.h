#pragma once

#include "core/ConfigBlock.h"
#include "core/ReceiverModel.h"

#include <cstdint>
#include <vector>

namespace orbedit::core {

// The empty channel file each receiver model starts from: default receiver settings, no transponders, no
// services, five titled lists with one 0xFFFF entry each.
class EmptyModelFiles {
public:
    // The unsealed config block (signature and CRC are written by the writer).
    static ConfigBlock defaultConfig(ReceiverModel model);
    // The complete file: 11184, 6104 or 8184 bytes.
    static std::vector<std::uint8_t> file(ReceiverModel model);
};

} // namespace orbedit::core
