#include "update/UpdateBatch.h"

#include "views/ViewTexts.h"

namespace orbedit::update {

std::vector<SatelliteComparison> compareUpdate(const core::ChannelDatabase& main, const core::ChannelDatabase& update) {
    UpdateComparison comparison(main, update);
    comparison.FillUpdateSatList();
    std::vector<SatelliteComparison> out;
    for (int slot = 0; slot < core::kSatelliteSlots; ++slot) {
        const int entry = comparison.satList().indexOfTag(slot);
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

BatchMergeResult mergeUpdateSatellites(core::ChannelDatabase& main, const core::ChannelDatabase& update,
                                       const std::vector<int>& slots, const MergeOptions& options) {
    BatchMergeResult result;
    for (int slot : slots) {
        if (slot < 0 || slot >= core::kSatelliteSlots || !update.satellite(slot).inUse()) {
            result.unknownSatellites.push_back(slot);
        }
    }
    if (!result.unknownSatellites.empty()) {
        return result;
    }
    UpdateComparison comparison(main, update);
    comparison.setConversionMode(options.conversionMode);
    comparison.FillUpdateSatList();
    for (int slot : slots) {
        // The merge rebuilds the comparison whenever it changed the main database; the selection is made anew
        // for each satellite so that its ticks are the initial ones.
        comparison.M_SatListItemClick(comparison.satList().indexOfTag(slot));
        UpdateMerge merge(main, comparison, options);
        result.merges.push_back(merge.BtnStartUpClick());
        if (result.refused()) {
            break;
        }
    }
    return result;
}

} // namespace orbedit::update
