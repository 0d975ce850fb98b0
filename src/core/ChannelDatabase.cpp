#include "core/ChannelDatabase.h"

#include <algorithm>

namespace orbedit::core {

ChannelDatabase::ChannelDatabase(ReceiverModel model)
    : m_model(model), m_config(model), m_transponders(kMaxTransponders),
      m_services(core::serviceCapacity(model), ServiceRecord::emptySlot()) {}

void ChannelDatabase::setModel(ReceiverModel model) {
    m_model = model;
    m_config = ConfigBlock(model);
    std::fill(m_transponders.begin(), m_transponders.end(), TransponderRecord{});
    m_transponderCount = 0;
    m_services.assign(core::serviceCapacity(model), ServiceRecord::emptySlot());
    m_serviceCount = 0;
    m_satelliteCount = 0;
}

void ChannelDatabase::beginLoad(ReceiverModel model, ConfigBlock config) {
    m_model = model;
    m_config = std::move(config);
    m_transponderCount = 0;
    m_serviceCount = 0;
    if (m_services.size() != core::serviceCapacity(model)) {
        m_services.assign(core::serviceCapacity(model), ServiceRecord::emptySlot());
    }
    m_satelliteCount = 0;
}

void ChannelDatabase::finishServiceLoad(std::uint16_t count) {
    std::fill(m_services.begin() + count, m_services.end(), ServiceRecord::emptySlot());
    m_serviceCount = count;
}

void ChannelDatabase::clearServices() {
    std::fill(m_services.begin(), m_services.end(), ServiceRecord::emptySlot());
    m_serviceCount = 0;
}

std::uint8_t ChannelDatabase::countSatellites() {
    int n = 0;
    for (int s = 0; s < kSatelliteSlots; ++s) {
        n += m_config.satellite(s).inUse() ? 1 : 0;
    }
    m_satelliteCount = static_cast<std::uint8_t>(n);
    return m_satelliteCount;
}

void ChannelDatabase::clearSatellites() {
    for (int s = 0; s < kSatelliteSlots; ++s) {
        m_config.setSatellite(s, SatelliteRecord::freeSlot());
    }
    m_satelliteCount = 0;
}

std::vector<std::uint16_t> ChannelDatabase::listSatelliteTransponders(int satelliteSlot) const {
    // A file may carry more than 200 transponders for one satellite; the list keeps the first 200.
    std::vector<std::uint16_t> list;
    for (int t = 0; t < m_transponderCount && list.size() < kMaxTranspondersPerSatellite; ++t) {
        if (m_transponders[t].satellite() == satelliteSlot) {
            list.push_back(static_cast<std::uint16_t>(t));
        }
    }
    return list;
}

void ChannelDatabase::compactTransponders() {
    // Records only ever move down, so the table is compacted in place.
    std::array<std::uint16_t, kMaxTransponders> map;
    map.fill(0xFFFF);
    std::uint16_t n = 0;
    for (int t = 0; t < m_transponderCount; ++t) {
        if (m_transponders[t].satellite() != TransponderRecord::kDeleted) {
            if (n != t) {
                m_transponders[n] = m_transponders[t];
            }
            map[t] = n++;
        }
    }
    TransponderRecord filler;
    filler.bytes.fill(0xFF);
    std::fill(m_transponders.begin() + n, m_transponders.end(), filler);
    m_transponderCount = n;
    // Written only where it changes: with no hole nearly every reference stays.
    for (int s = 0; s < m_serviceCount; ++s) {
        const std::uint16_t tp = m_services[s].transponderIndex();
        if (tp < kMaxTransponders && map[tp] != tp) {
            m_services[s].setTransponderIndex(map[tp]);
        }
    }
}

int ChannelDatabase::remapFavourites() {
    // The lists name services by number; find the first slot carrying each number. Services are numbered by
    // slot after every load and renumbering, so the direct case needs no lookup table.
    bool numberedBySlot = true;
    for (int j = 0; j < m_serviceCount && numberedBySlot; ++j) {
        numberedBySlot = m_services[j].index() == j;
    }
    // Numbers are mostly below twice the count (a deletion leaves the old ones): the table grows to every
    // number only when one lies beyond. Numbers beyond the table name no service.
    std::vector<std::uint16_t> firstSlot;
    if (!numberedBySlot) {
        firstSlot.assign(std::min<std::size_t>(2 * static_cast<std::size_t>(m_serviceCount) + 1, 0x10000),
                         FavouriteList::kNoEntry);
        for (int j = m_serviceCount - 1; j >= 0; --j) {
            const std::uint16_t number = m_services[j].index();
            if (number >= firstSlot.size()) {
                firstSlot.resize(0x10000, FavouriteList::kNoEntry);
            }
            firstSlot[number] = static_cast<std::uint16_t>(j);
        }
    }
    for (int k = 0; k < kFavouriteListCount; ++k) {
        FavouriteList list = favourites(k);
        const std::size_t n = std::min<std::size_t>(list.count(), list.length());
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint16_t e = list.entry(i);
            if (numberedBySlot) {
                list.setEntry(i, e < m_serviceCount ? e : FavouriteList::kNoEntry);
            } else {
                list.setEntry(i, e < firstSlot.size() ? firstSlot[e] : FavouriteList::kNoEntry);
            }
        }
    }
    compactFavourites();
    // Numbered by slot already: nothing to renumber, and no second walk over the table to find that out.
    return numberedBySlot ? -1 : renumberServices();
}

void ChannelDatabase::compactFavourites() {
    for (int k = 0; k < kFavouriteListCount; ++k) {
        favourites(k).compact();
    }
}

int ChannelDatabase::renumberServices() {
    int first = -1;
    for (int s = 0; s < m_serviceCount; ++s) {
        if (m_services[s].index() != s) {
            m_services[s].setIndex(static_cast<std::uint16_t>(s));
            first = first < 0 ? s : first;
        }
    }
    return first;
}

void ChannelDatabase::normalise() {
    compactTransponders();
    remapFavourites();
    countSatellites();
}

} // namespace orbedit::core
