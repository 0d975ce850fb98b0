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
        comparison.M_SatListItemClick(entry);
        const views::ListEntry& satEntry = comparison.satList().entry(entry);
        SatelliteComparison sat;
        sat.slot = slot;
        sat.name = satEntry.caption;
        sat.position = satEntry.info;
        sat.isNew = entryState(satEntry) == EntryState::New;
        sat.mainSlot = comparison.mainTwin();

        // The list is sorted by caption; its tags are positions in the table-order transponder list.
        const std::vector<std::uint16_t>& slots = comparison.satelliteTransponders();
        std::vector<EntryState> states(slots.size(), EntryState::Plain);
        for (const views::ListEntry& e : comparison.tpList().entries()) {
            if (e.tag >= 0 && e.tag < static_cast<int>(states.size())) {
                states[static_cast<std::size_t>(e.tag)] = entryState(e);
            }
        }
        for (std::size_t p = 0; p < slots.size(); ++p) {
            const core::TransponderRecord& tp = update.transponder(slots[p]);
            sat.transponders.push_back(
                TransponderComparison{slots[p], views::TransponderKey(tp), views::fecName(tp.fec()), states[p]});
        }
        for (const UpdateGridRow& r : comparison.tvGrid().rows()) {
            sat.tv.push_back(r.service);
        }
        for (const UpdateGridRow& r : comparison.radioGrid().rows()) {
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
