#include "edit/SatelliteEditor.h"

#include "edit/TableOperations.h"

namespace orbedit::edit {

namespace {

bool inUse(const core::ChannelDatabase& db, int slot) {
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
    panel.adding = false;
    panel.title = "Change Options Satellite";
    SatListItemClick(db, slot, panel);
    return std::nullopt;
}

EditResult SatelliteEditor::apply(core::ChannelDatabase& db, SatellitePanel& panel) {
    if (auto refused = panel.validate()) {
        return EditResult::refused(*refused);
    }
    EditResult result;
    core::SatelliteRecord record;
    if (panel.adding) {
        const int count = satellitesInUse(db);
        if (count >= core::kSatelliteSlots) {
            return EditResult::refused(satellitesFull());
        }
        result.slot = count;
        result.added = true;
        record = db.satellite(count);
        record.setInUse(true);
        record.setDirection(1);
    } else {
        if (!inUse(db, panel.slot)) {
            return EditResult::refused(Refusal::silent("No satellite selected."));
        }
        result.slot = panel.slot;
        record = db.satellite(panel.slot);
    }
    panel.applyTo(record, result.slot);
    record.setIndex(static_cast<std::uint8_t>(result.slot));
    db.setSatellite(result.slot, record);
    db.countSatellites();
    panel.adding = false;
    panel.slot = result.slot;
    return result;
}

EditResult SatelliteEditor::deleteSatellite(core::ChannelDatabase& db, int slot) {
    const int count = satellitesInUse(db);
    if (!inUse(db, slot) || slot >= count) {
        return EditResult::refused(Refusal::silent("No satellite selected."));
    }
    EditResult result;
    result.deletedSatellite = slot;
    result.change.services = deleteTransponders(db, transpondersOfSatellite(db, slot)).services;
    result.change.transponders = CompactAfterSatellite(db, slot).transponders;
    for (int i = slot; i < count - 1; ++i) {
        core::SatelliteRecord r = db.satellite(i + 1);
        r.setIndex(static_cast<std::uint8_t>(i));
        db.setSatellite(i, r);
    }
    db.setSatellite(count - 1, core::SatelliteRecord::freeSlot());
    db.countSatellites();
    result.renumberedFrom = db.remapFavourites();
    return result;
}

} // namespace orbedit::edit
