/*
 * Keeps editable rows for the favourite lists and for a bin grid, and writes them back into a
 * database. `fill` and `fillRows` load the rows, `rebuild` writes them back cut at the model's
 * capacity, and the grid edits and the hooks for deleted, merged and changed services keep row
 * slots in step with the main database. After `fillUpdate`, the rows come from an update database:
 * each row shows the first main service that is its twin, or else the update service marked with
 * "(*)". A TwinIndex keeps the keys of entries and main services, so `followMain` can redo only
 * what a change touched before `showTwins` rewrites rows and returns a bitmask of the lists it
 * changed.
 */
#include "favourites/FavouriteWorkingLists.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace orbedit::favourites {

namespace {

// Prefixed to the names of rows that show an update service. isEntry refuses names with this
// prefix, so such rows never count as entries.
const std::string kUpdateMark = "(*)";

std::vector<int> sortedUnique(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// What makes a main service the twin of an update service: the same video, audio and PCR PIDs, service ID and
// type, on a satellite at the same orbital position.
struct TwinKey {
    // The video PID is shifted to bit 48, audio to 32, PCR to 16, and the service ID fills the low
    // bits.
    std::uint64_t pids = 0;
    // The service type starts at bit 16 and the orbital position takes the low 16 bits. The
    // direction is not part of the key.
    std::uint32_t typeAndPosition = 0;
    friend bool operator==(const TwinKey&, const TwinKey&) = default;
};

struct TwinKeyHash {
    std::size_t operator()(const TwinKey& k) const {
        // Multiplying typeAndPosition by a 64-bit constant spreads it over all bits before it is
        // xored with the PIDs, so keys that differ only in type or position still land apart.
        return std::hash<std::uint64_t>()(k.pids ^
                                          (static_cast<std::uint64_t>(k.typeAndPosition) * 0x9E3779B97F4A7C15ULL));
    }
};

// The key of a service whose satellite is at `position`; nullopt when the service has no satellite.
std::optional<TwinKey> twinKey(const core::ServiceRecord& s, int position) {
    // A position of -1 is what Positions::of reports for a service without a transponder or
    // satellite.
    if (position < 0) {
        return std::nullopt;
    }
    return TwinKey{static_cast<std::uint64_t>(s.videoPid()) << 48 | static_cast<std::uint64_t>(s.audioPid()) << 32 |
                       static_cast<std::uint64_t>(s.pcrPid()) << 16 | s.serviceId(),
                   static_cast<std::uint32_t>(s.serviceType()) << 16 | static_cast<std::uint32_t>(position)};
}

// The orbital position of the satellite of each service of one database (-1 when its transponder or satellite is
// missing), each satellite record read once.
class Positions {
public:
    explicit Positions(const core::ChannelDatabase& db) : m_db(db) { m_positions.fill(kUnread); }
    int of(const core::ServiceRecord& s) {
        const int tp = s.transponderIndex();
        if (tp >= m_db.transponderCount()) {
            return -1;
        }
        const int sat = m_db.transponder(tp).satellite();
        if (sat >= core::kSatelliteSlots) {
            return -1;
        }
        int& p = m_positions[static_cast<std::size_t>(sat)];
        // kUnread (-2) marks a satellite slot that has not been read yet. Each satellite record is
        // read at most once per Positions object.
        if (p == kUnread) {
            p = m_db.satellite(sat).position();
        }
        return p;
    }

private:
    static constexpr int kUnread = -2;
    const core::ChannelDatabase& m_db;
    std::array<int, core::kSatelliteSlots> m_positions;
};

} // namespace

// entries mirrors the update rows as fillUpdate loaded them, list by list. mainKeys holds the key
// of each main slot, and twinOf maps each key held by an entry to its twin in the main database.
struct FavouriteWorkingLists::TwinIndex {
    struct Entry {
        FavouriteRow row; // as the update list holds it: an update slot, or no service
        std::optional<TwinKey> key;
    };
    std::array<std::vector<Entry>, kListCount> entries;
    std::vector<std::optional<TwinKey>> mainKeys; // by main slot
    // The first main slot with each key an entry holds; -1 when no main service has it.
    std::unordered_map<TwinKey, int, TwinKeyHash> twinOf;

    // The first main slot with `key`, or -1.
    int firstWith(const TwinKey& key) const {
        // A linear scan from slot 0, so the lowest main slot with the key is returned.
        for (std::size_t s = 0; s < mainKeys.size(); ++s) {
            if (mainKeys[s] && *mainKeys[s] == key) {
                return static_cast<int>(s);
            }
        }
        return -1;
    }
    // Every twin is reset to -1, then the main slots are walked upward and only unset keys are
    // filled. The lowest slot wins, and keys that no entry holds are never added to twinOf.
    void findAllTwins() {
        for (auto& [key, twin] : twinOf) {
            twin = -1;
        }
        for (std::size_t s = 0; s < mainKeys.size(); ++s) {
            if (mainKeys[s]) {
                const auto it = twinOf.find(*mainKeys[s]);
                if (it != twinOf.end() && it->second < 0) {
                    it->second = static_cast<int>(s);
                }
            }
        }
    }
};

FavouriteWorkingLists::FavouriteWorkingLists() = default;
FavouriteWorkingLists::~FavouriteWorkingLists() = default;
FavouriteWorkingLists::FavouriteWorkingLists(FavouriteWorkingLists&& other) noexcept = default;
FavouriteWorkingLists& FavouriteWorkingLists::operator=(FavouriteWorkingLists&& other) noexcept = default;

// The TwinIndex is cloned rather than shared, so the copy and the original can follow their main
// databases independently.
FavouriteWorkingLists::FavouriteWorkingLists(const FavouriteWorkingLists& other)
    : m_grids(other.m_grids), m_titles(other.m_titles), m_captionsWithTitles(other.m_captionsWithTitles),
      m_update(other.m_update), m_twins(other.m_twins ? std::make_unique<TwinIndex>(*other.m_twins) : nullptr) {}

FavouriteWorkingLists& FavouriteWorkingLists::operator=(const FavouriteWorkingLists& other) {
    if (this != &other) {
        m_grids = other.m_grids;
        m_titles = other.m_titles;
        m_captionsWithTitles = other.m_captionsWithTitles;
        m_update = other.m_update;
        m_twins = other.m_twins ? std::make_unique<TwinIndex>(*other.m_twins) : nullptr;
    }
    return *this;
}

FavouriteRow FavouriteRow::forService(const core::ChannelDatabase& db, int slot) {
    FavouriteRow row;
    // A slot outside the database's service capacity yields a default row.
    if (slot < 0 || slot >= static_cast<int>(db.serviceCapacity())) {
        return row;
    }
    const core::ServiceRecord& s = db.service(slot);
    row.name = s.serviceName();
    row.slot = slot;
    const int tp = s.transponderIndex();
    if (tp < db.transponderCount()) {
        const int sat = db.transponder(tp).satellite();
        if (sat < core::kSatelliteSlots) {
            // The row records the satellite record's own index() rather than the slot in the
            // database's satellite table. If the transponder or satellite is missing, the default
            // value is kept.
            row.satellite = db.satellite(sat).index();
        }
    }
    return row;
}

bool FavouriteRow::isEntry() const {
    if (name.empty()) {
        return false;
    }
    // Only the placeholder and the update mark start with a bracket.
    if (name.front() != '(') {
        return true;
    }
    const std::string_view n = name;
    // "(empty)" and rows carrying the update mark are not entries; any other non-empty name is.
    return n != "(empty)" && !n.starts_with(std::string_view(kUpdateMark));
}

void FavouriteGrid::clean() {
    // One blank row is the grid's placeholder, so no grid is ever shown with zero rows.
    m_rows.assign(1, FavouriteRow::blank());
}

void FavouriteGrid::ensurePlaceholder() {
    if (m_rows.empty()) {
        clean();
    }
}

void FavouriteGrid::appendRow(const FavouriteRow& row) {
    m_rows.push_back(row);
}

void FavouriteGrid::addServiceRow(const FavouriteRow& row) {
    // A service added to a grid that holds only the blank placeholder takes the placeholder's
    // place instead of following it.
    if (onlyBlankPlaceholder()) {
        m_rows.front() = row;
    } else {
        m_rows.push_back(row);
    }
}

std::vector<int> FavouriteGrid::insertRows(int before, const std::vector<FavouriteRow>& rows) {
    // An out-of-range `before` means the rows are appended after the data rows. The positions
    // returned are where the inserted rows now sit.
    if (before < 0 || before > dataRowCount()) {
        before = dataRowCount();
    }
    m_rows.insert(m_rows.begin() + before, rows.begin(), rows.end());
    std::vector<int> positions(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        positions[i] = before + static_cast<int>(i);
    }
    return positions;
}

void FavouriteGrid::removeRows(std::vector<int> positions) {
    positions = sortedUnique(std::move(positions));
    // Rows are erased from the highest position down, so the positions still to be erased keep
    // pointing at the same rows. Invalid positions are ignored.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        if (validPosition(*it)) {
            m_rows.erase(m_rows.begin() + *it);
        }
    }
    ensurePlaceholder();
}

std::vector<FavouriteRow> FavouriteGrid::rowsAt(const std::vector<int>& positions) const {
    std::vector<FavouriteRow> out;
    for (int p : positions) {
        if (validPosition(p)) {
            out.push_back(m_rows[p]);
        }
    }
    return out;
}

std::vector<int> FavouriteGrid::shiftRows(std::vector<int> positions, int delta) {
    positions = sortedUnique(std::move(positions));
    // Only moves of one row up or down are done. In every other case the positions come back
    // sorted and deduplicated, and no row moves.
    if (positions.empty() || (delta != -1 && delta != 1) || !validPosition(positions.front()) ||
        !validPosition(positions.back())) {
        return positions;
    }
    // A selection that touches the first row cannot go up, and one that touches the last data row
    // cannot go down. In that case nothing moves and the selection stays put.
    if ((delta < 0 && positions.front() == 0) || (delta > 0 && positions.back() == dataRowCount() - 1)) {
        return positions;
    }
    // Each selected row swaps with its neighbour, walking against the direction so that a block moves whole.
    if (delta < 0) {
        for (int p : positions) {
            // Trace with rows A B C D and the selection {2,3} moving up: swapping 2 with 1 gives A
            // C B D, then swapping 3 with 2 gives A C D B. C and D now sit at 1 and 2.
            std::swap(m_rows[p], m_rows[p - 1]);
        }
    } else {
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            std::swap(m_rows[*it], m_rows[*it + 1]);
        }
    }
    // The returned positions follow the moved rows, so a selection can stay on them.
    for (int& p : positions) {
        p += delta;
    }
    return positions;
}

int FavouriteGrid::findSlot(int slot) const {
    for (int r = 0; r < dataRowCount(); ++r) {
        // Only rows that name a main service are compared, so update rows whose slot belongs to
        // another database are never found.
        if (m_rows[r].namesMainService() && m_rows[r].slot == slot) {
            return r;
        }
    }
    return -1;
}

std::vector<int> FavouriteGrid::entrySlots() const {
    std::vector<int> slots;
    slots.reserve(m_rows.size());
    for (const FavouriteRow& r : m_rows) {
        if (r.namesMainService()) {
            slots.push_back(r.slot);
        }
    }
    return slots;
}

void FavouriteGrid::assignServices(const core::ChannelDatabase& db, const std::vector<int>& slots) {
    m_rows.clear();
    m_rows.reserve(slots.size());
    for (const int slot : slots) {
        m_rows.push_back(FavouriteRow::forService(db, slot));
    }
    ensurePlaceholder();
}

std::string FavouriteWorkingLists::caption(int k) const {
    // For example, the first list in update mode with its title shown reads "Fav1(U) - " followed
    // by the title.
    std::string c = "Fav" + std::to_string(k + 1) + (m_update ? "(U)" : "");
    if (m_captionsWithTitles[k]) {
        c += " - " + m_titles[k];
    }
    return c;
}

void FavouriteWorkingLists::setTitleShown(int k, std::string raw) {
    m_titles[k] = std::move(raw);
    m_captionsWithTitles[k] = true;
}

void FavouriteWorkingLists::fill(core::ChannelDatabase& db) {
    m_twins.reset();
    fillRows(db);
    if (!m_update) {
        return;
    }
    // Without the main database to look for twins in, every update entry is shown as an update service: a
    // plain row here would be taken for the main service in the same slot.
    for (int k = 0; k < kListCount; ++k) {
        for (FavouriteRow& row : m_grids[k].rows()) {
            // Placeholder rows carry no slot and keep their plain blank name.
            if (row.slot >= 0) {
                row.name = kUpdateMark + row.name;
                row.fromUpdate = true;
            }
        }
    }
}

void FavouriteWorkingLists::fillRows(core::ChannelDatabase& db) {
    m_grids[kBin].clean();
    // The favourites are remapped before the titles and entries are read.
    db.remapFavourites();
    // Every title is kept, also of lists without entries, so that saving writes them back unchanged.
    m_captionsWithTitles.fill(false);
    bool anyEntries = false;
    for (int k = 0; k < kListCount; ++k) {
        m_titles[k] = db.favourites(k).title();
    }
    for (int k = 0; k < kListCount; ++k) {
        FavouriteGrid& g = m_grids[k];
        g.clean();
        const core::FavouriteList list = db.favourites(k);
        // A list without entries keeps the single placeholder that clean() left in it.
        if (list.count() == 0) {
            continue;
        }
        anyEntries = true;
        auto& rows = g.rows();
        rows.clear();
        for (std::size_t i = 0; i < list.count(); ++i) {
            // Each stored entry becomes one row. An entry whose slot is out of range becomes a
            // default row, so row positions stay aligned with the stored list.
            rows.push_back(FavouriteRow::forService(db, list.entry(i)));
        }
        g.ensurePlaceholder();
    }
    // One list with entries is enough for all five captions to show their titles.
    m_captionsWithTitles.fill(anyEntries);
}

void FavouriteWorkingLists::fillUpdate(core::ChannelDatabase& update, const core::ChannelDatabase& main) {
    // The rows are loaded from the update database first, because the index below reads their
    // update slots.
    fillRows(update);
    m_update = true;
    // Each entry shows the first main service, in slot order, that is its twin. The keys of the entries and of
    // the main services are kept, so that a change of the main database looks again only where it changed.
    auto index = std::make_unique<TwinIndex>();
    Positions updatePositions(update);
    for (int k = 0; k < kListCount; ++k) {
        for (const FavouriteRow& row : m_grids[k].rows()) {
            std::optional<TwinKey> key;
            if (row.slot >= 0) {
                const core::ServiceRecord& u = update.service(row.slot);
                key = twinKey(u, updatePositions.of(u));
                if (key) {
                    // twinOf holds only the keys that entries need. Main services with any other
                    // key are never looked up.
                    index->twinOf.emplace(*key, -1);
                }
            }
            // Every row is recorded, placeholders included, so showTwins can restore each row
            // exactly as it was loaded.
            index->entries[k].push_back({row, key});
        }
    }
    Positions mainPositions(main);
    index->mainKeys.resize(static_cast<std::size_t>(main.serviceCount()));
    for (int s = 0; s < main.serviceCount(); ++s) {
        const core::ServiceRecord& m = main.service(s);
        index->mainKeys[static_cast<std::size_t>(s)] = twinKey(m, mainPositions.of(m));
    }
    index->findAllTwins();
    m_twins = std::move(index);
    // all = true rewrites every row once, now that every twin is known.
    showTwins(main, nullptr, 0, -1, true);
}

// This runs after the main database changes. `moved` maps each old main slot to its new one,
// negative when the service left, and may be null. The range first..last covers the slots whose
// content changed, and placesChanged forces every key to be recomputed. The result has bit k set
// when list k changed, and is 0 outside update mode.
std::uint8_t FavouriteWorkingLists::followMain(const core::ChannelDatabase& main, const std::vector<int>* moved,
                                               int first, int last, bool placesChanged) {
    if (!m_twins) {
        return 0;
    }
    TwinIndex& t = *m_twins;
    const int count = main.serviceCount();
    Positions positions(main);
    const auto keyOf = [&](int slot) {
        const core::ServiceRecord& m = main.service(slot);
        return twinKey(m, positions.of(m));
    };
    if (placesChanged) {
        t.mainKeys.resize(static_cast<std::size_t>(count));
        for (int s = 0; s < count; ++s) {
            t.mainKeys[static_cast<std::size_t>(s)] = keyOf(s);
        }
        t.findAllTwins();
        return showTwins(main, moved, first, last, true);
    }
    // Keys whose twin left or changed its key: their twins are looked for again.
    std::unordered_set<TwinKey, TwinKeyHash> lost;
    std::vector<char> known;
    // Known keys are carried from old slots to their new ones, and twins are renumbered through
    // the same map. A twin whose service left is reset and its key is marked lost. Old slots
    // beyond moved->size() keep their number.
    if (moved != nullptr) {
        std::vector<std::optional<TwinKey>> keys(static_cast<std::size_t>(count));
        known.assign(static_cast<std::size_t>(count), 0);
        for (std::size_t o = 0; o < t.mainKeys.size(); ++o) {
            const int n = o < moved->size() ? (*moved)[o] : static_cast<int>(o);
            if (n >= 0 && n < count) {
                keys[static_cast<std::size_t>(n)] = t.mainKeys[o];
                known[static_cast<std::size_t>(n)] = 1;
            }
        }
        for (auto& [key, twin] : t.twinOf) {
            if (twin < 0) {
                continue;
            }
            const int n = twin < static_cast<int>(moved->size()) ? (*moved)[static_cast<std::size_t>(twin)] : twin;
            if (n < 0 || n >= count) {
                lost.insert(key);
                twin = -1;
            } else {
                twin = n;
            }
        }
        t.mainKeys = std::move(keys);
    } else {
        // Without a map, slots at or past the new count are gone, and any twin among them is lost.
        for (std::size_t s = static_cast<std::size_t>(count); s < t.mainKeys.size(); ++s) {
            if (t.mainKeys[s]) {
                const auto it = t.twinOf.find(*t.mainKeys[s]);
                if (it != t.twinOf.end() && it->second == static_cast<int>(s)) {
                    lost.insert(*t.mainKeys[s]);
                    it->second = -1;
                }
            }
        }
        // Slots added past the old size have no stored key yet, so they are marked unknown and
        // will be keyed below.
        known.assign(static_cast<std::size_t>(count), 1);
        for (std::size_t s = t.mainKeys.size(); s < known.size(); ++s) {
            known[s] = 0;
        }
        t.mainKeys.resize(static_cast<std::size_t>(count));
    }
    const auto rekey = [&](int s) {
        std::optional<TwinKey> key = keyOf(s);
        std::optional<TwinKey>& held = t.mainKeys[static_cast<std::size_t>(s)];
        // A slot is skipped only when its key is unchanged and was already known. A slot whose key
        // changed gives up its twin role, and that key is marked lost.
        if (held == key && known[static_cast<std::size_t>(s)] != 0) {
            return;
        }
        if (held && known[static_cast<std::size_t>(s)] != 0) {
            const auto it = t.twinOf.find(*held);
            if (it != t.twinOf.end() && it->second == s) {
                lost.insert(*held);
                it->second = -1;
            }
        }
        if (key) {
            const auto it = t.twinOf.find(*key);
            // A slot takes a key's twin role if the key has no twin yet or if the slot is lower
            // than the current twin. Lost keys are skipped here because they are searched again in
            // full below.
            if (it != t.twinOf.end() && (it->second < 0 || s < it->second) && !lost.contains(*key)) {
                it->second = s;
            }
        }
        held = key;
        known[static_cast<std::size_t>(s)] = 1;
    };
    // Changed slots are keyed first, then every slot still unknown is keyed, so each of the count
    // slots ends up with a current key.
    for (int s = std::max(first, 0); s <= std::min(last, count - 1); ++s) {
        rekey(s);
    }
    for (int s = 0; s < count; ++s) {
        if (known[static_cast<std::size_t>(s)] == 0) {
            rekey(s);
        }
    }
    // For each lost key, a full scan returns the lowest main slot that still has it, or -1 when
    // none does.
    for (const TwinKey& key : lost) {
        t.twinOf[key] = t.firstWith(key);
    }
    return showTwins(main, moved, first, last, false);
}

namespace {
// This value differs from -1 (no twin), so a row whose shown service has left never compares equal
// to "no twin" and is always rewritten.
constexpr int kTwinLeft = -2;
} // namespace

std::uint8_t FavouriteWorkingLists::showTwins(const core::ChannelDatabase& main, const std::vector<int>* moved,
                                              int first, int last, bool all) {
    std::uint8_t changed = 0;
    const TwinIndex& t = *m_twins;
    for (int k = 0; k < kListCount; ++k) {
        std::vector<FavouriteRow>& rows = m_grids[k].rows();
        const std::vector<TwinIndex::Entry>& entries = t.entries[k];
        // Rows edited out of step with the recorded entries are resized to match, and every row is
        // then rewritten.
        if (rows.size() != entries.size()) {
            rows.resize(entries.size());
            all = true;
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const TwinIndex::Entry& e = entries[i];
            // Entries without a service are placeholders. They are restored only on full passes.
            if (e.row.slot < 0) {
                if (all && !(rows[i] == e.row)) {
                    rows[i] = e.row;
                    changed = static_cast<std::uint8_t>(changed | (1u << k));
                }
                continue;
            }
            int twin = -1;
            if (e.key) {
                const auto it = t.twinOf.find(*e.key);
                twin = it != t.twinOf.end() ? it->second : -1;
            }
            FavouriteRow& row = rows[i];
            // shown is the main slot the row displays now, or -1 when it shows an update service.
            // It is then carried through the slot map.
            int shown = row.fromUpdate ? -1 : row.slot;
            if (shown >= 0 && moved != nullptr && shown < static_cast<int>(moved->size())) {
                // A twin that left is no longer shown: the row changes whatever it shows now.
                shown = (*moved)[static_cast<std::size_t>(shown)];
                shown = shown < 0 ? kTwinLeft : shown;
            }
            // For example, suppose the twin is main slot 7 and the row shows slot 9, which moved
            // to 7. If 7 lies outside first..last, only row.slot changes from 9 to 7 and the name
            // is kept.
            if (!all && twin == shown && (twin < 0 || twin < first || twin > last)) {
                // The same twin, which did not change: only its slot may have moved.
                if (twin >= 0 && row.slot != twin) {
                    row.slot = twin;
                    changed = static_cast<std::uint8_t>(changed | (1u << k));
                }
                continue;
            }
            FavouriteRow want;
            if (twin >= 0) {
                // Otherwise the row is rebuilt, either from the main twin or from the update entry
                // carrying the mark. The list's bit is set only when the row really differs.
                want = FavouriteRow::forService(main, twin);
            } else {
                want = e.row;
                want.name = kUpdateMark + want.name;
                want.fromUpdate = true;
            }
            if (!(row == want)) {
                row = std::move(want);
                changed = static_cast<std::uint8_t>(changed | (1u << k));
            }
        }
    }
    return changed;
}

void FavouriteWorkingLists::rebuild(core::ChannelDatabase& db) const {
    const std::size_t capacity = core::favouriteCapacity(db.model());
    for (int k = 0; k < kListCount; ++k) {
        core::FavouriteList list = db.favourites(k);
        list.clear();
        const auto& rows = m_grids[k].rows();
        // Rows beyond the model's capacity are not written.
        const std::size_t n = std::min(rows.size(), capacity);
        list.setCount(static_cast<std::uint16_t>(n));
        list.setTitle(m_titles[k]);
        for (std::size_t r = 0; r < n; ++r) {
            const FavouriteRow& row = rows[r];
            // Rows that name no main service, or a slot at or past serviceCount, write no entry at
            // their position and keep what clear() left there.
            if (row.namesMainService() && row.slot < db.serviceCount()) {
                list.setEntry(r, static_cast<std::uint16_t>(row.slot));
            }
        }
    }
}

void FavouriteWorkingLists::reset() {
    m_twins.reset();
    for (auto& g : m_grids) {
        g.clean();
    }
    for (auto& t : m_titles) {
        t.clear();
    }
    m_captionsWithTitles.fill(false);
}

std::vector<std::uint8_t> FavouriteWorkingLists::marksBySlot(std::size_t size) const {
    std::vector<std::uint8_t> marks(size, 0);
    for (int k = 0; k < kListCount; ++k) {
        for (const FavouriteRow& r : m_grids[k].rows()) {
            // A negative slot turns into a very large size_t and fails this bound check. Bit k is
            // set for every list k that names the slot.
            if (r.namesMainService() && static_cast<std::size_t>(r.slot) < size) {
                marks[static_cast<std::size_t>(r.slot)] |= static_cast<std::uint8_t>(1u << k);
            }
        }
    }
    return marks;
}

std::vector<int> FavouriteWorkingLists::dropRows(int target, int before, const std::vector<FavouriteRow>& rows,
                                                 int source, const std::vector<int>& sourcePositions, bool move) {
    // A copy inserts the rows as given. A move first checks that the source grid still holds
    // exactly these rows at these distinct positions, and returns an empty result if it does not.
    if (target < 0 || target > kBin || rows.empty()) {
        return {};
    }
    FavouriteGrid& dst = m_grids[target];
    if (!move) {
        return dst.insertRows(before, rows);
    }
    if (source < 0 || source > kBin) {
        return {};
    }
    FavouriteGrid& src = m_grids[source];
    const std::vector<int> positions = sortedUnique(sourcePositions);
    if (positions.size() != sourcePositions.size() || src.rowsAt(positions) != rows) {
        return {};
    }
    if (before < 0 || before > dst.dataRowCount()) {
        before = dst.dataRowCount();
    }
    // When rows move within one grid, each removed row above the target shifts it up by one. For
    // example, moving rows 1 and 2 to before row 5 gives a target of 3 after removal.
    if (&src == &dst) {
        before -=
            static_cast<int>(std::count_if(positions.begin(), positions.end(), [&](int p) { return p < before; }));
    }
    // Remove first without a placeholder: a grid that gives up all its rows to itself must not gain a blank one.
    auto& srcRows = src.rows();
    // The rows are erased from the highest position down, so the lower positions stay valid.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        srcRows.erase(srcRows.begin() + *it);
    }
    const std::vector<int> inserted = dst.insertRows(before, rows);
    src.ensurePlaceholder();
    return inserted;
}

void FavouriteWorkingLists::applySlotMap(const std::vector<int>& newSlotOf) {
    for (FavouriteGrid& g : m_grids) {
        auto& rows = g.rows();
        // Rows whose slot maps to a negative value are removed, and the rest are renumbered. Slots
        // at or past the map's size keep their number.
        std::erase_if(rows, [&](const FavouriteRow& r) {
            return r.namesMainService() && r.slot < static_cast<int>(newSlotOf.size()) && newSlotOf[r.slot] < 0;
        });
        for (FavouriteRow& r : rows) {
            if (r.namesMainService() && r.slot < static_cast<int>(newSlotOf.size())) {
                r.slot = newSlotOf[r.slot];
            }
        }
        g.ensurePlaceholder();
    }
}

// For each grid, `merge.walk` receives the slot of every row, or -1 for rows naming no main
// service. It returns for each row the same slot, a new keeper slot, or kDropped. Rows that got a
// new slot are rebuilt through keeperRow.
void FavouriteWorkingLists::mergeServices(const ServiceMerge& merge,
                                          const std::function<FavouriteRow(int keeper)>& keeperRow) {
    if (merge.empty()) {
        return;
    }
    for (FavouriteGrid& g : m_grids) {
        auto& rows = g.rows();
        std::vector<int> slots(rows.size(), -1);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].namesMainService()) {
                slots[r] = rows[r].slot;
            }
        }
        const std::vector<int> merged = merge.walk(slots);
        // A grid that walk leaves unchanged is skipped without any copying.
        if (merged == slots) {
            continue;
        }
        // Compacted in place: rows only move up, over rows already read.
        std::size_t kept = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (merged[r] == ServiceMerge::kDropped) {
                continue;
            }
            if (merged[r] != slots[r]) {
                rows[kept] = keeperRow(merged[r]);
            } else if (kept != r) {
                rows[kept] = std::move(rows[r]);
            }
            ++kept;
        }
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(kept), rows.end());
        g.ensurePlaceholder();
    }
}

// Builds an old-to-new slot map. For example, with an old count of 5 and {1,3} deleted, the map is
// [0,-1,1,-1,2]. Duplicate deletions count once.
void FavouriteWorkingLists::servicesDeleted(const std::vector<int>& deletedSlots, int oldServiceCount) {
    std::vector<int> map(static_cast<std::size_t>(std::max(oldServiceCount, 0)));
    const std::vector<int> deleted = sortedUnique(deletedSlots);
    int next = 0;
    for (int s = 0; s < oldServiceCount; ++s) {
        map[s] = std::binary_search(deleted.begin(), deleted.end(), s) ? -1 : next++;
    }
    applySlotMap(map);
}

void FavouriteWorkingLists::satelliteDeleted(int satelliteIndex) {
    for (FavouriteGrid& g : m_grids) {
        auto& rows = g.rows();
        // Rows on the deleted satellite are removed, and the satellite indexes above it are
        // lowered by one so the rows follow the renumbered records.
        std::erase_if(rows,
                      [&](const FavouriteRow& r) { return r.namesMainService() && r.satellite == satelliteIndex; });
        for (FavouriteRow& r : rows) {
            if (r.namesMainService() && r.satellite > satelliteIndex) {
                --r.satellite;
            }
        }
        g.ensurePlaceholder();
    }
}

void FavouriteWorkingLists::serviceChanged(const core::ChannelDatabase& db, int slot) {
    // Every row naming this main slot is replaced, so its name and satellite follow the edit.
    const FavouriteRow fresh = FavouriteRow::forService(db, slot);
    if (!fresh.isEntry()) {
        return; // a row renamed to nothing would silently stop being an entry
    }
    for (FavouriteGrid& g : m_grids) {
        for (FavouriteRow& r : g.rows()) {
            if (r.namesMainService() && r.slot == slot) {
                r = fresh;
            }
        }
    }
}

} // namespace orbedit::favourites
