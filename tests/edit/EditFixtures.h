#pragma once

#include "core/ChannelDatabase.h"
#include "core/EmptyModelFiles.h"
#include "core/SlotMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace orbedit::edittest {

// A small random database in the shape files really have, with the awkward cases mixed in: satellites without a
// name or sharing one, transponder holes, two transponders of one satellite carrying the same number, services
// pointing nowhere, empty or blank names, service ID 0, empty PIDs, favourites holding a service twice.
struct RandomShape {
    int maxSatellites = 8;
    int maxTransponders = 60;
    int maxServices = 150;
    bool holes = true;
    // In-use services numbered 0xFFFF: never in a loaded file, but they end the receiver's deletion walk.
    bool emptyNumbers = false;
};

inline core::ChannelDatabase randomDatabase(std::mt19937& rng, const RandomShape& shape = {},
                                            core::ReceiverModel model = core::ReceiverModel::Model2) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](int percent) { return pick(0, 99) < percent; };
    static const char* const kSatNames[] = {"Astra 19.2", "Hotbird", "",           "  ",
                                            "Thor",       "astra",   "T\xfcrksat", "Eutelsat"};
    static const char* const kNames[] = {"", " ", "BBC One", "bbc one", "Arte", "Zdf", "\xc4mtv", "\x80 news", "Canal+",
                                         "  Arte", "Rai Uno", "rai uno", "9 Live", "~tilde",
                                         // Captions alike in their first 24 characters but for case.
                                         "Twenty chars channel", "TWENTY CHARS channel"};
    static const char* const kProviders[] = {"", "BBC", "ARD", "Canal+", "rai", "Canal Sat"};
    static const int kRates[] = {22000, 27500, 5000, 30000};

    core::ChannelDatabase db(model);
    db.config() = core::EmptyModelFiles::defaultConfig(model);
    const int satellites = pick(1, shape.maxSatellites);
    for (int s = 0; s < satellites; ++s) {
        core::SatelliteRecord r = core::SatelliteRecord::freeSlot();
        r.setName(kSatNames[pick(0, 7)]);
        r.setPosition(static_cast<std::uint16_t>(pick(0, 1800)));
        r.setIndex(static_cast<std::uint8_t>(s));
        r.setInUse(true);
        r.setDirection(pick(0, 2));
        db.setSatellite(s, r);
    }
    const int transponders = pick(0, shape.maxTransponders);
    for (int t = 0; t < transponders; ++t) {
        core::TransponderRecord r;
        if (shape.holes && chance(10)) {
            r.bytes.fill(0xFF);
        } else {
            r.setSatellite(static_cast<std::uint8_t>(pick(0, satellites - 1)));
            r.setIndex(static_cast<std::uint16_t>(t));
            r.setFrequency(static_cast<std::uint32_t>(pick(10700, 12750) * 1000));
            r.setSymbolRate(static_cast<std::uint16_t>(kRates[pick(0, 3)]));
            r.setTuning(static_cast<std::uint8_t>(0x30 | pick(0, 15)));
            // Another transponder of the same satellite with the same number: both show the same channels.
            if (t > 0 && chance(15)) {
                const core::TransponderRecord& other = db.transponder(pick(0, t - 1));
                if (other.satellite() != core::TransponderRecord::kDeleted) {
                    r.setSatellite(other.satellite());
                    r.setIndex(other.index());
                }
            }
        }
        db.transponder(t) = r;
    }
    db.setTransponderCount(static_cast<std::uint16_t>(transponders));
    const int services = pick(0, shape.maxServices);
    for (int s = 0; s < services; ++s) {
        core::ServiceRecord r = core::ServiceRecord::emptySlot();
        r.setIndex(shape.emptyNumbers && chance(3) ? core::ServiceRecord::kEmptyIndex : static_cast<std::uint16_t>(s));
        r.setServiceName(kNames[pick(0, 15)]);
        r.setProviderName(kProviders[pick(0, 5)]);
        const int where = pick(0, 99);
        const int tp = transponders > 0 && where < 90 ? pick(0, transponders - 1)
                       : where < 95                   ? 0xFFFF
                                                      : pick(transponders, 3499);
        r.setTransponderIndex(static_cast<std::uint16_t>(tp));
        r.setServiceId(static_cast<std::uint16_t>(chance(10) ? 0 : pick(1, 65535)));
        r.setVideoPid(static_cast<std::uint16_t>(chance(30) ? 0 : pick(1, 8191)));
        r.setAudioPid(static_cast<std::uint16_t>(chance(30) ? 0 : pick(1, 8191)));
        r.setPcrPid(static_cast<std::uint16_t>(pick(0, 8191)));
        r.setServiceType(static_cast<std::uint8_t>(pick(0, 9) < 5 ? 1 : pick(0, 3)));
        r.setLocked(chance(15));
        r.setScrambled(chance(30));
        db.putService(s, r);
    }
    db.setServiceCount(static_cast<std::uint16_t>(services));
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        core::FavouriteList list = db.favourites(k);
        list.clear();
        list.setTitle("List " + std::to_string(k + 1));
        const int n = services > 0 ? pick(0, 8) : 0;
        for (int i = 0; i < n; ++i) {
            list.append(static_cast<std::uint16_t>(pick(0, services - 1)));
        }
    }
    db.countSatellites();
    return db;
}

// Whole tables equal, bytes beyond the counts included.
inline ::testing::AssertionResult sameTables(const core::ChannelDatabase& a, const core::ChannelDatabase& b) {
    if (a.transponderCount() != b.transponderCount() || a.serviceCount() != b.serviceCount()) {
        return ::testing::AssertionFailure() << "counts " << a.transponderCount() << "/" << a.serviceCount() << " vs "
                                             << b.transponderCount() << "/" << b.serviceCount();
    }
    const auto ca = a.configOf().bytes();
    const auto cb = b.configOf().bytes();
    for (std::size_t i = 0; i < ca.size(); ++i) {
        if (ca[i] != cb[i]) {
            return ::testing::AssertionFailure() << "config byte " << i;
        }
    }
    for (int t = 0; t < core::kMaxTransponders; ++t) {
        if (a.transponder(t) != b.transponder(t)) {
            return ::testing::AssertionFailure() << "transponder slot " << t;
        }
    }
    for (std::size_t s = 0; s < a.serviceCapacity(); ++s) {
        if (a.service(static_cast<int>(s)) != b.service(static_cast<int>(s))) {
            return ::testing::AssertionFailure() << "service slot " << s;
        }
    }
    return ::testing::AssertionSuccess();
}

// Marks every record with its slot in bytes no operation reads (a service's reserved1, a transponder's two
// reserved bytes), so that where each went can be told afterwards.
inline void tagRecords(core::ChannelDatabase& db) {
    for (int s = 0; s < db.serviceCount(); ++s) {
        core::writeLe16(&db.service(s).bytes[86], static_cast<std::uint16_t>(s + 1));
    }
    for (int t = 0; t < db.transponderCount(); ++t) {
        core::TransponderRecord& r = db.transponder(t);
        if (r.satellite() != core::TransponderRecord::kDeleted) {
            r.bytes[1] = static_cast<std::uint8_t>((t + 1) & 0xFF);
            r.bytes[11] = static_cast<std::uint8_t>((t + 1) >> 8);
        }
    }
}

// Every record of `before` is where the map says, or gone when it says -1; nothing else is in the table.
inline ::testing::AssertionResult mapsAgree(const core::ChannelDatabase& before, const core::ChannelDatabase& after,
                                            const core::TableChange& change) {
    std::map<int, int> serviceAt;
    for (int s = 0; s < after.serviceCount(); ++s) {
        const int tag = core::readLe16(&after.service(s).bytes[86]);
        if (tag != 0) {
            serviceAt[tag - 1] = s;
        }
    }
    for (int s = 0; s < before.serviceCount(); ++s) {
        const auto found = serviceAt.find(s);
        const int now = found == serviceAt.end() ? core::SlotMap::kRemoved : found->second;
        if (change.services(s) != now) {
            return ::testing::AssertionFailure()
                   << "service " << s << " mapped to " << change.services(s) << " but is in " << now;
        }
    }
    std::map<int, int> transponderAt;
    for (int t = 0; t < after.transponderCount(); ++t) {
        const core::TransponderRecord& r = after.transponder(t);
        if (r.satellite() != core::TransponderRecord::kDeleted) {
            transponderAt[(r.bytes[1] | r.bytes[11] << 8) - 1] = t;
        }
    }
    for (int t = 0; t < before.transponderCount(); ++t) {
        if (before.transponder(t).satellite() == core::TransponderRecord::kDeleted) {
            continue; // a hole is no record; it either stays a hole or goes
        }
        const auto found = transponderAt.find(t);
        const int now = found == transponderAt.end() ? core::SlotMap::kRemoved : found->second;
        // A transponder deleted as a hole stays where the map says, as that hole, until the next compaction.
        const int mapped = change.transponders(t);
        if (now == core::SlotMap::kRemoved && mapped >= 0 && mapped < after.transponderCount() &&
            after.transponder(mapped).satellite() == core::TransponderRecord::kDeleted) {
            continue;
        }
        if (change.transponders(t) != now) {
            return ::testing::AssertionFailure()
                   << "transponder " << t << " mapped to " << change.transponders(t) << " but is in " << now;
        }
    }
    return ::testing::AssertionSuccess();
}

// Stored favourite list k, its entries below the count.
inline std::vector<int> storedList(const core::ChannelDatabase& db, int k) {
    const core::FavouriteList list = db.favourites(k);
    std::vector<int> out;
    for (std::size_t i = 0; i < list.count(); ++i) {
        out.push_back(list.entry(i));
    }
    return out;
}

} // namespace orbedit::edittest
