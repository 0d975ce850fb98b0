#pragma once

#include "core/FavouriteList.h"
#include "core/ReceiverModel.h"
#include "core/Records.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orbedit::core {

// The receiver's config block as stored at file offset 64: signature, CRC, settings head, 80 satellites,
// five favourite lists and the settings tail. Its size depends on the receiver model.
class ConfigBlock {
public:
    static constexpr std::size_t kSatellitesOffset = 40;
    static constexpr std::size_t kFavouritesOffset = 3240;

    explicit ConfigBlock(ReceiverModel model = ReceiverModel::Model1);

    ReceiverModel model() const { return m_model; }
    std::size_t size() const { return m_bytes.size(); }
    std::span<std::uint8_t> bytes() { return m_bytes; }
    std::span<const std::uint8_t> bytes() const { return m_bytes; }

    bool hasSignature() const;
    std::uint32_t storedCrc() const { return readLe32(&m_bytes[4]); }
    // CRC of bytes 8 to the end of the block.
    std::uint32_t computeCrc() const;
    // Writes "-CFG" and the fresh CRC.
    void seal();

    SatelliteRecord satellite(int slot) const;
    void setSatellite(int slot, const SatelliteRecord& record);

    FavouriteList favourites(int list);
    const FavouriteList favourites(int list) const;

    std::span<const std::uint8_t> settingsHead() const { return bytes().subspan(8, 32); }
    std::span<const std::uint8_t> settingsTail() const;

private:
    ReceiverModel m_model;
    std::vector<std::uint8_t> m_bytes;
};

} // namespace orbedit::core
