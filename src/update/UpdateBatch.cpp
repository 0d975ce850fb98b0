/*
 * Builds the command-line comparison from the same UpdateComparison the update tab uses. It runs
 * that comparison's satellite list once, then walks the update slots in order. For each slot it
 * reads the list entry, compares the satellite and copies transponders, TV rows and radio rows
 * into plain structs.
 */
#include "update/UpdateBatch.h"

#include "views/ViewTexts.h"

namespace orbedit::update {

std::vector<SatelliteComparison> compareUpdate(const core::ChannelDatabase& main, const core::ChannelDatabase& update) {
    UpdateComparison comparison(main, update);
    comparison.FillUpdateSatList();
    std::vector<SatelliteComparison> out;
    for (int slot = 0; slot < core::kSatelliteSlots; ++slot) {
        const int entry = comparison.satList().indexOfTag(slot);
        // A slot with no list entry is skipped, so only satellites the list shows are returned.
        if (entry < 0) {
            continue;
        }
        const views::ListEntry& satEntry = comparison.satList().entry(entry);
        SatelliteDifference d = comparison.compareSatellite(slot);
        SatelliteComparison sat;
        sat.slot = slot;
        sat.name = satEntry.caption;
        sat.position = satEntry.info;
        sat.isNew = entryState(satEntry) == EntryState::New;
        sat.mainSlot = d.mainTwin;
        sat.transponders.reserve(d.transponders.size());
        // `d.transponders` and `d.states` are read with the same index, so state p belongs to the
        // transponder slot at p.
        for (std::size_t p = 0; p < d.transponders.size(); ++p) {
            const core::TransponderRecord& tp = update.transponder(d.transponders[p]);
            sat.transponders.push_back(TransponderComparison{d.transponders[p], views::TransponderKey(tp),
                                                             views::fecName(tp.fec()), d.states[p]});
        }
        for (const UpdateGridRow& r : d.tv) {
            sat.tv.push_back(r.service);
        }
        for (const UpdateGridRow& r : d.radio) {
            sat.radio.push_back(r.service);
        }
        out.push_back(std::move(sat));
    }
    return out;
}

} // namespace orbedit::update
