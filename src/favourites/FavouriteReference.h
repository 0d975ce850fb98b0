#pragma once

#include "core/ChannelDatabase.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbedit::favourites {

// Where a satellite sits: its position in tenths of a degree and its direction (1 West, 2 East; anything else
// when the record names none).
struct OrbitalPosition {
    std::uint16_t tenths = 0;
    std::uint8_t direction = 0;
    friend bool operator==(const OrbitalPosition&, const OrbitalPosition&) = default;
};

// "19.2E", "30.0W": degrees, a point, tenths and the direction letter (none for a record without a direction).
std::string compactPositionText(const OrbitalPosition& position);
// The reverse of compactPositionText; none for any other text.
std::optional<OrbitalPosition> parseCompactPosition(std::string_view text);

// The transponder a service is received on: frequency in kHz, polarisation 0 horizontal, 1 vertical.
struct TransponderTuning {
    std::uint32_t frequency = 0;
    int polarization = 0;
    friend bool operator==(const TransponderTuning&, const TransponderTuning&) = default;
};

// One entry of a favourite list of another file, described by what finds its service again in any file: where it
// is received and what it is called. Slots mean nothing across files.
struct ReferenceEntry {
    std::optional<OrbitalPosition> position;      // none when the service has no satellite
    std::optional<TransponderTuning> transponder; // none when it has no transponder
    std::optional<std::uint16_t> serviceId;
    std::string name;          // raw 8-bit, as in a service record
    std::string satelliteName; // raw 8-bit; only for telling the user which entry it was
    friend bool operator==(const ReferenceEntry&, const ReferenceEntry&) = default;
};

// The five favourite lists of another file (the reference), in their order.
struct FavouriteReference {
    std::array<std::vector<ReferenceEntry>, core::kFavouriteListCount> lists;
    // The lists' titles (raw 8-bit); none when the source carries none, and the open lists then keep theirs.
    std::optional<std::array<std::string, core::kFavouriteListCount>> titles;

    // The stored lists and titles of a loaded, normalised database (its entries are service slots).
    static FavouriteReference fromDatabase(const core::ChannelDatabase& db);
    // The entry that describes the service in `slot` of `db`.
    static ReferenceEntry entryFor(const core::ChannelDatabase& db, int slot);
};

} // namespace orbedit::favourites
