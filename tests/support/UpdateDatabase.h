#pragma once

#include "core/ChannelDatabase.h"

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

namespace orbedit::testsupport {

// What makeUpdateDatabase adds to its copy of a main database, so that comparing the two shows every colour.
struct UpdateChanges {
    // A satellite at a position no main satellite has (in the first free slot), with its transponders, each
    // carrying channelsPerTransponder channels.
    bool newSatellite = true;
    int newSatelliteTransponders = 3;
    // New transponders on the first main satellite, at frequencies it lacks by more than 1 MHz.
    int newTransponders = 2;
    // Channels on each new transponder: TV, radio and data in turn.
    int channelsPerTransponder = 3;
    // New channels (TV and radio in turn) on the first transponder of the first main satellite.
    int newChannels = 2;
    // One new TV channel on every main transponder without channels, so that such transponders show as
    // existing without channels (aqua).
    bool channelsOnEmptyTransponders = true;
};

// Texts and numbers of what makeUpdateDatabase adds.
inline constexpr const char* kNewSatelliteName = "New Sat";
inline constexpr std::uint16_t kNewSatelliteFirstPosition = 1300; // 130.0 E, moved on while a main one has it

// An update database: a copy of `main` (same model, favourites and all) with the changes added, within the
// model's capacities. Added channels get service IDs and PIDs no main channel has.
inline core::ChannelDatabase makeUpdateDatabase(const core::ChannelDatabase& main, const UpdateChanges& changes = {}) {
    core::ChannelDatabase db = main;
    const int capacity = static_cast<int>(db.serviceCapacity());

    std::set<std::tuple<int, int, int>> usedChannels;
    for (int s = 0; s < main.serviceCount(); ++s) {
        const core::ServiceRecord& r = main.service(s);
        usedChannels.emplace(r.serviceId(), r.audioPid(), r.videoPid());
    }
    int serial = 0;
    const auto addChannel = [&](int tp, int type) {
        if (db.serviceCount() >= capacity) {
            return;
        }
        int sid = 0;
        int apid = 0;
        int vpid = 0;
        do {
            ++serial;
            sid = 40000 + serial % 25000;
            apid = 3000 + serial % 4000;
            vpid = type == 1 ? 1000 + serial % 2000 : 0;
        } while (usedChannels.contains({sid, apid, vpid}));
        usedChannels.emplace(sid, apid, vpid);
        const int slot = db.serviceCount();
        core::ServiceRecord r = core::ServiceRecord::emptySlot();
        r.setIndex(static_cast<std::uint16_t>(slot));
        static const char* const kKinds[] = {"", "New TV ", "New Radio ", "New Data "};
        r.setServiceName(kKinds[type] + std::to_string(serial));
        r.setProviderName("Update");
        r.setLanguage("eng");
        r.setServiceType(static_cast<std::uint8_t>(type));
        r.setTransponderIndex(static_cast<std::uint16_t>(tp));
        r.setServiceId(static_cast<std::uint16_t>(sid));
        r.setAudioPid(static_cast<std::uint16_t>(apid));
        r.setVideoPid(static_cast<std::uint16_t>(vpid));
        r.setPcrPid(static_cast<std::uint16_t>(vpid != 0 ? vpid : apid));
        r.bytes[26] = 'E';
        db.putService(slot, r);
        db.setServiceCount(static_cast<std::uint16_t>(slot + 1));
    };
    const auto transpondersOf = [&](int sat) {
        int n = 0;
        for (int t = 0; t < db.transponderCount(); ++t) {
            n += db.transponder(t).satellite() == sat ? 1 : 0;
        }
        return n;
    };
    const auto addTransponder = [&](int sat, std::uint32_t mhz, int pol, int sr) {
        const int t = db.transponderCount();
        if (t >= core::kMaxTransponders || transpondersOf(sat) >= core::kMaxTranspondersPerSatellite) {
            return -1;
        }
        core::TransponderRecord r;
        r.setSatellite(static_cast<std::uint8_t>(sat));
        r.setIndex(static_cast<std::uint16_t>(t));
        r.setFrequency(mhz * 1000);
        r.setSymbolRate(static_cast<std::uint16_t>(sr));
        r.setTuning(0x33); // FEC 3/4, both creation bits
        r.setPolarization(pol);
        db.transponder(t) = r;
        db.setTransponderCount(static_cast<std::uint16_t>(t + 1));
        return t;
    };
    const auto addChannels = [&](int tp) {
        for (int c = 0; c < changes.channelsPerTransponder; ++c) {
            addChannel(tp, 1 + c % 3);
        }
    };

    int first = -1;
    for (int s = 0; s < core::kSatelliteSlots && first < 0; ++s) {
        first = main.satellite(s).inUse() ? s : -1;
    }
    if (changes.channelsOnEmptyTransponders) {
        // A main transponder lists the channels of every transponder of its satellite with its `index`.
        std::unordered_map<std::uint32_t, int> channels;
        for (int s = 0; s < main.serviceCount(); ++s) {
            const int tp = main.service(s).transponderIndex();
            if (tp < main.transponderCount()) {
                ++channels[static_cast<std::uint32_t>(main.transponder(tp).satellite()) << 16 |
                           main.transponder(tp).index()];
            }
        }
        for (int t = 0; t < main.transponderCount(); ++t) {
            const core::TransponderRecord& tp = main.transponder(t);
            if (!channels.contains(static_cast<std::uint32_t>(tp.satellite()) << 16 | tp.index())) {
                addChannel(t, 1);
            }
        }
    }
    if (first >= 0) {
        int firstTp = -1;
        for (int t = 0; t < db.transponderCount() && firstTp < 0; ++t) {
            firstTp = db.transponder(t).satellite() == first ? t : -1;
        }
        for (int c = 0; c < changes.newChannels && firstTp >= 0; ++c) {
            addChannel(firstTp, 1 + c % 2);
        }
        std::uint32_t mhz = 10705;
        for (int n = 0; n < changes.newTransponders; ++n) {
            const auto near = [&](std::uint32_t f) {
                for (int t = 0; t < db.transponderCount(); ++t) {
                    const core::TransponderRecord& tp = db.transponder(t);
                    const long long d = static_cast<long long>(tp.frequency() / 1000) - f;
                    if (tp.satellite() == first && d >= -2 && d <= 2) {
                        return true;
                    }
                }
                return false;
            };
            while (near(mhz)) {
                mhz += 7;
            }
            const int t = addTransponder(first, mhz, n % 2, 27500);
            if (t >= 0) {
                addChannels(t);
            }
        }
    }
    if (changes.newSatellite) {
        int slot = -1;
        for (int s = 0; s < core::kSatelliteSlots && slot < 0; ++s) {
            slot = db.satellite(s).inUse() ? -1 : s;
        }
        if (slot >= 0) {
            std::uint16_t position = kNewSatelliteFirstPosition;
            const auto taken = [&](std::uint16_t p) {
                for (int s = 0; s < core::kSatelliteSlots; ++s) {
                    const core::SatelliteRecord r = db.satellite(s);
                    if (r.inUse() && r.position() == p && r.direction() == 2) {
                        return true;
                    }
                }
                return false;
            };
            while (taken(position)) {
                ++position;
            }
            core::SatelliteRecord r = core::SatelliteRecord::freeSlot();
            r.setName(kNewSatelliteName);
            r.setPosition(position);
            r.setIndex(static_cast<std::uint8_t>(slot));
            r.setInUse(true);
            r.setLnbLowFreq(9750);
            r.setLnbHighFreq(10600);
            r.setDirection(2);
            db.setSatellite(slot, r);
            db.countSatellites();
            for (int n = 0; n < changes.newSatelliteTransponders; ++n) {
                const int t =
                    addTransponder(slot, 10714 + 17 * static_cast<std::uint32_t>(n), n % 2, n % 3 == 0 ? 27500 : 22000);
                if (t >= 0) {
                    addChannels(t);
                }
            }
        }
    }
    db.countSatellites();
    return db;
}

} // namespace orbedit::testsupport
