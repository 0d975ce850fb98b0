#pragma once

#include "app/SessionChange.h"
#include "app/StepReport.h"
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
// stored lists, settings), and the rows of the favourites grids that went or came (rows that only followed the
// renumbered services are found again through the removals). A step that switches the receiver model keeps
// both databases whole.
class DocumentDelta {
public:
    // Compares the state before a step with the state after it, only where `report` says the step may have
    // changed something.
    static DocumentDelta recordStep(const core::ChannelDatabase& before, const core::ChannelDatabase& after,
                                    const StepReport& report, const favourites::FavouriteWorkingLists& favBefore,
                                    const favourites::FavouriteWorkingLists& favAfter);
    // The same for a step that reports only how it moved the slots: everything is compared.
    static DocumentDelta record(const core::ChannelDatabase& before, const core::ChannelDatabase& after,
                                const core::TableChange& change, const favourites::FavouriteWorkingLists& favBefore,
                                const favourites::FavouriteWorkingLists& favAfter) {
        return recordStep(before, after, StepReport::whole(change), favBefore, favAfter);
    }

    bool empty() const { return !touchesDatabase() && !touchesFavourites(); }
    bool touchesDatabase() const;
    bool touchesFavourites() const;
    bool switchesModel() const { return m_wholeBefore != nullptr; }

    void undo(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& favourites) const;
    void redo(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& favourites) const;
    // Undoes (`forward` false) or redoes the step on `db` and makes `committed`, equal to `db` before, equal to it
    // afterwards, as copyTouched does; the service records are written to both as they are rebuilt.
    void applyCatchingUp(bool forward, core::ChannelDatabase& db, favourites::FavouriteWorkingLists& favourites,
                         core::ChannelDatabase& committed,
                         favourites::FavouriteWorkingLists& committedFavourites) const;
    // Makes `to` equal to `from` where this step may have changed either (the rest is equal already).
    void copyTouched(const core::ChannelDatabase& from, const favourites::FavouriteWorkingLists& favFrom,
                     core::ChannelDatabase& to, favourites::FavouriteWorkingLists& favTo) const;

    // The changes this step makes visible, for the views: done (`forward`) or undone.
    std::vector<SessionChange> changes(bool forward = true) const;
    // Where the services went when the step is done or undone (see SessionChange::movedServices); null when no
    // service slot moved.
    std::shared_ptr<const std::vector<int>> movedServices(bool forward) const;
    std::size_t memoryCost() const;

    // Folds a favourites-only step that ran right after this favourites-only step into it; `current` is the
    // state after both.
    bool mergeFavourites(const DocumentDelta& next, const favourites::FavouriteWorkingLists& current);

private:
    using Row = favourites::FavouriteRow;
    using Rows = std::vector<Row>;
    static constexpr int kGrids = favourites::FavouriteWorkingLists::kListCount + 1;

    struct Titles {
        std::array<std::string, favourites::FavouriteWorkingLists::kListCount> titles;
        std::array<bool, favourites::FavouriteWorkingLists::kListCount> shown{};
        bool operator==(const Titles&) const = default;
    };
    static Titles titlesOf(const favourites::FavouriteWorkingLists& f);
    static void setTitles(favourites::FavouriteWorkingLists& f, const Titles& t);

    // How the rows of a grid changed: plainly (a Splice), or through the renumbering of the services.
    struct GridDelta {
        std::optional<Splice<Row>> plain;
        MappedSequence<Row> mapped;
    };

    // With `mirror`, the service records rebuilt are written there too.
    void apply(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& favourites, bool forward,
               core::ChannelDatabase* mirror) const;
    std::vector<DerivedField> serviceFields() const;
    std::vector<DerivedField> transponderFields() const;
    // copyTouched; with `servicesCopied`, the service records are equal already and only the count is set.
    void copyTouched(const core::ChannelDatabase& from, const favourites::FavouriteWorkingLists& favFrom,
                     core::ChannelDatabase& to, favourites::FavouriteWorkingLists& favTo, bool servicesCopied) const;
    // movedServices as a plain vector, empty when no service moved.
    std::vector<int> serviceSlots(bool forward) const;
    // Takes the favourites rows through the service removals and the deleted satellite, and back.
    class RowMapper;

    // Database part.
    std::shared_ptr<const core::ChannelDatabase> m_wholeBefore; // set when the model changed
    std::shared_ptr<const core::ChannelDatabase> m_wholeAfter;
    TableDelta<core::ServiceRecord> m_services;
    TableDelta<core::TransponderRecord> m_transponders;
    core::SlotMap m_transponderMap;
    std::vector<Splice<std::uint8_t>> m_config; // runs at their offsets in the block
    bool m_databaseChanged = false;

    // The service removals the rows followed: the removed old slots in order, out of `m_servicesBefore`; a map
    // that is not a plain removal is kept whole.
    std::vector<int> m_removedServices;
    std::vector<int> m_serviceMap;
    int m_servicesBefore = 0;
    int m_deletedSatellite = -1;

    // Favourites part: the grids that changed, and the titles before and after when they did.
    std::vector<std::pair<int, GridDelta>> m_grids;
    std::unique_ptr<std::pair<Titles, Titles>> m_titles;
};

} // namespace orbedit::app
