#pragma once

#include "core/SlotMap.h"
#include "edit/Refusal.h"

#include <optional>

namespace orbedit::favourites {
class FavouriteWorkingLists;
}

namespace orbedit::edit {

// What an editing operation did, for the session that wraps it in a command: refused or not, which record it
// wrote, and which records moved (the undo history and the favourites follow the maps).
struct EditResult {
    std::optional<Refusal> refusal;
    int slot = -1;      // the satellite, transponder or service slot written; -1 when none
    bool added = false; // the record in `slot` is new (records an operation adds are not in the maps)
    // Old slot -> new slot or -1 for services and transponders; an empty map means nothing of that table moved.
    core::TableChange change;
    // A deleted satellite: its favourites rows go (matched on the satellite number they carry) and the rows of
    // the satellites above it follow it down. -1 when no satellite was deleted.
    int deletedSatellite = -1;
    // The first service slot whose number the operation changed (remapFavourites numbers services by slot),
    // -1 when none.
    int renumberedFrom = -1;

    bool ok() const { return !refusal.has_value(); }
    static EditResult refused(Refusal r) {
        EditResult e;
        e.refusal = std::move(r);
        return e;
    }

    // Rows after deletions: the working lists follow the services that went or moved and the deleted
    // satellite. Works for the update database's lists too, whose rows with a main twin name main services.
    void applyTo(favourites::FavouriteWorkingLists& lists) const;
};

} // namespace orbedit::edit
