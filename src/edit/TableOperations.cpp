/*
 * Carries out the service and transponder table operations as single passes that reach the same
 * results as the step-by-step procedures. deleteServices is the common end point: transponder
 * deletions and DeleteServicesOfTransponder first pick the services to remove through
 * walkRemovals, then hand them to it. Each operation reports old-to-new slots as a SlotMap inside
 * a TableChange, with kRemoved for slots that are gone. Transponder slots emptied by deletion stay
 * in place as 0xFF records until CompactAfterSatellite closes the table up.
 */
#include "edit/TableOperations.h"

#include <algorithm>

namespace orbedit::edit {

namespace {

// Services with this number are the stop marks of the walks in walkRemovals.
constexpr std::uint16_t kEmptyNumber = core::ServiceRecord::kEmptyIndex;

// An identity map says that nothing moved.
core::SlotMap mapOrEmpty(std::vector<int> map) {
    for (std::size_t i = 0; i < map.size(); ++i) {
        if (map[i] != static_cast<int>(i)) {
            return core::SlotMap(std::move(map));
        }
    }
    return {};
}

core::TransponderRecord holeRecord() {
    core::TransponderRecord r;
    r.bytes.fill(0xFF);
    return r;
}

// The services the walks of DeleteServicesOfTransponder remove, one walk per transponder of `order` in that
// order. A walk removes the services of its transponder that lie before the first remaining service of another
// transponder numbered 0xFFFF; restarting after each removal changes nothing else.
std::vector<int> walkRemovals(const core::ChannelDatabase& db, const std::vector<int>& order) {
    const int n = db.serviceCount();
    std::vector<int> stoppers;
    for (int i = 0; i < n; ++i) {
        if (db.service(i).index() == kEmptyNumber) {
            stoppers.push_back(i);
        }
    }
    // There is one flag for each possible 16-bit transponder number, so a service's
    // transponderIndex is looked up directly. Entries in order outside 0 to 0xFFFF set no flag.
    std::vector<char> wanted(0x10000, 0);
    for (int t : order) {
        if (t >= 0 && t < 0x10000) {
            wanted[static_cast<std::size_t>(t)] = 1;
        }
    }
    std::vector<int> removed;
    // Without stop marks every walk runs to the end of the table, so a single pass over the
    // services gives the same set, in ascending slot order.
    if (stoppers.empty()) {
        for (int i = 0; i < n; ++i) {
            if (wanted[db.service(i).transponderIndex()]) {
                removed.push_back(i);
            }
        }
        return removed;
    }
    // Numbered-0xFFFF services in use do not occur in a loaded database; this path keeps the walk exact anyway.
    std::vector<char> gone(static_cast<std::size_t>(n), 0);
    for (int t : order) {
        // The walk for t ends at the first stop mark that is still present and belongs to another
        // transponder. A stop mark of t itself is removed by the walk and does not stop it, and
        // services removed by an earlier walk are passed over.
        int limit = n;
        for (int s : stoppers) {
            if (!gone[static_cast<std::size_t>(s)] && db.service(s).transponderIndex() != t) {
                limit = s;
                break;
            }
        }
        for (int i = 0; i < limit; ++i) {
            if (!gone[static_cast<std::size_t>(i)] && db.service(i).transponderIndex() == t) {
                gone[static_cast<std::size_t>(i)] = 1;
                removed.push_back(i);
            }
        }
    }
    return removed;
}

} // namespace

core::TableChange DeleteService(core::ChannelDatabase& db, int slot) {
    return deleteServices(db, {slot});
}

core::TableChange ChanDelete(core::ChannelDatabase& db, int slot) {
    return DeleteService(db, slot);
}

core::TableChange deleteServices(core::ChannelDatabase& db, const std::vector<int>& slots) {
    const int n = db.serviceCount();
    std::vector<int> map(static_cast<std::size_t>(n), 0);
    bool any = false;
    // Duplicates only mark the same entry again. Negative slots and slots at or beyond the count
    // are ignored; when none is left, the empty change says nothing moved.
    for (int s : slots) {
        if (s >= 0 && s < n) {
            map[static_cast<std::size_t>(s)] = core::SlotMap::kRemoved;
            any = true;
        }
    }
    if (!any) {
        return {};
    }
    auto table = db.serviceTable();
    int w = 0;
    // Kept records move down, in order, to write position w, while map changes from a removal
    // marker into the old-to-new slot map. Example: with four services and slot 1 removed, map
    // becomes 0, kRemoved, 1, 2, and the former last slot is refilled as empty.
    for (int r = 0; r < n; ++r) {
        if (map[static_cast<std::size_t>(r)] == core::SlotMap::kRemoved) {
            continue;
        }
        if (w != r) {
            table[static_cast<std::size_t>(w)] = table[static_cast<std::size_t>(r)];
        }
        map[static_cast<std::size_t>(r)] = w++;
    }
    if (w == 0) {
        // Removing the last service clears the whole table.
        db.clearServices();
    } else {
        std::fill(table.begin() + w, table.begin() + n, core::ServiceRecord::emptySlot());
        db.setServiceCount(static_cast<std::uint16_t>(w));
    }
    core::TableChange change;
    change.services = core::SlotMap(std::move(map));
    return change;
}

core::TableChange DeleteServicesOfTransponder(core::ChannelDatabase& db, int transponder) {
    return deleteServices(db, walkRemovals(db, {transponder}));
}

core::TableChange DeleteTransponder(core::ChannelDatabase& db, int slot) {
    return deleteTransponders(db, {slot});
}

core::TableChange TpDelete(core::ChannelDatabase& db, int slot) {
    return DeleteTransponder(db, slot);
}

core::TableChange deleteTransponders(core::ChannelDatabase& db, const std::vector<int>& slots) {
    std::vector<int> order;
    for (int t : slots) {
        if (t >= 0 && t < db.transponderCount()) {
            // The hole is written before the walk. The walk reads only the services'
            // transponderIndex, so the order of these two steps does not change which services go.
            db.transponder(t) = holeRecord();
            order.push_back(t);
        }
    }
    if (order.empty()) {
        return {};
    }
    return deleteServices(db, walkRemovals(db, order));
}

core::TableChange CompactAfterSatellite(core::ChannelDatabase& db, int satellite) {
    const int count = db.transponderCount();
    std::vector<int> map(static_cast<std::size_t>(count), core::SlotMap::kRemoved);
    // Records only ever move down, so the table is compacted in place.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        // The record is copied because it is written back to slot kept, which may be slot i
        // itself.
        core::TransponderRecord r = db.transponder(i);
        if (r.satellite() == core::TransponderRecord::kDeleted) {
            continue;
        }
        // Example: after satellite 3 was emptied, a record of satellite 5 becomes satellite 4, and
        // records of satellites 0 to 3 keep their numbers.
        if (r.satellite() > satellite) {
            r.setSatellite(static_cast<std::uint8_t>(r.satellite() - 1));
        }
        db.transponder(kept) = r;
        // With five records and slots 1 and 3 dropped, map reads 0, kRemoved, 1, kRemoved, 2.
        map[static_cast<std::size_t>(i)] = kept++;
    }
    auto table = db.transponderTable();
    // The slots from kept up to the table's end are refilled with 0xFF records, so the freed top
    // slots hold the same bytes as a deleted slot.
    std::fill(table.begin() + kept, table.end(), holeRecord());
    db.setTransponderCount(static_cast<std::uint16_t>(kept));
    // Numbers at or beyond the table's capacity name no slot and are left as they are; 3500 too, which a slot map
    // of 3500 entries cannot look up.
    for (int s = 0; s < db.serviceCount(); ++s) {
        core::ServiceRecord& rec = db.service(s);
        const int tp = rec.transponderIndex();
        if (tp >= core::kMaxTransponders) {
            continue;
        }
        // A number between the old count and the capacity names no record and becomes 0xFFFF, as
        // does one whose record was dropped.
        const int to = tp < count ? map[static_cast<std::size_t>(tp)] : core::SlotMap::kRemoved;
        rec.setTransponderIndex(to == core::SlotMap::kRemoved ? kEmptyNumber : static_cast<std::uint16_t>(to));
    }
    core::TableChange change;
    change.transponders = mapOrEmpty(std::move(map));
    return change;
}

core::TableChange ClearTransponders(core::ChannelDatabase& db) {
    const int count = db.transponderCount();
    // Only the satellite byte is marked as deleted; the other bytes of each record stay as they
    // were.
    for (int t = 0; t < count; ++t) {
        db.transponder(t).setSatellite(core::TransponderRecord::kDeleted);
    }
    db.setTransponderCount(0);
    for (int s = 0; s < db.serviceCount(); ++s) {
        core::ServiceRecord& rec = db.service(s);
        const int tp = rec.transponderIndex();
        // Example: with 10 transponders, a service on 4 gets 255 and one on 20 gets 0xFFFF, while
        // one above kMaxTransponders keeps its number.
        if (tp < count) {
            rec.setTransponderIndex(255);
        } else if (tp <= core::kMaxTransponders) {
            rec.setTransponderIndex(kEmptyNumber);
        }
    }
    core::TableChange change;
    if (count > 0) {
        // Every former slot is reported as removed. An empty table reports no change.
        change.transponders = core::SlotMap(std::vector<int>(static_cast<std::size_t>(count), core::SlotMap::kRemoved));
    }
    return change;
}

std::vector<int> transpondersOfSatellite(const core::ChannelDatabase& db, int satellite) {
    std::vector<int> slots;
    for (int t = 0; t < db.transponderCount(); ++t) {
        if (db.transponder(t).satellite() == satellite) {
            slots.push_back(t);
        }
    }
    return slots;
}

} // namespace orbedit::edit
