/*
 * Tests the browse lists that Fill_All builds over the fixture's database. These are the
 * satellite, transponder and channel lists with their captions, tags, notes and headers, plus the
 * provider, language and CA lists. Each test writes records through the fixture helpers, picks a
 * page with pcByChange where needed, and fills the lists. It then drives selection through the
 * click handlers and checks both the lists and the filter they set.
 */
#include "ViewFixture.h"

#include "views/ViewTexts.h"

using namespace orbedit;
using namespace orbedit::views;
using orbedit::views::test::ViewFixture;

using BrowseLists = ViewFixture;

TEST_F(BrowseLists, SatelliteListCaptionsInfoNotesAndHeader) {
    // Names are trimmed and a blank name becomes "Noname (slot)". Entries are sorted by caption
    // and tagged with their slot.
    addSat(0, "  Hotbird ", 130, 2);
    addSat(3, "", 192, 2);
    addSat(5, "Astra", 50, 1);
    addTp(0, 1);
    addTp(0, 2);
    addTp(5, 3);
    views.Fill_All();

    const ListModel& sats = views.satList();
    EXPECT_EQ(sats.header(), "3 Satellites");
    EXPECT_EQ(captions(sats), (std::vector<std::string>{"Astra", "Hotbird", "Noname (3)"}));
    EXPECT_EQ(sats.entry(0).tag, 5);
    // Position 50 with direction 1 reads "5.0  W"; 130 with direction 2 reads "13.0  E".
    EXPECT_EQ(sats.entry(0).info, "5.0  W");
    // Notes add the satellite's transponder count: Astra has one, Hotbird two.
    EXPECT_EQ(sats.entry(0).notes, "5.0  W   (1 transponders)");
    EXPECT_EQ(sats.entry(1).notes, "13.0  E   (2 transponders)");
    EXPECT_EQ(sats.entry(2).tag, 3);
    // The first entry is selected, and its satellite with it.
    EXPECT_EQ(sats.selectedIndex(), 0);
    EXPECT_EQ(views.selectedSatellite(), 5);
}

TEST_F(BrowseLists, EightySatellitesHeader) {
    for (int s = 0; s < 80; ++s) {
        addSat(s, "S" + std::to_string(s));
    }
    views.Fill_All();
    EXPECT_EQ(views.satList().header(), "80 Satellites");
    EXPECT_EQ(views.satList().count(), 80);
}

TEST_F(BrowseLists, NoSatelliteEmptiesEveryListWithItsHeaderAndSelectsNothing) {
    addSat(0, "A");
    addService(addTp(0, 1, 12000000, 0, 22000, 1), Svc{});
    views.pcByChange(PageTransponder);
    views.Fill_All();
    ASSERT_EQ(views.chanList().header(), "1 TV/Radios/Data.");
    // With the satellites gone, a second fill clears every list, not only the satellite list.
    db.clearSatellites();
    views.Fill_All();
    EXPECT_EQ(views.satList().count(), 0);
    EXPECT_EQ(views.satList().header(), "0 Satellites");
    EXPECT_EQ(views.tpList().count(), 0);
    EXPECT_EQ(views.tpList().header(), "Fréq (0)");
    EXPECT_EQ(views.chanList().count(), 0);
    EXPECT_EQ(views.chanList().header(), "0 TV/Radios/Data.");
    EXPECT_EQ(views.selectedSatellite(), -1);
}

TEST_F(BrowseLists, TransponderPageListsTranspondersAndTheirChannels) {
    addSat(2, "Astra");
    // Frequencies are given in kHz and shown in MHz: 12000000 becomes 12000.
    const int t1 = addTp(2, 7, 12000000, 0, 22000, 1);
    const int t2 = addTp(2, 8, 11000000, 1, 27500, 6);
    Svc a;
    a.name = " Zeta ";
    a.provider = "BBC";
    addService(t1, a);
    addNamed(t2, "Other");
    views.pcByChange(PageTransponder);
    views.Fill_All();

    const ListModel& tps = views.tpList();
    EXPECT_EQ(tps.header(), "Astra Fréq (2)");
    // Sorted by frequency, so 11000 comes first. FEC 6 reads "Auto", FEC 1 reads "1/2", and
    // polarisation 1 reads V.
    EXPECT_EQ(captions(tps), (std::vector<std::string>{"11000 V 27500 Auto", "12000 H 22000 1/2"}));
    EXPECT_EQ(tps.entry(0).tag, 1); // position in the satellite's transponder list
    EXPECT_EQ(tps.entry(0).notes, "11000 V 27500");
    EXPECT_EQ(tps.entry(0).info, "11000");

    // Entry 1 is the 12000 MHz transponder, t1, which carries Zeta.
    views.TpListItemClick(1);
    const ListModel& chans = views.chanList();
    EXPECT_EQ(chans.header(), "1 TV/Radios/Data.");
    ASSERT_EQ(chans.count(), 1);
    // The name is trimmed and the provider follows in brackets.
    EXPECT_EQ(chans.entry(0).caption, "Zeta (BBC)");
    EXPECT_EQ(chans.entry(0).tag, 0);
    EXPECT_EQ(chans.entry(0).hint, "Satellite   : Astra 19.2E\r\nTransponder : 12000 H 22000\r\nProvider    : BBC\r\n"
                                   "Video PID   : 200\r\nAudio PID   : 300\r\nService PID : 100\r\nPCR PID     : 400");
    // The transponder selection narrows the filter to its satellite without touching the grids.
    EXPECT_EQ(views.filter().satellite, 2);
    EXPECT_EQ(views.filter().kind, KindSlotOrder);
}

TEST_F(BrowseLists, TranspondersSharingAnIndexShowTheSameChannels) {
    addSat(0, "Sat");
    const int t1 = addTp(0, 5, 11000000);
    const int t2 = addTp(0, 5, 12000000);
    addNamed(t1, "One");
    addNamed(t2, "Two");
    views.pcByChange(PageTransponder);
    views.Fill_All();
    for (int e = 0; e < 2; ++e) {
        // Both entries share index 5, so each click lists the channels of both.
        views.TpListItemClick(e);
        EXPECT_EQ(captions(views.chanList()), (std::vector<std::string>{"One (Prov)", "Two (Prov)"}));
    }
}

TEST_F(BrowseLists, SatelliteWithoutNameStillShowsItsChannels) {
    addSat(0, "Sat");
    addSat(1, "");
    addNamed(addTp(0, 1), "First");
    addNamed(addTp(1, 2), "Second");
    views.pcByChange(PageTransponder);
    views.Fill_All();
    views.SatListItemClick(views.satList().indexOfTag(1));
    // The unnamed satellite's header uses the same Noname form as its caption.
    EXPECT_EQ(views.tpList().header(), "Noname (1) Fréq (1)");
    EXPECT_EQ(captions(views.chanList()), (std::vector<std::string>{"Second (Prov)"}));
}

TEST_F(BrowseLists, ProviderLanguageAndCaListsFromTheCatalogue) {
    addSat(0, "Sat");
    const int tp = addTp(0, 1);
    const Svc services[] = {
        {"A", "Canal", "fra", 1, true, false, 1},
        {"B", "1TV", "rus", 1, false, false, 0},
        {"C", "", "", 2, true, false, 77},
        {"D", "Autres", "eng", 1, false, false, 0},
    };
    for (const Svc& s : services) {
        addService(tp, s);
    }
    views.Fill_All();
    // Providers are sorted as text, and 1TV gets no entry of its own.
    EXPECT_EQ(captions(views.provList()), (std::vector<std::string>{"Autres", "Canal"}));
    // Languages are shown in capitals and sorted.
    EXPECT_EQ(captions(views.lgList()), (std::vector<std::string>{"AUD", "ENG", "FRA", "RUS"}));
    // An id with no name reads "CaID" followed by its number, and sorts among the named ones as
    // text.
    EXPECT_EQ(captions(views.caIdList()), (std::vector<std::string>{"CaID 77", "Mediaguard"}));

    // "Autres" reaches the services gathered under it: a name without a leading letter and "Autres" itself.
    views.ProvListItemClick(0);
    EXPECT_EQ(views.filter().kind, KindProvider);
    EXPECT_EQ(captions(views.chanList()), (std::vector<std::string>{"B (Sat)", "D (Sat)"}));
    EXPECT_EQ(views.chanList().header(), "2 TV/Radios/Data.");

    views.LgListItemClick(0); // AUD
    EXPECT_EQ(views.filter().kind, KindLanguage);
    EXPECT_EQ(captions(views.chanList()), (std::vector<std::string>{"C (Sat)"}));

    views.CaIDListItemClick(1); // Mediaguard
    EXPECT_EQ(views.filter().kind, KindCaSystem);
    EXPECT_EQ(captions(views.chanList()), (std::vector<std::string>{"A (Sat)"}));
}

TEST_F(BrowseLists, SelectedSatelliteScopeLimitsChannelLists) {
    addSat(0, "North");
    addSat(1, "South");
    addNamed(addTp(0, 1), "N1");
    addNamed(addTp(1, 2), "S1");
    views.Fill_All(); // provider page, "Satellite sélectionné"
    views.SatListItemClick(views.satList().indexOfTag(1));
    views.ProvListItemClick(0);
    EXPECT_EQ(captions(views.chanList()), (std::vector<std::string>{"S1 (South)"}));
    views.rgTriClick(ScopeAllSatellites);
    // With all satellites in scope, the provider's channels come from both satellites, each
    // captioned with its satellite's name.
    EXPECT_EQ(captions(views.chanList()), (std::vector<std::string>{"N1 (North)", "S1 (South)"}));
    // Selecting another satellite on the provider page rebuilds the list for it.
    views.rgTriClick(ScopeSelectedSatellite);
    views.SatListItemClick(views.satList().indexOfTag(0));
    EXPECT_EQ(captions(views.chanList()), (std::vector<std::string>{"N1 (North)"}));
}

TEST_F(BrowseLists, ChannelNotesShowFavouriteMembership) {
    addSat(0, "Sat");
    const int tp = addTp(0, 1);
    const int s = addNamed(tp, "Fav");
    // The notes come from the working lists, whatever the stored lists say.
    db.favourites(0).append(static_cast<std::uint16_t>(s));
    // Bit n marks favourite list n + 1: 0b01010 sets bits 1 and 3, giving F2 and F4.
    std::uint8_t lists = 0b01010;
    views.setFavouriteMarks([&] {
        // One mark byte per service slot, indexed by the slot number.
        std::vector<std::uint8_t> marks(static_cast<std::size_t>(s) + 1);
        marks[static_cast<std::size_t>(s)] = lists;
        return marks;
    });
    views.pcByChange(PageTransponder);
    views.Fill_All();
    ASSERT_EQ(views.chanList().count(), 1);
    EXPECT_EQ(views.chanList().entry(0).notes, "(TV)    UnLock [F2][F4]");

    lists = 0b00001;
    // The lambda reads lists by reference, so the refresh sees the new value 0b00001 without a
    // refill.
    views.refreshFavouriteNotes();
    EXPECT_EQ(views.chanList().entry(0).notes, "(TV)    UnLock [F1]");
}

TEST_F(BrowseLists, FillAllAfterALargerDatabaseReadsNoStaleSlots) {
    addSat(0, "Sat");
    const int tp = addTp(0, 1);
    for (int i = 0; i < 50; ++i) {
        addNamed(tp, "C" + std::to_string(i));
    }
    views.Fill_All();
    views.ProvListItemClick(0);
    EXPECT_EQ(views.chanList().count(), 50);
    // The database shrinks from 50 services to one, and the second fill must not list the old
    // slots.
    db.clearServices();
    addNamed(tp, "Only");
    views.Fill_All();
    // After the refill the channel list is empty, while the TV grid counts only the new service.
    EXPECT_EQ(views.chanList().count(), 0);
    EXPECT_EQ(views.tvGrid().serviceCount(), 1);
}
