/*
 * Records one history step as the difference between the database and working lists before and
 * after it, and replays that difference either way. recordStep compares the two states only within
 * what the StepReport names: the transponder and service tables become table deltas whose derived
 * fields (service index, transponder reference, satellite reference) follow any renumbering, the
 * config block becomes byte splices per region, each named grid becomes a plain row splice or a
 * mapped delta built through RowMapper, and the titles a before/after pair; a model switch instead
 * keeps both whole databases. apply replays the step on the live data, copyTouched brings the
 * committed copy level with it, changes() turns the step into SessionChange events, memoryCost
 * sizes it for the history's limit, and mergeFavourites folds a following favourites-only step
 * into this one.
 */
#include "app/DocumentDelta.h"

#include "core/ConfigBlock.h"
#include "core/FavouriteList.h"

#include <algorithm>

namespace orbedit::app {

namespace {

// The filler record handed to the transponder delta's undo and redo, every byte 0xFF.
core::TransponderRecord transponderFiller() {
    core::TransponderRecord r;
    r.bytes.fill(0xFF);
    return r;
}

// The regions of the config block that change independently: everything before the stored lists (the
// satellites among it), each stored list, and everything after them.
std::vector<std::pair<std::size_t, std::size_t>> configRegions(const core::ChannelDatabase& db) {
    // Example: lists of 100 bytes at offset 1000 in a 1350-byte block, when at least three lists
    // are counted, give (0,1000), (1000,100), (1100,100), (1200,100) and the rest (1300,50); the
    // fourth list stops the loop because it would overrun the block.
    const std::size_t size = db.configOf().size();
    const std::size_t list = core::FavouriteList::byteSize(core::favouriteCapacity(db.model()));
    std::vector<std::pair<std::size_t, std::size_t>> regions;
    std::size_t at = core::ConfigBlock::kFavouritesOffset;
    regions.emplace_back(0, at);
    for (int k = 0; k < core::kFavouriteListCount && at + list <= size; ++k, at += list) {
        regions.emplace_back(at, list);
    }
    // The tail region can be empty when the last list ends at the block's end; Splice::between
    // then finds nothing there.
    regions.emplace_back(at, size - at);
    return regions;
}

// The first slot a map moves or removes, or -1 when it moves none.
int firstMoved(const core::SlotMap& map) {
    // A removed slot also counts as moved, since its entry differs from its own index: for the map
    // [0, 1, kRemoved, 2] the answer is 2.
    for (int o = 0; o < map.size(); ++o) {
        if (map(o) != o) {
            return o;
        }
    }
    return -1;
}

// Names of capacity 15 or less are counted as nothing beyond the row itself; longer ones by their
// capacity.
std::size_t rowCost(const favourites::FavouriteRow& r) {
    return r.name.capacity() > 15 ? r.name.capacity() : 0;
}

} // namespace

// Captures the title text and the shown flag of every working list, so a step can put both back
// exactly.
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

// The index field is always derived; the transponder reference joins it only when the step
// renumbered transponders.
std::vector<DerivedField> DocumentDelta::serviceFields() const {
    // A moved service keeps the distance between its number and its slot (services are numbered by slot), and
    // its transponder reference follows the transponder table's compaction.
    DerivedField index;
    index.offset = core::ServiceRecord::kIndexOffset;
    if (m_transponderMap.empty()) {
        return {index};
    }
    auto map = std::make_shared<std::vector<int>>(m_transponderMap.newSlotOf());
    // The inverse turns a new transponder slot back into its old one; entries below zero (removed)
    // are skipped, so for the map [0, kRemoved, 1] the inverse is [0, 2, -1].
    auto inverse = std::make_shared<std::vector<int>>(map->size(), -1);
    for (std::size_t t = 0; t < map->size(); ++t) {
        if ((*map)[t] >= 0 && static_cast<std::size_t>((*map)[t]) < inverse->size()) {
            (*inverse)[static_cast<std::size_t>((*map)[t])] = static_cast<int>(t);
        }
    }
    DerivedField transponder;
    transponder.offset = core::ServiceRecord::kTransponderOffset;
    transponder.rule = DerivedField::Rule::Reference;
    transponder.map = std::move(map);
    transponder.inverse = std::move(inverse);
    return {index, transponder};
}

std::vector<DerivedField> DocumentDelta::transponderFields() const {
    // Only a satellite deletion renumbers the satellite reference in transponder records;
    // otherwise nothing is derived.
    if (m_deletedSatellite < 0) {
        return {};
    }
    // A satellite deleted: the transponders of the satellites after it name a satellite one lower.
    auto map = std::make_shared<std::vector<int>>(core::kSatelliteSlots);
    auto inverse = std::make_shared<std::vector<int>>(core::kSatelliteSlots, -1);
    for (int s = 0; s < core::kSatelliteSlots; ++s) {
        // Example with satellite 2 deleted: slots 0 and 1 keep their numbers, 2 becomes kRemoved
        // and 3 becomes 2, so inverse[2] is 3 and the last inverse entry stays -1.
        const int n = s < m_deletedSatellite ? s : s == m_deletedSatellite ? core::SlotMap::kRemoved : s - 1;
        (*map)[static_cast<std::size_t>(s)] = n;
        if (n >= 0) {
            (*inverse)[static_cast<std::size_t>(n)] = s;
        }
    }
    DerivedField satellite;
    satellite.offset = core::TransponderRecord::kSatelliteOffset;
    // The satellite reference is a single byte in the transponder record.
    satellite.width = 1;
    satellite.rule = DerivedField::Rule::Reference;
    satellite.map = std::move(map);
    satellite.inverse = std::move(inverse);
    return {satellite};
}

// Built once for a pass over the grids: the slots are translated through two tables (old to new and back)
// rather than looked up among the removals row by row.
class DocumentDelta::RowMapper {
public:
    explicit RowMapper(const DocumentDelta& d) : m_deletedSatellite(d.m_deletedSatellite) {
        // serviceSlots(true) is empty when no service moved; the tables then stay unused and only
        // the satellite renumbering applies.
        m_newSlot = d.serviceSlots(true);
        m_renumbered = !m_newSlot.empty();
        int top = -1;
        for (const int n : m_newSlot) {
            top = std::max(top, n);
        }
        // m_oldSlot is sized to the highest new slot plus one; for m_newSlot [0, kRemoved, 1] it
        // becomes [0, 2].
        m_oldSlot.assign(static_cast<std::size_t>(top + 1), -1);
        for (std::size_t o = 0; o < m_newSlot.size(); ++o) {
            const int n = m_newSlot[o];
            // The first old slot that went there, if a map sent two to one.
            if (n >= 0 && m_oldSlot[static_cast<std::size_t>(n)] < 0) {
                m_oldSlot[static_cast<std::size_t>(n)] = static_cast<int>(o);
            }
        }
    }

    // Slots outside the tables did not move.
    std::optional<Row> map(const Row& row) const {
        // Returns nullopt for a row whose service or satellite the step removed; otherwise a copy
        // with its slot and satellite moved.
        const std::optional<Place> p = place(row);
        if (!p) {
            return std::nullopt;
        }
        Row r = row;
        r.slot = p->slot;
        r.satellite = p->satellite;
        return r;
    }
    // A row leaves when place finds no new position for it.
    bool leaves(const Row& row) const { return !place(row); }
    // map(row) == other, without the copy.
    bool mapsTo(const Row& row, const Row& other) const {
        const std::optional<Place> p = place(row);
        return p && p->slot == other.slot && p->satellite == other.satellite && row.fromUpdate == other.fromUpdate &&
               row.name == other.name;
    }

    // The backward direction, used by undo: the new slot is turned back through m_oldSlot and the
    // satellite number raised again past the deleted one.
    Row unmap(const Row& row) const {
        if (!row.namesMainService()) {
            return row;
        }
        Row r = row;
        r.slot = oldSlot(r.slot);
        r.satellite = oldSatellite(r.satellite);
        return r;
    }

    // unmap(map(row)) == row for a row that stays: only the slot and the satellite can differ.
    bool mapsBack(const Row& row) const {
        // Used to check that a row survives the round trip through map and unmap, comparing only
        // slot and satellite.
        const std::optional<Place> p = place(row);
        return !row.namesMainService() ||
               (p && oldSlot(p->slot) == row.slot && oldSatellite(p->satellite) == row.satellite);
    }

private:
    struct Place {
        int slot;
        int satellite;
    };
    // Where a row goes, or nothing when it leaves; a row that names no main service stays as it is.
    std::optional<Place> place(const Row& row) const {
        // Example: with satellite 3 deleted and old slot 5 moved to 4, a row at slot 5 on
        // satellite 4 goes to slot 4 on satellite 3; a row on satellite 3 leaves.
        Place p{row.slot, row.satellite};
        if (!row.namesMainService()) {
            return p;
        }
        // Slots past the old table were not in the step's service map, so they keep their number.
        if (m_renumbered && p.slot < static_cast<int>(m_newSlot.size())) {
            const int n = m_newSlot[static_cast<std::size_t>(p.slot)];
            if (n == core::SlotMap::kRemoved) {
                return std::nullopt;
            }
            p.slot = n;
        }
        if (m_deletedSatellite >= 0) {
            if (p.satellite == m_deletedSatellite) {
                return std::nullopt;
            }
            if (p.satellite > m_deletedSatellite) {
                --p.satellite;
            }
        }
        return p;
    }

    int oldSlot(int slot) const {
        // A new slot no old slot was sent to (a service the step added) keeps its number.
        if (m_renumbered && slot < static_cast<int>(m_oldSlot.size()) &&
            m_oldSlot[static_cast<std::size_t>(slot)] >= 0) {
            return m_oldSlot[static_cast<std::size_t>(slot)];
        }
        return slot;
    }
    int oldSatellite(int satellite) const {
        // The inverse of place's decrement: satellites at or past the deleted one move back up by
        // one.
        return m_deletedSatellite >= 0 && satellite >= m_deletedSatellite ? satellite + 1 : satellite;
    }

    int m_deletedSatellite;
    bool m_renumbered = false;
    std::vector<int> m_newSlot; // by old slot: the new slot, or kRemoved
    std::vector<int> m_oldSlot; // by new slot: the old slot, or -1
};

DocumentDelta DocumentDelta::recordStep(const core::ChannelDatabase& before, const core::ChannelDatabase& after,
                                        const StepReport& report, const favourites::FavouriteWorkingLists& favBefore,
                                        const favourites::FavouriteWorkingLists& favAfter) {
    DocumentDelta d;
    // Tables of different models cannot be compared slot by slot, so a model switch keeps both
    // databases whole.
    const bool modelSwitch = before.model() != after.model();
    if (modelSwitch) {
        d.m_wholeBefore = std::make_shared<const core::ChannelDatabase>(before);
        d.m_wholeAfter = std::make_shared<const core::ChannelDatabase>(after);
        d.m_databaseChanged = true;
    } else {
        const core::TableChange& moved = report.moved;
        const int tb = before.transponderCount();
        const int ta = after.transponderCount();
        d.m_transponderMap = moved.transponders;
        d.m_deletedSatellite = report.deletedSatellite;
        // The transponder table is compared only when the step reports it, moved transponders or
        // changed their count, and then over the whole table up to the larger count.
        const bool tp = (report.transponders || !moved.transponders.empty() || tb != ta) &&
                        d.m_transponders.record(before.transponderTable(), tb, after.transponderTable(), ta,
                                                moved.transponders, d.transponderFields(), 0, std::max(tb, ta));
        // Without a recorded transponder delta, the map is dropped so that serviceFields derives
        // no transponder reference.
        if (!tp) {
            d.m_transponderMap = core::SlotMap();
        }

        // The window of the service table the step may have changed.
        const int cb = before.serviceCount();
        const int ca = after.serviceCount();
        const int top = std::max(cb, ca);
        const int moves = firstMoved(moved.services);
        int first = report.firstService;
        // The report's last service is inclusive: lastService 9 with 20 services gives the window
        // [first, 10); past the table it is clamped to the larger count.
        int end = report.lastService >= top ? top : report.lastService + 1;
        bool services = report.touchesServices();
        // Any transponder renumbering rewrites the reference of every service, so the whole
        // service table is compared.
        if (!moved.transponders.empty()) {
            // Every service's transponder reference follows the transponder table.
            first = 0;
            end = top;
            services = true;
        } else if (moves >= 0 || cb != ca) {
            // Moves or a count change reach from the first moved slot (or, with no moves, the end
            // of the shorter table) to the end: with 10 services before, 12 after, no moves and no
            // reported services, the window is [10, 12).
            first = std::min(services ? first : top, moves >= 0 ? moves : std::min(cb, ca));
            end = top;
            services = true;
        }
        bool sv = false;
        if (services) {
            sv = d.m_services.record(before.serviceTable(), cb, after.serviceTable(), ca, moved.services,
                                     d.serviceFields(), std::clamp(first, 0, top), std::clamp(end, 0, top));
        }
        // When the surviving services only close up in order, only the removed slots are kept: the
        // map [0, kRemoved, 1, 2] is stored as the removal list [1]; any other map, such as [1,
        // 0], is kept whole in m_serviceMap.
        if (moves >= 0) {
            d.m_servicesBefore = moved.services.size();
            const std::vector<int>& map = moved.services.newSlotOf();
            int next = 0;
            bool plain = true;
            for (int o = 0; o < moved.services.size() && plain; ++o) {
                if (map[static_cast<std::size_t>(o)] == core::SlotMap::kRemoved) {
                    d.m_removedServices.push_back(o);
                } else {
                    plain = map[static_cast<std::size_t>(o)] == next++;
                }
            }
            if (!plain) {
                d.m_removedServices.clear();
                d.m_serviceMap = map;
            }
        }

        const auto b = before.configOf().bytes();
        const auto a = after.configOf().bytes();
        // The regions come from the database before the step; both databases share the model here,
        // so the offsets hold for both.
        for (const auto& [at, size] : configRegions(before)) {
            auto s = Splice<std::uint8_t>::between(b.subspan(at, size), a.subspan(at, size));
            if (!s.empty()) {
                // Splices are found within a region, so their position is shifted to an offset in
                // the whole block.
                s.position += static_cast<int>(at);
                d.m_config.push_back(std::move(s));
            }
        }
        // A change in the satellite count alone also marks the database changed.
        d.m_databaseChanged = tp || sv || !d.m_config.empty() || before.satelliteCount() != after.satelliteCount();
    }

    // Set again after the branch, since a model switch does not set it above.
    d.m_deletedSatellite = report.deletedSatellite;
    const bool renumbered = !d.m_removedServices.empty() || !d.m_serviceMap.empty() || d.m_deletedSatellite >= 0;
    std::optional<RowMapper> mapper;
    for (int k = 0; k < kGrids; ++k) {
        // Outside a model switch, only the grids whose bit the report sets are compared; a model
        // switch compares every grid.
        if (!modelSwitch && (report.grids & (1u << k)) == 0) {
            continue;
        }
        const Rows& rb = favBefore.grid(k).rows();
        const Rows& ra = favAfter.grid(k).rows();
        if (rb == ra) {
            continue;
        }
        GridDelta g;
        // The mapper is built at most once per step, and only when a grid needs it.
        if (renumbered && !modelSwitch && !mapper) {
            mapper.emplace(d);
        }
        // When the mapped delta cannot express the change, the grid falls back to a plain splice
        // of whole rows.
        if (!renumbered || modelSwitch || !g.mapped.record(rb, ra, *mapper)) {
            g.plain = Splice<Row>::between(rb, ra);
        }
        d.m_grids.emplace_back(k, std::move(g));
    }
    Titles tb = titlesOf(favBefore);
    Titles ta = titlesOf(favAfter);
    // Titles are kept only when some title or shown flag differs.
    if (!(tb == ta)) {
        d.m_titles = std::make_unique<std::pair<Titles, Titles>>(std::move(tb), std::move(ta));
    }
    return d;
}

bool DocumentDelta::touchesDatabase() const {
    return m_databaseChanged;
}

bool DocumentDelta::touchesFavourites() const {
    return m_titles != nullptr || !m_grids.empty();
}

void DocumentDelta::apply(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& favourites, bool forward,
                          core::ChannelDatabase* mirror) const {
    // A model switch replaces the whole database with the stored copy for the chosen direction.
    if (m_wholeBefore) {
        db = forward ? *m_wholeAfter : *m_wholeBefore;
    } else if (m_databaseChanged) {
        // Transponders are restored before services and the config, the same order the fields were
        // recorded in.
        if (!m_transponders.empty()) {
            int count = db.transponderCount();
            const auto fields = transponderFields();
            forward ? m_transponders.redo(db.transponderTable(), count, transponderFiller(), fields)
                    : m_transponders.undo(db.transponderTable(), count, transponderFiller(), fields);
            // The count is stored as 16 bits.
            db.setTransponderCount(static_cast<std::uint16_t>(count));
        }
        if (!m_services.empty()) {
            int count = db.serviceCount();
            const auto fields = serviceFields();
            // The mirror's service table is handed along when the committed copy is caught up in
            // the same pass, otherwise an empty span.
            m_services.apply(db.serviceTable(), count, core::ServiceRecord::emptySlot(), fields, forward,
                             mirror != nullptr ? mirror->serviceTable() : std::span<core::ServiceRecord>());
            db.setServiceCount(static_cast<std::uint16_t>(count));
        }
        for (const Splice<std::uint8_t>& s : m_config) {
            forward ? s.redoIn(db.config().bytes()) : s.undoIn(db.config().bytes());
        }
        // The satellite count is recomputed from the config block the splices just rewrote.
        db.countSatellites();
    }
    std::optional<RowMapper> mapper;
    for (const auto& [k, g] : m_grids) {
        Rows& rows = favourites.grid(k).rows();
        // Mapped grids translate rows with the same mapper, built once on the first one that needs
        // it.
        if (!g.plain && !mapper) {
            mapper.emplace(*this);
        }
        if (g.plain) {
            forward ? g.plain->redo(rows) : g.plain->undo(rows);
        } else if (forward) {
            // Forward, rows move to their new slots and satellites; undo turns them back through
            // unmap.
            g.mapped.redo(rows, [&mapper](const Row& r) { return mapper->map(r); });
        } else {
            g.mapped.undo(rows, [&mapper](const Row& r) { return mapper->unmap(r); });
        }
    }
    if (m_titles) {
        setTitles(favourites, forward ? m_titles->second : m_titles->first);
    }
}

void DocumentDelta::undo(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& favourites) const {
    apply(db, favourites, false, nullptr);
}

void DocumentDelta::redo(core::ChannelDatabase& db, favourites::FavouriteWorkingLists& favourites) const {
    apply(db, favourites, true, nullptr);
}

void DocumentDelta::applyCatchingUp(bool forward, core::ChannelDatabase& db,
                                    favourites::FavouriteWorkingLists& favourites, core::ChannelDatabase& committed,
                                    favourites::FavouriteWorkingLists& committedFavourites) const {
    // The committed copy is passed as mirror, and servicesCopied keeps copyTouched from copying
    // the service window a second time.
    apply(db, favourites, forward, &committed);
    copyTouched(db, favourites, committed, committedFavourites, true);
}

void DocumentDelta::copyTouched(const core::ChannelDatabase& from, const favourites::FavouriteWorkingLists& favFrom,
                                core::ChannelDatabase& to, favourites::FavouriteWorkingLists& favTo) const {
    copyTouched(from, favFrom, to, favTo, false);
}

void DocumentDelta::copyTouched(const core::ChannelDatabase& from, const favourites::FavouriteWorkingLists& favFrom,
                                core::ChannelDatabase& to, favourites::FavouriteWorkingLists& favTo,
                                bool servicesCopied) const {
    // A model switch copies both databases and lists whole.
    if (m_wholeBefore) {
        to = from;
        favTo = favFrom;
        return;
    }
    if (m_databaseChanged) {
        if (!m_transponders.empty()) {
            // Only the recorded window [first, end) of each table is copied, the rows the step
            // could have changed.
            std::copy(from.transponderTable().begin() + m_transponders.first(),
                      from.transponderTable().begin() + m_transponders.end(),
                      to.transponderTable().begin() + m_transponders.first());
            to.setTransponderCount(from.transponderCount());
        }
        if (!m_services.empty()) {
            if (!servicesCopied) {
                std::copy(from.serviceTable().begin() + m_services.first(),
                          from.serviceTable().begin() + m_services.end(),
                          to.serviceTable().begin() + m_services.first());
            }
            to.setServiceCount(from.serviceCount());
        }
        for (const Splice<std::uint8_t>& s : m_config) {
            // Each config splice is copied at its position for the length of the bytes it
            // inserted.
            const std::size_t at = static_cast<std::size_t>(s.position);
            const std::size_t n = s.inserted.size();
            std::copy(from.configOf().bytes().begin() + at, from.configOf().bytes().begin() + at + n,
                      to.config().bytes().begin() + at);
        }
        to.countSatellites();
    }
    for (const auto& [k, g] : m_grids) {
        // Grids a step touched are copied whole; titles follow as a set.
        favTo.grid(k).rows() = favFrom.grid(k).rows();
    }
    if (m_titles) {
        setTitles(favTo, titlesOf(favFrom));
    }
}

std::shared_ptr<const std::vector<int>> DocumentDelta::movedServices(bool forward) const {
    // nullptr tells the views that no service slot moved.
    if (m_removedServices.empty() && m_serviceMap.empty()) {
        return nullptr;
    }
    return std::make_shared<const std::vector<int>>(serviceSlots(forward));
}

std::vector<int> DocumentDelta::serviceSlots(bool forward) const {
    if (m_removedServices.empty() && m_serviceMap.empty()) {
        return {};
    }
    // A full map serves forward as it is; the backward direction and the removal list need a table
    // built.
    if (forward && !m_serviceMap.empty()) {
        return m_serviceMap;
    }
    std::vector<int> map;
    if (m_serviceMap.empty()) {
        // One walk over the old slots, the removals in order beside it.
        map.resize(static_cast<std::size_t>(forward ? m_servicesBefore
                                                    : m_servicesBefore - static_cast<int>(m_removedServices.size())));
        std::size_t r = 0;
        int next = 0;
        for (int o = 0; o < m_servicesBefore; ++o) {
            if (r < m_removedServices.size() && m_removedServices[r] == o) {
                ++r;
                if (forward) {
                    map[static_cast<std::size_t>(o)] = core::SlotMap::kRemoved;
                }
            } else if (forward) {
                map[static_cast<std::size_t>(o)] = next++;
            } else {
                map[static_cast<std::size_t>(next++)] = o;
            }
        }
    } else {
        // Services the step added leave again.
        const int n = 1 + *std::max_element(m_serviceMap.begin(), m_serviceMap.end());
        map.assign(static_cast<std::size_t>(std::max(n, 0)), core::SlotMap::kRemoved);
        for (std::size_t o = 0; o < m_serviceMap.size(); ++o) {
            if (m_serviceMap[o] >= 0) {
                map[static_cast<std::size_t>(m_serviceMap[o])] = static_cast<int>(o);
            }
        }
    }
    return map;
}

std::vector<SessionChange> DocumentDelta::changes(bool forward) const {
    using Kind = SessionChange::Kind;
    std::vector<SessionChange> out;
    if (m_wholeBefore) {
        // A model switch is reported as a reload, with no ranges.
        out.push_back(SessionChange::of(Kind::Reload));
    } else if (m_databaseChanged) {
        const auto [tf, tl] = m_transponders.affectedSlots();
        if (tl >= tf) {
            out.push_back(SessionChange::range(Kind::Transponders, tf, tl));
        }
        const auto [sf, sl] = m_services.affectedSlots();
        if (sl >= sf) {
            out.push_back(SessionChange::range(Kind::Services, sf, sl));
            out.back().movedServices = movedServices(forward);
            // Services keep their places only if no transponder moved or changed under them.
            const bool placesKept = m_transponders.empty() && m_transponderMap.empty();
            // A satellite deleted: the transponders that stayed only moved and name their satellite renumbered.
            const bool satelliteLeft = forward && m_deletedSatellite >= 0 && m_transponders.survivorsKept();
            // survivorsKept needs the services' own delta to report its survivors as kept as well.
            out.back().survivorsKept = (placesKept || satelliteLeft) && m_services.survivorsKept();
            out.back().deletedSatellite = satelliteLeft ? m_deletedSatellite : -1;
        }
        const int satBegin = static_cast<int>(core::ConfigBlock::kSatellitesOffset);
        const int satEnd = satBegin + core::kSatelliteSlots * static_cast<int>(core::SatelliteRecord::kSize);
        int first = satEnd;
        int last = satBegin - 1;
        for (const Splice<std::uint8_t>& s : m_config) {
            const int end = s.position + static_cast<int>(s.inserted.size());
            // Only splices overlapping the satellite records count, clipped to them: with 20-byte
            // records, a splice covering bytes 45 to 54 past the start reports satellite 2 alone.
            if (s.position < satEnd && end > satBegin) {
                first = std::min(first, std::max(s.position, satBegin));
                last = std::max(last, std::min(end, satEnd) - 1);
            }
        }
        if (last >= first) {
            const int size = static_cast<int>(core::SatelliteRecord::kSize);
            out.push_back(SessionChange::range(Kind::Satellites, (first - satBegin) / size, (last - satBegin) / size));
        }
    }
    for (const auto& [k, g] : m_grids) {
        out.push_back(SessionChange::favouriteList(SessionChange::Database::Main, k));
    }
    if (m_titles) {
        out.push_back(SessionChange::of(Kind::Titles));
    }
    return out;
}

std::size_t DocumentDelta::memoryCost() const {
    // An estimate for the history's memory limit, counting capacities rather than sizes where
    // vectors are kept.
    std::size_t n = sizeof(*this) + m_services.memoryCost() + m_transponders.memoryCost();
    n += m_transponderMap.newSlotOf().capacity() * sizeof(int);
    n += (m_removedServices.capacity() + m_serviceMap.capacity()) * sizeof(int);
    for (const Splice<std::uint8_t>& s : m_config) {
        n += sizeof(s) + s.removed.capacity() + s.inserted.capacity();
    }
    if (m_wholeBefore) {
        // A model switch counts both whole databases: object, config block and both tables.
        const auto whole = [](const core::ChannelDatabase& db) {
            return sizeof(db) + db.configOf().size() + db.transponderTable().size_bytes() +
                   db.serviceTable().size_bytes();
        };
        n += whole(*m_wholeBefore) + whole(*m_wholeAfter);
    }
    for (const auto& [k, g] : m_grids) {
        n += sizeof(k) + sizeof(g);
        if (g.plain) {
            for (const auto* rows : {&g.plain->removed, &g.plain->inserted}) {
                n += rows->capacity() * sizeof(Row);
                for (const auto& r : *rows) {
                    n += rowCost(r);
                }
            }
        } else {
            n += g.mapped.memoryCost(rowCost);
        }
    }
    if (m_titles) {
        n += sizeof(*m_titles);
    }
    return n;
}

bool DocumentDelta::mergeFavourites(const DocumentDelta& next, const favourites::FavouriteWorkingLists& current) {
    // Only steps that leave the database alone are merged; a false return leaves this delta
    // unchanged.
    if (touchesDatabase() || next.touchesDatabase()) {
        return false;
    }
    const auto plainOnly = [](const DocumentDelta& d) {
        return std::all_of(d.m_grids.begin(), d.m_grids.end(), [](const auto& g) { return g.second.plain; });
    };
    // A mapped grid delta cannot be rebuilt from rows alone, so both steps must hold plain splices
    // only.
    if (!plainOnly(*this) || !plainOnly(next)) {
        return false;
    }
    const auto find = [](const DocumentDelta& d, int k) -> const GridDelta* {
        for (const auto& [grid, g] : d.m_grids) {
            if (grid == k) {
                return &g;
            }
        }
        return nullptr;
    };
    std::vector<std::pair<int, GridDelta>> merged;
    for (int k = 0; k < kGrids; ++k) {
        const GridDelta* mine = find(*this, k);
        const GridDelta* theirs = find(next, k);
        if (mine == nullptr && theirs == nullptr) {
            continue;
        }
        // The rows before both steps, from the rows after both.
        Rows rows = current.grid(k).rows();
        if (theirs != nullptr) {
            theirs->plain->undo(rows);
        }
        if (mine != nullptr) {
            mine->plain->undo(rows);
        }
        auto s = Splice<Row>::between(rows, current.grid(k).rows());
        // A grid the two steps leave as it was drops out of the merged step.
        if (!s.empty()) {
            GridDelta g;
            g.plain = std::move(s);
            merged.emplace_back(k, std::move(g));
        }
    }
    m_grids = std::move(merged);
    // The merged titles keep this step's state before and take the next step's state after.
    if (next.m_titles) {
        if (m_titles) {
            m_titles->second = next.m_titles->second;
        } else {
            m_titles = std::make_unique<std::pair<Titles, Titles>>(*next.m_titles);
        }
    }
    return true;
}

} // namespace orbedit::app
