// Matching the favourite lists of another file against a database: the three rules in their order, the tolerance
// of a rescan (a megahertz, case and blanks), ties, what is left out, and the cut at the model's list length.
#include "favourites/FavouriteMatcher.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

using namespace orbedit;
using favourites::FavouriteMatcher;
using favourites::FavouriteReference;
using favourites::OrbitalPosition;
using favourites::ReferenceEntry;
using favourites::TransponderTuning;

namespace {

constexpr OrbitalPosition k192E{192, 2};
// Same tenths as k192E with only the direction changed, so the "direction counts" case misses
// transponder 0 on direction alone.
constexpr OrbitalPosition k192W{192, 1};
constexpr OrbitalPosition k130E{130, 2};
// Given as the transponder index of the "Orphan" service; fromDatabase then reports that service
// with neither tuning nor position, so only the name rule can find it.
constexpr std::uint16_t kNoTransponder = 0xFFFF;

// Satellites 19.2E, 13.0E and 19.2W; transponders 0 19.2E 11778 V, 1 19.2E 11779 V, 2 19.2E 11778 H,
// 3 13.0E 11778 V, 4 19.2W 11778 V.
core::ChannelDatabase database() {
    // Model1 lists hold 500 entries, the capacity the apply test expects.
    core::ChannelDatabase db(core::ReceiverModel::Model1);
    const OrbitalPosition sats[] = {k192E, k130E, k192W};
    // Satellite slot s takes sats[s], so slot 0 is 19.2E, 1 is 13.0E and 2 is 19.2W; the names run
    // "Sat 0" to "Sat 2", and fromDatabase reports "Sat 1" for 13.0E.
    for (int s = 0; s < 3; ++s) {
        core::SatelliteRecord r = core::SatelliteRecord::freeSlot();
        r.setName("Sat " + std::to_string(s));
        r.setPosition(sats[s].tenths);
        r.setDirection(sats[s].direction);
        r.setIndex(static_cast<std::uint8_t>(s));
        r.setInUse(true);
        db.setSatellite(s, r);
    }
    // Each row gives a satellite slot, a frequency in MHz and a polarisation, pol 1 being the V of
    // the header comment and 0 the H; transponder t is row t.
    const struct {
        int sat;
        std::uint32_t mhz;
        int pol;
    } tps[] = {{0, 11778, 1}, {0, 11779, 1}, {0, 11778, 0}, {1, 11778, 1}, {2, 11778, 1}};
    for (int t = 0; t < 5; ++t) {
        db.transponder(t).setSatellite(static_cast<std::uint8_t>(tps[t].sat));
        // Frequencies are stored in kHz, matching the TransponderTuning values the cases use, so
        // 11778 MHz becomes 11778000.
        db.transponder(t).setFrequency(tps[t].mhz * 1000);
        db.transponder(t).setPolarization(tps[t].pol);
    }
    db.setTransponderCount(5);
    // Services take slots in array order, 0 to 10: News 0 and 1, Sport 2 and 3, Movies 4, " MOVIES
    // " 5, Unique 6, the accented name 7, Orphan 8, Twin 9 and 10. News in slot 0 sits on
    // transponder 1 and slot 1 on transponder 0, so the lower slot is not the closer frequency.
    const struct {
        const char* name;
        std::uint16_t tp;
        std::uint16_t sid;
    } services[] = {{"News", 1, 10},
                    {"News", 0, 10},
                    {"Sport", 2, 20},
                    {"Sport", 3, 20},
                    {"Movies", 0, 30},
                    {" MOVIES ", 0, 31},
                    {"Unique", 4, 40},
                    {"\xC9"
                     "cole",
                     3, 50},
                    {"Orphan", kNoTransponder, 60},
                    {"Twin", 3, 70},
                    {"Twin", 4, 71}};
    int slot = 0;
    for (const auto& s : services) {
        core::ServiceRecord r = core::ServiceRecord::emptySlot();
        r.setIndex(static_cast<std::uint16_t>(slot));
        r.setServiceName(s.name);
        r.setTransponderIndex(s.tp);
        r.setServiceId(s.sid);
        r.setServiceType(1);
        db.putService(slot++, r);
    }
    // slot is 11 here, one past the last service written.
    db.setServiceCount(static_cast<std::uint16_t>(slot));
    db.countSatellites();
    return db;
}

ReferenceEntry entry(std::optional<OrbitalPosition> position, std::optional<TransponderTuning> tp,
                     std::optional<std::uint16_t> sid, std::string name) {
    // The last field, which fromDatabase fills with the satellite name, stays empty; the matcher
    // cases do not need it.
    return ReferenceEntry{position, tp, sid, std::move(name), ""};
}

TEST(FavouriteMatcher, EachRuleInItsOrder) {
    const core::ChannelDatabase db = database();
    const FavouriteMatcher matcher(db);
    // Each case gives the entry and the slot find must return, -1 for no match. At 11777000 kHz
    // transponder 0 (11778 MHz) is 1 MHz away and transponder 1 is 2 MHz away, so only slot 1,
    // News on transponder 0, matches; at 11776999 the gap is 1001 kHz, past the tolerance, and the
    // empty name leaves the later rules nothing.
    const struct {
        const char* what;
        ReferenceEntry entry;
        int slot;
    } cases[] = {
        {"key: both transponders are within 1 MHz, the lower slot wins",
         entry(k192E, TransponderTuning{11778000, 1}, 10, "Other"), 0},
        {"key: 1 MHz below one transponder, 2 MHz below the other",
         entry(k192E, TransponderTuning{11777000, 1}, 10, ""), 1},
        {"key: 1.001 MHz off is another transponder", entry(k192E, TransponderTuning{11776999, 1}, 10, ""), -1},
        {"key: the polarisation counts", entry(k192E, TransponderTuning{11778000, 0}, 10, ""), -1},
        {"key: the direction counts", entry(k192W, TransponderTuning{11778000, 1}, 10, ""), -1},
        {"key before name", entry(k192E, TransponderTuning{11778000, 0}, 20, "Movies"), 2},
        {"position and name, case and blanks aside; the lower slot wins",
         entry(k192E, std::nullopt, std::nullopt, "  movies"), 4},
        {"position and name, with another service ID", entry(k130E, TransponderTuning{12000000, 1}, 999, "sport"), 3},
        {"a name elsewhere is not taken when two services carry it", entry(k130E, std::nullopt, std::nullopt, "Movies"),
         -1},
        {"a name only one service carries", entry(OrbitalPosition{282, 2}, std::nullopt, std::nullopt, "UNIQUE"), 6},
        {"a name two services carry", entry(std::nullopt, std::nullopt, std::nullopt, "twin"), -1},
        {"Windows-1252 capitals",
         entry(std::nullopt, std::nullopt, std::nullopt,
               "\xE9"
               "COLE"),
         7},
        {"a service without transponder, by its name", entry(k192E, TransponderTuning{11778000, 1}, 60, "orphan"), 8},
        {"a blank name finds nothing", entry(OrbitalPosition{282, 2}, std::nullopt, std::nullopt, "  "), -1},
    };
    // In "key before name", transponder 2 with service ID 20 gives Sport in slot 2 though the name
    // says Movies. "  movies" at 19.2E meets slots 4 and 5 once case and blanks are set aside, and
    // slot 4 wins. At 13.0E no Movies exists and two services elsewhere carry it, so the name-only
    // rule refuses.
    for (const auto& c : cases) {
        EXPECT_EQ(matcher.find(c.entry), c.slot) << c.what;
    }
    // Which rule found it, for the report.
    EXPECT_EQ(matcher.match(cases[0].entry).rule, 1);
    // Rule 1 is the key, 2 position and name, 3 a name one service alone carries, 0 no match:
    // cases[6] is "  movies", cases[9] "UNIQUE" at the unused 28.2E, cases[10] "twin", carried by
    // slots 9 and 10.
    EXPECT_EQ(matcher.match(cases[6].entry).rule, 2);
    EXPECT_EQ(matcher.match(cases[9].entry).rule, 3);
    EXPECT_EQ(matcher.match(cases[10].entry).rule, 0);
}

TEST(FavouriteMatcher, ListsKeepTheReferenceOrderAndReportWhatWasLeftOut) {
    const core::ChannelDatabase db = database();
    FavouriteReference ref;
    ref.titles = std::array<std::string, 5>{"TV", "Sport", "", "", "Empty"};
    // List 0 traces as "unique" by name to slot 6, "Gone" to nothing, transponder 2 with ID 20 to
    // slot 2, and "unique" again to slot 6, so a repeated service stays repeated.
    ref.lists[0] = {entry(std::nullopt, std::nullopt, std::nullopt, "unique"),
                    entry(std::nullopt, std::nullopt, std::nullopt, "Gone"),
                    entry(k192E, TransponderTuning{11778000, 0}, 20, "Sport"),
                    entry(std::nullopt, std::nullopt, std::nullopt, "unique")};
    // Nothing at 13.0E is on 11000 MHz, service ID 1 is unused and no service is named Lost, so
    // this list ends empty.
    ref.lists[1] = {{k130E, TransponderTuning{11000000, 1}, 1, "Lost", "Sat 1"}};
    const favourites::FavouriteApplication a = FavouriteMatcher::apply(db, ref);

    EXPECT_EQ(a.entrySlots[0], (std::vector<int>{6, 2, 6}));
    EXPECT_TRUE(a.entrySlots[1].empty());
    EXPECT_EQ(a.titles, ref.titles);
    EXPECT_EQ(a.capacity, 500);
    // Read with the Model2 test below, the fields are entries, found, kept and found by name
    // alone: 4 entries, 3 found, 3 kept, 2 of them by name.
    EXPECT_EQ(a.lists[0], (favourites::ListOutcome{4, 3, 3, 2}));
    EXPECT_EQ(a.lists[1], (favourites::ListOutcome{1, 0, 0}));
    EXPECT_EQ(a.lists[4], (favourites::ListOutcome{0, 0, 0}));
    ASSERT_EQ(a.unmatched.size(), 2u);
    // Positions count from 1: "Gone" is the second entry of list 0 and "Lost" the first of list 1.
    EXPECT_EQ(a.unmatched[0], (favourites::UnmatchedEntry{0, 2, ref.lists[0][1]}));
    EXPECT_EQ(a.unmatched[1], (favourites::UnmatchedEntry{1, 1, ref.lists[1][0]}));
    // Each name-only find carries list, 1-based position, the entry and its slot, so the two
    // "unique" entries appear at 1 and 4.
    EXPECT_EQ(a.foundByName,
              (std::vector<favourites::NameOnlyMatch>{{0, 1, ref.lists[0][0], 6}, {0, 4, ref.lists[0][3], 6}}));
    // No list exceeds the capacity of 500.
    EXPECT_FALSE(a.anyCut());
}

TEST(FavouriteMatcher, AListLongerThanTheModelHoldsKeepsItsFirstEntries) {
    // Model 2 lists hold 200 entries; the reference's list has 251, one of which names nothing.
    const core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model2, 3, 12, 300, 0);
    FavouriteReference ref;
    std::vector<int> expected;
    // Slots 299 down to 50 give 250 entries; "Nowhere" goes in right after slot 280, the 20th
    // entry, so it is the 21st.
    for (int s = 299; s >= 50; --s) {
        ref.lists[2].push_back(entry(std::nullopt, std::nullopt, std::nullopt, db.service(s).serviceName()));
        expected.push_back(s);
        if (s == 280) {
            ref.lists[2].push_back(entry(std::nullopt, std::nullopt, std::nullopt, "Nowhere"));
        }
    }
    // With a capacity of 200 only the first 200 found slots, 299 down to 100, are kept.
    expected.resize(200);
    const favourites::FavouriteApplication a = FavouriteMatcher::apply(db, ref);
    EXPECT_EQ(a.capacity, 200);
    // 251 entries, 250 found, 200 kept, and all 250 found by name alone.
    EXPECT_EQ(a.lists[2], (favourites::ListOutcome{251, 250, 200, 250}));
    EXPECT_TRUE(a.lists[2].cut());
    EXPECT_TRUE(a.anyCut());
    EXPECT_EQ(a.entrySlots[2], expected);
    ASSERT_EQ(a.unmatched.size(), 1u);
    // The unmatched position counts every entry from 1, found or not.
    EXPECT_EQ(a.unmatched[0].position, 21);
}

TEST(FavouriteReference, PositionTexts) {
    // Valid texts have digits, a point, exactly one decimal digit and an optional E or W; with no
    // letter the direction code is 0. The rejected ones lack the decimal, have two, have no
    // leading digit, a stray character, another letter, a sign, or nothing at all.
    const struct {
        const char* text;
        std::optional<OrbitalPosition> position;
    } cases[] = {
        {"19.2E", k192E},
        {"30.0W", OrbitalPosition{300, 1}},
        {"0.5", OrbitalPosition{5, 0}},
        {"180.0E", OrbitalPosition{1800, 2}},
        {"19E", std::nullopt},
        {"19.25E", std::nullopt},
        {".5E", std::nullopt},
        {"1x.2E", std::nullopt},
        {"19.2N", std::nullopt},
        {"-1.0E", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(favourites::parseCompactPosition(c.text), c.position) << c.text;
        // Only valid texts are turned back into text, and each must come back exactly, so 0.5
        // stays without a letter.
        if (c.position) {
            EXPECT_EQ(favourites::compactPositionText(*c.position), c.text);
        }
    }
}

TEST(FavouriteReference, TheStoredListsOfADatabaseWithTheirTitles) {
    core::ChannelDatabase db = database();
    db.favourites(0).clear();
    db.favourites(0).setTitle("Mine");
    // Slot 8 is Orphan and slot 3 Sport on transponder 3 at 13.0E, in that order in the list.
    for (const std::uint16_t s : {8, 3}) {
        db.favourites(0).append(s);
    }
    const FavouriteReference ref = FavouriteReference::fromDatabase(db);
    ASSERT_TRUE(ref.titles.has_value());
    EXPECT_EQ((*ref.titles)[0], "Mine");
    ASSERT_EQ(ref.lists[0].size(), 2u);
    // A service without transponder has neither transponder nor position.
    EXPECT_EQ(ref.lists[0][0], (ReferenceEntry{std::nullopt, std::nullopt, 60, "Orphan", ""}));
    // Transponder 3 is 11778 MHz pol 1 on satellite slot 1, named "Sat 1"; Sport's service ID is
    // 20.
    EXPECT_EQ(ref.lists[0][1], (ReferenceEntry{k130E, TransponderTuning{11778000, 1}, 20, "Sport", "Sat 1"}));
}

} // namespace
