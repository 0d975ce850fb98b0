/*
 * Builds the view side of the main database: the satellite, transponder, channel and
 * provider/CA/language browsing lists, the options panel and the TV and radio grid rows, all from
 * the database, the display order and its catalogue. Fill_All rebuilds everything. followData
 * rebuilds after a data change and then selects the saved ViewState again, reusing the order or
 * catalogue where the change allows. While followData runs, channel fills go through fillChannels
 * and are held in m_pendingChannels, so only the last one asked for is made. RebuildDisplayOrder
 * records the filter it used in m_builtFilter, which state(), restoreFilter and followData compare
 * against the current filter.
 */
#include "views/ViewModel.h"

#include "core/Text.h"
#include "views/ViewTexts.h"

#include <algorithm>
#include <numeric>

namespace orbedit::views {

namespace {

// Follows a count in the channel list header, so 12 listed channels give "12 TV/Radios/Data.".
const char* const kTotalSuffix = " TV/Radios/Data.";

} // namespace

ViewModel::ViewModel(const core::ChannelDatabase& db) : m_db(db) {
    // Headers as the window is built; the fills replace the counted ones.
    m_satList.setHeader("Satellites");
    m_tpList.setHeader("Transpondeurs");
    m_chanList.setHeader("Chaînes");
    m_provList.setHeader("Providers");
    m_caIdList.setHeader("CA-ID");
    // The language list header comes from the messages, so setMessages can tell whether the header
    // still shows the default text and may be replaced.
    m_lgList.setHeader(m_messages.languages);
}

// Equal messages return early, so m_messagesChanged is set only by a real change. That flag makes
// followData's `plain` false, which forces a full Fill_All so that grid captions and option texts
// take the new texts. The language header is swapped only while it still shows the previous text;
// a header set in any other way stays.
void ViewModel::setMessages(ViewMessages m) {
    if (m == m_messages) {
        return;
    }
    m_messagesChanged = true;
    if (m_lgList.header() == m_messages.languages) {
        m_lgList.setHeader(m.languages);
    }
    m_messages = std::move(m);
}

// Without a hook the notice is dropped, so headless use needs no window.
void ViewModel::DisplayInfo(const std::string& text, bool show) const {
    if (m_displayInfo) {
        m_displayInfo(text, show);
    }
}

void ViewModel::RebuildDisplayOrder() {
    views::RebuildDisplayOrder(m_db, m_filter, m_order, m_catalog);
    // Recorded here so later code can tell whether a click narrowed m_filter without rebuilding
    // the order and grids.
    m_builtFilter = m_filter;
}

void ViewModel::Fill_All() {
    // Cleared first: the fills below use m_messages, so the grids and option lists end up matching
    // the current texts.
    m_messagesChanged = false;
    DisplayInfo(m_messages.pleaseWait, true);
    // Whatever the lists and the order held belongs to the database shown before: the satellite selection
    // below must not read stale slots (a smaller model may have replaced a larger one).
    m_provList.clear();
    m_caIdList.clear();
    m_lgList.clear();
    clearChannels();
    m_chanList.setHeader("0" + std::string(kTotalSuffix));
    // Emptied before fillSatList, because a satellite click on a catalogue page reads m_order
    // through fillChannelsOf.
    m_order.mutableSlots().clear();

    fillSatList();

    // The grids follow the reset filter, so that they agree with the options panel, which shows all
    // satellites. The filter stays reset afterwards, so this one rebuild also serves the option lists: a
    // second rebuild would give the same order and catalogue.
    m_filter.reset();
    RebuildDisplayOrder();
    fillOptionLists();
    fillGrids();
    fillCatalogueLists();
    DisplayInfo(std::string(), false);
}

void ViewModel::refillKeepingOrder() {
    // What Fill_All leaves, with the order, the catalogue and everything filled from them kept: the catalogue
    // lists lose their selection as a refill loses it.
    DisplayInfo(m_messages.pleaseWait, true);
    // Only the selections are dropped; the entries, filled from the kept catalogue, stay.
    for (ListModel* l : {&m_provList, &m_caIdList, &m_lgList}) {
        l->setSelectedIndex(-1);
    }
    clearChannels();
    m_chanList.setHeader("0" + std::string(kTotalSuffix));
    fillSatList();
    m_filter.reset();
    DisplayInfo(std::string(), false);
}

void ViewModel::fillSatList() {
    // The list shows the satellites and their transponder counts only.
    if (!m_placesKept || !m_satListFilled) {
        // On the first call the list is filled even when followData asked to keep places, because
        // nothing was filled before.
        m_satListFilled = true;
        m_satList.clear();
        // Transponders are counted per satellite slot, and a satellite value outside the slot
        // range is not counted. For example, three transponders on satellite 2 give tpCount[2] ==
        // 3 and the note "... (3 transponders)".
        std::array<int, core::kSatelliteSlots> tpCount{};
        for (int t = 0; t < m_db.transponderCount(); ++t) {
            const int sat = m_db.transponder(t).satellite();
            if (sat < core::kSatelliteSlots) {
                ++tpCount[sat];
            }
        }
        for (int i = 0; i < core::kSatelliteSlots; ++i) {
            const core::SatelliteRecord sat = m_db.satellite(i);
            if (!sat.inUse()) {
                continue;
            }
            ListEntry e;
            e.caption = satelliteListCaption(m_db, i);
            e.info = PositionText(sat);
            e.notes = PositionText(sat) + "   (" + std::to_string(tpCount[i]) + " transponders)";
            // The tag is the satellite slot. After sortByCaption the entry index no longer equals
            // the slot, which is why restoreSelection looks satellites up with indexOfTag.
            e.tag = i;
            m_satList.add(std::move(e));
        }
        m_satList.setHeader(std::to_string(m_satList.count()) + " Satellites");
        m_satList.sortByCaption();
    }
    const int n = m_satList.count();
    if (n == 0) {
        // Nothing to select: the lists beside it are empty too, and their headers say so.
        m_selectedSatellite = -1;
        m_satelliteTransponders.clear();
        m_tpList.clear();
        m_tpListSatellite = -1;
        clearChannels();
        m_tpList.setHeader(m_messages.frequencies + " (0)");
        m_chanList.setHeader("0" + std::string(kTotalSuffix));
        return;
    }
    // During followData the first satellite is only marked, without filling its transponders.
    // restoreSelection then clicks the kept satellite, or clicks entry 0 if the kept one is gone,
    // because m_pendingFirstSatellite is set.
    if (m_deferFirstSatellite) {
        m_satList.setSelectedIndex(0);
        m_selectedSatellite = m_satList.entry(0).tag;
        m_pendingFirstSatellite = true;
        return;
    }
    SatListItemClick(0);
}

void ViewModel::SatListItemClick(int entry) {
    // An index of -1, such as from rgTriClick with nothing selected, or a stale index is ignored,
    // and the current lists stay.
    if (entry < 0 || entry >= m_satList.count()) {
        return;
    }
    m_pendingFirstSatellite = false;
    m_satList.setSelectedIndex(entry);
    m_selectedSatellite = m_satList.entry(entry).tag;
    // Outside the transponder page, the satellite only matters for the "selected satellite" scope,
    // so the current catalogue entry's channels are filled again.
    if (m_page != PageTransponder) {
        rebuildChannelsBySelection();
        return;
    }
    clearChannels();
    fillTpList();
    if (m_tpList.count() > 0) {
        TpListItemClick(0);
    }
}

// Checks every part of the state that SatListItemClick(0) would set. A pending channel fill or a
// selected channel means the views differ. When the satellite has no transponders, the check is
// only that nothing is selected in the transponder list.
bool ViewModel::showsFirstSatellite() const {
    if (m_page != PageTransponder || m_satList.count() == 0 || m_satList.selectedIndex() != 0 ||
        m_selectedSatellite != m_satList.entry(0).tag || m_pendingChannels || m_chanList.selectedIndex() >= 0) {
        return false;
    }
    if (m_tpList.count() == 0) {
        return m_tpList.selectedIndex() < 0;
    }
    return m_tpList.selectedIndex() == 0 && m_filter.satellite == m_selectedSatellite && m_filter.kind == KindSlotOrder;
}

void ViewModel::fillTpList() {
    const ListEntry* sat = m_satList.selected();
    const std::string satCaption = sat != nullptr ? sat->caption : std::string();
    // Reset before the list is built, so the channel header never shows the previous transponder's
    // count.
    m_chanList.setHeader("0 " + trimBlanks(m_messages.tvChannels) + "/" + trimBlanks(m_messages.radioChannels));
    // The list shows the satellite's transponders only: it stays when it shows this satellite's and neither
    // satellites nor transponders changed.
    if (!m_placesKept || m_tpListSatellite != m_selectedSatellite) {
        m_tpList.clear();
        m_satelliteTransponders = m_db.listSatelliteTransponders(m_selectedSatellite);
        for (int p = 0; p < static_cast<int>(m_satelliteTransponders.size()); ++p) {
            const core::TransponderRecord& tp = m_db.transponder(m_satelliteTransponders[p]);
            ListEntry e;
            e.caption = transponderListCaption(tp);
            e.notes = TransponderKey(tp);
            // The frequency divided by 1000 in whole numbers, so 11778000 shows as "11778".
            e.info = std::to_string(tp.frequency() / 1000);
            // The tag is the position in m_satelliteTransponders, not the table slot, so it still
            // points to the right transponder after sorting.
            e.tag = p;
            m_tpList.add(std::move(e));
        }
        m_tpList.sortByCaption();
        m_tpListSatellite = m_selectedSatellite;
    }
    const int n = static_cast<int>(m_satelliteTransponders.size());
    m_tpList.setHeader(satCaption + " " + m_messages.frequencies + " (" + std::to_string(n) + ")");
    // Selects the first entry, or nothing when the list is empty. Callers click entry 0 themselves
    // when they need the channels filled.
    m_tpList.setSelectedIndex(n > 0 ? 0 : -1);
}

void ViewModel::TpListItemClick(int entry) {
    if (entry < 0 || entry >= m_tpList.count()) {
        return;
    }
    m_tpList.setSelectedIndex(entry);
    const int position = m_tpList.entry(entry).tag;
    // A tag that no longer points into m_satelliteTransponders leaves an empty channel list
    // instead of reading outside the vector.
    if (position < 0 || position >= static_cast<int>(m_satelliteTransponders.size())) {
        clearChannels();
        return;
    }
    // The transponder's own number is kept, not its table slot. The fill below shows services on
    // every table transponder with this satellite and number.
    const int tpIndex = m_db.transponder(m_satelliteTransponders[position]).index();
    // The satellite is taken by its slot rather than looked up by name among the satellite choices: two
    // satellites may share a name, and a blank-padded or empty name never matched its own list caption.
    const int sat = m_selectedSatellite;
    // Only m_filter is narrowed. m_builtFilter and the grids stay as they are, which is the
    // difference ViewState::builtFilter records.
    if (sat >= 0) {
        m_filter.satellite = sat;
        m_filter.kind = KindSlotOrder;
    }
    // The satellite and transponder number are captured by value, so a fill deferred by followData
    // uses the click's values even if m_selectedSatellite changes later.
    fillChannels([this, tpIndex, sat] {
        m_chanList.clear();
        m_chanList.setHeader("0 TV/Radio/Data");
        if (sat < 0) {
            return;
        }
        // favouriteMask is sized to the service capacity, and the mask is indexed by slot below.
        const std::vector<std::uint8_t> mask = favouriteMask();
        // The transponder slots the list shows (the transponder's own number on the selected satellite), marked
        // once rather than looked up for every service.
        std::vector<char> shown(static_cast<std::size_t>(m_db.transponderCount()), 0);
        for (int t = 0; t < m_db.transponderCount(); ++t) {
            const core::TransponderRecord& tp = m_db.transponder(t);
            shown[static_cast<std::size_t>(t)] = tp.satellite() == sat && tp.index() == tpIndex;
        }
        for (int slot = 0; slot < m_db.serviceCount(); ++slot) {
            const core::ServiceRecord& s = m_db.service(slot);
            const int tp = s.transponderIndex();
            // A service whose transponder index is past the table is skipped, so shown[] is never
            // read beyond its size.
            if (tp >= m_db.transponderCount() || !shown[static_cast<std::size_t>(tp)]) {
                continue;
            }
            // On this page the caption suffix is the provider name. On catalogue pages it is the
            // satellite name.
            m_chanList.add(
                channelEntry(slot, core::cp1252ToUtf8(s.providerName()), mask[static_cast<std::size_t>(slot)]));
        }
        m_chanList.setHeader(std::to_string(m_chanList.count()) + kTotalSuffix);
        m_chanList.sortByCaption();
    });
}

void ViewModel::clearChannels() {
    m_chanList.clear();
    // Dropping the pending fill means a clear made after a deferred fill cancels that fill.
    m_pendingChannels = nullptr;
}

void ViewModel::fillChannels(std::function<void()> fill) {
    if (m_deferChannels) {
        // Each deferred call replaces the previous one, so during followData only the last fill
        // asked for survives.
        m_pendingChannels = std::move(fill);
    } else {
        fill();
    }
}

void ViewModel::followData(const ViewState& keep, bool orderKept, const std::vector<int>* keptMoves,
                           int deletedSatellite, bool placesKept, const ViewCatalog* knownCatalogue) {
    ListModel* const lists[] = {&m_satList, &m_tpList, &m_chanList, &m_provList, &m_caIdList, &m_lgList};
    for (ListModel* l : lists) {
        // Every list is bracketed by beginRebuild and endRebuild so that listeners see only the
        // final state.
        l->beginRebuild();
    }
    // Options and grids that come out as they were keep their revisions too (an explicit refill bumps them: it
    // brings back rows a view took out).
    const OptionLists options = m_options;
    // Snapshots that are compared at the end to restore revisions that did not really change.
    const std::uint64_t optionsRevision = m_optionsRevision;
    const ServiceGrid tv = m_tvGrid;
    const ServiceGrid radio = m_radioGrid;
    const std::uint64_t gridsRevision = m_gridsRevision;
    // The rebuild selects the first satellite and transponder before the kept ones are selected again: only the
    // channel fill asked for last is made.
    m_deferChannels = true;
    // Deferred only when the page is the transponder page both before and after. Otherwise the
    // first satellite click does its normal work.
    m_deferFirstSatellite = m_page == PageTransponder && keep.page == PageTransponder;
    m_placesKept = placesKept;
    const ViewFilter unfiltered;
    // Shortcuts apply only when the texts did not change and both the current and the saved order
    // were built without a filter.
    const bool plain = !m_messagesChanged && m_builtFilter == unfiltered && keep.builtFilter == unfiltered;
    // Built without a filter, the order is every service in slot order.
    const int oldCount = m_order.size();
    // An unfiltered order is the identity over its slots, so checking the last entry is enough.
    // Five services give at(4) == 4, and an empty order counts as plain.
    const bool plainOrder = plain && (oldCount == 0 || m_order.at(oldCount - 1) == oldCount - 1);
    // The catalogue brought to the data without a rebuild where it can be: taken as it was known, or following
    // the moves.
    const auto catalogueFollows = [&] {
        if (knownCatalogue != nullptr && plain) {
            m_catalog = *knownCatalogue;
            return CatalogueFollow::Mended;
        }
        return keptMoves != nullptr && plainOrder
                   ? catalogueFollowsMoves(m_db, *keptMoves, oldCount, m_catalog, deletedSatellite)
                   : CatalogueFollow::Rebuild;
    };
    if (orderKept && plain) {
        // Neither the order nor the catalogue changed: only the lists are refilled.
        refillKeepingOrder();
    } else if (const CatalogueFollow follow = catalogueFollows(); follow != CatalogueFollow::Rebuild) {
        refillKeepingOrder();
        std::vector<int>& slots = m_order.mutableSlots();
        // The order is reset to the identity over the current services, min(count, capacity) long,
        // which is what an unfiltered rebuild would give.
        slots.resize(static_cast<std::size_t>(std::min<int>(m_db.serviceCount(), m_db.serviceCapacity())));
        std::iota(slots.begin(), slots.end(), 0);
        // A Mended catalogue was replaced as a whole, so the option and catalogue lists are
        // refilled from it. After other follow results the catalogue lists filled earlier stay.
        if (follow == CatalogueFollow::Mended) {
            fillOptionLists();
            fillCatalogueLists();
        }
        // Slots may have moved, so the grid rows are always rebuilt on this path.
        fillGrids();
    } else {
        Fill_All();
    }
    restoreSelection(keep);
    // The flags are cleared before the pending fill runs, so fillChannels inside it runs at once
    // instead of deferring again.
    m_deferFirstSatellite = false;
    m_placesKept = false;
    m_pendingFirstSatellite = false;
    m_deferChannels = false;
    if (m_pendingChannels) {
        // Moved out and then reset to nullptr: a moved-from std::function has an unspecified
        // state, and the fill may call clearChannels.
        const std::function<void()> fill = std::move(m_pendingChannels);
        m_pendingChannels = nullptr;
        fill();
    }
    // Runs after the channel fill, so the saved channel can be selected in the filled list, and a
    // refresh for a different builtFilter sees the restored selection.
    restoreFilter(keep);
    for (ListModel* l : lists) {
        l->endRebuild();
    }
    // A revision is put back only when the contents match the snapshot, so views reload only on
    // real change.
    if (m_options == options) {
        m_optionsRevision = optionsRevision;
    }
    const auto same = [](const ServiceGrid& a, const ServiceGrid& b) {
        return a.serviceSlots() == b.serviceSlots() && a.caption() == b.caption();
    };
    if (same(m_tvGrid, tv) && same(m_radioGrid, radio)) {
        m_gridsRevision = gridsRevision;
    }
}

std::vector<std::uint8_t> ViewModel::favouriteMask() const {
    // Without a marks hook every service has no favourite bits. The mask is padded or cut to the
    // capacity so that any slot below it can be indexed.
    std::vector<std::uint8_t> mask = m_marks ? m_marks() : std::vector<std::uint8_t>();
    mask.resize(m_db.serviceCapacity(), 0);
    return mask;
}

void ViewModel::refreshFavouriteNotes() {
    if (m_chanList.count() == 0) {
        return;
    }
    const std::vector<std::uint8_t> mask = favouriteMask();
    // Only notes that differ are written, so unchanged entries cause no updates.
    for (int i = 0; i < m_chanList.count(); ++i) {
        const int slot = m_chanList.entry(i).tag; // services are numbered by slot
        if (slot < 0 || slot >= m_db.serviceCount()) {
            continue;
        }
        std::array<bool, 5> favs{};
        for (int k = 0; k < 5; ++k) {
            // Bit k maps to favourite k+1, so a mask of 0b00101 marks the service as held by F1
            // and F3.
            favs[k] = (mask[static_cast<std::size_t>(slot)] >> k) & 1;
        }
        std::string notes = channelNotes(m_db.service(slot), favs);
        if (notes != m_chanList.entry(i).notes) {
            m_chanList.setNotes(i, std::move(notes));
        }
    }
}

ListModel& ViewModel::catalogueList(int page) {
    // Any page other than provider or CA, including the transponder page, maps to the language
    // list.
    return page == PageProvider ? m_provList : page == PageCaId ? m_caIdList : m_lgList;
}

ViewState ViewModel::state() const {
    ViewState s;
    s.page = m_page;
    s.scope = m_scope;
    s.satellite = m_selectedSatellite;
    s.filter = m_filter;
    s.builtFilter = m_builtFilter;
    if (m_page == PageTransponder) {
        if (const ListEntry* tp = m_tpList.selected()) {
            if (tp->tag >= 0 && tp->tag < static_cast<int>(m_satelliteTransponders.size())) {
                // The table slot is saved, not the list position, because positions change when
                // the transponder list is rebuilt.
                s.transponder = m_satelliteTransponders[static_cast<std::size_t>(tp->tag)];
            }
        }
    } else if (const ListEntry* e = const_cast<ViewModel*>(this)->catalogueList(m_page).selected()) {
        s.catalogueEntry = e->caption;
    }
    if (const ListEntry* c = m_chanList.selected()) {
        s.channel = c->tag;
    }
    return s;
}

void ViewModel::restore(const ViewState& s) {
    restoreSelection(s);
    restoreFilter(s);
}

// The page goes first, because the satellite click below acts differently depending on it. An
// invalid page leaves the current one.
void ViewModel::restoreSelection(const ViewState& s) {
    pcByChange(s.page);
    m_scope = s.scope;
    const int satEntry = m_satList.indexOfTag(s.satellite);
    if (satEntry >= 0) {
        SatListItemClick(satEntry);
    } else if (m_pendingFirstSatellite) {
        SatListItemClick(0);
    }
    if (m_page == PageTransponder) {
        for (int e = 0; e < m_tpList.count(); ++e) {
            const int pos = m_tpList.entry(e).tag;
            if (pos >= 0 && pos < static_cast<int>(m_satelliteTransponders.size()) &&
                m_satelliteTransponders[static_cast<std::size_t>(pos)] == s.transponder) {
                TpListItemClick(e);
                break;
            }
        }
    } else if (!s.catalogueEntry.empty()) {
        ListModel& list = catalogueList(m_page);
        for (int e = 0; e < list.count(); ++e) {
            if (list.entry(e).caption == s.catalogueEntry) {
                fillChannelsFromOrder(m_page, e);
                break;
            }
        }
    }
}

void ViewModel::restoreFilter(const ViewState& s) {
    // The order and the grids are rebuilt only when the state's were built with another filter than they are
    // now; the filter the clicks left is the state's either way.
    if (!(m_builtFilter == s.builtFilter)) {
        // The order and grids are rebuilt with the saved state's builtFilter, so they match it
        // exactly. m_filter is then set to the narrower filter that the saved clicks left.
        m_filter = s.builtFilter;
        refresh();
    }
    m_filter = s.filter;
    if (s.channel >= 0) {
        // A service no longer listed gives indexOfTag's miss, which is passed on and leaves no
        // channel selected.
        m_chanList.setSelectedIndex(m_chanList.indexOfTag(s.channel));
    }
}

void ViewModel::selectChannel(int entry) {
    m_chanList.setSelectedIndex(entry);
}

ListEntry ViewModel::channelEntry(int slot, const std::string& captionSuffix, std::uint8_t favouriteBits) const {
    const core::ServiceRecord& s = m_db.service(slot);
    std::array<bool, 5> favs{};
    for (int k = 0; k < 5; ++k) {
        favs[k] = (favouriteBits >> k) & 1;
    }
    ListEntry e;
    e.notes = channelNotes(s, favs);
    // The name is converted from cp1252 and trimmed, so blank padding never reaches the caption or
    // the search text.
    const std::string name = trimBlanks(core::cp1252ToUtf8(s.serviceName()));
    e.caption = name + " (" + captionSuffix + ")";
    e.hint = channelHint(m_db, s);
    // The search key is the name, provider and service id, separated by newlines.
    e.search = name + "\n" + core::cp1252ToUtf8(s.providerName()) + "\n" + std::to_string(s.serviceId());
    e.tag = s.index();
    return e;
}

void ViewModel::fillCatalogueLists() {
    m_provList.clear();
    m_caIdList.clear();
    m_lgList.clear();
    // The catalogue's vectors are copied because the tags index them. A later refresh under
    // another filter replaces m_catalog without refilling these lists, and the tags stay valid.
    m_listedProviders = m_catalog.providers;
    m_listedCaSystems = m_catalog.caSystems;
    m_listedLanguages = m_catalog.languages;
    for (std::size_t i = 0; i < m_listedProviders.size(); ++i) {
        ListEntry e;
        e.caption = core::cp1252ToUtf8(m_listedProviders[i]);
        e.tag = static_cast<int>(i);
        m_provList.add(std::move(e));
    }
    for (std::size_t i = 0; i < m_listedLanguages.size(); ++i) {
        ListEntry e;
        // Language captions are upper-cased ASCII, matching the case-blind comparison in
        // fillChannelsOf.
        e.caption = core::cp1252ToUtf8(upperAscii(m_listedLanguages[i]));
        e.tag = static_cast<int>(i);
        m_lgList.add(std::move(e));
    }
    for (std::size_t i = 0; i < m_listedCaSystems.size(); ++i) {
        ListEntry e;
        e.caption = caSystemName(m_listedCaSystems[i]);
        e.tag = static_cast<int>(i);
        m_caIdList.add(std::move(e));
    }
    m_provList.sortByCaption();
    m_lgList.sortByCaption();
    m_caIdList.sortByCaption();
}

void ViewModel::ProvListItemClick(int entry) {
    fillChannelsFromOrder(PageProvider, entry);
}

void ViewModel::CaIDListItemClick(int entry) {
    fillChannelsFromOrder(PageCaId, entry);
}

void ViewModel::LgListItemClick(int entry) {
    fillChannelsFromOrder(PageLanguage, entry);
}

void ViewModel::rebuildChannelsBySelection() {
    switch (m_page) {
    case PageProvider:
        // With nothing selected the index is -1, the handler returns at once, and the channel list
        // is left as it is.
        ProvListItemClick(m_provList.selectedIndex());
        break;
    case PageCaId:
        CaIDListItemClick(m_caIdList.selectedIndex());
        break;
    case PageLanguage:
        LgListItemClick(m_lgList.selectedIndex());
        break;
    default:
        break;
    }
}

void ViewModel::fillChannelsFromOrder(int page, int entry) {
    ListModel& list = catalogueList(page);
    if (entry < 0 || entry >= list.count()) {
        return;
    }
    const int selectedSat = m_selectedSatellite;
    const bool onlySelected = m_scope == ScopeSelectedSatellite;
    // The "selected satellite" scope with no satellite selected gives nothing to show on the CA
    // page, so the click is ignored before the selection changes.
    if (page == PageCaId && onlySelected && selectedSat < 0) {
        return;
    }
    list.setSelectedIndex(entry);
    const int tag = list.entry(entry).tag;
    // The filter kind follows the page, and the satellite is set to all. m_filter.text is not
    // changed.
    m_filter.satellite = ViewFilter::kAllSatellites;
    m_filter.kind = page == PageProvider ? KindProvider : page == PageCaId ? KindCaSystem : KindLanguage;

    fillChannels(
        [this, page, tag, onlySelected, selectedSat] { fillChannelsOf(page, tag, onlySelected, selectedSat); });
}

void ViewModel::fillChannelsOf(int page, int tag, bool onlySelected, int selectedSat) {
    // The wait notice is shown for CA and language fills, not for providers.
    const bool wait = page != PageProvider;
    if (wait) {
        DisplayInfo(m_messages.pleaseWait, true);
    }
    m_chanList.clear();
    if (page == PageCaId) {
        m_chanList.setHeader("0 TV/Radio/Data.");
    }
    // A list entry stands for what the catalogue gathered under it, so that "Autres" and "AUD" reach the
    // services they were gathered from.
    const auto matches = [&](const core::ServiceRecord& s) {
        switch (page) {
        case PageProvider:
            // Providers are compared after catalogueProvider, the same grouping the catalogue
            // used.
            return tag < static_cast<int>(m_listedProviders.size()) && catalogueProvider(s) == m_listedProviders[tag];
        case PageCaId:
            if (tag >= static_cast<int>(m_listedCaSystems.size())) {
                return false;
            }
            // A service matches when any of its four CA slots holds the listed system.
            for (int i = 0; i < 4; ++i) {
                if (s.caSystem(i) == m_listedCaSystems[tag]) {
                    return true;
                }
            }
            return false;
        default:
            return tag < static_cast<int>(m_listedLanguages.size()) &&
                   upperAscii(catalogueLanguage(s)) == upperAscii(m_listedLanguages[tag]);
        }
    };
    const std::vector<std::uint8_t> mask = favouriteMask();
    // Services are walked in display order, so a filtered order limits the channels to those it
    // holds.
    for (int slot : m_order.serviceSlots()) {
        if (slot >= m_db.serviceCount()) {
            continue;
        }
        const core::ServiceRecord& s = m_db.service(slot);
        if (!matches(s)) {
            continue;
        }
        const ServicePlace place = placeOf(m_db, s);
        // In the "selected satellite" scope only services placed on that satellite are shown.
        if (onlySelected && place.satellite != selectedSat) {
            continue;
        }
        const std::string satName =
            place.satellite >= 0 ? core::cp1252ToUtf8(m_db.satellite(place.satellite).name()) : std::string();
        m_chanList.add(channelEntry(slot, satName, mask[static_cast<std::size_t>(slot)]));
    }
    m_chanList.setHeader(std::to_string(m_chanList.count()) + kTotalSuffix);
    m_chanList.sortByCaption();
    if (wait) {
        DisplayInfo(std::string(), false);
    }
}

void ViewModel::pcByChange(int page) {
    // Only the four BrowsePage values are accepted; anything else leaves the page as it was.
    if (page >= PageTransponder && page <= PageProvider) {
        m_page = page;
    }
}

void ViewModel::rgTriClick(int scope) {
    // Any value other than all-satellites counts as the selected-satellite scope. The current
    // satellite is clicked again so the channel list follows the new scope.
    m_scope = scope == ScopeAllSatellites ? ScopeAllSatellites : ScopeSelectedSatellite;
    SatListItemClick(m_satList.selectedIndex());
}

void ViewModel::fillOptionLists() {
    OptionLists o;
    o.satellites = {m_messages.allSatellites};
    for (int sat : m_catalog.satellites) {
        o.satellites.push_back(core::cp1252ToUtf8(m_db.satellite(sat).name()));
    }
    if (m_filter.satellite != ViewFilter::kAllSatellites) {
        const auto it = std::find(m_catalog.satellites.begin(), m_catalog.satellites.end(), m_filter.satellite);
        // Index 0 means all satellites, and a listed slot is its position plus one. With catalogue
        // satellites {4, 9}, filter satellite 9 gives 2, and an unlisted 7 gives 0.
        o.satelliteIndex =
            it == m_catalog.satellites.end() ? 0 : 1 + static_cast<int>(it - m_catalog.satellites.begin());
    }
    o.sortKind = m_filter.kind;
    // Fills the additional list with "all" and the catalogue's texts; returns the row of the filtered text.
    const auto addTextEntries = [&](const std::string& all, const std::vector<std::string>& texts) {
        int row = 0;
        o.additional.push_back(all);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            o.additional.push_back(core::cp1252ToUtf8(texts[i]));
            // The filter text is compared in its raw cp1252 form, before conversion, and the last
            // matching row wins.
            if (!m_filter.text.empty() && texts[i] == m_filter.text) {
                row = static_cast<int>(i) + 1;
            }
        }
        return row;
    };
    int selected = 0;
    switch (m_filter.kind) {
    case KindCaSystem:
        o.additional.push_back(m_messages.allSystems);
        for (std::size_t i = 0; i < m_catalog.caSystems.size(); ++i) {
            o.additional.push_back(caSystemName(m_catalog.caSystems[i]));
            // CA systems are compared by their decimal text, which is how ComboBox3Change stores
            // them: 256 matches the text "256".
            if (std::to_string(m_catalog.caSystems[i]) == m_filter.text) {
                selected = static_cast<int>(i) + 1;
            }
        }
        break;
    case KindProvider:
        selected = addTextEntries(m_messages.allProviders, m_catalog.providers);
        break;
    case KindLanguage:
        selected = addTextEntries(m_messages.allLanguages, m_catalog.languages);
        break;
    default:
        break;
    }
    // With the slot-order kind nothing is added, so the list is disabled and its index is -1.
    o.additionalEnabled = !o.additional.empty();
    o.additionalIndex = o.additionalEnabled ? selected : -1;
    m_options = std::move(o);
    ++m_optionsRevision;
}

void ViewModel::refresh() {
    RebuildDisplayOrder();
    fillOptionLists();
    fillGrids();
}

void ViewModel::cbSortSatChange(int entry) {
    // Entry 0, or any entry outside the list, means all satellites. Choosing a satellite also
    // resets the kind to slot order and clears the text.
    if (entry <= 0 || entry > static_cast<int>(m_catalog.satellites.size())) {
        m_filter.satellite = ViewFilter::kAllSatellites;
    } else {
        m_filter.satellite = m_catalog.satellites[entry - 1];
    }
    m_filter.kind = KindSlotOrder;
    m_filter.text.clear();
    refresh();
}

void ViewModel::rgSortClick(int kind) {
    // A kind outside 0..kViewKindCount-1 falls back to slot order.
    m_filter.kind = kind >= 0 && kind < kViewKindCount ? kind : KindSlotOrder;
    m_filter.text.clear();
    refresh();
}

void ViewModel::ComboBox3Change(int entry) {
    m_filter.text.clear();
    // Entry 0 or -1, or an index past the catalogue, leaves the text empty, which means no text
    // filter.
    if (entry >= 1) {
        const auto i = static_cast<std::size_t>(entry - 1);
        switch (m_filter.kind) {
        case KindCaSystem:
            if (i < m_catalog.caSystems.size()) {
                m_filter.text = std::to_string(m_catalog.caSystems[i]);
            }
            break;
        case KindProvider:
            if (i < m_catalog.providers.size()) {
                m_filter.text = m_catalog.providers[i];
            }
            break;
        case KindLanguage:
            if (i < m_catalog.languages.size()) {
                m_filter.text = m_catalog.languages[i];
            }
            break;
        default:
            break;
        }
    }
    refresh();
}

void ViewModel::BtnRefreshClick() {
    // Both indices are read before the calls, because cbSortSatChange replaces m_options through
    // refresh.
    const int satellite = m_options.satelliteIndex;
    const int additional = m_options.additionalIndex;
    cbSortSatChange(satellite);
    ComboBox3Change(additional);
}

void ViewModel::fillGrids() {
    m_tvGrid.clear();
    m_radioGrid.clear();
    for (int slot : m_order.serviceSlots()) {
        // Slots past the service count are skipped. Only service types 1 and 2 get a row, so other
        // types appear in neither grid.
        if (slot >= m_db.serviceCount()) {
            continue;
        }
        const int type = m_db.service(slot).serviceType();
        if (type == 1) {
            m_tvGrid.append(slot);
        } else if (type == 2) {
            m_radioGrid.append(slot);
        }
    }
    // For example, 12 TV services give the caption " 12 TV channels/Data".
    m_tvGrid.setCaption(" " + std::to_string(m_tvGrid.serviceCount()) + " " + m_messages.tvChannels + "/Data");
    m_radioGrid.setCaption(" " + std::to_string(m_radioGrid.serviceCount()) + " " + m_messages.radioChannels);
    // The revision is always bumped here. followData puts it back when the rows came out the same.
    ++m_gridsRevision;
}

bool ViewModel::TVListRightClickCell(int row, int column) {
    // Only clicks on the header row start grouping.
    if (row != 0 || column < 0) {
        return false;
    }
    int c = column;
    // The grouped column is hidden, so visible columns at or after it map one further. With column
    // 3 grouped, a click on visible column 3 means column 4.
    if (m_groupColumn >= 0 && c >= m_groupColumn) {
        ++c;
    }
    if (c >= gridcol::kCount) {
        return false;
    }
    // The group buttons are enabled even when the same column is clicked again. That case returns
    // false, because the grids are already grouped by it.
    m_groupButtons = true;
    if (c == m_groupColumn) {
        return false;
    }
    m_groupColumn = c;
    return true;
}

void ViewModel::UnGroupBtnClick() {
    // Resetting the column to -1 means no column is hidden any more, and the group buttons are
    // disabled.
    m_groupColumn = -1;
    m_groupButtons = false;
}

} // namespace orbedit::views
