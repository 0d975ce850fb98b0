#include "favourites/FavouriteWorkingLists.h"

#include <algorithm>

namespace orbedit::favourites {

FavouriteRow FavouriteRow::forService(const core::ChannelDatabase& db, int slot) {
    FavouriteRow row;
    const core::ServiceRecord& s = db.service(slot);
    row.name = s.serviceName();
    row.slot = slot;
    const int tp = s.transponderIndex();
    if (tp < db.transponderCount()) {
        const int sat = db.transponder(tp).satellite();
        if (sat < core::kSatelliteSlots) {
            row.satellite = db.satellite(sat).index();
        }
    }
    return row;
}

bool FavouriteRow::isEntry() const {
    return !name.empty() && name != "(empty)" && name.rfind("(*)", 0) != 0;
}

void FavouriteGrid::clean() {
    m_rows.assign(1, FavouriteRow::blank());
}

void FavouriteGrid::ensurePlaceholder() {
    if (m_rows.empty()) {
        clean();
    }
}

std::string FavouriteWorkingLists::caption(int k) const {
    std::string c = "Fav" + std::to_string(k + 1);
    if (m_captionsWithTitles) {
        c += " - " + m_titles[k];
    }
    return c;
}

void FavouriteWorkingLists::fill(core::ChannelDatabase& db) {
    m_grids[kBin].clean();
    db.remapFavourites();
    // Every title is kept, also of lists without entries, so that saving writes them back unchanged.
    m_captionsWithTitles = false;
    for (int k = 0; k < kListCount; ++k) {
        m_titles[k] = db.favourites(k).title();
    }
    for (int k = 0; k < kListCount; ++k) {
        FavouriteGrid& g = m_grids[k];
        g.clean();
        const core::FavouriteList list = db.favourites(k);
        if (list.count() == 0) {
            continue;
        }
        m_captionsWithTitles = true;
        auto& rows = g.rows();
        rows.clear();
        for (std::size_t i = 0; i < list.count(); ++i) {
            rows.push_back(FavouriteRow::forService(db, list.entry(i)));
        }
    }
}

void FavouriteWorkingLists::rebuild(core::ChannelDatabase& db) const {
    const std::size_t capacity = core::favouriteCapacity(db.model());
    for (int k = 0; k < kListCount; ++k) {
        core::FavouriteList list = db.favourites(k);
        list.clear();
        const auto& rows = m_grids[k].rows();
        const std::size_t n = std::min(rows.size(), capacity);
        list.setCount(static_cast<std::uint16_t>(n));
        list.setTitle(m_titles[k]);
        for (std::size_t r = 0; r < n; ++r) {
            const FavouriteRow& row = rows[r];
            if (row.isEntry() && row.slot >= 0 && row.slot < 0xFFFF) {
                list.setEntry(r, static_cast<std::uint16_t>(row.slot));
            }
        }
    }
}

void FavouriteWorkingLists::reset() {
    for (auto& g : m_grids) {
        g.clean();
    }
    for (auto& t : m_titles) {
        t.clear();
    }
    m_captionsWithTitles = false;
}

} // namespace orbedit::favourites
