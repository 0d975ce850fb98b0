#pragma once

#include "app/SessionChange.h"
#include "app/TableDelta.h"
#include "core/ChannelDatabase.h"
#include "core/SlotMap.h"
#include "favourites/FavouriteWorkingLists.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orbedit::app {

// What one step did to the main database and its favourites working lists, kept as small as the change: the
// service and transponder records that went, came or changed, the changed bytes of the config block (satellites,
// stored lists, settings), and the changed runs of the favourites grids and titles. A step that switches the
// receiver model keeps both databases whole.
class DocumentDelta {
public:
    // Compares the state before a step with the live state after it. `change` tells how the step moved the
    // service and transponder slots (empty maps: nothing moved).
    static DocumentDelta record(const core::ChannelDatabase& before, const core::ChannelDatabase& after,
                                const core::TableChange& change, const favourites::FavouriteWorkingLists& favBefore,
                                const favourites::FavouriteWorkingLists& favAfter);

    bool empty() const { return !touchesDatabase() && !touchesFavourites(); }
    bool touchesDatabase() const;
    bool touchesFavourites() const;

    void undo(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& favourites) const;
    void redo(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& favourites) const;

    // The changes this step makes visible, for the views.
    std::vector<SessionChange> changes() const;
    std::size_t memoryCost() const;

    // Folds a favourites-only step that ran right after this favourites-only step into it; `current` is the
    // state after both.
    bool mergeFavourites(const DocumentDelta& next, const favourites::FavouriteWorkingLists& current);

private:
    using Rows = std::vector<favourites::FavouriteRow>;
    static constexpr int kGrids = favourites::FavouriteWorkingLists::kListCount + 1;

    struct Titles {
        std::array<std::string, favourites::FavouriteWorkingLists::kListCount> titles;
        std::array<bool, favourites::FavouriteWorkingLists::kListCount> shown{};
        bool operator==(const Titles&) const = default;
    };
    static Titles titlesOf(const favourites::FavouriteWorkingLists& f);
    static void setTitles(favourites::FavouriteWorkingLists& f, const Titles& t);

    void apply(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& favourites, bool forward) const;
    std::vector<DerivedField> serviceFields() const;

    // Database part.
    std::shared_ptr<const core::ChannelDatabase> m_wholeBefore; // set when the model changed
    std::shared_ptr<const core::ChannelDatabase> m_wholeAfter;
    TableDelta<core::ServiceRecord> m_services;
    TableDelta<core::TransponderRecord> m_transponders;
    core::SlotMap m_transponderMap;
    Splice<std::uint8_t> m_config;
    bool m_databaseChanged = false;

    // Favourites part.
    std::array<std::optional<Splice<favourites::FavouriteRow>>, kGrids> m_grids;
    std::optional<std::pair<Titles, Titles>> m_titles;
};

} // namespace orbedit::app
