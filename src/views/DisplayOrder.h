#pragma once

#include "core/ChannelDatabase.h"

#include <cstddef>
#include <string>
#include <vector>

namespace orbedit::views {

// Filter and sort kinds, in the order the sort choice lists them.
enum ViewKind : int {
    KindSlotOrder = 0, // "1-2-3"
    KindNameAsc = 1,   // "A - Z"
    KindNameDesc = 2,  // "Z - A"
    KindFreeToAir = 3, // "FTA"
    KindScrambled = 4, // "Scramb."
    KindCaSystem = 5,  // "caID"
    KindProvider = 6,  // "Provider"
    KindLanguage = 7,  // "Language "
    KindLocked = 8,    // "Lock"
};
constexpr int kViewKindCount = 9;

struct ViewFilter {
    static constexpr int kAllSatellites = -1;
    static constexpr std::size_t kMaxText = 20;

    int satellite = kAllSatellites; // satellite slot, or all satellites
    int kind = KindSlotOrder;
    // Raw 8-bit text: a provider name (kind 6), a language code (kind 7), or a CA code in decimal (kind 5).
    std::string text;

    void reset() { *this = ViewFilter{}; }
    friend bool operator==(const ViewFilter&, const ViewFilter&) = default;
};

// What the base pass of the last rebuild met, each set in the order of first meeting.
struct ViewCatalog {
    static constexpr std::size_t kMaxSatellites = 80;
    static constexpr std::size_t kMaxProviders = 500;
    static constexpr std::size_t kMaxLanguages = 500;
    static constexpr std::size_t kMaxCaSystems = 50;

    std::vector<int> satellites;        // satellite slots
    std::vector<std::string> providers; // raw names; non-letter names gathered as "Autres"
    std::vector<std::string> languages; // raw codes; non-letter codes gathered as "aud"
    std::vector<int> caSystems;         // CA codes
    // The service slot where each entry above was first met.
    std::vector<int> satelliteFirst;
    std::vector<int> providerFirst;
    std::vector<int> languageFirst;
    std::vector<int> caSystemFirst;

    void clear();
    bool operator==(const ViewCatalog&) const = default;
};

// The service slots the grids show, in order. Kept without the trailing free places of the receiver's table:
// the vector ends where the first free place would be.
class DisplayOrder {
public:
    const std::vector<int>& serviceSlots() const { return m_slots; }
    int size() const { return static_cast<int>(m_slots.size()); }
    int at(int i) const { return m_slots[i]; }
    bool empty() const { return m_slots.empty(); }
    std::vector<int>& mutableSlots() { return m_slots; }

private:
    std::vector<int> m_slots;
};

// The provider and language a service is gathered under in the catalogue ("" for an empty provider name, which
// the catalogue leaves out).
std::string catalogueProvider(const core::ServiceRecord& service);
std::string catalogueLanguage(const core::ServiceRecord& service);

// Rebuilds the display order and the catalogue from the database and the filter.
void RebuildDisplayOrder(const core::ChannelDatabase& db, const ViewFilter& filter, DisplayOrder& order,
                         ViewCatalog& catalog);

// More services added than this and the catalogue is rebuilt rather than followed (catalogueFollowsMoves).
constexpr int kMostAddedFollowed = 16;

// After services were removed or added and every other service kept its record (but for its own number), with
// the transponders and satellites as they were or with `deletedSatellite` gone (its transponders and services
// with it, the satellites after it one lower): whether the catalogue of the unfiltered order can follow, its
// first slots then taken through the move. `moved[old]` is the new slot of the service in
// slot `old` (or SlotMap::kRemoved), slots beyond it keep their place; `oldCount` services were there before.
// An entry whose first meeting left is met again further on, or leaves the catalogue. Rebuild (and the catalogue
// as it was) when a set was full and lost an entry, or an added service may be met before what the catalogue holds.
enum class CatalogueFollow {
    Rebuild, // the catalogue cannot follow: the order must be rebuilt
    Kept,    // the same entries in the same order, their first slots taken through the move
    Mended,  // entries left, were met again elsewhere or renumbered: what lists them is to be filled again
};
CatalogueFollow catalogueFollowsMoves(const core::ChannelDatabase& db, const std::vector<int>& moved, int oldCount,
                                      ViewCatalog& catalog, int deletedSatellite = -1);

} // namespace orbedit::views
