/*
 * Holds the config block as one model-sized byte vector and reads or writes its fixed regions in
 * place: signature and CRC, satellite records from offset 40, favourite lists from offset 3240,
 * and the settings tail at the end.
 */
#include "core/ConfigBlock.h"

#include "core/Crc32.h"

#include <cstring>

namespace orbedit::core {

// The block starts zero-filled at the model's size, so a fresh block has no signature.
ConfigBlock::ConfigBlock(ReceiverModel model) : m_model(model), m_bytes(configSize(model), 0) {}

bool ConfigBlock::hasSignature() const {
    return std::memcmp(m_bytes.data(), "-CFG", 4) == 0;
}

std::uint32_t ConfigBlock::computeCrc() const {
    // Starting at byte 8 leaves out the signature and the stored CRC, so seal can compute the CRC
    // before writing it.
    return crc32(0, m_bytes.data() + 8, m_bytes.size() - 8);
}

void ConfigBlock::seal() {
    std::memcpy(m_bytes.data(), "-CFG", 4);
    writeLe32(&m_bytes[4], computeCrc());
}

SatelliteRecord ConfigBlock::satellite(int slot) const {
    SatelliteRecord r;
    std::memcpy(r.bytes.data(), &m_bytes[kSatellitesOffset + slot * SatelliteRecord::kSize], SatelliteRecord::kSize);
    return r;
}

void ConfigBlock::setSatellite(int slot, const SatelliteRecord& record) {
    std::memcpy(&m_bytes[kSatellitesOffset + slot * SatelliteRecord::kSize], record.bytes.data(),
                SatelliteRecord::kSize);
}

FavouriteList ConfigBlock::favourites(int list) {
    const std::size_t length = favouriteCapacity(m_model);
    const std::size_t size = FavouriteList::byteSize(length);
    // List k starts at 3240 + k × size. The returned list views m_bytes, so its edits land in the
    // block.
    return FavouriteList(std::span<std::uint8_t>(m_bytes).subspan(kFavouritesOffset + list * size, size), length);
}

const FavouriteList ConfigBlock::favourites(int list) const {
    return const_cast<ConfigBlock*>(this)->favourites(list);
}

std::span<const std::uint8_t> ConfigBlock::settingsTail() const {
    const std::size_t tail = settingsTailSize(m_model);
    return bytes().subspan(m_bytes.size() - tail, tail);
}

} // namespace orbedit::core
