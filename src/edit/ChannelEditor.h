#pragma once

#include "core/ChannelDatabase.h"
#include "edit/ChannelEdit.h"
#include "edit/ChannelPanel.h"
#include "edit/EditResult.h"
#include "edit/Refusal.h"
#include "favourites/FavouriteWorkingLists.h"

#include <optional>
#include <string_view>

namespace orbedit::edit {

// The channel commands on the main database and its favourites working lists (the grids the user arranges,
// written back into the stored lists at save). The stored lists are kept in step too, so that the channel list's
// [F1]..[F5] marks follow at once.
class ChannelEditor {
public:
    // "v_019" followed by " (" + the service capacity + ")".
    static Refusal serviceTableFull(const core::ChannelDatabase& db);
    // "v_020" in a warning box: no transponder selected.
    static Refusal noTransponder();
    // "v_021": no channel selected.
    static Refusal noChannel();

    // ChanListItemClick: the panel shows the service in `slot`; box k is ticked when working list k holds it.
    static void ChanListItemClick(const core::ChannelDatabase& db, const favourites::FavouriteWorkingLists& lists,
                                  int slot, ChannelPanel& panel);
    // Add command (the session checks the browse page first, Refusal::transponderPageNeeded): refused when the
    // service table is full or `transponderSlot` names no transponder; otherwise the panel is reset for a new
    // service in slot N of that transponder.
    static std::optional<Refusal> openAdd(const core::ChannelDatabase& db, int transponderSlot, ChannelPanel& panel);
    // Change command from the channel list: the panel shows `slot`; the origin is the highest list that holds the
    // service, and that list's title is loaded into `eFav` so that Apply does not overwrite it with stale text.
    static std::optional<Refusal> openChange(const core::ChannelDatabase& db,
                                             const favourites::FavouriteWorkingLists& lists, int slot,
                                             ChannelPanel& panel);
    // ChanEditClick / m_ChanEditClick: a double click on a row of a grid (`gridTag` as in favourites::grid:
    // 1..5 main lists, 11 TVList, 12 RadioList, 21..25 update lists). A row whose name begins with "(*)" shows the
    // update database's service `slot` read-only. `rowName` is the row's raw 8-bit name. The boxes are those of
    // every main list that holds the service, as the change command ticks them, so that Apply with nothing
    // changed keeps it in each; the origin is the list the row was opened from (its title is shown in `eFav`),
    // or the general grid's tag.
    static std::optional<Refusal> ChanEditClick(const core::ChannelDatabase& main, const core::ChannelDatabase& update,
                                                const favourites::FavouriteWorkingLists& mainLists,
                                                const favourites::FavouriteWorkingLists& updateLists, int gridTag,
                                                std::string_view rowName, int slot, ChannelPanel& panel);
    // Apply (BtnApplyChanClick): refused for a service of the update database and for a panel that does not
    // validate; otherwise applies the panel's edit, and the panel then shows the slot written.
    static EditResult apply(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& lists, ChannelPanel& panel);
    // Writes the service (appending it when adding), brings every favourites list in line with the edit (a ticked
    // list adds a row unless the stored list is full; an unticked one loses every row and entry of the service),
    // renames the origin list when changing, then remapFavourites.
    static EditResult apply(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& lists,
                            const ChannelEdit& edit);
    // Apply's fields on a record: name, provider, type (kept without one), service ID, the PIDs it names, the
    // scrambled and lock bits. Other bytes and bits are kept.
    static void store(const ChannelEdit& edit, core::ServiceRecord& record);
    // Cancel (BtnCancelChanClick, BtnUpCancelChan): clears the list and read-only flags; nothing is written.
    static void cancel(ChannelPanel& panel);
    // Delete command after its confirmation: DeleteService, then remapFavourites. The result's service map
    // drives the favourites' rows after deletions.
    static EditResult deleteChannel(core::ChannelDatabase& db, int slot);
};

} // namespace orbedit::edit
