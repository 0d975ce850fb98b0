#pragma once

#include "core/ChannelDatabase.h"
#include "edit/EditResult.h"
#include "edit/Refusal.h"
#include "edit/SatelliteEdit.h"
#include "edit/SatellitePanel.h"

#include <optional>

namespace orbedit::edit {

// The satellite commands on the main database. The session shows the panel between opening and Apply, asks
// the confirmations and rebuilds the views; these functions hold the rules.
class SatelliteEditor {
public:
    // Two-line refusal of the add command at 80 satellites.
    static Refusal satellitesFull();

    // SatListItemClick: the selected satellite becomes the working copy the panel shows.
    static void SatListItemClick(const core::ChannelDatabase& db, int slot, SatellitePanel& panel);
    // Add command: refused at 80 satellites; otherwise the panel is reset for a new satellite.
    static std::optional<Refusal> openAdd(const core::ChannelDatabase& db, SatellitePanel& panel);
    // Change command: the panel shows satellite `slot` (a silent refusal when no satellite is there).
    static std::optional<Refusal> openChange(const core::ChannelDatabase& db, int slot, SatellitePanel& panel);
    // Apply (BtnApplySatClick): validates the panel, then applies its edit; the panel then shows the slot written.
    static EditResult apply(core::ChannelDatabase& db, SatellitePanel& panel);
    // Creates the satellite in the first free slot (adding) or writes `edit.slot`: position, direction, LNB (an
    // unusable user pair makes it universal), DiSEqC, name ("Noname (slot)" for an empty one). Nothing is written
    // when refused. The result names the slot written.
    static EditResult apply(core::ChannelDatabase& db, const SatelliteEdit& edit);
    // Deleting satellite `slot` with all its transponders and their services, the compaction of the transponder
    // table, the satellites above it moved down one slot, then remapFavourites. The result carries the maps of
    // the services and transponders and the deleted satellite for the favourites' rows.
    static EditResult deleteSatellite(core::ChannelDatabase& db, int slot);
};

} // namespace orbedit::edit
