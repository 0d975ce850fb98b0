#include "update/UpdateComparison.h"

#include "core/Text.h"
#include "update/UpdateMatching.h"
#include "views/ViewTexts.h"

namespace orbedit::update {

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

bool isTickable(const views::ListEntry& entry) {
    return entryState(entry) != EntryState::Plain;
}

UpdateComparison::UpdateComparison(const core::ChannelDatabase& main, const core::ChannelDatabase& update)
    : m_main(main), m_update(update) {
    m_satList.setHeader("Satellites");
    m_tpList.setHeader("Transpondeurs");
}

void UpdateComparison::DisplayInfo(const std::string& text, bool show) const {
    if (m_displayInfo) {
        m_displayInfo(text, show);
    }
}

void UpdateComparison::buildIndexes() {
    m_mainByPosition.clear();
    for (int slot : mainSatelliteListOrder(m_main)) {
        m_mainByPosition.emplace(views::PositionText(m_main.satellite(slot)), slot);
    }
    m_mainChannelsByIndex.clear();
    for (auto& v : m_mainServicesBySat) {
        v.clear();
    }
    for (int s = 0; s < m_main.serviceCount(); ++s) {
        const views::ServicePlace place = views::placeOf(m_main, m_main.service(s));
        if (place.satellite < 0) {
            continue;
        }
        m_mainServicesBySat[place.satellite].push_back(s);
        const std::uint32_t key =
            static_cast<std::uint32_t>(place.satellite) << 16 | m_main.transponder(place.transponder).index();
        ++m_mainChannelsByIndex[key];
    }
    for (auto& v : m_updateServicesBySat) {
        v.clear();
    }
    for (int s = 0; s < m_update.serviceCount(); ++s) {
        const views::ServicePlace place = views::placeOf(m_update, m_update.service(s));
        if (place.satellite >= 0) {
            m_updateServicesBySat[place.satellite].push_back(s);
        }
    }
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
        if (!m_mainByPosition.contains(e.info)) {
            e.colour = kNewColour;
            ++newCount;
        }
        m_satList.add(std::move(e));
        ++n;
    }
    if (n == 0) {
        return;
    }
    m_satList.setHeader(std::to_string(n) + " Sat. (" + std::to_string(newCount) + " new)");
    m_satList.sortByCaption();
}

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

void UpdateComparison::FillUpdateTpList(int slot) {
    if (!m_indexed) {
        buildIndexes();
    }
    m_tpList.clear();
    resetGrids();
    m_nearTransponderKeys.clear();
    m_mainChannelKeys.clear();
    m_satelliteTransponders.clear();
    m_selectedSatellite = -1;
    m_mainTwin = -1;
    if (slot < 0 || slot >= core::kSatelliteSlots) {
        return;
    }
    m_selectedSatellite = slot;
    const core::SatelliteRecord sat = m_update.satellite(slot);
    const auto twin = m_mainByPosition.find(views::PositionText(sat));
    m_mainTwin = twin != m_mainByPosition.end() ? twin->second : -1;

    m_satelliteTransponders = m_update.listSatelliteTransponders(slot);
    const int n = static_cast<int>(m_satelliteTransponders.size());
    if (n == 0) {
        m_tpList.setHeader("0 Fréq. (dont 0 new)");
        return;
    }

    const int k = m_mainTwin;
    if (k >= 0) {
        for (std::uint16_t t : m_main.listSatelliteTransponders(k)) {
            for (int delta = -1; delta <= 1; ++delta) {
                if (auto key = shiftedTransponderKey(m_main.transponder(t), delta)) {
                    m_nearTransponderKeys.insert(std::move(*key));
                }
            }
        }
    }
    int newCount = 0;
    for (int p = 0; p < n; ++p) {
        const core::TransponderRecord& tp = m_update.transponder(m_satelliteTransponders[p]);
        views::ListEntry e;
        e.notes = views::TransponderKey(tp);
        e.info = std::to_string(tp.frequency() / 1000);
        e.caption = views::transponderListCaption(tp);
        e.tag = p;
        if (k < 0 || !m_nearTransponderKeys.contains(e.notes)) {
            e.colour = kNewColour;
            e.checked = true;
            ++newCount;
        } else {
            e.colour = kPlainColour;
            e.visible = !m_onlyNew;
        }
        m_tpList.add(std::move(e));
    }
    m_tpList.setHeader(std::to_string(n) + " Fréq. (dont " + std::to_string(newCount) + " new)");
    m_tpList.sortByCaption();
    fillUpdateGrids(slot);

    if (k >= 0) {
        // A plain entry whose main transponder has no channel while the update has channels for it is offered
        // for merging too. Plain entries hidden by the only-new switch stay hidden.
        const std::vector<int> order = mainTransponderListOrder(m_main, k);
        for (int i = 0; i < m_tpList.count(); ++i) {
            if (entryState(m_tpList.entry(i)) != EntryState::Plain) {
                continue;
            }
            const int u = m_satelliteTransponders[static_cast<std::size_t>(m_tpList.entry(i).tag)];
            const int j = findNearTransponder(m_main, order, m_update.transponder(u));
            if (j < 0) {
                continue;
            }
            const bool updateHasChannels = !m_tvGrid.rowsOf(u).empty() || !m_radioGrid.rowsOf(u).empty();
            if (mainChannelCount(k, j) == 0 && updateHasChannels) {
                setState(i, EntryState::Empty, true);
            }
        }
    }
    for (int i = 0; i < m_tpList.count(); ++i) {
        if (m_tpList.entry(i).visible) {
            m_tpList.setSelectedIndex(i);
            break;
        }
    }
}

void UpdateComparison::fillUpdateGrids(int slot) {
    // `Combo_Chn`: the channels of the main twin. Both satellites have the same position text, so a channel
    // key differs only by the service ID and the PIDs.
    m_mainChannelKeys.clear();
    if (m_mainTwin >= 0) {
        const core::SatelliteRecord twin = m_main.satellite(m_mainTwin);
        for (int s : m_mainServicesBySat[m_mainTwin]) {
            m_mainChannelKeys.insert(ChannelKey(twin, m_main.service(s)));
        }
    }
    resetGrids();
    const core::SatelliteRecord sat = m_update.satellite(slot);
    for (int s : m_updateServicesBySat[slot]) {
        const core::ServiceRecord& service = m_update.service(s);
        const int type = service.serviceType();
        if (type != 1 && type != 2) {
            continue;
        }
        if (m_mainChannelKeys.contains(ChannelKey(sat, service))) {
            continue;
        }
        (type == 1 ? m_tvGrid : m_radioGrid).append(UpdateGridRow{s, service.transponderIndex()});
    }
    m_tvGrid.setCaption(" " + std::to_string(m_tvGrid.rows().size()) + " " + views::trimBlanks(m_messages.tvChannels) +
                        "/Data.");
    m_radioGrid.setCaption(" " + std::to_string(m_radioGrid.rows().size()) + " " +
                           views::trimBlanks(m_messages.radioChannels));
}

int UpdateComparison::mainChannelCount(int mainSat, int mainTransponder) const {
    const std::uint32_t key = static_cast<std::uint32_t>(mainSat) << 16 | m_main.transponder(mainTransponder).index();
    const auto it = m_mainChannelsByIndex.find(key);
    return it == m_mainChannelsByIndex.end() ? 0 : it->second;
}

void UpdateComparison::setState(int entry, EntryState state, bool ticked) {
    m_tpList.setColour(entry, stateColour(state));
    m_tpList.setChecked(entry, ticked);
}

void UpdateComparison::M_TpListItemClick(int entry) {
    if (entry < 0 || entry >= m_tpList.count()) {
        return;
    }
    m_tpList.setSelectedIndex(entry);
    const int tag = m_tpList.entry(entry).tag;
    if (tag < 0 || tag >= static_cast<int>(m_satelliteTransponders.size())) {
        return;
    }
    const int u = m_satelliteTransponders[static_cast<std::size_t>(tag)];
    m_tvGrid.setFilter(u);
    m_radioGrid.setFilter(u);
    m_tvGrid.setCaption(std::to_string(m_tvGrid.visibleCount()) + " " + views::trimBlanks(m_messages.tvChannels));
    m_radioGrid.setCaption(std::to_string(m_radioGrid.visibleCount()) + " " +
                           views::trimBlanks(m_messages.radioChannels));
}

void UpdateComparison::M_TpListAnchorClick(std::string_view anchor) {
    if (anchor == kAnchorSelectAll || anchor == kAnchorUnselectAll) {
        const bool on = anchor == kAnchorSelectAll;
        for (int i = 0; i < m_tpList.count(); ++i) {
            setTicked(i, on);
        }
        return;
    }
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

void UpdateComparison::setTicked(int entry, bool on) {
    if (entry >= 0 && entry < m_tpList.count() && isTickable(m_tpList.entry(entry))) {
        m_tpList.setChecked(entry, on);
    }
}

void UpdateComparison::refresh() {
    const int previous = m_selectedSatellite;
    FillUpdateSatList();
    const int entry = previous >= 0 ? m_satList.indexOfTag(previous) : -1;
    if (entry >= 0) {
        M_SatListItemClick(entry);
    }
}

} // namespace orbedit::update
