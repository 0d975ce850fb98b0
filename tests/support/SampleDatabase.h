/*
 * Builds test channel databases from arithmetic on each loop index, so the same arguments always
 * give the same records. Satellites are filled first, then transponders spread round-robin over
 * the satellites, then services spread round-robin over the transponders, and finally favourite
 * lists drawn from the services. Each record count is set after its fill loop, and
 * makeFullModel1Database picks one large Model1 size.
 */
#pragma once

#include "core/ChannelDatabase.h"
#include "core/EmptyModelFiles.h"

#include <cstdio>
#include <string>

namespace orbedit::testsupport {

// A deterministic database of the given size with realistic-looking records: satellites in use, transponders
// spread over them, services with names, providers, PIDs and CA codes, and favourite lists.
inline core::ChannelDatabase makeDatabase(core::ReceiverModel model, int satellites, int transponders, int services,
                                          int favouritesPerList) {
    core::ChannelDatabase db(model);
    db.config() = core::EmptyModelFiles::defaultConfig(model);
    // Satellite s gets position 10s+5 and index s, with direction 2 when s is even and 1 when odd;
    // for example, s=3 gives position 35 and direction 1.
    for (int s = 0; s < satellites; ++s) {
        core::SatelliteRecord r = core::SatelliteRecord::freeSlot();
        r.setName("Sat " + std::to_string(s));
        r.setPosition(static_cast<std::uint16_t>(10 * s + 5));
        r.setIndex(static_cast<std::uint8_t>(s));
        r.setInUse(true);
        r.setLnbLowFreq(9750);
        r.setLnbHighFreq(10600);
        r.setDirection(s % 2 == 0 ? 2 : 1);
        db.setSatellite(s, r);
    }
    for (int t = 0; t < transponders; ++t) {
        core::TransponderRecord r;
        r.setSatellite(static_cast<std::uint8_t>(t % satellites));
        r.setIndex(static_cast<std::uint16_t>(t));
        // The offset is (7919t mod 2050) times 1000, keeping frequencies within
        // 10700000..12749000: t=0 gives 10700000, and t=1 gives 1769, so 12469000.
        r.setFrequency(static_cast<std::uint32_t>(10700000 + (t * 7919 % 2050) * 1000));
        r.setSymbolRate(static_cast<std::uint16_t>(t % 3 == 0 ? 27500 : 22000));
        // The shift binds tighter than the OR, so t=3 gives 0x30|0x08|3 = 0x3B.
        r.setTuning(static_cast<std::uint8_t>(0x30 | (t % 2) << 3 | (t % 6)));
        db.transponder(t) = r;
    }
    db.setTransponderCount(static_cast<std::uint16_t>(transponders));
    static const char* const kProviders[] = {"Canal+", "BBC", "ARD", "RAI", "Nilesat", "Sky", "TPS", "Orange"};
    for (int s = 0; s < services; ++s) {
        core::ServiceRecord r = core::ServiceRecord::emptySlot();
        r.setIndex(static_cast<std::uint16_t>(s));
        r.setServiceName("Channel " + std::to_string(s) + (s % 7 == 0 ? " HD" : ""));
        r.setProviderName(kProviders[s % 8]);
        r.setLanguage(s % 3 == 0 ? "fra" : (s % 3 == 1 ? "eng" : "ara"));
        r.setServiceType(static_cast<std::uint8_t>(s % 10 == 9 ? 2 : (s % 50 == 49 ? 3 : 1)));
        r.setTransponderIndex(static_cast<std::uint16_t>(s % transponders));
        r.setServiceId(static_cast<std::uint16_t>(1000 + s));
        r.setVideoPid(static_cast<std::uint16_t>(100 + s % 900));
        r.setAudioPid(static_cast<std::uint16_t>(200 + s % 900));
        r.setPcrPid(static_cast<std::uint16_t>(100 + s % 900));
        // Every fourth service is scrambled and gets 1 + s%12 in CA slot 0: s=4 gives 5, s=12
        // gives 1.
        r.setCaSystem(0, static_cast<std::uint8_t>(s % 4 == 0 ? 1 + s % 12 : 0));
        r.setScrambled(s % 4 == 0);
        r.setLocked(s % 97 == 0);
        r.bytes[26] = static_cast<std::uint8_t>('E' + s % 3);
        db.putService(s, r);
    }
    db.setServiceCount(static_cast<std::uint16_t>(services));
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        core::FavouriteList list = db.favourites(k);
        list.clear();
        for (int i = 0; i < favouritesPerList && i < services; ++i) {
            // Entry i of list k is (13i + 101k) mod services, for example 127 mod services for
            // i=2, k=1; a list never holds more entries than there are services.
            list.append(static_cast<std::uint16_t>((i * 13 + k * 101) % services));
        }
    }
    db.countSatellites();
    return db;
}

inline core::ChannelDatabase makeFullModel1Database() {
    return makeDatabase(core::ReceiverModel::Model1, 80, 3500, 8000, 500);
}

} // namespace orbedit::testsupport
