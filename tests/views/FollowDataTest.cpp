// After a change of the data the views rebuild once: they show what a full refill followed by selecting the kept
// state again shows, on every page and filter; what came out the same keeps its revision.
#include "ViewFixture.h"

#include <algorithm>
#include <functional>

namespace orbedit::views::test {
namespace {

class FollowData : public ViewFixture {
protected:
    FollowData() {
        addSat(0, "Astra", 192);
        addSat(1, "Hotbird", 130, 1);
        const int t0 = addTp(0, 0, 11778000);
        const int t1 = addTp(0, 1, 12188000);
        const int t2 = addTp(1, 2, 10971000);
        const char* const providers[] = {"Canal+", "BBC", "RAI", "1TV"};
        const char* const languages[] = {"fra", "eng", "ita", "---"};
        for (int s = 0; s < 16; ++s) {
            Svc v;
            v.name = "Chan " + std::to_string(15 - s);
            v.provider = providers[s % 4];
            v.language = languages[s % 4];
            v.type = s % 5 == 4 ? 2 : 1;
            v.scrambled = s % 3 == 0;
            v.ca = s % 3 == 0 ? 1 + s % 2 : 0;
            addService(s % 3 == 0 ? t0 : (s % 3 == 1 ? t1 : t2), v);
        }
    }

    static void expectSame(const ViewModel& a, const ViewModel& b) {
        const auto same = [](const ListModel& x, const ListModel& y, const char* name) {
            EXPECT_EQ(x.entries(), y.entries()) << name;
            EXPECT_EQ(x.header(), y.header()) << name;
            EXPECT_EQ(x.footer(), y.footer()) << name;
            EXPECT_EQ(x.selectedIndex(), y.selectedIndex()) << name;
        };
        same(a.satList(), b.satList(), "satellites");
        same(a.tpList(), b.tpList(), "transponders");
        same(a.chanList(), b.chanList(), "channels");
        same(a.provList(), b.provList(), "providers");
        same(a.caIdList(), b.caIdList(), "CA systems");
        same(a.lgList(), b.lgList(), "languages");
        EXPECT_EQ(a.options(), b.options());
        EXPECT_EQ(a.tvGrid().serviceSlots(), b.tvGrid().serviceSlots());
        EXPECT_EQ(a.tvGrid().caption(), b.tvGrid().caption());
        EXPECT_EQ(a.radioGrid().serviceSlots(), b.radioGrid().serviceSlots());
        EXPECT_EQ(a.displayOrder().serviceSlots(), b.displayOrder().serviceSlots());
        EXPECT_EQ(a.state(), b.state());
        const ViewCatalog& x = a.catalog();
        const ViewCatalog& y = b.catalog();
        EXPECT_EQ(x.satellites, y.satellites);
        EXPECT_EQ(x.providers, y.providers);
        EXPECT_EQ(x.languages, y.languages);
        EXPECT_EQ(x.caSystems, y.caSystems);
        EXPECT_EQ(x.satelliteFirst, y.satelliteFirst);
        EXPECT_EQ(x.providerFirst, y.providerFirst);
        EXPECT_EQ(x.languageFirst, y.languageFirst);
        EXPECT_EQ(x.caSystemFirst, y.caSystemFirst);
    }

    // Moves services as a deletion or an insertion does: the survivors keep their records and their order.
    // Returns the move (old slot to new slot, -1 for the removed ones).
    std::vector<int> removeSlots(const std::vector<int>& gone) {
        std::vector<int> moved;
        int next = 0;
        for (int o = 0; o < db.serviceCount(); ++o) {
            if (std::find(gone.begin(), gone.end(), o) != gone.end()) {
                moved.push_back(-1);
            } else {
                moved.push_back(next);
                db.putService(next++, db.service(o));
            }
        }
        db.setServiceCount(static_cast<std::uint16_t>(next));
        return moved;
    }
    // Satellite 0 deleted as the editor deletes one: its transponders and their channels leave, the transponders
    // that stay move down and the satellites after it take the slot before theirs.
    std::vector<int> deleteFirstSatellite() {
        std::vector<int> tpMap;
        int keptTps = 0;
        for (int t = 0; t < db.transponderCount(); ++t) {
            core::TransponderRecord r = db.transponder(t);
            if (r.satellite() == 0) {
                tpMap.push_back(-1);
                continue;
            }
            r.setSatellite(static_cast<std::uint8_t>(r.satellite() - 1));
            db.transponder(keptTps) = r;
            tpMap.push_back(keptTps++);
        }
        db.setTransponderCount(static_cast<std::uint16_t>(keptTps));
        std::vector<int> moved;
        int next = 0;
        for (int o = 0; o < db.serviceCount(); ++o) {
            const int tp = db.service(o).transponderIndex();
            if (tp < static_cast<int>(tpMap.size()) && tpMap[static_cast<std::size_t>(tp)] < 0) {
                moved.push_back(-1);
                continue;
            }
            core::ServiceRecord r = db.service(o);
            if (tp < static_cast<int>(tpMap.size())) {
                r.setTransponderIndex(static_cast<std::uint16_t>(tpMap[static_cast<std::size_t>(tp)]));
            }
            db.putService(next, r);
            moved.push_back(next++);
        }
        db.setServiceCount(static_cast<std::uint16_t>(next));
        for (int i = 0; i + 1 < core::kSatelliteSlots; ++i) {
            core::SatelliteRecord r = db.satellite(i + 1);
            r.setIndex(static_cast<std::uint8_t>(i));
            db.setSatellite(i, r);
        }
        db.setSatellite(core::kSatelliteSlots - 1, core::SatelliteRecord::freeSlot());
        db.countSatellites();
        return moved;
    }

    std::vector<int> insertAt(int slot, const core::ServiceRecord& record) {
        std::vector<int> moved;
        for (int o = 0; o < db.serviceCount(); ++o) {
            moved.push_back(o < slot ? o : o + 1);
        }
        for (int o = db.serviceCount(); o > slot; --o) {
            db.putService(o, db.service(o - 1));
        }
        db.putService(slot, record);
        db.setServiceCount(static_cast<std::uint16_t>(db.serviceCount() + 1));
        return moved;
    }
};

TEST_F(FollowData, ShowsWhatARefillAndRestoreShowOnEveryPageAndFilter) {
    const struct View {
        const char* what;
        std::function<void(ViewModel&)> select;
    } views[] = {
        {"a transponder of the second satellite",
         [](ViewModel& v) {
             v.pcByChange(PageTransponder);
             v.SatListItemClick(1);
             v.TpListItemClick(0);
             v.selectChannel(1);
         }},
        {"a provider over all satellites",
         [](ViewModel& v) {
             v.pcByChange(PageProvider);
             v.rgTriClick(ScopeAllSatellites);
             v.ProvListItemClick(1);
         }},
        {"a CA system of the selected satellite",
         [](ViewModel& v) {
             v.pcByChange(PageCaId);
             v.SatListItemClick(0);
             v.CaIDListItemClick(0);
         }},
        {"a language, the grids sorted by name",
         [](ViewModel& v) {
             v.pcByChange(PageLanguage);
             v.LgListItemClick(2);
             v.rgSortClick(KindNameAsc);
         }},
        {"the grids of one satellite",
         [](ViewModel& v) {
             v.pcByChange(PageTransponder);
             v.cbSortSatChange(2);
         }},
    };
    const struct Change {
        const char* what;
        bool orderKept;
        std::function<void(core::ChannelDatabase&)> apply;
    } changes[] = {
        {"a rename", true, [](core::ChannelDatabase& d) { d.service(4).setServiceName("Renamed"); }},
        {"another provider", false, [](core::ChannelDatabase& d) { d.service(5).setProviderName("Arte"); }},
        {"a TV channel made radio", false, [](core::ChannelDatabase& d) { d.service(0).setServiceType(2); }},
        {"a channel moved to the other satellite", false,
         [](core::ChannelDatabase& d) { d.service(1).setTransponderIndex(2); }},
    };
    for (const View& view : views) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(view.what) + ", " + change.what);
            const core::ChannelDatabase original = db;
            ViewModel refilled(db);
            ViewModel followed(db);
            // Told that no satellite or transponder changed (none of these changes does).
            ViewModel placesKept(db);
            for (ViewModel* v : {&refilled, &followed, &placesKept}) {
                v->Fill_All();
                view.select(*v);
            }
            const ViewState keep = refilled.state();
            change.apply(db);
            refilled.Fill_All();
            refilled.restore(keep);
            followed.followData(keep, change.orderKept);
            placesKept.followData(keep, change.orderKept, nullptr, -1, true);
            expectSame(refilled, followed);
            expectSame(refilled, placesKept);
            db = original;
        }
    }
}

// Services that only left or came, or left with their satellite, let the views keep their catalogue, mending the
// entries whose first channel left: two steps in a row, the second one after the first one's bookkeeping, each as a
// full refill shows it.
TEST_F(FollowData, ServicesThatLeftOrCameShowWhatARefillShows) {
    const auto withProvider = [this](int slot, const char* provider) {
        core::ServiceRecord r = db.service(slot);
        r.setProviderName(provider);
        return r;
    };
    const auto withCaSystems = [this](int slot, std::uint8_t first, std::uint8_t second) {
        core::ServiceRecord r = db.service(slot);
        r.setCaSystem(0, first);
        r.setCaSystem(1, second);
        return r;
    };
    const struct Step {
        const char* what;
        std::function<std::vector<int>()> apply;
        int deletedSatellite = -1;
    } steps[] = {
        {"a channel met after others like it deleted", [this] { return removeSlots({9}); }},
        {"the first channel of a provider and a language deleted", [this] { return removeSlots({1}); }},
        {"the first channels of both satellites deleted",
         [this] {
             return removeSlots({0, 2});
         }},
        {"a copy of a channel put after its kind", [this] { return insertAt(7, db.service(5)); }},
        {"a copy put before the first of its kind", [this] { return insertAt(0, db.service(5)); }},
        {"a channel of a new provider added at the end",
         [this, &withProvider] { return insertAt(db.serviceCount(), withProvider(4, "Arte")); }},
        {"every channel of a provider deleted",
         [this] {
             return removeSlots({2, 6, 10, 14});
         }},
        // Both CA systems may end up first met in the same channel: the catalogue lists them in its order.
        {"a channel with two CA systems put second",
         [this, &withCaSystems] { return insertAt(1, withCaSystems(5, 2, 1)); }},
        {"the first satellite deleted with its transponders and channels", [this] { return deleteFirstSatellite(); },
         0},
    };
    for (const Step& first : steps) {
        for (const Step& second : steps) {
            SCOPED_TRACE(std::string(first.what) + ", then " + second.what);
            const core::ChannelDatabase original = db;
            ViewModel refilled(db);
            ViewModel followed(db);
            for (ViewModel* v : {&refilled, &followed}) {
                v->Fill_All();
                v->pcByChange(PageTransponder);
                v->SatListItemClick(1);
            }
            for (const Step* step : {&first, &second}) {
                const ViewState keep = refilled.state();
                const std::vector<int> moved = step->apply();
                refilled.Fill_All();
                refilled.restore(keep);
                // Satellites and transponders stay unless the satellite went.
                followed.followData(keep, false, &moved, step->deletedSatellite, step->deletedSatellite < 0);
                expectSame(refilled, followed);
            }
            db = original;
        }
    }
}

// Providers whose first channels left are looked for again further on: names of every length, names sharing
// their first letters, bytes left behind a name's end, and the entry that gathers names not starting with a letter.
TEST_F(FollowData, ProvidersWhoseFirstChannelsLeftAreFoundAgainByTheirWholeName) {
    const auto add = [this](const char* provider, const char* leftBehind = "") {
        Svc v;
        v.provider = provider;
        const int slot = addService(0, v);
        // What an earlier, longer name left in the field after the zero.
        const std::size_t at = core::ServiceRecord::kProviderOffset + std::string_view(provider).size() + 1;
        for (std::size_t i = 0; leftBehind[i] != 0; ++i) {
            db.service(slot).bytes[at + i] = static_cast<std::uint8_t>(leftBehind[i]);
        }
        return slot;
    };
    std::vector<int> gone = {3, 7, 11, 15}; // every "1TV": "Autres" is met next in another name
    for (const char* provider : {"Sky Deutschland", "Nilesat", "Eurosport", "Sky", "+Plus", "Hotbird TV"}) {
        gone.push_back(add(provider));
    }
    add("#Plus");
    add("Nilesat 7W");
    add("Sky", "Deutschland");
    add("Eurosport 2");
    add("Nilesat", "7W");
    add("Sky Deutschland");
    add("Eurosport");
    add("Hotbird TV");
    ViewModel refilled(db);
    ViewModel followed(db);
    for (ViewModel* v : {&refilled, &followed}) {
        v->Fill_All();
    }
    const ViewState keep = refilled.state();
    const std::vector<int> moved = removeSlots(gone);
    refilled.Fill_All();
    refilled.restore(keep);
    followed.followData(keep, false, &moved, -1, true);
    expectSame(refilled, followed);
}

TEST_F(FollowData, WhatComesOutTheSameKeepsItsRevision) {
    ViewModel v(db);
    v.Fill_All();
    v.pcByChange(PageTransponder);
    v.SatListItemClick(1);
    const std::uint64_t satellites = v.satList().revision();
    const std::uint64_t transponders = v.tpList().revision();
    const std::uint64_t channels = v.chanList().revision();
    const std::uint64_t grids = v.gridsRevision();
    const std::uint64_t options = v.optionsRevision();

    // A channel of the other satellite renamed: only what shows it changes.
    db.service(0).setServiceName("Renamed");
    v.followData(v.state(), true);
    EXPECT_EQ(v.satList().revision(), satellites);
    EXPECT_EQ(v.tpList().revision(), transponders);
    EXPECT_EQ(v.chanList().revision(), channels);
    EXPECT_EQ(v.gridsRevision(), grids);
    EXPECT_EQ(v.optionsRevision(), options);

    // A channel of the shown transponder renamed: the channel list changes, nothing else.
    db.service(v.chanList().entry(0).tag).setServiceName("Shown");
    v.followData(v.state(), true);
    EXPECT_NE(v.chanList().revision(), channels);
    EXPECT_EQ(v.satList().revision(), satellites);
    EXPECT_EQ(v.gridsRevision(), grids);
}

} // namespace
} // namespace orbedit::views::test
