#pragma once

#include "core/ChannelDatabase.h"
#include "favourites/ServiceMerge.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbedit::favourites {

// One row of a favourites grid. Service rows name the service by slot; the name decides whether a row is a
// list entry at all (blank placeholder, "(empty)" and "(*)" rows are not).
struct FavouriteRow {
    std::string name;  // raw 8-bit text, as in the service record
    int satellite = 0; // `index` of the satellite of the service's transponder
    int slot = -1;     // service slot; -1 when the row names no service
    // The slot is one of the update database: such a row has no twin in the main database and its name carries
    // the "(*)" mark. Every other row names a main service.
    bool fromUpdate = false;

    static FavouriteRow blank() { return {}; }
    static FavouriteRow forService(const core::ChannelDatabase& db, int slot);
    bool isEntry() const;
    // A row that refers to a main service and takes part in slot and satellite matching.
    bool namesMainService() const { return slot >= 0 && !fromUpdate && isEntry(); }

    friend bool operator==(const FavouriteRow&, const FavouriteRow&) = default;
};

// The working form of one favourite list while a database is open: its rows, and the title its panel keeps.
// Positions are 0-based data rows (the grid's header row is not counted).
class FavouriteGrid {
public:
    std::vector<FavouriteRow>& rows() { return m_rows; }
    const std::vector<FavouriteRow>& rows() const { return m_rows; }
    int dataRowCount() const { return static_cast<int>(m_rows.size()); }
    bool validPosition(int pos) const { return pos >= 0 && pos < dataRowCount(); }
    // CleanFList: exactly one blank data row.
    void clean();
    // A grid always keeps at least one data row.
    void ensurePlaceholder();
    // The grid shows nothing but one row without a name.
    bool onlyBlankPlaceholder() const { return m_rows.size() == 1 && m_rows.front().name.empty(); }

    // Menu move and copy: the row goes to the end; a blank placeholder stays in front of it.
    void appendRow(const FavouriteRow& row);
    // The channel editor's add: a lone blank placeholder is taken over, otherwise the row is appended.
    void addServiceRow(const FavouriteRow& row);
    // Inserts before `before` (clamped; -1 appends). Returns the positions the rows now have.
    std::vector<int> insertRows(int before, const std::vector<FavouriteRow>& rows);
    // Removes the rows at the given positions (any order; duplicates and positions outside the grid are
    // ignored). An emptied grid gets the blank placeholder.
    void removeRows(std::vector<int> positions);
    std::vector<FavouriteRow> rowsAt(const std::vector<int>& positions) const;
    // Reorders: moves the rows at `positions` one step up (delta -1) or down (+1) as a block. Nothing moves when
    // one of them is already at that edge. Returns the new positions (the old ones when nothing moved).
    std::vector<int> shiftRows(std::vector<int> positions, int delta);
    // First entry row that names main service `slot`, or -1.
    int findSlot(int slot) const;
    // The slots of the rows that name main services, in row order: the list as a save keeps it.
    std::vector<int> entrySlots() const;
    // The rows become one row per service of `db` in `serviceSlots`; none leave the blank placeholder.
    void assignServices(const core::ChannelDatabase& db, const std::vector<int>& serviceSlots);

private:
    std::vector<FavouriteRow> m_rows{FavouriteRow::blank()};
};

// The five working lists of one database plus the recycle bin.
class FavouriteWorkingLists {
public:
    static constexpr int kListCount = core::kFavouriteListCount;
    static constexpr int kBin = kListCount; // grid index of the recycle bin

    FavouriteWorkingLists();
    ~FavouriteWorkingLists();
    FavouriteWorkingLists(const FavouriteWorkingLists& other);
    FavouriteWorkingLists& operator=(const FavouriteWorkingLists& other);
    FavouriteWorkingLists(FavouriteWorkingLists&& other) noexcept;
    FavouriteWorkingLists& operator=(FavouriteWorkingLists&& other) noexcept;

    FavouriteGrid& grid(int k) { return m_grids[k]; }
    const FavouriteGrid& grid(int k) const { return m_grids[k]; }

    // Stored title of list k (raw 8-bit), kept by its panel.
    const std::string& title(int k) const { return m_titles[k]; }
    void setTitle(int k, std::string raw) { m_titles[k] = std::move(raw); }
    // Panel caption: "Fav" + k (+ "(U)" for the update lists), then " - " + title once titles were loaded.
    std::string caption(int k) const;
    // The lists of the update database show "(U)" in their captions.
    void setUpdateRole(bool on) { m_update = on; }
    bool updateRole() const { return m_update; }
    // The channel editor renames a list: the caption shows titles from then on.
    void setTitleShown(int k, std::string raw);
    // Whether the caption of list k shows its title.
    bool titleShown(int k) const { return m_captionsWithTitles[k]; }
    void setTitleShownFlag(int k, bool on) { m_captionsWithTitles[k] = on; }

    // Fill_FavList: remaps the stored lists to slots, then gives every grid one row per stored entry. Lists in the
    // update role show every entry as a "(*)" update service (fillUpdate finds their main twins).
    void fill(core::ChannelDatabase& db);
    // M_Fill_FavList: the update database's lists; an entry whose service has a twin in the main database (same
    // PIDs, service ID and type on a satellite at the same position) shows that main service, any other shows
    // the update service marked "(*)".
    void fillUpdate(core::ChannelDatabase& update, const core::ChannelDatabase& main);
    // After fillUpdate, the update lists follow a change of the main database from what fillUpdate found, rather
    // than being filled again: `moved` says where the main services went (null when no slot moved, see
    // core::SlotMap), [first, last] covers the main slots whose records may differ, and `placesChanged` says
    // transponders or satellites changed (every twin is looked for again). Returns bit k for each list k whose
    // rows changed.
    std::uint8_t followMain(const core::ChannelDatabase& main, const std::vector<int>* moved, int first, int last,
                            bool placesChanged);
    // rebuildFavourites: writes the grids back into the stored lists (capacity of the database's model).
    void rebuild(core::ChannelDatabase& db) const;
    // Empties all grids and forgets the titles.
    void reset();
    // Bit k set for every main service slot (below `size`) that list k holds: the channel list's notes.
    std::vector<std::uint8_t> marksBySlot(std::size_t size) const;

    // Drag and drop of whole rows: `rows` go into grid `target` before position `before` (-1 appends). With
    // `move`, the rows at `sourcePositions` of grid `source` leave it first; they must still be the dragged
    // rows, else nothing happens and the result is empty. Returns the positions of the inserted rows.
    std::vector<int> dropRows(int target, int before, const std::vector<FavouriteRow>& rows, int source,
                              const std::vector<int>& sourcePositions, bool move);

    // Rows after deletions. `newSlotOf[old]` is the new slot of a main service, or -1 when it was deleted; slots
    // beyond the map are kept. Rows of deleted services leave every grid (the bin too, so that nothing dragged
    // back from it names another service); the others follow their service.
    void applySlotMap(const std::vector<int>& newSlotOf);
    // Services that go into others (the clean-up's duplicates, before they are deleted): every grid, the recycle
    // bin too, is walked in its order as `merge` says; a row of a merged service becomes `keeperRow(keeper)` or
    // leaves the grid when the grid holds the keeper already.
    void mergeServices(const ServiceMerge& merge, const std::function<FavouriteRow(int keeper)>& keeperRow);
    // The services in `deletedSlots` left the table and the later ones moved up.
    void servicesDeleted(const std::vector<int>& deletedSlots, int oldServiceCount);
    // Satellite `index` a left the table: its rows go, later satellite numbers are lowered by one.
    void satelliteDeleted(int satelliteIndex);
    // The service in `slot` was changed: rows naming it show its new name.
    void serviceChanged(const core::ChannelDatabase& db, int slot);

private:
    void fillRows(core::ChannelDatabase& db);
    // The update rows showing the twins the index holds; bit k for each list k whose rows changed.
    std::uint8_t showTwins(const core::ChannelDatabase& main, const std::vector<int>* moved, int first, int last,
                           bool all);

    // What fillUpdate found: the update lists' own rows and twin keys, the keys of the main services and the
    // twin of each key.
    struct TwinIndex;

    std::array<FavouriteGrid, kListCount + 1> m_grids;
    std::array<std::string, kListCount> m_titles;
    std::array<bool, kListCount> m_captionsWithTitles{};
    bool m_update = false;
    std::unique_ptr<TwinIndex> m_twins;
};

} // namespace orbedit::favourites
