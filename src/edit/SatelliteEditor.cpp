/*
 * Carries out the satellite commands on a ChannelDatabase: opening the panel for add or change,
 * applying an edit, and deleting a satellite. Apply copies a slot's record, stores the edit's
 * values into the copy and writes it back with setSatellite, then countSatellites refreshes the
 * database's kept count; when a check refuses, nothing is written. Deleting first removes the
 * satellite's transponders and their services and compacts the transponder table. It then shifts
 * the higher satellites down one slot and remaps the favourites, returning the maps in the
 * EditResult.
 */
#include "edit/SatelliteEditor.h"

#include "edit/TableOperations.h"

namespace orbedit::edit {

namespace {

bool inUse(const core::ChannelDatabase& db, int slot) {
    // Bounds are checked before db.satellite is called, so -1 from a panel with no selection
    // yields false without reaching the database.
    return slot >= 0 && slot < core::kSatelliteSlots && db.satellite(slot).inUse();
}

// countSatellites without keeping the count: the satellites in use, among all 80 slots.
int satellitesInUse(const core::ChannelDatabase& db) {
    int n = 0;
    for (int s = 0; s < core::kSatelliteSlots; ++s) {
        n += inUse(db, s) ? 1 : 0;
    }
    return n;
}

// Apply's steps on the working copy.
void store(const SatelliteEdit& e, core::SatelliteRecord& record, int slot) {
    if (e.position) {
        record.setPosition(*e.position);
    }
    if (e.direction) {
        record.setDirection(static_cast<int>(*e.direction));
    }
    // Universal is the default pair; Normal replaces it, and User and Unpicked take the panel's
    // numbers.
    std::uint16_t low = SatelliteEdit::kUniversalLow;
    std::uint16_t high = SatelliteEdit::kUniversalHigh;
    int code = static_cast<int>(e.lnb);
    if (e.lnb == SatelliteEdit::Lnb::Normal) {
        low = SatelliteEdit::kNormalLow;
        high = SatelliteEdit::kNormalHigh;
    } else if (e.lnb == SatelliteEdit::Lnb::User || e.lnb == SatelliteEdit::Lnb::Unpicked) {
        low = e.userLow;
        high = e.userHigh;
        // An unusable user pair silently makes the satellite universal.
        if (low > SatelliteEdit::kMaxUserFrequency || high > SatelliteEdit::kMaxUserFrequency || low >= high) {
            // For example, a User low of 10750 and high of 10600 fails low >= high, so code 0 with
            // 9750 and 10600 is stored although User was picked.
            code = 0;
            low = SatelliteEdit::kUniversalLow;
            high = SatelliteEdit::kUniversalHigh;
        }
    }
    record.setLnbType(code);
    record.setLnbLowFreq(low);
    record.setLnbHighFreq(high);
    if (e.diseqc) {
        const int type = static_cast<int>(*e.diseqc);
        record.setDiseqcType(type);
        // Only ToneBurst (1) and the two switches (2, 3) keep a port, and % 4 holds it within A to
        // D; every other type stores port 0.
        record.setDiseqcPort(type >= 1 && type <= 3 ? e.port % 4 : 0);
    }
    // The default name uses the slot written, so a new unnamed satellite in slot 5 is stored as
    // "Noname (5)".
    record.setName(e.name.empty() ? "Noname (" + std::to_string(slot) + ")" : e.name);
}

} // namespace

Refusal SatelliteEditor::satellitesFull() {
    return Refusal::literal("Ajout impossible. Maximum de nombre satellite possible atteint...\r\n"
                            "Adding impossible. Maximum number of possible satellite reached.");
}

void SatelliteEditor::SatListItemClick(const core::ChannelDatabase& db, int slot, SatellitePanel& panel) {
    if (slot < 0 || slot >= core::kSatelliteSlots) {
        return;
    }
    panel.slot = slot;
    panel.fillFrom(db.satellite(slot));
}

std::optional<Refusal> SatelliteEditor::openAdd(const core::ChannelDatabase& db, SatellitePanel& panel) {
    // The count is taken afresh from the slots, not from the count the database keeps.
    if (satellitesInUse(db) >= core::kSatelliteSlots) {
        return satellitesFull();
    }
    panel.resetForAdd();
    return std::nullopt;
}

std::optional<Refusal> SatelliteEditor::openChange(const core::ChannelDatabase& db, int slot, SatellitePanel& panel) {
    if (!inUse(db, slot)) {
        return Refusal::silent("No satellite selected.");
    }
    // Cleared before filling, so a panel left in add mode by an earlier command writes to the
    // selected slot on Apply.
    panel.adding = false;
    panel.title = "Change Options Satellite";
    SatListItemClick(db, slot, panel);
    return std::nullopt;
}

EditResult SatelliteEditor::apply(core::ChannelDatabase& db, SatellitePanel& panel) {
    if (auto refused = panel.validate()) {
        return EditResult::refused(*refused);
    }
    EditResult result = apply(db, panel.edit());
    // After a successful add the panel switches to change mode on the new slot, so a second Apply
    // rewrites that satellite instead of adding another.
    if (result.ok()) {
        panel.adding = false;
        panel.slot = result.slot;
    }
    return result;
}

EditResult SatelliteEditor::apply(core::ChannelDatabase& db, const SatelliteEdit& edit) {
    EditResult result;
    core::SatelliteRecord record;
    if (edit.adding) {
        const int count = satellitesInUse(db);
        if (count >= core::kSatelliteSlots) {
            return EditResult::refused(satellitesFull());
        }
        // The new satellite takes the slot numbered by the count in use; with 12 in use it goes to
        // slot 12. That slot's existing record is the base, marked in use and set to West (1)
        // before the edit's values are stored.
        result.slot = count;
        result.added = true;
        record = db.satellite(count);
        record.setInUse(true);
        record.setDirection(1);
    } else {
        if (!inUse(db, edit.slot)) {
            return EditResult::refused(Refusal::silent("No satellite selected."));
        }
        result.slot = edit.slot;
        record = db.satellite(edit.slot);
    }
    store(edit, record, result.slot);
    // The index byte is set to the slot on every write, keeping it equal to the record's place in
    // the table.
    record.setIndex(static_cast<std::uint8_t>(result.slot));
    db.setSatellite(result.slot, record);
    db.countSatellites();
    return result;
}

EditResult SatelliteEditor::deleteSatellite(core::ChannelDatabase& db, int slot) {
    const int count = satellitesInUse(db);
    // The slot must also lie below the count in use, the range the shift below covers.
    if (!inUse(db, slot) || slot >= count) {
        return EditResult::refused(Refusal::silent("No satellite selected."));
    }
    EditResult result;
    result.deletedSatellite = slot;
    // The services of the satellite's transponders go with them. The compaction that follows
    // closes the gaps in the transponder table, and its map is the one kept for transponders.
    result.change.services = deleteTransponders(db, transpondersOfSatellite(db, slot)).services;
    result.change.transponders = CompactAfterSatellite(db, slot).transponders;
    // Each higher satellite moves down one slot with its index rewritten; deleting 3 of 6 moves 4
    // to 3 and 5 to 4, and slot 5 is then freed.
    for (int i = slot; i < count - 1; ++i) {
        core::SatelliteRecord r = db.satellite(i + 1);
        r.setIndex(static_cast<std::uint8_t>(i));
        db.setSatellite(i, r);
    }
    db.setSatellite(count - 1, core::SatelliteRecord::freeSlot());
    db.countSatellites();
    // Favourites are remapped only after both the satellites and the transponders have moved.
    result.renumberedFrom = db.remapFavourites();
    return result;
}

} // namespace orbedit::edit
