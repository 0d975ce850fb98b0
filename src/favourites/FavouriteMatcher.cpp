#include "favourites/FavouriteMatcher.h"

#include <algorithm>

namespace orbedit::favourites {

namespace {

// Two transponders are the same one when their frequencies differ by at most this (kHz): a rescan often finds a
// transponder a megahertz off the frequency an older list gave it.
constexpr std::uint32_t kFrequencyTolerance = 1000;

// A direction other than West or East is none at all: a channel list writes no letter for it.
std::uint32_t positionKey(const OrbitalPosition& p) {
    const std::uint32_t direction = p.direction == 1 || p.direction == 2 ? p.direction : 0;
    return static_cast<std::uint32_t>(p.tenths) | direction << 16;
}

std::uint64_t serviceKey(const OrbitalPosition& p, int polarization, std::uint16_t serviceId) {
    return static_cast<std::uint64_t>(positionKey(p)) | static_cast<std::uint64_t>(polarization & 1) << 24 |
           static_cast<std::uint64_t>(serviceId) << 32;
}

// The position before the folded name, so that one string keys rule 2.
std::string positionAndName(const OrbitalPosition& p, const std::string& folded) {
    const std::uint32_t k = positionKey(p);
    std::string key;
    key.reserve(3 + folded.size());
    key += static_cast<char>(k & 0xFF);
    key += static_cast<char>((k >> 8) & 0xFF);
    key += static_cast<char>((k >> 16) & 0xFF);
    key += folded;
    return key;
}

bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0xA0;
}

// Lower case of a Windows-1252 byte: ASCII, the Latin-1 capitals and the four capitals of 0x80-0x9F.
unsigned char lowerCp1252(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<unsigned char>(c + 0x20);
    }
    switch (c) {
    case 0x8A: // S caron
    case 0x8C: // OE
    case 0x8E: // Z caron
        return static_cast<unsigned char>(c + 0x10);
    case 0x9F: // Y diaeresis
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

bool FavouriteApplication::anyCut() const {
    return std::any_of(lists.begin(), lists.end(), [](const ListOutcome& l) { return l.cut(); });
}

std::string FavouriteMatcher::foldName(std::string_view raw) {
    std::size_t begin = 0;
    std::size_t end = raw.size();
    while (begin < end && isBlank(static_cast<unsigned char>(raw[begin]))) {
        ++begin;
    }
    while (end > begin && isBlank(static_cast<unsigned char>(raw[end - 1]))) {
        --end;
    }
    std::string folded(raw.substr(begin, end - begin));
    for (char& c : folded) {
        c = static_cast<char>(lowerCp1252(static_cast<unsigned char>(c)));
    }
    return folded;
}

FavouriteMatcher::FavouriteMatcher(const core::ChannelDatabase& db) {
    const int n = db.serviceCount();
    m_byServiceKey.reserve(static_cast<std::size_t>(n));
    m_byPositionAndName.reserve(static_cast<std::size_t>(n));
    m_byName.reserve(static_cast<std::size_t>(n));
    // Satellites are read once each, not once per service.
    std::array<std::optional<OrbitalPosition>, core::kSatelliteSlots> positions;
    for (int s = 0; s < core::kSatelliteSlots; ++s) {
        const core::SatelliteRecord sat = db.satellite(s);
        positions[static_cast<std::size_t>(s)] =
            OrbitalPosition{sat.position(), static_cast<std::uint8_t>(sat.direction())};
    }
    // Slots in ascending order: the first service a key meets is the lowest slot, which wins ties.
    for (int slot = 0; slot < n; ++slot) {
        const core::ServiceRecord& s = db.service(slot);
        std::string folded = foldName(s.serviceName());
        const int tp = s.transponderIndex();
        const int sat = tp < db.transponderCount() ? db.transponder(tp).satellite() : core::kSatelliteSlots;
        if (sat < core::kSatelliteSlots) {
            const OrbitalPosition& p = *positions[static_cast<std::size_t>(sat)];
            const core::TransponderRecord& t = db.transponder(tp);
            m_byServiceKey.push_back({serviceKey(p, t.polarization(), s.serviceId()), t.frequency(), slot});
            if (!folded.empty()) {
                m_byPositionAndName.emplace(positionAndName(p, folded), slot);
            }
        }
        if (!folded.empty()) {
            auto [it, added] = m_byName.try_emplace(std::move(folded), NameCount{slot, 0});
            ++it->second.count;
        }
    }
    std::stable_sort(m_byServiceKey.begin(), m_byServiceKey.end(),
                     [](const KeyedService& a, const KeyedService& b) { return a.key < b.key; });
}

FavouriteMatcher::Match FavouriteMatcher::match(const ReferenceEntry& entry) const {
    if (entry.position && entry.transponder && entry.serviceId) {
        const std::uint64_t key = serviceKey(*entry.position, entry.transponder->polarization, *entry.serviceId);
        auto it = std::lower_bound(m_byServiceKey.begin(), m_byServiceKey.end(), key,
                                   [](const KeyedService& s, std::uint64_t k) { return s.key < k; });
        for (; it != m_byServiceKey.end() && it->key == key; ++it) {
            const std::uint32_t f = entry.transponder->frequency;
            const std::uint32_t distance = f > it->frequency ? f - it->frequency : it->frequency - f;
            if (distance <= kFrequencyTolerance) {
                return {it->slot, 1};
            }
        }
    }
    const std::string folded = foldName(entry.name);
    if (folded.empty()) {
        return {}; // a name of blanks tells nothing
    }
    if (entry.position) {
        if (const auto it = m_byPositionAndName.find(positionAndName(*entry.position, folded));
            it != m_byPositionAndName.end()) {
            return {it->second, 2};
        }
    }
    if (const auto it = m_byName.find(folded); it != m_byName.end() && it->second.count == 1) {
        return {it->second.slot, 3};
    }
    return {};
}

FavouriteApplication FavouriteMatcher::apply(const core::ChannelDatabase& db, const FavouriteReference& reference) {
    const FavouriteMatcher matcher(db);
    FavouriteApplication result;
    result.titles = reference.titles;
    result.capacity = static_cast<int>(core::favouriteCapacity(db.model()));
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        const auto& entries = reference.lists[static_cast<std::size_t>(k)];
        auto& slots = result.entrySlots[static_cast<std::size_t>(k)];
        ListOutcome& outcome = result.lists[static_cast<std::size_t>(k)];
        outcome.entries = static_cast<int>(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Match m = matcher.match(entries[i]);
            if (m.slot < 0) {
                result.unmatched.push_back({k, static_cast<int>(i) + 1, entries[i]});
            } else {
                slots.push_back(m.slot);
                if (m.rule == 3) {
                    ++outcome.byNameAlone;
                    result.foundByName.push_back({k, static_cast<int>(i) + 1, entries[i], m.slot});
                }
            }
        }
        outcome.matched = static_cast<int>(slots.size());
        if (slots.size() > static_cast<std::size_t>(result.capacity)) {
            slots.resize(static_cast<std::size_t>(result.capacity));
        }
        outcome.kept = static_cast<int>(slots.size());
    }
    return result;
}

} // namespace orbedit::favourites
