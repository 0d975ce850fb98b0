#pragma once

#include "core/ChannelDatabase.h"

#include <array>
#include <string>
#include <vector>

namespace orbedit::favourites {

// One row of a favourites grid. Service rows name the service by slot; the name decides whether a row is a
// list entry at all (blank placeholder, "(empty)" and "(*)" rows are not).
struct FavouriteRow {
    std::string name; // raw 8-bit text, as in the service record
    int satellite = 0; // `index` of the satellite of the service's transponder
    int slot = -1;     // service slot; -1 when the row names no service

    static FavouriteRow blank() { return {}; }
    static FavouriteRow forService(const core::ChannelDatabase& db, int slot);
    bool isEntry() const;

    friend bool operator==(const FavouriteRow&, const FavouriteRow&) = default;
};

// The working form of one favourite list while a database is open: its rows, and the title its panel keeps.
class FavouriteGrid {
public:
    std::vector<FavouriteRow>& rows() { return m_rows; }
    const std::vector<FavouriteRow>& rows() const { return m_rows; }
    int dataRowCount() const { return static_cast<int>(m_rows.size()); }
    // CleanFList: exactly one blank data row.
    void clean();
    // A grid always keeps at least one data row.
    void ensurePlaceholder();

private:
    std::vector<FavouriteRow> m_rows{FavouriteRow::blank()};
};

// The five working lists of one database plus the recycle bin.
class FavouriteWorkingLists {
public:
    static constexpr int kListCount = core::kFavouriteListCount;
    static constexpr int kBin = kListCount; // grid index of the recycle bin

    FavouriteGrid& grid(int k) { return m_grids[k]; }
    const FavouriteGrid& grid(int k) const { return m_grids[k]; }

    // Stored title of list k (raw 8-bit), kept by its panel.
    const std::string& title(int k) const { return m_titles[k]; }
    void setTitle(int k, std::string raw) { m_titles[k] = std::move(raw); }
    // Panel caption: "Fav" + k, then " - " + title once titles were loaded.
    std::string caption(int k) const;

    // Fill_FavList: remaps the stored lists to slots, then gives every grid one row per stored entry.
    void fill(core::ChannelDatabase& db);
    // rebuildFavourites: writes the grids back into the stored lists (capacity of the database's model).
    void rebuild(core::ChannelDatabase& db) const;
    // Empties all grids and forgets the titles.
    void reset();

private:
    std::array<FavouriteGrid, kListCount + 1> m_grids;
    std::array<std::string, kListCount> m_titles;
    bool m_captionsWithTitles = false;
};

} // namespace orbedit::favourites
