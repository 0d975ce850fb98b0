/*
 * Matches the entries of a favourite reference to services of an open channel database, and turns
 * whole reference lists into lists of service slots. The constructor reads each service once and
 * builds a table keyed by satellite position, polarisation and service ID, sorted so that `match`
 * can binary-search it for rule 1. Only when an entry needs a name lookup does `match` build, on
 * that first call, a hashed index of folded service names for rules 2 and 3. `apply` makes one
 * matcher per call, runs every entry of every reference list through `match`, and records
 * unmatched entries, name-only finds, per-list counts and the cut at the model's capacity.
 * `foldName` and the inline loop of `indexNames` must fold and hash names the same way, or name
 * lookups would miss.
 */
#include "favourites/FavouriteMatcher.h"

#include <algorithm>
#include <array>

namespace orbedit::favourites {

namespace {

// Two transponders are the same one when their frequencies differ by at most this (kHz): a rescan often finds a
// transponder a megahertz off the frequency an older list gave it.
constexpr std::uint32_t kFrequencyTolerance = 1000;

// A direction other than West or East is none at all: a channel list writes no letter for it.
std::uint32_t positionKey(const OrbitalPosition& p) {
    // The key puts tenths in bits 0-15 and the direction in bits 16-17. For example, 19.2E (192
    // tenths, direction 2) gives 192 | 2<<16 = 131264. The largest possible key is 0x2FFFF, so it
    // never equals kNoPosition.
    const std::uint32_t direction = p.direction == 1 || p.direction == 2 ? p.direction : 0;
    return static_cast<std::uint32_t>(p.tenths) | direction << 16;
}

// The position key takes the low bits, the low bit of the polarisation sits at bit 24, and the
// service ID fills bits 32-47. Equal keys therefore mean the same position, direction,
// polarisation and service ID. Frequency is left out of the key because it is compared with a
// tolerance after the lookup.
std::uint64_t serviceKey(const OrbitalPosition& p, int polarization, std::uint16_t serviceId) {
    return static_cast<std::uint64_t>(positionKey(p)) | static_cast<std::uint64_t>(polarization & 1) << 24 |
           static_cast<std::uint64_t>(serviceId) << 32;
}

// FNV-1a: the name index compares hashes first and names only where they agree.
constexpr std::uint64_t kHashBasis = 0xCBF29CE484222325ULL;
constexpr std::uint64_t kHashPrime = 0x100000001B3ULL;

// Bytes are hashed as unsigned values, exactly as the loop in indexNames does. A folded name
// therefore hashes to the same value on both sides, including bytes above 0x7F.
std::uint64_t nameHash(std::string_view folded) {
    std::uint64_t h = kHashBasis;
    for (const char c : folded) {
        h = (h ^ static_cast<unsigned char>(c)) * kHashPrime;
    }
    return h;
}

// Only the ends of a name are trimmed by this test; blanks inside a name are kept and compared.
bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0xA0;
}

// Lower case of a Windows-1252 byte: ASCII, the Latin-1 capitals and the four capitals of 0x80-0x9F.
constexpr std::array<unsigned char, 256> kLower = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        // Each capital maps to c + 0x20, for example 'A' (0x41) to 0x61. Every byte outside these
        // ranges maps to itself, so digits and punctuation pass through unchanged.
        const bool capital = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
        t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(capital ? c + 0x20 : c);
    }
    // These four pairs lie 0x10 or 0x60 apart rather than 0x20, so the loop cannot produce them
    // and they are set after it.
    t[0x8A] = 0x9A; // S caron
    t[0x8C] = 0x9C; // OE
    t[0x8E] = 0x9E; // Z caron
    t[0x9F] = 0xFF; // Y diaeresis
    return t;
}();

unsigned char lowerCp1252(unsigned char c) {
    return kLower[c];
}

} // namespace

// Returns true when at least one list held more matched entries than the capacity allowed.
bool FavouriteApplication::anyCut() const {
    return std::any_of(lists.begin(), lists.end(), [](const ListOutcome& l) { return l.cut(); });
}

// Trims blanks from both ends, then lowers every byte through the table. For example, " News HD\t"
// becomes "news hd". An input made only of blanks yields an empty string, which `match` treats as
// telling nothing.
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

FavouriteMatcher::FavouriteMatcher(const core::ChannelDatabase& db) : m_db(db) {
    const int n = db.serviceCount();
    // Every slot starts at kNoPosition. A slot keeps that value when its transponder or satellite
    // index is out of range, and such a service is also left out of m_byServiceKey, so neither
    // rule 1 nor rule 2 can find it.
    m_positions.assign(static_cast<std::size_t>(n), kNoPosition);
    m_byServiceKey.reserve(static_cast<std::size_t>(n));
    // Satellites are read once each, not once per service.
    std::array<OrbitalPosition, core::kSatelliteSlots> positions;
    for (int s = 0; s < core::kSatelliteSlots; ++s) {
        const core::SatelliteRecord sat = db.satellite(s);
        positions[static_cast<std::size_t>(s)] = {sat.position(), static_cast<std::uint8_t>(sat.direction())};
    }
    for (int slot = 0; slot < n; ++slot) {
        const core::ServiceRecord& s = db.service(slot);
        const int tp = s.transponderIndex();
        // An out-of-range transponder index is turned into the satellite sentinel kSatelliteSlots,
        // so the single test below skips both kinds of missing record.
        const int sat = tp < db.transponderCount() ? db.transponder(tp).satellite() : core::kSatelliteSlots;
        if (sat < core::kSatelliteSlots) {
            const OrbitalPosition& p = positions[static_cast<std::size_t>(sat)];
            const core::TransponderRecord& t = db.transponder(tp);
            m_positions[static_cast<std::size_t>(slot)] = positionKey(p);
            m_byServiceKey.push_back({serviceKey(p, t.polarization(), s.serviceId()), t.frequency(), slot});
        }
    }
    // Sorting by key and then by slot lets `match` find the first equal key with lower_bound and
    // walk the equal keys from the lowest slot upward.
    std::sort(m_byServiceKey.begin(), m_byServiceKey.end(), [](const KeyedService& a, const KeyedService& b) {
        return a.key != b.key ? a.key < b.key : a.slot < b.slot;
    });
}

void FavouriteMatcher::indexNames() const {
    // The flag is set first. Since `match` is const, the index members are mutable and are filled
    // on the first name lookup.
    m_namesIndexed = true;
    const int n = m_db.serviceCount();
    m_named.reserve(static_cast<std::size_t>(n));
    m_names.reserve(static_cast<std::size_t>(n) * 16);
    for (int slot = 0; slot < n; ++slot) {
        const std::string raw = m_db.service(slot).serviceName();
        std::size_t begin = 0;
        std::size_t end = raw.size();
        while (begin < end && isBlank(static_cast<unsigned char>(raw[begin]))) {
            ++begin;
        }
        while (end > begin && isBlank(static_cast<unsigned char>(raw[end - 1]))) {
            --end;
        }
        // Services whose names are only blanks are left out of the index. `match` returns before
        // any lookup for a blank name, so they could never be found anyway.
        if (begin == end) {
            continue;
        }
        // Folded and hashed in one pass, as foldName and nameHash would.
        const auto offset = static_cast<std::uint32_t>(m_names.size());
        // The buffer is grown before `out` is taken, because resizing may move it. Entries store
        // offsets rather than pointers, so earlier names stay readable after later growth.
        m_names.resize(offset + (end - begin));
        char* out = m_names.data() + offset;
        std::uint64_t hash = kHashBasis;
        for (std::size_t i = begin; i < end; ++i) {
            const unsigned char c = lowerCp1252(static_cast<unsigned char>(raw[i]));
            *out++ = static_cast<char>(c);
            hash = (hash ^ c) * kHashPrime;
        }
        m_named.push_back(
            {hash, m_positions[static_cast<std::size_t>(slot)], slot, offset, static_cast<std::uint32_t>(end - begin)});
    }
    // The bucket count is the smallest power of two that is at least 16 and at least twice the
    // number of named services. For example, 100 names go 16→32→64→128→256. A power of two lets
    // `hash & (buckets - 1)` pick the bucket.
    std::size_t buckets = 16;
    while (buckets < m_named.size() * 2) {
        buckets *= 2;
    }
    m_heads.assign(buckets, -1);
    m_next.assign(m_named.size(), -1);
    // Pushed in front from the highest slot down, so that every chain runs up from its lowest slot.
    for (std::size_t i = m_named.size(); i-- > 0;) {
        int& head = m_heads[m_named[i].hash & (buckets - 1)];
        m_next[i] = head;
        head = static_cast<int>(i);
    }
}

// Rule 1 runs only when the entry has a position, a transponder and a service ID. An entry missing
// any of the three goes straight to the name rules.
FavouriteMatcher::Match FavouriteMatcher::match(const ReferenceEntry& entry) const {
    if (entry.position && entry.transponder && entry.serviceId) {
        const std::uint64_t key = serviceKey(*entry.position, entry.transponder->polarization, *entry.serviceId);
        auto it = std::lower_bound(m_byServiceKey.begin(), m_byServiceKey.end(), key,
                                   [](const KeyedService& s, std::uint64_t k) { return s.key < k; });
        // Slot order: the first within reach is the lowest slot.
        for (; it != m_byServiceKey.end() && it->key == key; ++it) {
            const std::uint32_t f = entry.transponder->frequency;
            // The smaller frequency is subtracted from the larger, so the unsigned difference
            // never wraps. For example, 11494000 against 11493000 gives 1000 and matches, while
            // 11492999 gives 1001 and does not.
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
    if (!m_namesIndexed) {
        indexNames();
    }
    const std::uint64_t hash = nameHash(folded);
    // This selects the same bucket that indexNames chose for a name with this hash.
    const int first = m_heads[hash & (m_heads.size() - 1)];
    const auto sameName = [&](int i) {
        const NamedService& s = m_named[static_cast<std::size_t>(i)];
        // Different names can share a bucket or even a hash, so the bytes are compared whenever
        // the hashes agree.
        return s.hash == hash && foldedName(s) == folded;
    };
    if (entry.position) {
        // A service without a satellite holds kNoPosition, which no position key equals, so rule 2
        // skips it.
        const std::uint32_t position = positionKey(*entry.position);
        for (int i = first; i >= 0; i = m_next[static_cast<std::size_t>(i)]) {
            if (m_named[static_cast<std::size_t>(i)].position == position && sameName(i)) {
                return {m_named[static_cast<std::size_t>(i)].slot, 2};
            }
        }
    }
    int found = -1;
    // Rule 3 walks the whole chain. If two services carry the name, even on different satellites,
    // the entry is left unmatched rather than guessed.
    for (int i = first; i >= 0; i = m_next[static_cast<std::size_t>(i)]) {
        if (sameName(i)) {
            if (found >= 0) {
                return {}; // two services carry the name
            }
            found = m_named[static_cast<std::size_t>(i)].slot;
        }
    }
    return found >= 0 ? Match{found, 3} : Match{};
}

// A new matcher, and therefore a new key table and name index, is built for each call.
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
                // Unmatched entries get no slot, so the later entries of the list move up by one.
                result.unmatched.push_back({k, static_cast<int>(i) + 1, entries[i]});
            } else {
                slots.push_back(m.slot);
                if (m.rule == 3) {
                    ++outcome.byNameAlone;
                    result.foundByName.push_back({k, static_cast<int>(i) + 1, entries[i], m.slot});
                }
            }
        }
        // matched counts entries before the cut and kept counts them after it. For example, with a
        // capacity of 200 and 230 matches, kept is 200 and cut() reports true. Name-only matches
        // that fall past the cut stay in foundByName.
        outcome.matched = static_cast<int>(slots.size());
        if (slots.size() > static_cast<std::size_t>(result.capacity)) {
            slots.resize(static_cast<std::size_t>(result.capacity));
        }
        outcome.kept = static_cast<int>(slots.size());
    }
    return result;
}

} // namespace orbedit::favourites
