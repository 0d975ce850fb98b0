/*
 * Provides the base fixture for view tests: a Model2 ChannelDatabase set to its default
 * configuration and a ViewModel bound to it. The helpers write satellite, transponder and service
 * records straight into db, and the views read them only when a test calls Fill_All,
 * RebuildDisplayOrder or another handler. Transponders and services are appended at the current
 * count, and the returned index is what the next helper takes as its parent.
 */
#pragma once

#include "core/ChannelDatabase.h"
#include "core/EmptyModelFiles.h"
#include "views/ViewModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbedit::views::test {

// A small hand-made database: every test adds exactly the records it needs.
class ViewFixture : public ::testing::Test {
protected:
    ViewFixture() { db.config() = core::EmptyModelFiles::defaultConfig(db.model()); }

    // The record starts from a free slot and is marked in use; countSatellites runs after each
    // write.
    int addSat(int slot, const std::string& name, int position = 192, int direction = 2) {
        core::SatelliteRecord r = core::SatelliteRecord::freeSlot();
        r.setName(name);
        r.setPosition(static_cast<std::uint16_t>(position));
        r.setIndex(static_cast<std::uint8_t>(slot));
        r.setInUse(true);
        r.setDirection(direction);
        db.setSatellite(slot, r);
        db.countSatellites();
        return slot;
    }

    // The new transponder goes at the current count and the count grows by one, so indexes run 0,
    // 1, 2 in the order of the calls.
    int addTp(int sat, int index, std::uint32_t freqKHz = 11778000, int pol = 1, int sr = 27500, int fec = 3) {
        const int t = db.transponderCount();
        core::TransponderRecord r;
        r.setSatellite(static_cast<std::uint8_t>(sat));
        r.setIndex(static_cast<std::uint16_t>(index));
        r.setFrequency(freqKHz);
        r.setPolarization(pol);
        r.setSymbolRate(static_cast<std::uint16_t>(sr));
        r.setFec(fec);
        db.transponder(t) = r;
        db.setTransponderCount(static_cast<std::uint16_t>(t + 1));
        return t;
    }

    // Tests brace-initialise this in field order: name, provider, language, type, scrambled,
    // locked, CA code.
    struct Svc {
        std::string name = "Chan";
        std::string provider = "Prov";
        std::string language = "fra";
        int type = 1;
        bool scrambled = false;
        bool locked = false;
        int ca = 0;
    };

    // IDs and PIDs come from the slot, so slot 2 gets service ID 102, video 202, audio 302 and PCR
    // 402; only CA slot 0 is set.
    int addService(int tp, const Svc& v) {
        const int s = db.serviceCount();
        core::ServiceRecord r = core::ServiceRecord::emptySlot();
        r.setIndex(static_cast<std::uint16_t>(s));
        r.setServiceName(v.name);
        r.setProviderName(v.provider);
        r.setLanguage(v.language);
        r.setServiceType(static_cast<std::uint8_t>(v.type));
        r.setTransponderIndex(static_cast<std::uint16_t>(tp));
        r.setServiceId(static_cast<std::uint16_t>(100 + s));
        r.setVideoPid(static_cast<std::uint16_t>(200 + s));
        r.setAudioPid(static_cast<std::uint16_t>(300 + s));
        r.setPcrPid(static_cast<std::uint16_t>(400 + s));
        r.setScrambled(v.scrambled);
        r.setLocked(v.locked);
        r.setCaSystem(0, static_cast<std::uint8_t>(v.ca));
        db.putService(s, r);
        db.setServiceCount(static_cast<std::uint16_t>(s + 1));
        return s;
    }

    int addNamed(int tp, const std::string& name) {
        Svc v;
        v.name = name;
        return addService(tp, v);
    }

    static std::vector<std::string> captions(const ListModel& list) {
        std::vector<std::string> out;
        for (const ListEntry& e : list.entries()) {
            out.push_back(e.caption);
        }
        return out;
    }

    // Display order holds service slots, which are mapped back to names read from db.
    std::vector<std::string> orderNames() const {
        std::vector<std::string> out;
        for (int slot : views.displayOrder().serviceSlots()) {
            out.push_back(db.service(slot).serviceName());
        }
        return out;
    }

    // db is declared before views, so it is already built when views{db} binds to it.
    core::ChannelDatabase db{core::ReceiverModel::Model2};
    ViewModel views{db};
};

} // namespace orbedit::views::test
