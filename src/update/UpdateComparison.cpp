/*
 * Compares an update channel database with the main one and builds what the update tab shows from
 * the result. FillUpdateSatList indexes both databases by satellite and lists the update
 * satellites, colouring green those whose position text no main satellite has. Selecting a
 * satellite runs compareSatellite, which matches its transponders and services against the main
 * twin's through key sets. FillUpdateTpList turns that result into a sorted, pre-ticked
 * transponder list and two channel grids. Clicks, keys and anchors then narrow the grids or change
 * ticks, and mergeSelection reads the ticked entries back. An entry's state lives only in its
 * colour, so entryState and stateColour must stay inverse to each other. Both databases are only
 * read, and the indexes describe them as they were at the last FillUpdateSatList.
 */
#include "update/UpdateComparison.h"

#include "core/Text.h"
#include "update/UpdateMatching.h"
#include "views/ViewTexts.h"

#include <algorithm>
#include <numeric>

namespace orbedit::update {

// Reads back the colour that stateColour wrote. Any other colour, kPlainColour or an unset one
// alike, counts as plain.
EntryState entryState(const views::ListEntry& entry) {
    if (entry.colour == kNewColour) {
        return EntryState::New;
    }
    if (entry.colour == kEmptyColour) {
        return EntryState::Empty;
    }
    return EntryState::Plain;
}

std::uint32_t stateColour(EntryState state) {
    switch (state) {
    case EntryState::New:
        return kNewColour;
    case EntryState::Empty:
        return kEmptyColour;
    default:
        return kPlainColour;
    }
}

const char* stateName(EntryState state) {
    switch (state) {
    case EntryState::New:
        return "new";
    case EntryState::Empty:
        return "empty";
    default:
        return "plain";
    }
}

// setTicked checks this, so plain entries can never be ticked, even through Select All.
bool isTickable(const views::ListEntry& entry) {
    return entryState(entry) != EntryState::Plain;
}

UpdateComparison::UpdateComparison(const core::ChannelDatabase& main, const core::ChannelDatabase& update)
    : m_main(main), m_update(update) {
    m_satList.setHeader("Satellites");
    // setMessages compares against this header to tell whether it is still the initial one before
    // replacing it.
    m_tpList.setHeader(m_messages.transponders);
}

void UpdateComparison::setMessages(UpdateMessages m) {
    // The header shown before any comparison follows the language too.
    if (m_tpList.header() == m_messages.transponders) {
        m_tpList.setHeader(m.transponders);
    }
    m_messages = std::move(m);
}

void UpdateComparison::DisplayInfo(const std::string& text, bool show) const {
    if (m_displayInfo) {
        m_displayInfo(text, show);
    }
}

// Fills the per-satellite indexes so that compareSatellite visits only one satellite's records.
// emplace keeps the first slot for a position text, so when two main satellites share a position,
// the one earliest in mainSatelliteListOrder becomes the twin. Services whose placeOf gives a
// negative satellite are left out of every index and of the channel counts.
void UpdateComparison::buildIndexes() {
    m_mainByPosition.clear();
    for (int slot : mainSatelliteListOrder(m_main)) {
        m_mainByPosition.emplace(views::PositionText(m_main.satellite(slot)), slot);
    }
    for (auto& v : m_mainServicesBySat) {
        v.clear();
    }
    // One zeroed count per main transponder slot, rebuilt each time; mainChannelCount sums these.
    m_mainChannelsOf.assign(static_cast<std::size_t>(m_main.transponderCount()), 0);
    for (int s = 0; s < m_main.serviceCount(); ++s) {
        const views::ServicePlace place = views::placeOf(m_main, m_main.service(s));
        if (place.satellite >= 0) {
            m_mainServicesBySat[place.satellite].push_back(s);
            ++m_mainChannelsOf[static_cast<std::size_t>(place.transponder)];
        }
    }
    for (auto& v : m_updateServicesBySat) {
        v.clear();
    }
    // Generic over the index array; it clears every satellite's vector first, so a satellite that
    // lost all its transponders is left with an empty list. Transponders whose satellite is at or
    // beyond kSatelliteSlots are left out.
    const auto listTransponders = [](const core::ChannelDatabase& db, auto& bySat) {
        for (auto& v : bySat) {
            v.clear();
        }
        for (int t = 0; t < db.transponderCount(); ++t) {
            const int sat = db.transponder(t).satellite();
            if (sat < core::kSatelliteSlots) {
                bySat[sat].push_back(static_cast<std::uint16_t>(t));
            }
        }
    };
    listTransponders(m_main, m_mainTranspondersBySat);
    listTransponders(m_update, m_updateTranspondersBySat);
    for (int s = 0; s < m_update.serviceCount(); ++s) {
        const views::ServicePlace place = views::placeOf(m_update, m_update.service(s));
        if (place.satellite >= 0) {
            m_updateServicesBySat[place.satellite].push_back(s);
        }
    }
    // compareSatellite builds the indexes on first use when this is false; clear() sets it back.
    m_indexed = true;
}

void UpdateComparison::resetGrids() {
    m_tvGrid.reset();
    m_radioGrid.reset();
}

void UpdateComparison::FillUpdateSatList() {
    buildIndexes();
    // The transponder list and the grids belong to a selection, which a rebuilt list no longer has.
    m_selectedSatellite = -1;
    m_satelliteTransponders.clear();
    m_mainTwin = -1;
    m_tpList.clear();
    resetGrids();
    m_startShown = false;

    // Counts every transponder of each slot, not only the first 200 that the transponder list
    // shows, for the "(n transponders)" note.
    std::array<int, core::kSatelliteSlots> tpCount{};
    for (int t = 0; t < m_update.transponderCount(); ++t) {
        const int sat = m_update.transponder(t).satellite();
        if (sat < core::kSatelliteSlots) {
            ++tpCount[sat];
        }
    }
    // Every satellite in use is listed, wherever its slot: a gap in the slots must not hide a satellite or
    // list a free slot as one.
    m_satList.clear();
    int n = 0;
    int newCount = 0;
    for (int i = 0; i < core::kSatelliteSlots; ++i) {
        const core::SatelliteRecord sat = m_update.satellite(i);
        if (!sat.inUse()) {
            continue;
        }
        views::ListEntry e;
        e.caption = views::trimBlanks(core::cp1252ToUtf8(sat.name()));
        e.info = views::PositionText(sat);
        e.notes = e.info + "   (" + std::to_string(tpCount[i]) + " transponders)";
        e.tag = i;
        // New means that no main satellite has the same PositionText: the match goes by position,
        // not by name.
        if (!m_mainByPosition.contains(e.info)) {
            e.colour = kNewColour;
            ++newCount;
        }
        m_satList.add(std::move(e));
        ++n;
    }
    // For example, 12 satellites listed, 3 of them unmatched, gives "12 Sat. (3 new)".
    m_satList.setHeader(std::to_string(n) + " Sat. (" + std::to_string(newCount) + " new)");
    // Only the empty case sets the transponder header here; with satellites it is set when one is
    // selected.
    if (n == 0) {
        m_tpList.setHeader("0 " + m_messages.frequencies + " (" + m_messages.ofWhich + " 0 new)");
        return;
    }
    // Sorting happens after building, so list indexes no longer follow slots; the tag carries the
    // slot instead.
    m_satList.sortByCaption();
}

void UpdateComparison::clear() {
    m_selectedSatellite = -1;
    m_satelliteTransponders.clear();
    m_mainTwin = -1;
    m_satList.clear();
    m_tpList.clear();
    resetGrids();
    m_startShown = false;
    m_indexed = false;
    m_satList.setHeader("Satellites");
    m_tpList.setHeader(m_messages.transponders);
}

// Everything from the previous selection is cleared first, so that an index outside the list
// leaves no stale lists, grids or start button. The zero grid captions stay only in that case;
// FillUpdateTpList writes the real counts.
void UpdateComparison::M_SatListItemClick(int entry) {
    if (!m_conversionMode) {
        DisplayInfo(m_messages.pleaseWait, true);
    }
    m_tpList.clear();
    resetGrids();
    m_tvGrid.setCaption(" 0 " + m_messages.tvChannels);
    m_radioGrid.setCaption(" 0 " + m_messages.radioChannels);
    m_startShown = false;
    m_selectedSatellite = -1;
    m_satelliteTransponders.clear();
    m_mainTwin = -1;
    if (entry >= 0 && entry < m_satList.count()) {
        m_satList.setSelectedIndex(entry);
        const int slot = m_satList.entry(entry).tag;
        // A copy of the record as it was when selected, exposed as workingSatellite().
        m_working = m_update.satellite(slot);
        FillUpdateTpList(slot);
        m_startShown = true;
        m_startCaption = views::trimBlanks(m_messages.startUpdateFor) + " " + core::cp1252ToUtf8(m_working.name());
    } else {
        m_satList.setSelectedIndex(-1);
    }
    if (!m_conversionMode) {
        DisplayInfo(std::string(), false);
    }
}

// Resets everything again because the OnlyNew anchor calls it directly, without going through
// M_SatListItemClick.
void UpdateComparison::FillUpdateTpList(int slot) {
    m_tpList.clear();
    resetGrids();
    m_satelliteTransponders.clear();
    m_selectedSatellite = -1;
    m_mainTwin = -1;
    if (slot < 0 || slot >= core::kSatelliteSlots) {
        return;
    }
    // Also builds the indexes if FillUpdateSatList has not run since clear().
    SatelliteDifference d = compareSatellite(slot);
    m_selectedSatellite = slot;
    m_mainTwin = d.mainTwin;
    m_satelliteTransponders = std::move(d.transponders);
    const int n = static_cast<int>(m_satelliteTransponders.size());
    if (n == 0) {
        m_tpList.setHeader("0 " + m_messages.frequencies + " (" + m_messages.ofWhich + " 0 new)");
        return;
    }

    // The list shows its entries sorted by caption; they are made in that order rather than sorted after.
    std::vector<std::string> keys(static_cast<std::size_t>(n));
    std::vector<std::string> captions(static_cast<std::size_t>(n));
    for (std::size_t p = 0; p < keys.size(); ++p) {
        const core::TransponderRecord& tp = m_update.transponder(m_satelliteTransponders[p]);
        keys[p] = views::TransponderKey(tp);
        captions[p] = views::transponderListCaption(keys[p], tp);
    }
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps table order among entries whose captions compare equal.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return views::compareCaptions(captions[static_cast<std::size_t>(a)], captions[static_cast<std::size_t>(b)]) < 0;
    });
    int newCount = 0;
    m_tpList.reserve(n);
    for (int p : order) {
        const std::size_t at = static_cast<std::size_t>(p);
        const EntryState state = d.states[at];
        views::ListEntry e;
        e.notes = std::move(keys[at]);
        // The frequency divided by 1000 gives the MHz text; for example 11494000 becomes "11494".
        e.info = std::to_string(m_update.transponder(m_satelliteTransponders[at]).frequency() / 1000);
        e.caption = std::move(captions[at]);
        // The tag is the entry's position in m_satelliteTransponders before sorting, which
        // M_TpListItemClick and mergeSelection map back through.
        e.tag = p;
        e.colour = stateColour(state);
        // New and empty entries start ticked, and plain ones unticked, every time the list is
        // rebuilt.
        e.checked = state != EntryState::Plain;
        // The only-new switch hides the entries that were plain before the empty transponders were looked for:
        // empty ones stay hidden (and ticked) with the plain ones.
        e.visible = state == EntryState::New || !m_onlyNew;
        newCount += state == EntryState::New ? 1 : 0;
        m_tpList.add(std::move(e));
    }
    // With the default messages, 5 transponders of which 2 are new give "5 Fréq. (dont 2 new)".
    m_tpList.setHeader(std::to_string(n) + " " + m_messages.frequencies + " (" + m_messages.ofWhich + " " +
                       std::to_string(newCount) + " new)");
    // resetGrids cleared the filter, so the grids show every new channel of the satellite until an
    // entry is clicked.
    for (const UpdateGridRow& r : d.tv) {
        m_tvGrid.append(r);
    }
    for (const UpdateGridRow& r : d.radio) {
        m_radioGrid.append(r);
    }
    m_tvGrid.setCaption(" " + std::to_string(d.tv.size()) + " " + views::trimBlanks(m_messages.tvChannels) + "/Data.");
    m_radioGrid.setCaption(" " + std::to_string(d.radio.size()) + " " + views::trimBlanks(m_messages.radioChannels));
    // Selects the first visible entry; with only-new on and no new entries, nothing is selected.
    for (int i = 0; i < m_tpList.count(); ++i) {
        if (m_tpList.entry(i).visible) {
            m_tpList.setSelectedIndex(i);
            break;
        }
    }
}

SatelliteDifference UpdateComparison::compareSatellite(int slot) {
    if (!m_indexed) {
        buildIndexes();
    }
    SatelliteDifference d;
    if (slot < 0 || slot >= core::kSatelliteSlots) {
        return d;
    }
    const auto twin = m_mainByPosition.find(views::PositionText(m_update.satellite(slot)));
    // Without a main satellite at the same position the twin is -1, and every transponder below
    // comes out new.
    const int k = twin != m_mainByPosition.end() ? twin->second : -1;
    d.mainTwin = k;
    // The lists show the first 200 transponders of a satellite.
    const auto firstListed = [](const std::vector<std::uint16_t>& all) {
        return std::vector<std::uint16_t>(
            all.begin(), all.begin() + std::min<std::ptrdiff_t>(std::ssize(all), core::kMaxTranspondersPerSatellite));
    };
    d.transponders = firstListed(m_updateTranspondersBySat[slot]);
    // No transponders means no states and no grid rows, even if services point at this satellite.
    if (d.transponders.empty()) {
        return d;
    }

    // `Combo_Tsl`: every main transponder of the twin under its own key and those 1 MHz below and above.
    const std::vector<std::uint16_t> listed =
        k >= 0 ? firstListed(m_mainTranspondersBySat[k]) : std::vector<std::uint16_t>();
    m_nearTransponderKeys.clear();
    m_nearTransponderKeys.reserve(3 * listed.size());
    // Each main transponder is entered with delta -1, 0 and 1, so an update transponder within 1
    // MHz matches. For example, a main transponder at 11494 MHz gives keys for 11493, 11494 and
    // 11495.
    for (std::uint16_t t : listed) {
        for (int delta = -1; delta <= 1; ++delta) {
            m_nearTransponderKeys.insert(transponderKeyValue(m_main.transponder(t), delta));
        }
    }
    // `Combo_Chn`: the channel keys of the twin. Both satellites have the same PositionText, so the keys differ
    // only where channelKeyValue looks.
    m_mainChannelKeys.clear();
    // Without a twin the set stays empty, so every TV and radio service of the satellite counts as
    // new.
    if (k >= 0) {
        m_mainChannelKeys.reserve(m_mainServicesBySat[k].size());
        for (int s : m_mainServicesBySat[k]) {
            m_mainChannelKeys.insert(channelKeyValue(m_main.service(s)));
        }
    }
    // The new channels: TV and radio services of the satellite the twin lacks, in slot order; never data.
    m_transpondersWithRows.clear();
    for (int s : m_updateServicesBySat[slot]) {
        const core::ServiceRecord& service = m_update.service(s);
        const int type = service.serviceType();
        // Type 1 goes to the TV grid and type 2 to the radio grid. A service whose channel key the
        // twin already has is skipped.
        if ((type != 1 && type != 2) || m_mainChannelKeys.contains(channelKeyValue(service))) {
            continue;
        }
        (type == 1 ? d.tv : d.radio).push_back(UpdateGridRow{s, service.transponderIndex()});
        // Remembered so that the state loop can tell which matched transponders the update brings
        // channels for.
        m_transpondersWithRows.insert(service.transponderIndex());
    }

    d.states.resize(d.transponders.size(), EntryState::Plain);
    for (std::size_t p = 0; p < d.transponders.size(); ++p) {
        const int u = d.transponders[p];
        const core::TransponderRecord& tp = m_update.transponder(u);
        // An unmatched transponder, or any transponder when there is no twin, is new and needs no
        // further check.
        if (k < 0 || !m_nearTransponderKeys.contains(transponderKeyValue(tp))) {
            d.states[p] = EntryState::New;
            continue;
        }
        // An existing transponder without channels while the update has channels for it is offered for
        // merging too.
        if (m_transpondersWithRows.contains(static_cast<std::uint64_t>(u))) {
            // The near main transponder must exist and carry no services, counting every
            // transponder that shares its index; otherwise the entry stays plain.
            const int j = findNearTransponder(m_main, listed, tp);
            if (j >= 0 && mainChannelCount(k, j) == 0) {
                d.states[p] = EntryState::Empty;
            }
        }
    }
    return d;
}

// For example, if transponders 4 and 9 of the satellite share index 7 and hold 3 and 0 services, a
// call for transponder 9 returns 3, so it is not empty.
int UpdateComparison::mainChannelCount(int mainSat, int mainTransponder) const {
    // The channel list of a main transponder shows the services of every transponder of its satellite that
    // carries its `index`.
    const std::uint16_t index = m_main.transponder(mainTransponder).index();
    int n = 0;
    for (std::uint16_t t : m_mainTranspondersBySat[mainSat]) {
        if (m_main.transponder(t).index() == index) {
            n += m_mainChannelsOf[t];
        }
    }
    return n;
}

void UpdateComparison::M_TpListItemClick(int entry) {
    if (entry < 0 || entry >= m_tpList.count()) {
        return;
    }
    m_tpList.setSelectedIndex(entry);
    const int tag = m_tpList.entry(entry).tag;
    // Guards against a tag that no longer fits the current m_satelliteTransponders.
    if (tag < 0 || tag >= static_cast<int>(m_satelliteTransponders.size())) {
        return;
    }
    const int u = m_satelliteTransponders[static_cast<std::size_t>(tag)];
    m_tvGrid.setFilter(u);
    m_radioGrid.setFilter(u);
    // The captions now count only the rows left visible by the filter.
    m_tvGrid.setCaption(std::to_string(m_tvGrid.visibleCount()) + " " + views::trimBlanks(m_messages.tvChannels));
    m_radioGrid.setCaption(std::to_string(m_radioGrid.visibleCount()) + " " +
                           views::trimBlanks(m_messages.radioChannels));
}

void UpdateComparison::M_TpListAnchorClick(std::string_view anchor) {
    // Both go through setTicked, so plain entries stay unticked.
    if (anchor == kAnchorSelectAll || anchor == kAnchorUnselectAll) {
        const bool on = anchor == kAnchorSelectAll;
        for (int i = 0; i < m_tpList.count(); ++i) {
            setTicked(i, on);
        }
        return;
    }
    // Flipping rebuilds the whole list, so ticks go back to their initial state and the grids lose
    // their filter.
    if (anchor == kAnchorOnlyNew && m_tpList.count() > 0) {
        const views::ListEntry* sat = m_satList.selected();
        if (sat == nullptr) {
            return;
        }
        DisplayInfo(views::trimBlanks(m_messages.loadingUpdate), true);
        m_onlyNew = !m_onlyNew;
        FillUpdateTpList(sat->tag);
        DisplayInfo(std::string(), false);
    }
}

void UpdateComparison::M_TpListKeyDown(int key) {
    const int selected = m_tpList.selectedIndex();
    if (selected < 0) {
        return;
    }
    // The list has already moved its selection, so the click on it re-narrows the grids.
    if (key == kKeyUp || key == kKeyDown) {
        M_TpListItemClick(selected);
    } else if (key == kKeySpace) {
        setTicked(selected, !m_tpList.entry(selected).checked);
    }
}

void UpdateComparison::M_TpListDblClick() {
    const int selected = m_tpList.selectedIndex();
    if (selected >= 0) {
        setTicked(selected, !m_tpList.entry(selected).checked);
    }
}

// With everyTransponder, every entry is added with add = true, plain and empty ones included.
// Otherwise ticked new entries are added, ticked empty ones are filled, and the rest are left out.
// A transponder's position is the entry's tag.
MergeSelection UpdateComparison::mergeSelection(bool everyTransponder) const {
    MergeSelection selection;
    const views::ListEntry* sat = m_satList.selected();
    if (sat == nullptr) {
        return selection;
    }
    selection.updateSatellite = sat->tag;
    selection.caption = sat->caption;
    selection.position = sat->info;
    // Read from the list colour, so it reflects the main database at the last FillUpdateSatList.
    selection.newSatellite = sat->colour == kNewColour;
    for (int i = 0; i < m_tpList.count(); ++i) {
        const views::ListEntry& entry = m_tpList.entry(i);
        const EntryState state = entryState(entry);
        if (everyTransponder || (state == EntryState::New && entry.checked)) {
            selection.transponders.push_back({entry.tag, true, entry.caption});
        } else if (state == EntryState::Empty && entry.checked) {
            selection.transponders.push_back({entry.tag, false, entry.caption});
        }
    }
    return selection;
}

void UpdateComparison::setTicked(int entry, bool on) {
    if (entry >= 0 && entry < m_tpList.count() && isTickable(m_tpList.entry(entry))) {
        m_tpList.setChecked(entry, on);
    }
}

void UpdateComparison::refresh() {
    // Saved because FillUpdateSatList sets m_selectedSatellite to -1.
    const int previous = m_selectedSatellite;
    FillUpdateSatList();
    // The entry is found by tag, since sorting may have moved it; if the slot is no longer listed,
    // nothing is selected.
    const int entry = previous >= 0 ? m_satList.indexOfTag(previous) : -1;
    if (entry >= 0) {
        M_SatListItemClick(entry);
    }
}

} // namespace orbedit::update
