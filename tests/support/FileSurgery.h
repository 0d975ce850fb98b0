#pragma once

#include "core/ByteOrder.h"
#include "core/Crc32.h"
#include "core/ReceiverModel.h"

#include <cstdint>
#include <vector>

namespace orbedit::testsupport {

// Offsets inside a channel file of a known model, and helpers to re-seal checksums after a deliberate change,
// so a test can break exactly one thing.
struct FileLayout {
    std::size_t config;  // start of the config block
    std::size_t tpBlock; // start of the transponder block
    std::size_t svBlock; // start of the service block

    static FileLayout of(const std::vector<std::uint8_t>& file, core::ReceiverModel model) {
        FileLayout l{};
        l.config = 64;
        l.tpBlock = 64 + core::configSize(model) + 64;
        const std::size_t tpCount = core::readLe16(&file[l.tpBlock + 10]);
        l.svBlock = l.tpBlock + 12 + 12 * tpCount + 64;
        return l;
    }
};

inline void resealFile(std::vector<std::uint8_t>& f) {
    core::writeBigEndian32(&f[16], static_cast<std::uint32_t>(f.size() - 64));
    core::writeBigEndian32(&f[60], core::crc32(0, f.data() + 64, f.size() - 64));
}

inline void resealConfig(std::vector<std::uint8_t>& f, core::ReceiverModel model) {
    core::writeLe32(&f[68], core::crc32(0, f.data() + 72, core::configSize(model) - 8));
}

inline void resealTransponders(std::vector<std::uint8_t>& f, const FileLayout& l, std::size_t count) {
    core::writeLe32(&f[l.tpBlock + 4], core::crc32(0, &f[l.tpBlock + 8], 4 + 12 * count));
}

inline void resealServices(std::vector<std::uint8_t>& f, const FileLayout& l) {
    const std::size_t c = core::readLe32(&f[l.svBlock + 8]);
    core::writeLe32(&f[l.svBlock + 4], core::crc32(0, &f[l.svBlock + 8], 8 + c));
}

} // namespace orbedit::testsupport
