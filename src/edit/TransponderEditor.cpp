/*
 * Opens, fills and applies the transponder panel, and adds, changes or deletes transponder
 * records. openAdd and openChange prepare the panel, and TpListItemClick loads a selected record
 * into it. apply(panel) validates the panel before apply(edit) writes it, and adding passes
 * through addLimits both when the panel opens and again when it is applied. Deleting hands off to
 * DeleteTransponder and then remaps the favourites.
 */
#include "edit/TransponderEditor.h"

#include "edit/TableOperations.h"

namespace orbedit::edit {

namespace {

bool isTransponder(const core::ChannelDatabase& db, int slot) {
    // A slot counts as a transponder only inside the used part of the table and only when its
    // satellite byte is not kDeleted. Holes left by deletion are therefore never opened or
    // changed.
    return slot >= 0 && slot < db.transponderCount() &&
           db.transponder(slot).satellite() != core::TransponderRecord::kDeleted;
}

bool satelliteInUse(const core::ChannelDatabase& db, int satellite) {
    return satellite >= 0 && satellite < core::kSatelliteSlots && db.satellite(satellite).inUse();
}

std::optional<Refusal> addLimits(const core::ChannelDatabase& db, int satellite) {
    // The checks run in this order. With no satellite in use, that refusal is shown even if the
    // table is full, and a full satellite is reported before a full table.
    if (!satelliteInUse(db, satellite)) {
        return TransponderEditor::noSatellite();
    }
    if (TransponderEditor::countOnSatellite(db, satellite) >= core::kMaxTranspondersPerSatellite) {
        return TransponderEditor::satelliteFull();
    }
    // Because of this check, the slot appendTransponder writes, which is the current count, still
    // lies inside the table.
    if (db.transponderCount() >= core::kMaxTransponders) {
        return TransponderEditor::tableFull();
    }
    return std::nullopt;
}

} // namespace

Refusal TransponderEditor::satelliteFull() {
    return Refusal::silent("Ajout impossible. Maximum de 200 transpondeurs par satellite atteint...\r\n"
                           "Adding impossible. Maximum of 200 transponders per satellite reached.");
}

Refusal TransponderEditor::tableFull() {
    return Refusal::silent("Ajout impossible. Maximum de 3500 transpondeurs atteint...\r\n"
                           "Adding impossible. Maximum of 3500 transponders reached.");
}

Refusal TransponderEditor::noSatellite() {
    return Refusal::literal("Sélectionnez d'abord un satellite.\r\nSelect a satellite first.");
}

int TransponderEditor::countOnSatellite(const core::ChannelDatabase& db, int satellite) {
    int n = 0;
    // Every slot up to the count is counted, with no cut at 200, so a satellite loaded with more
    // than 200 transponders already counts as full.
    for (int t = 0; t < db.transponderCount(); ++t) {
        n += db.transponder(t).satellite() == satellite ? 1 : 0;
    }
    return n;
}

void TransponderEditor::TpListItemClick(const core::ChannelDatabase& db, int satellite, int slot,
                                        TransponderPanel& panel) {
    panel.satellite = satellite;
    // A click on an empty or deleted slot still sets the satellite, but it leaves the panel reset
    // with slot -1, so a later change has nothing to write.
    if (isTransponder(db, slot)) {
        panel.slot = slot;
        panel.fillFrom(db.transponder(slot));
    } else {
        panel.slot = -1;
        panel.reset();
    }
}

std::optional<Refusal> TransponderEditor::openAdd(const core::ChannelDatabase& db, int satellite,
                                                  TransponderPanel& panel) {
    // A refused open leaves the panel as it was.
    if (auto refused = addLimits(db, satellite)) {
        return refused;
    }
    panel.reset();
    panel.adding = true;
    panel.satellite = satellite;
    panel.title = "Add Transponder";
    return std::nullopt;
}

std::optional<Refusal> TransponderEditor::openChange(const core::ChannelDatabase& db, int slot,
                                                     TransponderPanel& panel) {
    if (!isTransponder(db, slot)) {
        return Refusal::silent("No transponder selected.");
    }
    panel.adding = false;
    panel.title = "Change Transponder";
    // The panel's satellite comes from the record rather than from the caller, so a change keeps
    // the transponder on its own satellite.
    TpListItemClick(db, db.transponder(slot).satellite(), slot, panel);
    return std::nullopt;
}

EditResult TransponderEditor::apply(core::ChannelDatabase& db, TransponderPanel& panel) {
    if (auto refused = panel.validate()) {
        return EditResult::refused(*refused);
    }
    EditResult result = apply(db, panel.edit());
    if (result.ok()) {
        // After a successful add the panel switches to change mode on the new slot, so pressing
        // Apply again changes that record instead of adding a second one.
        panel.adding = false;
        panel.slot = result.slot;
    }
    return result;
}

namespace {

void store(const TransponderEdit& e, core::TransponderRecord& record) {
    record.setFrequency(e.frequencyKHz);
    record.setSymbolRate(e.symbolRate);
    record.setFec(e.fec);
    record.setPolarization(static_cast<int>(e.polarization));
}

} // namespace

EditResult TransponderEditor::apply(core::ChannelDatabase& db, const TransponderEdit& edit) {
    EditResult result;
    if (edit.adding) {
        // apply can be reached without openAdd, and the table may have grown since the panel
        // opened, so the limits are checked again here.
        if (auto refused = addLimits(db, edit.satellite)) {
            return EditResult::refused(*refused);
        }
        result.slot = appendTransponder(db, edit);
        result.added = true;
    } else {
        if (!isTransponder(db, edit.slot)) {
            return EditResult::refused(Refusal::silent("No transponder selected."));
        }
        // Only frequency, symbol rate, FEC and polarisation are written; the satellite and the
        // rest of the record stay as they were.
        store(edit, db.transponder(edit.slot));
        result.slot = edit.slot;
    }
    return result;
}

int TransponderEditor::appendTransponder(core::ChannelDatabase& db, const TransponderEdit& edit) {
    const int slot = db.transponderCount();
    // The new record keeps whatever else the empty slot held (0xFF bytes after a compaction).
    core::TransponderRecord record = db.transponder(slot);
    record.setSatellite(static_cast<std::uint8_t>(edit.satellite));
    // The stored index is the slot itself. The count grows by one only after the record has been
    // written.
    record.setIndex(static_cast<std::uint16_t>(slot));
    record.setTuning(static_cast<std::uint8_t>(record.tuning() | 0x30));
    store(edit, record);
    db.transponder(slot) = record;
    db.setTransponderCount(static_cast<std::uint16_t>(slot + 1));
    return slot;
}

EditResult TransponderEditor::deleteTransponder(core::ChannelDatabase& db, int slot) {
    if (!isTransponder(db, slot)) {
        return EditResult::refused(Refusal::silent("No transponder selected."));
    }
    EditResult result;
    result.change = DeleteTransponder(db, slot);
    // This runs after the services are deleted, because the services that moved keep their old
    // index until remapFavourites maps the favourite lists through those numbers.
    result.renumberedFrom = db.remapFavourites();
    return result;
}

} // namespace orbedit::edit
