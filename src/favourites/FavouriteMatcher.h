#pragma once

#include "core/ChannelDatabase.h"
#include "favourites/FavouriteReference.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbedit::favourites {

// An entry of the reference that no service of the open database answers to.
struct UnmatchedEntry {
    int list = 0;     // 0-based
    int position = 0; // 1-based, in the reference's list
    ReferenceEntry entry;
    friend bool operator==(const UnmatchedEntry&, const UnmatchedEntry&) = default;
};

// An entry found by its name alone (the third rule): the service may be another one of the same name, on
// another satellite.
struct NameOnlyMatch {
    int list = 0;     // 0-based
    int position = 0; // 1-based, in the reference's list
    ReferenceEntry entry;
    int slot = -1; // the service it was taken for
    friend bool operator==(const NameOnlyMatch&, const NameOnlyMatch&) = default;
};

// How one list fared.
struct ListOutcome {
    int entries = 0; // entries of the reference's list
    int matched = 0; // of them, found in the open database (before the capacity cut)
    int kept = 0;    // what the list holds now: matched, cut at the model's list length
    // Of the matched, those found by their name alone (rule 3): maybe on another satellite, worth a look.
    int byNameAlone = 0;
    bool cut() const { return kept < matched; }
    friend bool operator==(const ListOutcome&, const ListOutcome&) = default;
};

// The five new lists for the open database and what to tell the user about them.
struct FavouriteApplication {
    // Service slots of the open database, in the reference's order.
    std::array<std::vector<int>, core::kFavouriteListCount> entrySlots;
    // The reference's titles, when it has any.
    std::optional<std::array<std::string, core::kFavouriteListCount>> titles;
    std::array<ListOutcome, core::kFavouriteListCount> lists;
    // In list order, then position.
    std::vector<UnmatchedEntry> unmatched;
    std::vector<NameOnlyMatch> foundByName;
    // The open model's list length (500 or 200).
    int capacity = 0;

    bool anyCut() const;
};

// Finds the services of one database that entries of another file name. An entry is matched by the first of
// three rules that finds a service:
//  1. the same satellite position and direction, a transponder of the same polarisation within 1 MHz, and the same
//     service ID;
//  2. the same satellite position and direction, and the same name;
//  3. the same name, when exactly one service of the database carries it.
// Names compare without the blanks around them and without regard to case (Windows-1252 letters included). Among
// services that a rule finds alike, the lowest slot wins.
class FavouriteMatcher {
public:
    // The matcher reads `db` while it lives: the database must outlive it and stay unchanged.
    explicit FavouriteMatcher(const core::ChannelDatabase& db);

    // The service that answers an entry, and the rule that found it (1 to 3; 0 when none did).
    struct Match {
        int slot = -1;
        int rule = 0;
    };
    Match match(const ReferenceEntry& entry) const;
    // The slot of the service that answers `entry`, or -1.
    int find(const ReferenceEntry& entry) const { return match(entry).slot; }

    // The reference's lists as lists of `db`: unmatched entries left out, each list cut at the model's length.
    static FavouriteApplication apply(const core::ChannelDatabase& db, const FavouriteReference& reference);

    // A name as the rules compare it: blanks around it removed, letters in lower case.
    static std::string foldName(std::string_view raw);

private:
    static constexpr std::uint32_t kNoPosition = 0xFFFFFFFF;

    struct KeyedService {
        std::uint64_t key;
        std::uint32_t frequency;
        int slot;
    };
    struct NamedService {
        std::uint64_t hash; // of the folded name
        std::uint32_t position;
        int slot;
        std::uint32_t offset; // of the folded name in m_names
        std::uint32_t length;
    };

    // Most entries of a rescan are found by the first rule: the names are indexed only once one is not.
    void indexNames() const;
    std::string_view foldedName(const NamedService& s) const { return {m_names.data() + s.offset, s.length}; }

    const core::ChannelDatabase& m_db;
    std::vector<std::uint32_t> m_positions;   // per service slot: its satellite's position key, or kNoPosition
    std::vector<KeyedService> m_byServiceKey; // sorted by key, then slot
    // The named services in slot order, chained by name hash: m_heads[hash & mask] is the first of a bucket,
    // m_next the next one, -1 ending a chain; each chain runs in slot order.
    mutable bool m_namesIndexed = false;
    mutable std::vector<NamedService> m_named;
    mutable std::vector<int> m_heads;
    mutable std::vector<int> m_next;
    mutable std::string m_names; // the folded names, one after the other
};

} // namespace orbedit::favourites
