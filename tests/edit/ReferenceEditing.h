/*
 * Reference editing operations that change a ChannelDatabase in place, one record at a time, so
 * tests can compare other code against them. deleteSatellite calls deleteTransponder for each of
 * the satellite's transponders. deleteTransponder wipes the record and hands off to
 * deleteServicesOfTransponder, which calls deleteService once per match. compactAfterSatellite
 * then closes the gaps and renumbers every reference. clean compacts the tables and remaps the
 * favourites, finds duplicates through listedServices, and merges them in the favourite lists. It
 * then clicks through a ViewModel built over the same database, deleting and logging into a
 * CleanRun. duplicates relies on that preparation, because it treats service numbers as slots.
 */
#pragma once

// The step-by-step procedures that define the operations, written out as slowly and literally as they read:
// one service removed and the table shifted at a time, walks that start again after every removal, a clean-up
// that clicks through the lists the views show. The one-pass operations must leave exactly the same tables and
// write exactly the same log.

#include "core/ChannelDatabase.h"
#include "edit/CleanOptions.h"
#include "views/ViewModel.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace orbedit::edittest::reference {

// Removes one slot by moving each later record down by one. For example, with 3 services and slot
// 0, slot 0 takes slot 1's record, slot 1 takes slot 2's, slot 2 becomes empty and the count drops
// to 2.
inline void deleteService(core::ChannelDatabase& db, int slot) {
    const int n = db.serviceCount();
    // A slot at or past the count is ignored and the database is left unchanged.
    if (slot >= n) {
        return;
    }
    // When only one service is left, clearServices is used instead of the shift.
    if (n == 1) {
        db.clearServices();
        return;
    }
    for (int i = slot; i < n - 1; ++i) {
        db.putService(i, db.serviceAt(i + 1));
    }
    // The vacated last slot is overwritten with an empty record, so no copy of the moved record is
    // left above the new count.
    db.putService(n - 1, core::ServiceRecord::emptySlot());
    db.setServiceCount(static_cast<std::uint16_t>(n - 1));
}

// Scans from slot 0 and deletes each service whose transponder number is t. It stops early at the
// first record whose index is 0xFFFF, even if the count says there are more.
inline void deleteServicesOfTransponder(core::ChannelDatabase& db, int t) {
    int i = 0;
    while (i < db.serviceCount()) {
        const core::ServiceRecord s = db.serviceAt(i);
        if (s.transponderIndex() == t) {
            deleteService(db, i);
            // After a removal the walk starts again from slot 0 instead of staying at i. Every
            // earlier slot is read again, and the record shifted into i is still checked.
            i = 0;
        } else if (s.index() == 0xFFFF) {
            break;
        } else {
            ++i;
        }
    }
}

inline void deleteTransponder(core::ChannelDatabase& db, int slot) {
    // The record is wiped first, but its services still hold the number t, so they match below.
    // The wiped record stays in its slot, so the other transponder numbers of the same satellite
    // keep pointing at the right records until compaction.
    db.transponder(slot).bytes.fill(0xFF);
    deleteServicesOfTransponder(db, slot);
}

// Rebuilds the transponder table without the records whose satellite is 255 and lowers each
// satellite number above a by one. Records keep their relative order, and every service's
// transponder number is then translated through the old-to-new map.
inline void compactAfterSatellite(core::ChannelDatabase& db, int a) {
    std::vector<core::TransponderRecord> fresh(core::kMaxTransponders);
    for (auto& r : fresh) {
        r.bytes.fill(0xFF);
    }
    // Maps old slots to new ones. Dropped and unused slots keep 0xFFFF.
    std::vector<int> map(core::kMaxTransponders, 0xFFFF);
    int n = 0;
    for (int i = 0; i < db.transponderCount(); ++i) {
        core::TransponderRecord r = db.transponder(i);
        if (r.satellite() == 255) {
            continue;
        }
        // Example with a = 1: a record on satellite 2 moves to satellite 1, while records on
        // satellites 0 and 1 keep their numbers.
        if (r.satellite() > a) {
            r.setSatellite(static_cast<std::uint8_t>(r.satellite() - 1));
        }
        fresh[static_cast<std::size_t>(n)] = r;
        map[static_cast<std::size_t>(i)] = n++;
    }
    // Every slot is written, so the slots from n upward end up holding the all-0xFF records from
    // fresh.
    for (int i = 0; i < core::kMaxTransponders; ++i) {
        db.transponder(i) = fresh[static_cast<std::size_t>(i)];
    }
    db.setTransponderCount(static_cast<std::uint16_t>(n));
    for (int i = 0; i < db.serviceCount(); ++i) {
        const int tp = db.service(i).transponderIndex();
        // Numbers at or above kMaxTransponders are left as they are. A service that pointed at a
        // dropped record gets 0xFFFF.
        if (tp < core::kMaxTransponders) {
            db.service(i).setTransponderIndex(static_cast<std::uint16_t>(map[static_cast<std::size_t>(tp)]));
        }
    }
}

inline void deleteSatellite(core::ChannelDatabase& db, int a) {
    // The count is read before anything changes and bounds the shift of the satellite records
    // below.
    const int count = db.countSatellites();
    // The list is taken once, up front. deleteTransponder does not move records, so every number
    // in it stays valid throughout the loop.
    for (const std::uint16_t t : db.listSatelliteTransponders(a)) {
        deleteTransponder(db, t);
    }
    compactAfterSatellite(db, a);
    // Example with count 3 and a = 0: slot 0 gets slot 1's record renumbered 0, slot 1 gets slot
    // 2's renumbered 1, and slot 2 is freed.
    for (int i = a; i <= count - 2; ++i) {
        core::SatelliteRecord r = db.satellite(i + 1);
        r.setIndex(static_cast<std::uint8_t>(i));
        db.setSatellite(i, r);
    }
    db.setSatellite(count - 1, core::SatelliteRecord::freeSlot());
    db.countSatellites();
    // The favourites are remapped last, after the services, transponders and satellites have all
    // been settled.
    db.remapFavourites();
}

// The log lines in the order they were written, plus the number of services deleted. Transponders
// are not counted.
struct CleanRun {
    std::vector<std::string> log;
    int deleted = 0;
};

// Strips every byte at or below space from both ends. The unsigned cast keeps bytes from 0x80
// upward, which would compare below space as signed chars.
inline std::string trim(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') {
        ++b;
    }
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') {
        --e;
    }
    return s.substr(b, e - b);
}

inline std::string fec(int f) {
    static const char* const kNames[] = {"None", "1/2", "2/3", "3/4", "5/6", "7/8"};
    // Values 0 to 5 are named and anything above 5 gives "Auto". For example, 4 gives "5/6" and 9
    // gives "Auto".
    return f <= 5 ? kNames[f] : "Auto";
}

// The option rules, first rule that applies.
inline bool ruleDeletes(const core::ServiceRecord& sv, const edit::CleanOptions& o) {
    // A service with neither a video PID nor an audio PID counts as empty.
    const bool empty = sv.videoPid() == 0 && sv.audioPid() == 0;
    // A blank name after trimming, or service id 0, deletes the service whatever the options say.
    // The TV (1), radio (2) and data (3) rules each need an empty service and their own option,
    // and the lock rule needs cbCleanLock.
    return trim(sv.serviceName()).empty() || sv.serviceId() == 0 || (sv.serviceType() == 1 && empty && o.cbCleanTV) ||
           (sv.locked() && o.cbCleanLock) || (sv.serviceType() == 2 && empty && o.cbCleanRad) ||
           (sv.serviceType() == 3 && empty && o.cbCleanData);
}

// The numbers of the services the lists of the transponder page show, clicked through without deleting anything.
inline std::vector<int> listedServices(core::ChannelDatabase& db) {
    // The views are built over the same database and the transponder page is filled once.
    views::ViewModel views(db);
    views.pcByChange(views::PageTransponder);
    views.Fill_All();
    std::vector<int> listed;
    const int satellites = db.countSatellites();
    for (int s = 0; s < satellites; ++s) {
        // Satellites are visited in slot order, and each one's row is found by its tag rather than
        // its position in the list.
        views.SatListItemClick(views.satList().indexOfTag(s));
        for (int e = 0; e < views.tpList().count(); ++e) {
            // Clicking a row fills chanList with that transponder's services, so their tags are
            // collected in the order the views show them.
            views.TpListItemClick(e);
            for (const views::ListEntry& c : views.chanList().entries()) {
                listed.push_back(c.tag);
            }
        }
    }
    return listed;
}

// Duplicates by service number, on a prepared database (numbers are slots): every listed service the rules keep,
// in slot order, against every earlier one that is no duplicate itself, the first that matches being the keeper.
inline std::map<int, int> duplicates(core::ChannelDatabase& db, const edit::CleanOptions& o) {
    const std::vector<int> listed = listedServices(db);
    // Types 1 and 2 each form their own class, and every other type falls into class 3. For
    // example, types 3 and 25 compare equal, but 1 and 3 do not.
    const auto typeClass = [](int type) { return type == 1 || type == 2 ? type : 3; };
    std::map<int, int> keeperOf;
    std::vector<int> keepers;
    for (int i = 0; i < db.serviceCount(); ++i) {
        const core::ServiceRecord& a = db.service(i);
        // A service that is not listed, or that the rules delete anyway, is neither a keeper nor a
        // duplicate.
        if (std::find(listed.begin(), listed.end(), i) == listed.end() || ruleDeletes(a, o)) {
            continue;
        }
        const core::TransponderRecord& ta = db.transponder(a.transponderIndex());
        // Satellites are compared by position and direction rather than by slot, so two slots at
        // the same position can still match.
        const core::SatelliteRecord sa = db.satellite(ta.satellite());
        bool duplicate = false;
        for (const int j : keepers) {
            const core::ServiceRecord& b = db.service(j);
            const core::TransponderRecord& tb = db.transponder(b.transponderIndex());
            const core::SatelliteRecord sb = db.satellite(tb.satellite());
            // The signed difference avoids unsigned wrap-around. For example, 11362000 against
            // 11363000 gives -1000 and matches, while 11364000 against 11362000 gives 2000 and
            // does not.
            const long long apart = static_cast<long long>(ta.frequency()) - tb.frequency();
            if (typeClass(a.serviceType()) == typeClass(b.serviceType()) && a.serviceId() == b.serviceId() &&
                sa.position() == sb.position() && sa.direction() == sb.direction() &&
                ta.polarization() == tb.polarization() && apart >= -1000 && apart <= 1000) {
                keeperOf[i] = j;
                duplicate = true;
                break;
            }
        }
        if (!duplicate) {
            // Only non-duplicates become keepers. If A, B and C all match each other, both B and C
            // map to A.
            keepers.push_back(i);
        }
    }
    return keeperOf;
}

// Each stored list walked in its order: an entry of a duplicate becomes its keeper's, or goes when the list holds
// the keeper already, as an entry of its own or from an earlier entry so changed.
inline void mergeFavourites(core::ChannelDatabase& db, const std::map<int, int>& keeperOf) {
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        core::FavouriteList list = db.favourites(k);
        std::vector<int> entries;
        for (std::size_t e = 0; e < list.count(); ++e) {
            entries.push_back(list.entry(e));
        }
        for (int& e : entries) {
            const auto keeper = keeperOf.find(e);
            if (keeper == keeperOf.end()) {
                continue;
            }
            // The search also sees entries already rewritten. With keepers 5→2 and 9→2, the list
            // [5, 9] becomes [2, 0xFFFF], and the list [2, 5] becomes [2, 0xFFFF].
            e = std::find(entries.begin(), entries.end(), keeper->second) != entries.end() ? 0xFFFF : keeper->second;
        }
        for (std::size_t e = 0; e < entries.size(); ++e) {
            list.setEntry(e, static_cast<std::uint16_t>(entries[e]));
        }
    }
}

// BtnStartCleanClick's preparation, AllChanClean and the final remap, through the lists of the views.
inline CleanRun clean(core::ChannelDatabase& db, const edit::CleanOptions& o) {
    CleanRun run;
    // The tables are compacted and the favourites remapped first, because duplicates assumes that
    // service numbers equal slots.
    db.compactTransponders();
    db.remapFavourites();
    std::map<int, int> keeperOf;
    if (o.cbCleanDup) {
        // Duplicates are found and favourites merged before anything is deleted, so keeperOf
        // describes the prepared tables.
        keeperOf = duplicates(db, o);
        mergeFavourites(db, keeperOf);
    }
    views::ViewModel views(db);
    views.pcByChange(views::PageTransponder);
    views.Fill_All();
    const int satellites = db.countSatellites();
    for (int s = 0; s < satellites; ++s) {
        const core::SatelliteRecord sat = db.satellite(s);
        // For example, position 192 with direction 2 logs "19.2  E". Any direction other than 1 or
        // 2 logs no letter.
        run.log.push_back("*** Scanning satellite : " + core::cp1252ToUtf8(sat.name()) + " - " +
                          std::to_string(sat.position() / 10) + "." + std::to_string(sat.position() % 10) + "  " +
                          (sat.direction() == 1   ? "W"
                           : sat.direction() == 2 ? "E"
                                                  : ""));
        views.SatListItemClick(views.satList().indexOfTag(s));
        // The list's tags are positions in the satellite's transponder list as it was when the list was filled.
        const std::vector<std::uint16_t> positions = db.listSatelliteTransponders(s);
        // A satellite with no transponder rows gets only its header line.
        if (views.tpList().count() == 0) {
            continue;
        }
        run.log.emplace_back("**  Scanning Transponders ...");
        const std::vector<views::ListEntry> tpEntries = views.tpList().entries();
        for (int e = 0; e < static_cast<int>(tpEntries.size()); ++e) {
            views.TpListItemClick(e);
            // The row's tag indexes positions, which gives the transponder's slot in the table.
            const int t = positions[static_cast<std::size_t>(tpEntries[static_cast<std::size_t>(e)].tag)];
            if (views.chanList().count() == 0) {
                // An empty transponder is deleted and logged only when cbCleanTP is set. Deleting
                // it wipes the record without compacting, so the later positions stay valid.
                if (o.cbCleanTP) {
                    run.log.push_back("    Deleting empty transponder " +
                                      tpEntries[static_cast<std::size_t>(e)].caption);
                    deleteTransponder(db, t);
                }
                continue;
            }
            run.log.push_back("    Scanning services for transponder " +
                              tpEntries[static_cast<std::size_t>(e)].caption);
            // The entries are copied before any deletion, so removing services does not change the
            // loop.
            const std::vector<views::ListEntry> channels = views.chanList().entries();
            for (const views::ListEntry& c : channels) {
                // The entry names its service by number; the service may have moved since the list was filled.
                int slot = 0;
                while (db.service(slot).index() != c.tag) {
                    ++slot;
                }
                // A copy is taken before deleting, so the log can still show the service's name,
                // provider and numbers afterwards.
                const core::ServiceRecord sv = db.serviceAt(slot);
                // keeperOf is keyed by service number, which equals the original slot on the
                // prepared tables.
                const auto keeper = keeperOf.find(sv.index());
                if (!ruleDeletes(sv, o) && keeper == keeperOf.end()) {
                    continue;
                }
                std::string keeperText;
                if (keeper != keeperOf.end()) {
                    int at = 0;
                    // The keeper's current slot is looked up only to read its name. The log shows
                    // the keeper's number.
                    while (db.service(at).index() != keeper->second) {
                        ++at;
                    }
                    keeperText = " - duplicate of slot " + std::to_string(keeper->second) + " [" +
                                 core::cp1252ToUtf8(db.service(at).serviceName()) + "]";
                }
                deleteService(db, slot);
                ++run.deleted;
                // Deleting a service does not touch the transponder table, so the transponder
                // record is still the service's own.
                const core::TransponderRecord& tp = db.transponder(sv.transponderIndex());
                run.log.push_back("    " + std::to_string(run.deleted) + " - Deleting channel [" +
                                  core::cp1252ToUtf8(sv.serviceName()) + "] - Tp " +
                                  std::to_string(tp.frequency() / 1000) + " " + (tp.polarization() == 1 ? "V" : "H") +
                                  " " + std::to_string(tp.symbolRate()) + " " + fec(tp.fec()) + " (" +
                                  core::cp1252ToUtf8(db.satellite(tp.satellite()).name()) +
                                  " - Prov: " + core::cp1252ToUtf8(sv.providerName()) + ")" +
                                  " - sID: " + std::to_string(sv.index()) +
                                  " - tID: " + std::to_string(sv.transponderIndex()) + keeperText);
            }
        }
    }
    if (o.cbCleanDup) {
        // This reports how many duplicates were found in keeperOf, not how many deletions were
        // counted in run.deleted.
        run.log.push_back("*** Duplicate channels deleted: " + std::to_string(keeperOf.size()));
    }
    // A final remap is applied after all deletions.
    db.remapFavourites();
    return run;
}

} // namespace orbedit::edittest::reference
