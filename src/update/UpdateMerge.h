#pragma once

#include "core/ChannelDatabase.h"
#include "core/SlotMap.h"
#include "update/UpdateComparison.h"

#include <string>
#include <utility>
#include <vector>

namespace orbedit::update {

// The options above the update grids.
struct MergeOptions {
    bool tv = true;    // `cbUpTV` " Mettre à jour chaînes TV"
    bool radio = true; // `cbUpRad` " Mettre à jour chaînes Radio"
    // While a conversion runs every transponder entry counts as ticked and new, the wait notice shows the
    // progress and no message is given.
    bool conversionMode = false;
};

enum class MergeOutcome {
    NoSelection,    // no update satellite selected: nothing happened
    SatelliteLimit, // a new satellite, and the main database holds 80: nothing happened
    NothingMerged,  // nothing ticked (or nothing could be added): the main database is unchanged
    SatelliteOnly,  // the new satellite was added, without transponders
    Merged,         // transponders were added or filled
};

// A message box to show after the merge (one OK button).
struct MergeNotice {
    std::string text;
    std::string title;
    bool warning = true; // warning icon; information otherwise
};

// The contents of the main table slots a merge touched, with the two counts: before the merge, they put the
// tables back (undo); after it, they apply the merge again (redo). A merge touches one satellite slot at most,
// the transponders it appends or re-numbers and the services it appends, so an image stays small next to the
// 1.2 MB of a full table set (at most 8000 service records, 1.1 MB, when a merge fills a whole service table).
struct TableImage {
    std::uint16_t transponderCount = 0;
    std::uint16_t serviceCount = 0;
    std::vector<std::pair<int, core::SatelliteRecord>> satellites;
    std::vector<std::pair<int, core::TransponderRecord>> transponders;
    std::vector<std::pair<int, core::ServiceRecord>> services;

    void restore(core::ChannelDatabase& db) const;
};

struct MergeResult {
    MergeOutcome outcome = MergeOutcome::NoSelection;
    // To show in this order: the satellite limit, the completion (v_025), that nothing was merged, and that
    // channels were left out for want of room. None while a conversion runs.
    std::vector<MergeNotice> notices;

    int updateSatellite = -1;
    int mainSatellite = -1; // the session selects it in the main satellite list
    bool satelliteAdded = false;
    std::vector<int> addedTransponders;  // new main transponder slots, in the order added
    std::vector<int> filledTransponders; // existing main transponders that received channels (aqua entries)
    int firstAddedService = 0;           // the added services are the slots from here on
    int addedServiceCount = 0;
    // Left out at the limits: transponders (200 per satellite, 3500 in all; skipped without a message) and
    // channels (the service capacity of the main model).
    int skippedTransponders = 0;
    int skippedChannels = 0;

    // A merge only appends (and re-numbers the `index` of the transponders it fills), so no record moves: both
    // maps are empty.
    core::TableChange change;
    TableImage before;
    TableImage after;

    bool mainChanged() const { return satelliteAdded || !addedTransponders.empty() || !filledTransponders.empty(); }
};

// The merge of an update satellite into the main database (`BtnStartUpClick`): the transponders of the selection
// (UpdateComparison::mergeSelection) are appended to the main database with their new channels, or filled with
// them. The comparison must describe both databases as they are (see UpdateComparison::refresh): its grids give
// the new channels; it is rebuilt at the end whenever the main database changed. Favourite lists are never
// touched.
class UpdateMerge {
public:
    UpdateMerge(core::ChannelDatabase& main, UpdateComparison& comparison, MergeOptions options = {});

    MergeResult BtnStartUpClick(const MergeSelection& selection);

    // "La MAJ est impossible. Le maximum de Satellites est 80".
    static std::string satelliteLimitText();
    static std::string nothingMergedText();
    static std::string channelsLeftOutText(int count, int capacity);

private:
    int AddSatFromUpdate();
    int AddTpFromUpdate(int mainSat, int position);
    void FillTpFromUpdate(int mainTransponder, int updateTransponder);
    void CopyNewChannels(const UpdateGrid& grid, int kind, int mainTransponder, int updateTransponder);

    void touchSatellite(int slot);
    void touchTransponder(int slot);
    void touchService(int slot);
    void progress(const std::string& text) const;

    core::ChannelDatabase& m_main;
    UpdateComparison& m_comparison;
    const core::ChannelDatabase& m_update;
    MergeOptions m_options;
    MergeResult m_result;
    core::SatelliteRecord m_working;
    std::string m_satelliteCaption;
    std::string m_entryCaption;
    std::vector<std::uint16_t> m_satelliteTransponders;
};

} // namespace orbedit::update
