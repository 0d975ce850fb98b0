#pragma once

#include "core/ChannelDatabase.h"
#include "views/DisplayOrder.h"
#include "views/ListModel.h"
#include "views/ServiceGrid.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orbedit::views {

// Translatable texts the views show, in their default English form; the session keeps them in step with the
// message table.
struct ViewMessages {
    std::string pleaseWait = "Please wait! Reading data ..."; // v_008
    std::string grouping = "Wait - Grouping data ...";        // v_011
    std::string tvChannels = "TV channels";                   // v_017
    std::string radioChannels = "Radio Channels";             // v_018
    std::string frequencies = "Fréq";                         // the transponder list's header
    std::string languages = "Langage";                        // the language list's header
    std::string allSatellites = "Tous Satellites";            // first entry of `cbSortSat`
    std::string allSystems = "Tous Systèmes";                 // first entries of `ComboBox3`
    std::string allProviders = "Tous Providers";
    std::string allLanguages = "Tous Langages";
    friend bool operator==(const ViewMessages&, const ViewMessages&) = default;
};

// Pages of `pcBy`, in tab order.
enum BrowsePage : int { PageTransponder = 0, PageLanguage = 1, PageCaId = 2, PageProvider = 3 };

// `rgTri` entries.
enum SatelliteScope : int { ScopeAllSatellites = 0, ScopeSelectedSatellite = 1 };

// The contents of the options panel: satellite choice, sort kind, additional list.
struct OptionLists {
    std::vector<std::string> satellites{"Tous Satellites"}; // `cbSortSat`
    int satelliteIndex = 0;
    int sortKind = KindSlotOrder;        // `rgSort`
    std::vector<std::string> additional; // `ComboBox3`
    bool additionalEnabled = false;
    int additionalIndex = -1;
    friend bool operator==(const OptionLists&, const OptionLists&) = default;
};

// Where the user stands in the views: the browse page, its selection and the grids' filter. A step of the
// history keeps it so that undo and redo show the lists as they were.
struct ViewState {
    int page = 3;               // PageProvider
    int scope = 1;              // ScopeSelectedSatellite
    int satellite = -1;         // slot of the selected satellite
    int transponder = -1;       // table slot of the selected transponder (transponder page)
    std::string catalogueEntry; // caption of the selected provider, CA or language entry
    int channel = -1;           // `index` of the service selected in the channel list
    ViewFilter filter;
    // The filter the display order and the grids were last built with: a transponder click narrows `filter`
    // without rebuilding them.
    ViewFilter builtFilter;
    friend bool operator==(const ViewState&, const ViewState&) = default;
};

// The view model of the main database: display order, filter and catalogue, the browsing lists of the first
// tab, the options panel and the rows of the general TV and radio grids. Everything here is rebuilt from the
// database; nothing keeps a copy of a record.
class ViewModel {
public:
    explicit ViewModel(const core::ChannelDatabase& db);

    // Which favourite lists hold each service, by slot (bit k for list k). The channel list's "[F1]".."[F5]"
    // notes come from it; the session gives the marks of its working lists.
    using FavouriteMarks = std::function<std::vector<std::uint8_t>()>;
    void setFavouriteMarks(FavouriteMarks marks) { m_marks = std::move(marks); }
    // The favourite notes of the channel list's entries again, after the working lists changed.
    void refreshFavouriteNotes();

    ViewState state() const;
    // Selects again what `state` names, as far as it still exists, after a rebuild.
    void restore(const ViewState& state);
    // After the data changed (a step, its undo or redo): every list and grid rebuilt from the data with what
    // `keep` names selected again, as Fill_All followed by restore(keep) leaves them, with the channel list filled
    // once. Lists, options and grids that come out as they were keep their revisions. `orderKept`: the change
    // moved no slot, changed no transponder or satellite and no service field the display order, the catalogue
    // or the grids read; built without a filter, they are then kept as they are. `keptMoves`: services only left
    // or came (SessionChange::movedServices) and every other record is as it was, or `deletedSatellite` left with
    // its transponders and the satellites after it moved down by one; built without a filter, the catalogue then
    // follows the moves instead of being rebuilt. `placesKept`: no satellite or transponder changed, so the
    // satellite list and the selected satellite's transponder list come out as they are and are not built again.
    // `knownCatalogue`: the catalogue of the unfiltered order of the data as it is now, kept from when the data
    // last stood so (an undo or a redo); built without a filter, it is taken instead of being rebuilt.
    void followData(const ViewState& keep, bool orderKept = false, const std::vector<int>* keptMoves = nullptr,
                    int deletedSatellite = -1, bool placesKept = false, const ViewCatalog* knownCatalogue = nullptr);

    // The lists that keep a header of their own (the language list) take the new one at once.
    void setMessages(ViewMessages m);
    const ViewMessages& messages() const { return m_messages; }
    // The window's wait notice; without one the notice is not shown.
    void setDisplayInfo(std::function<void(const std::string&, bool)> hook) { m_displayInfo = std::move(hook); }
    void DisplayInfo(const std::string& text, bool show) const;

    // View model.
    ViewFilter& filter() { return m_filter; }
    const ViewFilter& filter() const { return m_filter; }
    const DisplayOrder& displayOrder() const { return m_order; }
    const ViewCatalog& catalog() const { return m_catalog; }
    // The catalogue was built over every service, without a filter: what the data alone gives.
    bool catalogueUnfiltered() const { return m_builtFilter == ViewFilter{}; }
    void RebuildDisplayOrder();

    // Rebuilds every list and grid of the main database (the favourites working lists are the session's).
    void Fill_All();

    // Browsing lists.
    const ListModel& satList() const { return m_satList; }
    const ListModel& tpList() const { return m_tpList; }
    const ListModel& chanList() const { return m_chanList; }
    const ListModel& provList() const { return m_provList; }
    const ListModel& caIdList() const { return m_caIdList; }
    const ListModel& lgList() const { return m_lgList; }
    int page() const { return m_page; }
    int satelliteScope() const { return m_scope; }
    int selectedSatellite() const { return m_selectedSatellite; }

    // The views show what SatListItemClick(0) leaves on the transponder page (the first satellite, its first
    // transponder, no channel picked, the filter that click sets): clicking it again would change nothing.
    bool showsFirstSatellite() const;

    // Item handlers; `entry` is the entry's index in its (sorted) list. An index outside the list is no selection.
    void SatListItemClick(int entry);
    void TpListItemClick(int entry);
    void ProvListItemClick(int entry);
    void CaIDListItemClick(int entry);
    void LgListItemClick(int entry);
    void pcByChange(int page);
    void rgTriClick(int scope);
    // The channel list's selection, which the channel commands act on; -1 or an index outside the list clears it.
    void selectChannel(int entry);

    // Options panel.
    const OptionLists& options() const { return m_options; }
    void cbSortSatChange(int entry);
    void rgSortClick(int kind);
    void ComboBox3Change(int entry);
    void BtnRefreshClick();
    // The common tail of the option handlers: rebuild the order, the option lists and the grids.
    void refresh();

    // General grids.
    const ServiceGrid& tvGrid() const { return m_tvGrid; }
    const ServiceGrid& radioGrid() const { return m_radioGrid; }
    void fillGrids();

    // Grouping of both grids. `column` counts the columns the grouped grid shows (the grouped column is not
    // among them). Returns true when the grids must be grouped anew by groupColumn().
    bool TVListRightClickCell(int row, int column);
    void UnGroupBtnClick();
    int groupColumn() const { return m_groupColumn; }
    bool groupButtonsEnabled() const { return m_groupButtons; }

    // Bumped whenever the options or the grids change, so that views reload only then.
    std::uint64_t optionsRevision() const { return m_optionsRevision; }
    std::uint64_t gridsRevision() const { return m_gridsRevision; }

    const core::ChannelDatabase& database() const { return m_db; }

private:
    void fillSatList();
    void fillTpList();
    void fillCatalogueLists();
    void fillOptionLists();
    void rebuildChannelsBySelection();
    void fillChannelsFromOrder(int page, int entry);
    void fillChannelsOf(int page, int tag, bool onlySelected, int selectedSat);
    // A channel list entry; favouriteBits has bit k set when favourite list k holds the service.
    ListEntry channelEntry(int slot, const std::string& captionSuffix, std::uint8_t favouriteBits) const;
    std::vector<std::uint8_t> favouriteMask() const;
    ListModel& catalogueList(int page);
    // The channel list is emptied: a fill put off by followData is off too.
    void clearChannels();
    // Fills the channel list now, or once followData has made its selections.
    void fillChannels(std::function<void()> fill);
    void restoreSelection(const ViewState& state);
    void restoreFilter(const ViewState& state);
    // Fill_All for a change that leaves the display order, the catalogue and the grids as they are.
    void refillKeepingOrder();

    const core::ChannelDatabase& m_db;
    FavouriteMarks m_marks;
    ViewMessages m_messages;
    std::function<void(const std::string&, bool)> m_displayInfo;

    ViewFilter m_filter;
    ViewFilter m_builtFilter;
    DisplayOrder m_order;
    ViewCatalog m_catalog;

    ListModel m_satList;
    ListModel m_tpList;
    ListModel m_chanList;
    ListModel m_provList;
    ListModel m_caIdList;
    ListModel m_lgList;
    // What the provider, CA and language lists were filled from; their tags index these.
    std::vector<std::string> m_listedProviders;
    std::vector<int> m_listedCaSystems;
    std::vector<std::string> m_listedLanguages;
    int m_selectedSatellite = -1; // slot of the satellite selected in SatList
    // The selected satellite's transponder slots; TpList entries carry positions in it as tags.
    std::vector<std::uint16_t> m_satelliteTransponders;
    int m_page = PageProvider;
    int m_scope = ScopeSelectedSatellite;

    OptionLists m_options;
    ServiceGrid m_tvGrid;
    ServiceGrid m_radioGrid;
    int m_groupColumn = -1;
    bool m_groupButtons = false;
    std::uint64_t m_optionsRevision = 1;
    std::uint64_t m_gridsRevision = 1;
    // While followData runs, only the last channel fill asked for is made, and the transponder list of the
    // first satellite is filled only when the kept satellite is gone.
    bool m_deferChannels = false;
    bool m_deferFirstSatellite = false;
    // While followData runs after a change that left satellites and transponders alone: the satellite list and the
    // transponder list of the selected satellite stay as they are.
    bool m_placesKept = false;
    bool m_satListFilled = false; // from the data at least once
    int m_tpListSatellite = -1;   // whose transponders the transponder list shows
    bool m_pendingFirstSatellite = false;
    // The texts changed since the grids and the option lists were last built.
    bool m_messagesChanged = false;
    std::function<void()> m_pendingChannels;
};

} // namespace orbedit::views
