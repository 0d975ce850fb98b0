#pragma once

#include "core/ChannelDatabase.h"
#include "edit/EditResult.h"
#include "edit/Refusal.h"
#include "edit/TransponderEdit.h"
#include "edit/TransponderPanel.h"

#include <optional>

namespace orbedit::edit {

// The transponder commands on the main database. Transponders are found by slot; the session maps the
// transponder list's entries to slots.
class TransponderEditor {
public:
    // The add command's limits. The window shows no message for them (kind Silent); the texts are for callers
    // that must say why nothing opened, such as the command line.
    static Refusal satelliteFull();
    static Refusal tableFull();
    // Adding needs a satellite in use to hang the transponder on.
    static Refusal noSatellite();

    // TpListItemClick: the panel shows transponder `slot` (-1 or a slot without a transponder: the reset panel).
    static void TpListItemClick(const core::ChannelDatabase& db, int satellite, int slot, TransponderPanel& panel);
    // Add command for satellite `satellite`: refused at 200 transponders on it or 3500 in all.
    static std::optional<Refusal> openAdd(const core::ChannelDatabase& db, int satellite, TransponderPanel& panel);
    // Change command: the panel shows transponder `slot`.
    static std::optional<Refusal> openChange(const core::ChannelDatabase& db, int slot, TransponderPanel& panel);
    // Apply (BtnApplyTslClick): validates the panel, then applies its edit; the panel then shows the slot written.
    static EditResult apply(core::ChannelDatabase& db, TransponderPanel& panel);
    // Appends a transponder in slot T whose `index` is its slot (adding, within the limits), or writes frequency,
    // symbol rate, FEC and polarization into `edit.slot`.
    static EditResult apply(core::ChannelDatabase& db, const TransponderEdit& edit);
    // What Apply stores when adding, once the limits are checked: a transponder in slot T on `edit.satellite`, its
    // `index` its slot, 11 in tuning bits 4-5, the edit's fields, every other byte as the empty slot held it;
    // T := T + 1. Returns the slot.
    static int appendTransponder(core::ChannelDatabase& db, const TransponderEdit& edit);
    // Delete command after its confirmation: DeleteTransponder (the slot stays a hole until the next compaction),
    // then remapFavourites. The result carries the map of the services.
    static EditResult deleteTransponder(core::ChannelDatabase& db, int slot);

    // Transponders of satellite `satellite`, all of them (the list the views show stops at 200).
    static int countOnSatellite(const core::ChannelDatabase& db, int satellite);
};

} // namespace orbedit::edit
