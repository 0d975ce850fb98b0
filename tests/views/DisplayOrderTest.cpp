/*
 * Tests that RebuildDisplayOrder filters or sorts services by the kind, text and satellite held in
 * the view filter, and that the catalogue it builds at the same time gathers satellites,
 * providers, languages and CA systems. DisplayOrderKinds builds two satellites with one
 * transponder each and four services, and its run helper sets the whole filter, rebuilds, and
 * returns service names in display order. Later tests check how the satellite filter narrows the
 * catalogue, its first-meeting order, its size cap, and how it reads text fields that end at a
 * zero byte or at their width.
 */
#include "ViewFixture.h"

using namespace orbedit;
using namespace orbedit::views;
using orbedit::views::test::ViewFixture;

namespace {

class DisplayOrderKinds : public ViewFixture {
protected:
    void SetUp() override {
        addSat(0, "East");
        addSat(1, "West");
        const int t0 = addTp(0, 1);
        const int t1 = addTp(1, 2);
        // Svc fields run name, provider, language, type, scrambled, locked, CA system: delta and
        // charlie are the scrambled ones with CA 5 and 24, Alpha and Bravo the locked ones, and
        // Alpha has an empty provider and language.
        addService(t0, {"delta", "Canal", "fra", 1, true, false, 5});
        addService(t0, {"Alpha", "", "", 2, false, true, 0});
        addService(t1, {"charlie", "1TV", "eng", 1, true, false, 24});
        addService(t1, {"Bravo", "Autres", "fra", 3, false, true, 0});
    }

    // The filter is replaced as a whole before the rebuild, so no kind, text or satellite from an
    // earlier call carries over into the next case.
    std::vector<std::string> run(int kind, const std::string& text = {}, int satellite = ViewFilter::kAllSatellites) {
        views.filter() = ViewFilter{satellite, kind, text};
        views.RebuildDisplayOrder();
        return orderNames();
    }
};

} // namespace

TEST_F(DisplayOrderKinds, EachKindFiltersOrSorts) {
    struct Case {
        int kind;
        std::string text;
        std::vector<std::string> names;
    };
    // Slot order is the order the services were added (delta 0, Alpha 1, charlie 2, Bravo 3);
    // every filtering kind keeps that order among the services it lets through.
    const Case cases[] = {
        {KindSlotOrder, "", {"delta", "Alpha", "charlie", "Bravo"}},
        {KindNameAsc, "", {"Alpha", "Bravo", "charlie", "delta"}},
        {KindNameDesc, "", {"delta", "charlie", "Bravo", "Alpha"}},
        {KindFreeToAir, "", {"Alpha", "Bravo"}},
        {KindScrambled, "", {"delta", "charlie"}},
        {KindCaSystem, "", {"delta", "charlie"}},
        {KindCaSystem, "24", {"charlie"}},
        {KindProvider, "", {"delta", "Alpha", "charlie", "Bravo"}},
        {KindProvider, "Canal", {"delta"}},
        // An empty provider name counts as "Autres"; a name without a leading letter does not.
        {KindProvider, "Autres", {"Alpha", "Bravo"}},
        {KindLanguage, "fra", {"delta", "Bravo"}},
        // An empty language is "???" to the filter, although the catalogue gathers it as "aud".
        {KindLanguage, "aud", {}},
        {KindLanguage, "???", {"Alpha"}},
        {KindLocked, "", {"Alpha", "Bravo"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.kind, c.text), c.names) << "kind " << c.kind << " text " << c.text;
    }
}

TEST_F(DisplayOrderKinds, SatelliteFilterNarrowsOrderAndCatalogueButNotTheSatelliteSet) {
    EXPECT_EQ(run(KindSlotOrder, "", 1), (std::vector<std::string>{"charlie", "Bravo"}));
    const ViewCatalog& c = views.catalog();
    EXPECT_EQ(c.satellites, (std::vector<int>{0, 1}));
    // Only charlie (1TV) and Bravo (Autres) are on satellite 1, and both land in the single Autres
    // entry, although the Autres filter does not pick 1TV.
    EXPECT_EQ(c.providers, (std::vector<std::string>{"Autres"}));
    EXPECT_EQ(c.languages, (std::vector<std::string>{"eng", "fra"}));
    // Bravo's CA code 0 is not gathered, so only charlie's 24 remains.
    EXPECT_EQ(c.caSystems, (std::vector<int>{24}));
}

TEST_F(DisplayOrderKinds, CatalogueKeepsFirstMeetingOrderAndGathersOddNames) {
    run(KindSlotOrder);
    const ViewCatalog& c = views.catalog();
    // Alpha's empty provider brings in Autres after Canal; charlie's 1TV and Bravo's Autres add
    // nothing further.
    EXPECT_EQ(c.providers, (std::vector<std::string>{"Canal", "Autres"}));
    EXPECT_EQ(c.languages, (std::vector<std::string>{"fra", "aud", "eng"}));
    EXPECT_EQ(c.caSystems, (std::vector<int>{5, 24}));
}

// Sixty services with four CA codes each offer far more distinct codes than the catalogue keeps;
// the ones met after the set is full are dropped.
TEST_F(ViewFixture, FullCatalogueSetsTakeNothingMore) {
    addSat(0, "S");
    const int tp = addTp(0, 1);
    for (int i = 0; i < 60; ++i) {
        core::ServiceRecord r = core::ServiceRecord::emptySlot();
        const int s = addNamed(tp, "x");
        r = db.service(s);
        for (int k = 0; k < 4; ++k) {
            // Codes run 1, 2, 3 and on up to 240 in meeting order, never 0, so the fiftieth code
            // met is 50.
            r.setCaSystem(k, static_cast<std::uint8_t>(1 + (4 * i + k) % 255));
        }
        db.putService(s, r);
    }
    views.RebuildDisplayOrder();
    ASSERT_EQ(views.catalog().caSystems.size(), ViewCatalog::kMaxCaSystems);
    EXPECT_EQ(views.catalog().caSystems.back(), 50);
}

// Text fields as receivers leave them: whatever follows the terminating zero is not part of the text, and a
// field filled to its last byte has no terminator at all.
TEST_F(ViewFixture, CatalogueReadsTextFieldsUpToTheirZeroOrTheirWidth) {
    addSat(0, "S");
    const int tp = addTp(0, 1);
    const auto put = [&](const std::string& provider, const std::string& language) {
        const int slot = addNamed(tp, "x");
        core::ServiceRecord r = db.service(slot);
        // The 0xA5 fill leaves non-zero bytes behind each terminator, which the catalogue must
        // ignore.
        std::fill_n(&r.bytes[core::ServiceRecord::kProviderOffset], core::ServiceRecord::kProviderSize, 0xA5);
        std::copy(provider.begin(), provider.end(), &r.bytes[core::ServiceRecord::kProviderOffset]);
        std::fill_n(&r.bytes[core::ServiceRecord::kLanguageOffset], core::ServiceRecord::kLanguageSize, 0xA5);
        std::copy(language.begin(), language.end(), &r.bytes[core::ServiceRecord::kLanguageOffset]);
        // A provider that fills its whole field must end at the field's width and not run on into
        // this byte.
        r.bytes[core::ServiceRecord::kAudioOffset] = 'Z'; // right after the provider field
        db.putService(slot, r);
    };
    put(std::string("Canal\0", 6), std::string("fra\0", 4));
    put(std::string("Canal\0\x11", 7), std::string("fra\0", 4)); // same text, other bytes after its zero
    put("ABCDEFGHIJKLMNOPQRST", "engl");   // both fields full
    put(std::string("ABCDEFGH\0", 9), std::string("\0", 1));
    put(std::string("9Live\0", 6), std::string("1x\0", 3));
    put(std::string("\0", 1), std::string("de\0", 3));
    views.RebuildDisplayOrder();
    // The two Canal records differ only after their zero and give one entry, while 9Live and the
    // empty provider both land in Autres.
    EXPECT_EQ(views.catalog().providers,
              (std::vector<std::string>{"Canal", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGH", "Autres"}));
    // The empty language lands in aud, and 1x brings no entry of its own.
    EXPECT_EQ(views.catalog().languages, (std::vector<std::string>{"fra", "engl", "aud", "de"}));
}
