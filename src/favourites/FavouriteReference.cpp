/*
 * Converts a satellite position to and from its compact text form, and builds a favourite
 * reference from the lists stored in a loaded database. `entryFor` describes one service slot by
 * its name, service ID, transponder tuning and satellite position, the fields that
 * FavouriteMatcher later uses to find the service in another database.
 */
#include "favourites/FavouriteReference.h"

#include <charconv>

namespace orbedit::favourites {

std::string compactPositionText(const OrbitalPosition& position) {
    // For example, 192 tenths with direction 2 gives "19.2E", and 300 with direction 1 gives
    // "30.0W".
    std::string text = std::to_string(position.tenths / 10) + "." + std::to_string(position.tenths % 10);
    if (position.direction == 1) {
        text += 'W';
    } else if (position.direction == 2) {
        text += 'E';
    }
    return text;
}

std::optional<OrbitalPosition> parseCompactPosition(std::string_view text) {
    OrbitalPosition p;
    // The direction letter is optional. Without one, the direction stays 0.
    if (!text.empty() && (text.back() == 'W' || text.back() == 'E')) {
        p.direction = text.back() == 'W' ? 1 : 2;
        text.remove_suffix(1);
    }
    // Degrees, a point and exactly one digit of tenths.
    const std::size_t point = text.find('.');
    // The text must have a point with at least one character before it and exactly one after it.
    // "19.2" passes; ".5", "19.25" and "19" fail.
    if (point == std::string_view::npos || point == 0 || point + 2 != text.size()) {
        return std::nullopt;
    }
    unsigned degrees = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + point, degrees);
    const char tenth = text[point + 1];
    // The end check rejects any non-digit before the point. The 6553 limit bounds the
    // multiplication below, but 6553.6 to 6553.9 still exceed 16 bits, which is why the second
    // check is needed.
    if (ec != std::errc() || end != text.data() + point || tenth < '0' || tenth > '9' || degrees > 6553) {
        return std::nullopt;
    }
    const unsigned tenths = degrees * 10 + static_cast<unsigned>(tenth - '0');
    if (tenths > 0xFFFF) {
        return std::nullopt;
    }
    p.tenths = static_cast<std::uint16_t>(tenths);
    return p;
}

// The entry is filled as far as the records reach: name and service ID always, tuning only when
// the transponder index is in range, and position and satellite name only when the satellite index
// is in range too.
ReferenceEntry FavouriteReference::entryFor(const core::ChannelDatabase& db, int slot) {
    ReferenceEntry e;
    const core::ServiceRecord& s = db.service(slot);
    e.name = s.serviceName();
    e.serviceId = s.serviceId();
    const int tp = s.transponderIndex();
    if (tp >= db.transponderCount()) {
        return e;
    }
    const core::TransponderRecord& t = db.transponder(tp);
    e.transponder = TransponderTuning{t.frequency(), t.polarization()};
    if (t.satellite() >= core::kSatelliteSlots) {
        return e;
    }
    const core::SatelliteRecord sat = db.satellite(t.satellite());
    e.position = OrbitalPosition{sat.position(), static_cast<std::uint8_t>(sat.direction())};
    e.satelliteName = sat.name();
    return e;
}

FavouriteReference FavouriteReference::fromDatabase(const core::ChannelDatabase& db) {
    FavouriteReference ref;
    ref.titles.emplace();
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        const core::FavouriteList list = db.favourites(k);
        (*ref.titles)[static_cast<std::size_t>(k)] = list.title();
        auto& entries = ref.lists[static_cast<std::size_t>(k)];
        entries.reserve(list.count());
        // At most count() and length() entries are read. Slots at or past serviceCount are
        // skipped, so a reference list can come out shorter than its stored count.
        for (std::size_t i = 0; i < list.count() && i < list.length(); ++i) {
            const int slot = list.entry(i);
            if (slot < db.serviceCount()) {
                entries.push_back(entryFor(db, slot));
            }
        }
    }
    return ref;
}

} // namespace orbedit::favourites
