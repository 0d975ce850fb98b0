/*
 * Fixture for the update tests, holding two Model1 channel databases with default configuration
 * and the comparison built over them. Its helpers write satellite, transponder and service records
 * directly into either database. A test fills both sides, then calls select to build the
 * comparison's satellite list and pick one. It then reads transponder entries by their notes, or
 * runs merge, which hands the comparison's selection to UpdateMerge working on main.
 */
#pragma once

#include "core/ChannelDatabase.h"
#include "core/EmptyModelFiles.h"
#include "update/UpdateComparison.h"
#include "update/UpdateMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbedit::update::test {

// Two small hand-made databases: every test adds exactly the records it needs to both sides.
class UpdateFixture : public ::testing::Test {
protected:
    UpdateFixture() {
        // Each database's config is replaced by the default for its own model before any record is
        // added.
        main.config() = core::EmptyModelFiles::defaultConfig(main.model());
        update.config() = core::EmptyModelFiles::defaultConfig(update.model());
    }

    static int addSat(core::ChannelDatabase& db, int slot, const std::string& name, int position = 192,
                      int direction = 2) {
        // Starts from a free slot, so unset fields hold their empty values. slot is both the array
        // position and the record's index.
        core::SatelliteRecord r = core::SatelliteRecord::freeSlot();
        r.setName(name);
        r.setPosition(static_cast<std::uint16_t>(position));
        r.setIndex(static_cast<std::uint8_t>(slot));
        r.setInUse(true);
        r.setDirection(direction);
        r.setLnbLowFreq(9750);
        r.setLnbHighFreq(10600);
        db.setSatellite(slot, r);
        // The satellite count is recomputed after each write, so it includes the new record.
        db.countSatellites();
        return slot;
    }

    // `mhz` H or V ('H'/'V'), symbol rate, FEC 3/4.
    static int addTp(core::ChannelDatabase& db, int sat, int mhz, char pol = 'H', int sr = 27500) {
        const int t = db.transponderCount();
        core::TransponderRecord r;
        r.setSatellite(static_cast<std::uint8_t>(sat));
        r.setIndex(static_cast<std::uint16_t>(t));
        // MHz to kHz: 11778 becomes 11778000.
        r.setFrequency(static_cast<std::uint32_t>(mhz) * 1000);
        r.setSymbolRate(static_cast<std::uint16_t>(sr));
        r.setTuning(0x30);
        r.setFec(3);
        // Only 'V' gives 1; any other character gives 0.
        r.setPolarization(pol == 'V' ? 1 : 0);
        db.transponder(t) = r;
        // The count is raised after the write, so the next call appends after this record.
        db.setTransponderCount(static_cast<std::uint16_t>(t + 1));
        return t;
    }

    // A channel whose key is made of `sid` (audio PID sid + 1, video PID sid + 2 for TV, 0 otherwise).
    static int addChannel(core::ChannelDatabase& db, int tp, int sid, int type = 1, const std::string& name = "") {
        const int s = db.serviceCount();
        core::ServiceRecord r = core::ServiceRecord::emptySlot();
        r.setIndex(static_cast<std::uint16_t>(s));
        r.setServiceName(name.empty() ? "Chan " + std::to_string(sid) : name);
        r.setProviderName("Prov");
        r.setLanguage("fra");
        r.setServiceType(static_cast<std::uint8_t>(type));
        r.setTransponderIndex(static_cast<std::uint16_t>(tp));
        r.setServiceId(static_cast<std::uint16_t>(sid));
        r.setAudioPid(static_cast<std::uint16_t>(sid + 1));
        // For sid 100: audio 101, video 102 when type is 1 (otherwise 0), and PCR 103.
        r.setVideoPid(static_cast<std::uint16_t>(type == 1 ? sid + 2 : 0));
        r.setPcrPid(static_cast<std::uint16_t>(sid + 3));
        db.putService(s, r);
        db.setServiceCount(static_cast<std::uint16_t>(s + 1));
        return s;
    }

    // Builds the lists and selects the update satellite in `slot`.
    void select(int slot) {
        // The satellite list is rebuilt before the tag lookup, so a satellite added since the last
        // fill is found. A missing tag fails the test and returns.
        cmp.FillUpdateSatList();
        const int entry = cmp.satList().indexOfTag(slot);
        ASSERT_GE(entry, 0);
        cmp.M_SatListItemClick(entry);
    }

    // The transponder entry whose caption starts with `key` ("11778 H 27500"), or -1.
    int tpEntry(const std::string& key) const {
        for (int i = 0; i < cmp.tpList().count(); ++i) {
            // Compares notes for equality, and the first matching entry wins.
            if (cmp.tpList().entry(i).notes == key) {
                return i;
            }
        }
        return -1;
    }

    EntryState stateOf(const std::string& key) const {
        const int i = tpEntry(key);
        EXPECT_GE(i, 0) << key;
        // A missing key is reported as a failure and read as Plain.
        return i >= 0 ? entryState(cmp.tpList().entry(i)) : EntryState::Plain;
    }

    bool tickedOf(const std::string& key) const {
        const int i = tpEntry(key);
        // A missing key reads as unticked, with no failure.
        return i >= 0 && cmp.tpList().entry(i).checked;
    }

    static std::vector<int> slotsOf(const UpdateGrid& grid) {
        std::vector<int> out;
        for (const UpdateGridRow& r : grid.visibleRows()) {
            out.push_back(r.service);
        }
        return out;
    }

    MergeResult merge(MergeOptions options = {}) {
        UpdateMerge m(main, cmp, options);
        // The selection is taken with the same conversion mode the merge runs under.
        return m.BtnStartUpClick(cmp.mergeSelection(options.conversionMode));
    }

    core::ChannelDatabase main{core::ReceiverModel::Model1};
    core::ChannelDatabase update{core::ReceiverModel::Model1};
    // Declared after main and update, so both exist when cmp is built from them.
    UpdateComparison cmp{main, update};
};

} // namespace orbedit::update::test
