#pragma once

#include "core/ChannelDatabase.h"
#include "update/KeySet.h"
#include "update/UpdateGrid.h"
#include "views/ListModel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orbedit::update {

// Translatable texts of the update tab, in their default English form; the session keeps them in step with the
// message table.
struct UpdateMessages {
    std::string pleaseWait = "Please wait! Reading data ...";                  // v_008
    std::string loadingUpdate = "Wait! Loading and conversion of data update"; // v_009
    std::string tvChannels = "TV channels";                                    // v_017
    std::string radioChannels = "Radio Channels";                              // v_018
    std::string startUpdateFor = "Start Update for";                           // v_024
    std::string updateCompleted = "Update completed successfully.";            // v_025
    // The transponder list's header: "n Fréq. (dont k new)".
    std::string frequencies = "Fréq.";
    std::string ofWhich = "dont";
    // The transponder list's header before any update file was compared.
    std::string transponders = "Transpondeurs";
};

// The tab's fixed texts.
inline constexpr const char* kUpdateBanner =
    "Tous les nouveaux data trouvés sont colorés en VERT. La MAJ se fait par satellite et/ou par transpondeur.\r\n"
    "Couleur Aqua = Le transpondeur existe dans votre fichier base mais sans chaines TV ou Radio correspondants";
inline constexpr const char* kSatListHint = "Cliquez sur un satellite pour commencer...";
inline constexpr const char* kTpListHint = "Sélection/Désélection avec barre Espace ou Double click";
// The links of the transponder list's footer: anchor and caption.
inline constexpr const char* kAnchorSelectAll = "SelAll";
inline constexpr const char* kAnchorUnselectAll = "UnSelAll";
inline constexpr const char* kAnchorOnlyNew = "OnlyNew";
inline constexpr const char* kSelectAllCaption = "Select All";
inline constexpr const char* kUnselectAllCaption = "Unselect  All";
inline constexpr const char* kOnlyNewCaption = "Display All/Only new";

// States of a comparison entry. The state is held as the entry's caption colour (0xBBGGRR), so that it stays
// with its entry whatever the list's order.
enum class EntryState {
    Plain, // cream: nothing to merge, no check box
    New,   // green: missing from the main database; check box, ticked when made
    Empty, // aqua: the main transponder exists without channels; check box, ticked when made
};
inline constexpr std::uint32_t kNewColour = 0x00FF00;
inline constexpr std::uint32_t kEmptyColour = 0xFFFF00;
inline constexpr std::uint32_t kPlainColour = 0xF0FBFF;

EntryState entryState(const views::ListEntry& entry);

// What the comparison offers to merge: the update satellite chosen and the transponders of its list to take.
struct MergeSelection {
    struct Transponder {
        int position = -1; // in the update satellite's transponder list (satelliteTransponders())
        bool add = true;   // a new transponder to append; otherwise an existing one (aqua) to fill
        std::string caption;
    };
    int updateSatellite = -1;
    std::string caption;       // the satellite's caption, for the progress texts
    std::string position;      // its position text, which finds the main twin
    bool newSatellite = false; // shown as new: it needs a free slot
    std::vector<Transponder> transponders;
};
std::uint32_t stateColour(EntryState state);
// "new", "empty" or "plain".
const char* stateName(EntryState state);
// Only new and empty entries have a check box.
bool isTickable(const views::ListEntry& entry);

// What the comparison finds for one update satellite, without the lists that show it.
struct SatelliteDifference {
    int mainTwin = -1;                       // the main satellite at its position, -1 for a new satellite
    std::vector<std::uint16_t> transponders; // update transponder slots in table order, at most 200
    std::vector<EntryState> states;          // one per transponder
    std::vector<UpdateGridRow> tv;           // the new TV channels, in update slot order
    std::vector<UpdateGridRow> radio;        // the new radio channels
};

// The update tab: the update satellites (`M_SatList`), the transponders of the selected one (`M_TpList`) and the
// channels it has that the main database lacks (`M_TVList`, `M_RadioList`), with the keys and look-up sets they
// are built from. It reads both databases and changes neither.
//
// Everything here describes the databases as they were at the last FillUpdateSatList: after any change to either
// database, call refresh() (or FillUpdateSatList) before using the lists again.
class UpdateComparison {
public:
    UpdateComparison(const core::ChannelDatabase& main, const core::ChannelDatabase& update);

    const core::ChannelDatabase& mainDb() const { return m_main; }
    const core::ChannelDatabase& updateDb() const { return m_update; }

    void setMessages(UpdateMessages m);
    const UpdateMessages& messages() const { return m_messages; }
    // The window's wait notice; without one the notice is not shown.
    void setDisplayInfo(std::function<void(const std::string&, bool)> hook) { m_displayInfo = std::move(hook); }
    void DisplayInfo(const std::string& text, bool show) const;
    // While a conversion runs the selection shows no wait notice.
    void setConversionMode(bool on) { m_conversionMode = on; }
    bool conversionMode() const { return m_conversionMode; }

    // `M_SatList`: caption = trimmed name, info = PositionText, tag = update satellite slot; new ones green.
    const views::ListModel& satList() const { return m_satList; }
    // `M_TpList`: caption = TransponderKey + FEC, info = MHz, notes = TransponderKey, tag = position in
    // satelliteTransponders(); colour = state.
    const views::ListModel& tpList() const { return m_tpList; }
    const UpdateGrid& tvGrid() const { return m_tvGrid; }
    const UpdateGrid& radioGrid() const { return m_radioGrid; }
    // `BtnStartUp`.
    bool startButtonShown() const { return m_startShown; }
    const std::string& startButtonCaption() const { return m_startCaption; }
    bool onlyNew() const { return m_onlyNew; }

    // The selected update satellite: its slot (-1 when none), its record as taken when selected, and its
    // transponder slots in table order (at most 200).
    int selectedUpdateSatellite() const { return m_selectedSatellite; }
    const core::SatelliteRecord& workingSatellite() const { return m_working; }
    const std::vector<std::uint16_t>& satelliteTransponders() const { return m_satelliteTransponders; }
    // The main satellite at the selected update satellite's position (-1 for a new satellite). The main lists
    // show it beside the update tab: the session selects it in the satellite list.
    int mainTwin() const { return m_mainTwin; }

    // Rebuilds `M_SatList` against the main database. Selects nothing.
    void FillUpdateSatList();
    // Back to the lists shown before any update file: empty, with their first headers and no merge button.
    void clear();
    // Selects entry `entry` of `M_SatList` (an index outside the list is no selection) and builds its lists.
    void M_SatListItemClick(int entry);
    // Builds `M_TpList` (sorted by caption, new and empty entries ticked, its first shown entry selected) and the
    // update grids for update satellite `slot`; the grids show every new channel of the satellite until an entry
    // is clicked.
    void FillUpdateTpList(int slot);
    // Selects a transponder entry and narrows the update grids to its transponder.
    void M_TpListItemClick(int entry);
    // "SelAll", "UnSelAll", "OnlyNew".
    void M_TpListAnchorClick(std::string_view anchor);
    // Space flips the tick of the selected entry; Up and Down (after the list moved its selection) narrow the
    // grids to the newly selected entry.
    void M_TpListKeyDown(int key);
    void M_TpListDblClick();
    // Ticks or unticks an entry; plain entries have no check box and keep none.
    void setTicked(int entry, bool on);
    // The selected satellite and its ticked new (added) and aqua (filled) transponders; with `everyTransponder`
    // (a conversion) every entry is added whatever it shows. No satellite when none is selected.
    MergeSelection mergeSelection(bool everyTransponder) const;

    // The comparison of update satellite `slot` as the lists would show it (the only-new switch aside); changes
    // no list.
    SatelliteDifference compareSatellite(int slot);

    // After the main database changed (a merge, an edit): rebuilds `M_SatList` and selects the update
    // satellite that was selected, so that its colours follow the main database. Ticks go back to their
    // initial state.
    void refresh();

    static constexpr int kKeySpace = 32;
    static constexpr int kKeyUp = 38;
    static constexpr int kKeyDown = 40;

private:
    void buildIndexes();
    void resetGrids();
    int mainChannelCount(int mainSat, int mainTransponder) const;

    const core::ChannelDatabase& m_main;
    const core::ChannelDatabase& m_update;
    UpdateMessages m_messages;
    std::function<void(const std::string&, bool)> m_displayInfo;
    bool m_conversionMode = false;

    views::ListModel m_satList;
    views::ListModel m_tpList;
    UpdateGrid m_tvGrid;
    UpdateGrid m_radioGrid;
    bool m_startShown = false;
    std::string m_startCaption;
    bool m_onlyNew = false;

    int m_selectedSatellite = -1;
    core::SatelliteRecord m_working = core::SatelliteRecord::freeSlot();
    std::vector<std::uint16_t> m_satelliteTransponders;
    int m_mainTwin = -1;

    // Built by FillUpdateSatList, so that selecting a satellite visits only its own records.
    bool m_indexed = false;
    // `M_Combo`: main PositionText -> the first main satellite in list order that has it.
    std::unordered_map<std::string, int> m_mainByPosition;
    std::array<std::vector<int>, core::kSatelliteSlots> m_mainServicesBySat;
    std::array<std::vector<int>, core::kSatelliteSlots> m_updateServicesBySat;
    // Each satellite's transponder slots in table order. The lists show the first 200 of them
    // (listSatelliteTransponders).
    std::array<std::vector<std::uint16_t>, core::kSatelliteSlots> m_mainTranspondersBySat;
    std::array<std::vector<std::uint16_t>, core::kSatelliteSlots> m_updateTranspondersBySat;
    // Main services per transponder slot.
    std::vector<int> m_mainChannelsOf;
    // `Combo_Tsl` and `Combo_Chn` of the selected satellite, as key values (UpdateMatching.h).
    KeySet m_nearTransponderKeys;
    KeySet m_mainChannelKeys;
    // Update transponder slots with a row in the update grids.
    KeySet m_transpondersWithRows;
};

} // namespace orbedit::update
