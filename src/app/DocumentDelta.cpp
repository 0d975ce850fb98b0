#include "app/DocumentDelta.h"

#include "core/ConfigBlock.h"

#include <algorithm>

namespace orbedit::app {

namespace {

constexpr std::size_t kServiceIndexOffset = 0;
constexpr std::size_t kServiceTransponderOffset = 126;

std::vector<std::uint8_t> configBytes(const core::ChannelDatabase& db) {
    const auto b = db.configOf().bytes();
    return {b.begin(), b.end()};
}

core::TransponderRecord transponderFiller() {
    core::TransponderRecord r;
    r.bytes.fill(0xFF);
    return r;
}

} // namespace

DocumentDelta::Titles DocumentDelta::titlesOf(const favourites::FavouriteWorkingLists& f) {
    Titles t;
    for (int k = 0; k < favourites::FavouriteWorkingLists::kListCount; ++k) {
        t.titles[static_cast<std::size_t>(k)] = f.title(k);
        t.shown[static_cast<std::size_t>(k)] = f.titleShown(k);
    }
    return t;
}

void DocumentDelta::setTitles(favourites::FavouriteWorkingLists& f, const Titles& t) {
    for (int k = 0; k < favourites::FavouriteWorkingLists::kListCount; ++k) {
        f.setTitle(k, t.titles[static_cast<std::size_t>(k)]);
        f.setTitleShownFlag(k, t.shown[static_cast<std::size_t>(k)]);
    }
}

std::vector<DerivedField> DocumentDelta::serviceFields() const {
    // A moved service keeps the distance between its number and its slot (services are numbered by slot), and
    // its transponder reference follows the transponder table's compaction.
    DerivedField index{kServiceIndexOffset,
                       [](std::uint16_t b, int o, int n) { return static_cast<std::uint16_t>(b - o + n); },
                       [](std::uint16_t a, int o, int n) { return static_cast<std::uint16_t>(a - n + o); }};
    if (m_transponderMap.empty()) {
        return {index};
    }
    auto map = std::make_shared<std::vector<int>>(m_transponderMap.newSlotOf());
    auto inverse = std::make_shared<std::vector<int>>(map->size(), -1);
    for (std::size_t t = 0; t < map->size(); ++t) {
        if ((*map)[t] >= 0 && static_cast<std::size_t>((*map)[t]) < inverse->size()) {
            (*inverse)[static_cast<std::size_t>((*map)[t])] = static_cast<int>(t);
        }
    }
    DerivedField transponder{kServiceTransponderOffset,
                             [map](std::uint16_t b, int, int) -> std::uint16_t {
                                 if (b >= map->size()) {
                                     return b;
                                 }
                                 const int n = (*map)[b];
                                 return n < 0 ? std::uint16_t{0xFFFF} : static_cast<std::uint16_t>(n);
                             },
                             [inverse](std::uint16_t a, int, int) -> std::uint16_t {
                                 if (a >= inverse->size()) {
                                     return a;
                                 }
                                 const int o = (*inverse)[a];
                                 return o < 0 ? std::uint16_t{0xFFFF} : static_cast<std::uint16_t>(o);
                             }};
    return {index, transponder};
}

DocumentDelta DocumentDelta::record(const core::ChannelDatabase& before, const core::ChannelDatabase& after,
                                    const core::TableChange& change, const favourites::FavouriteWorkingLists& favBefore,
                                    const favourites::FavouriteWorkingLists& favAfter) {
    DocumentDelta d;
    if (before.model() != after.model()) {
        d.m_wholeBefore = std::make_shared<const core::ChannelDatabase>(before);
        d.m_wholeAfter = std::make_shared<const core::ChannelDatabase>(after);
        d.m_databaseChanged = true;
    } else {
        d.m_transponderMap = change.transponders;
        const bool tp =
            d.m_transponders.record(before.transponderTable(), before.transponderCount(), after.transponderTable(),
                                    after.transponderCount(), change.transponders, {});
        if (!tp) {
            d.m_transponderMap = core::SlotMap();
        }
        const bool sv = d.m_services.record(before.serviceTable(), before.serviceCount(), after.serviceTable(),
                                            after.serviceCount(), change.services, d.serviceFields());
        d.m_config = Splice<std::uint8_t>::between(configBytes(before), configBytes(after));
        d.m_databaseChanged = tp || sv || !d.m_config.empty() || before.satelliteCount() != after.satelliteCount();
    }
    for (int k = 0; k < kGrids; ++k) {
        auto s = Splice<favourites::FavouriteRow>::between(favBefore.grid(k).rows(), favAfter.grid(k).rows());
        if (!s.empty()) {
            d.m_grids[static_cast<std::size_t>(k)] = std::move(s);
        }
    }
    Titles tb = titlesOf(favBefore);
    Titles ta = titlesOf(favAfter);
    if (!(tb == ta)) {
        d.m_titles.emplace(std::move(tb), std::move(ta));
    }
    return d;
}

bool DocumentDelta::touchesDatabase() const {
    return m_databaseChanged;
}

bool DocumentDelta::touchesFavourites() const {
    return m_titles.has_value() || std::any_of(m_grids.begin(), m_grids.end(), [](const auto& g) { return g; });
}

void DocumentDelta::apply(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& favourites,
                          bool forward) const {
    if (m_wholeBefore) {
        db = forward ? *m_wholeAfter : *m_wholeBefore;
    } else if (m_databaseChanged) {
        int count = db.transponderCount();
        forward ? m_transponders.redo(db.transponderTable(), count, transponderFiller(), {})
                : m_transponders.undo(db.transponderTable(), count, transponderFiller(), {});
        db.setTransponderCount(static_cast<std::uint16_t>(count));
        count = db.serviceCount();
        const auto fields = serviceFields();
        forward ? m_services.redo(db.serviceTable(), count, core::ServiceRecord::emptySlot(), fields)
                : m_services.undo(db.serviceTable(), count, core::ServiceRecord::emptySlot(), fields);
        db.setServiceCount(static_cast<std::uint16_t>(count));
        if (!m_config.empty()) {
            std::vector<std::uint8_t> bytes = configBytes(db);
            forward ? m_config.redo(bytes) : m_config.undo(bytes);
            std::copy(bytes.begin(), bytes.end(), db.config().bytes().begin());
        }
        db.countSatellites();
    }
    for (int k = 0; k < kGrids; ++k) {
        if (const auto& s = m_grids[static_cast<std::size_t>(k)]) {
            forward ? s->redo(favourites.grid(k).rows()) : s->undo(favourites.grid(k).rows());
        }
    }
    if (m_titles) {
        setTitles(favourites, forward ? m_titles->second : m_titles->first);
    }
}

void DocumentDelta::undo(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& favourites) const {
    apply(db, favourites, false);
}

void DocumentDelta::redo(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& favourites) const {
    apply(db, favourites, true);
}

std::vector<SessionChange> DocumentDelta::changes() const {
    using Kind = SessionChange::Kind;
    std::vector<SessionChange> out;
    if (m_wholeBefore) {
        out.push_back(SessionChange::of(Kind::Reload));
    } else if (m_databaseChanged) {
        const auto [tf, tl] = m_transponders.affectedSlots();
        if (tl >= tf) {
            out.push_back(SessionChange::range(Kind::Transponders, tf, tl));
        }
        const auto [sf, sl] = m_services.affectedSlots();
        if (sl >= sf) {
            out.push_back(SessionChange::range(Kind::Services, sf, sl));
        }
        const int satBegin = static_cast<int>(core::ConfigBlock::kSatellitesOffset);
        const int satEnd = satBegin + core::kSatelliteSlots * static_cast<int>(core::SatelliteRecord::kSize);
        const int pos = m_config.position;
        const int end = pos + static_cast<int>(std::max(m_config.removed.size(), m_config.inserted.size()));
        if (!m_config.empty() && pos < satEnd && end > satBegin) {
            const int size = static_cast<int>(core::SatelliteRecord::kSize);
            out.push_back(SessionChange::range(Kind::Satellites, (std::max(pos, satBegin) - satBegin) / size,
                                               (std::min(end, satEnd) - 1 - satBegin) / size));
        }
    }
    for (int k = 0; k < kGrids; ++k) {
        if (m_grids[static_cast<std::size_t>(k)]) {
            out.push_back(SessionChange::favouriteList(SessionChange::Database::Main, k));
        }
    }
    if (m_titles) {
        out.push_back(SessionChange::of(Kind::Titles));
    }
    return out;
}

std::size_t DocumentDelta::memoryCost() const {
    std::size_t n = sizeof(*this) + m_services.memoryCost() + m_transponders.memoryCost();
    n += m_transponderMap.newSlotOf().capacity() * sizeof(int);
    n += m_config.removed.capacity() + m_config.inserted.capacity();
    if (m_wholeBefore) {
        const auto whole = [](const core::ChannelDatabase& db) {
            return sizeof(db) + db.configOf().size() + db.transponderTable().size_bytes() +
                   db.serviceTable().size_bytes();
        };
        n += whole(*m_wholeBefore) + whole(*m_wholeAfter);
    }
    for (const auto& g : m_grids) {
        if (g) {
            for (const auto* rows : {&g->removed, &g->inserted}) {
                n += rows->capacity() * sizeof(favourites::FavouriteRow);
                for (const auto& r : *rows) {
                    n += r.name.capacity() > 15 ? r.name.capacity() : 0;
                }
            }
        }
    }
    if (m_titles) {
        n += sizeof(*m_titles);
    }
    return n;
}

bool DocumentDelta::mergeFavourites(const DocumentDelta& next, const favourites::FavouriteWorkingLists& current) {
    if (touchesDatabase() || next.touchesDatabase()) {
        return false;
    }
    for (int k = 0; k < kGrids; ++k) {
        const auto& mine = m_grids[static_cast<std::size_t>(k)];
        const auto& theirs = next.m_grids[static_cast<std::size_t>(k)];
        if (!mine && !theirs) {
            continue;
        }
        Rows rows = current.grid(k).rows();
        if (theirs) {
            theirs->undo(rows);
        }
        if (mine) {
            mine->undo(rows);
        }
        auto s = Splice<favourites::FavouriteRow>::between(rows, current.grid(k).rows());
        m_grids[static_cast<std::size_t>(k)] = s.empty() ? std::nullopt : std::optional(std::move(s));
    }
    if (next.m_titles) {
        if (m_titles) {
            m_titles->second = next.m_titles->second;
        } else {
            m_titles = next.m_titles;
        }
    }
    return true;
}

} // namespace orbedit::app
