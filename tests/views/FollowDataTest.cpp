// After a change of the data the views rebuild once: they show what a full refill followed by selecting the kept
// state again shows, on every page and filter; what came out the same keeps its revision.
#include "ViewFixture.h"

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
            for (ViewModel* v : {&refilled, &followed}) {
                v->Fill_All();
                view.select(*v);
            }
            const ViewState keep = refilled.state();
            change.apply(db);
            refilled.Fill_All();
            refilled.restore(keep);
            followed.followData(keep, change.orderKept);
            expectSame(refilled, followed);
            db = original;
        }
    }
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
