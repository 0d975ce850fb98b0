// Importing a scan table: the satellite a file name gives, transponders stored exactly as the transponder panel's
// add stores them, what counts as present, and the limits, each of which refuses the whole import.
#include "edit/ScanTableImport.h"
#include "EditFixtures.h"
#include "edit/SatelliteEditor.h"
#include "edit/TransponderEditor.h"
#include "support/ScanTables.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orbedit;
using edit::ScanImportResult;
using edit::ScanImportTarget;
using edit::ScanSatellite;
using edit::ScanTable;
using edit::ScanTableImport;

namespace {

// readTable gives either a ScanTable or a Refusal. On a refusal the failure is recorded and an
// empty table is returned, so the test carries on.
ScanTable fixture(const std::string& name) {
    auto read = ScanTableImport::readTable(testsupport::fileText(testsupport::scanFixture(name)), name);
    EXPECT_TRUE(std::holds_alternative<ScanTable>(read)) << name;
    return std::holds_alternative<ScanTable>(read) ? std::get<ScanTable>(read) : ScanTable{};
}

// Starts from a free slot, sets direction 2 (east, the value "-19.2E" parses to) and marks the
// slot in use.
core::SatelliteRecord satellite(int slot, const std::string& name, int position) {
    core::SatelliteRecord s = core::SatelliteRecord::freeSlot();
    s.setName(name);
    s.setPosition(static_cast<std::uint16_t>(position));
    s.setDirection(2);
    s.setIndex(static_cast<std::uint8_t>(slot));
    s.setInUse(true);
    return s;
}

// `satellites` satellites; transponder t on satellite owner(t), at 10700 + t MHz, horizontal.
core::ChannelDatabase database(int satellites, int transponders, const std::function<int(int)>& owner) {
    core::ChannelDatabase db(core::ReceiverModel::Model2);
    db.config() = core::EmptyModelFiles::defaultConfig(core::ReceiverModel::Model2);
    for (int s = 0; s < satellites; ++s) {
        db.setSatellite(s, satellite(s, "Sat " + std::to_string(s), 10 * s));
    }
    for (int t = 0; t < transponders; ++t) {
        core::TransponderRecord& r = db.transponder(t);
        r.setSatellite(static_cast<std::uint8_t>(owner(t)));
        r.setIndex(static_cast<std::uint16_t>(t));
        // Frequencies are stored in kHz: (12500 + t % 2000) * 1000. For example, t = 3 gives
        // 12503000, and the values repeat every 2000 transponders.
        r.setFrequency(static_cast<std::uint32_t>((12500 + t % 2000) * 1000));
        r.setSymbolRate(27500);
        r.setTuning(0x30 | 3);
    }
    db.setTransponderCount(static_cast<std::uint16_t>(transponders));
    db.countSatellites();
    return db;
}

core::ChannelDatabase smallDatabase() {
    // Transponders 0 and 2 belong to satellite 0, and 1 and 3 to satellite 1.
    return database(2, 4, [](int t) { return t % 2; });
}

// The transponder panel's add, as a user fills it in.
void addByHand(core::ChannelDatabase& db, int satellite, int mhz, int rate, const char* pol, const char* fec) {
    edit::TransponderPanel panel;
    // openAdd returning no value means the panel opened. A failed ASSERT here returns from this
    // helper only, but the failure is still recorded.
    ASSERT_FALSE(edit::TransponderEditor::openAdd(db, satellite, panel).has_value());
    panel.EditFreq = std::to_string(mhz);
    panel.EditRate = std::to_string(rate);
    panel.rgPol = pol;
    panel.rgFec = fec;
    ASSERT_TRUE(edit::TransponderEditor::apply(db, panel).ok());
}

} // namespace

// The cases show that '-' and '_' inside the name become spaces, that the last separator comes
// before the position, that the position is kept in tenths, and that E gives 2 and W gives 1.
TEST(ScanTableImport, SatelliteFromTheFileName) {
    struct Case {
        const char* file;
        ScanSatellite satellite;
    };
    const Case cases[] = {
        {"Astra-19.2E", {"Astra", 192, 2}},
        {"Hispasat-30.0W", {"Hispasat", 300, 1}},
        {"Astra-1KR-19.2E", {"Astra 1KR", 192, 2}},
        {"AMC10_C-135.0W", {"AMC10 C", 1350, 1}},
        {"EutelsatW2-16E", {"EutelsatW2", 160, 2}},
        {"Eutelsat5_5.0W", {"Eutelsat5", 50, 1}}, // the one Debian table without a "-"
        {"astra-19.2e.conf", {"astra", 192, 2}},  // an extension after the position
        {"Intelsat-10-02-1.0W", {"Intelsat 10 02", 10, 1}},
        {"Test-180.0E", {"Test", 1800, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScanTableImport::satelliteFromFileName(c.file), c.satellite) << c.file;
    }
    // Each of these is refused: no position, no direction letter, a bad direction letter, past
    // 180.0, two decimals, four digits, a trailing '-', no whole part, or an empty name.
    for (const char* file : {"Astra", "Astra-19.2", "Astra-19.2X", "Astra-180.1E", "Astra-19.25E", "Astra-E",
                             "Astra-19.2E-", "Astra-.2E", "Astra-1234E", ""}) {
        EXPECT_FALSE(ScanTableImport::satelliteFromFileName(file).has_value()) << file;
    }
    const std::string refusal = ScanTableImport::noPosition("Astra").text({});
    EXPECT_NE(refusal.find("The name Astra gives no satellite position (such as Astra-19.2E)."), std::string::npos);
}

TEST(ScanTableImport, StoresEachTransponderAsThePanelsAddDoesAfterTheSatellitesOwn) {
    core::ChannelDatabase imported = smallDatabase();
    const ScanImportResult r = ScanTableImport::run(imported, fixture("Mappings-13.0E"), ScanImportTarget::existing(1));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.added(), 16);
    EXPECT_EQ(r.summary(), "16 transponders added, 0 already present, 0 blocks skipped");
    // The 16 new transponders follow the four existing ones, in slots 4 to 19.
    EXPECT_EQ(r.addedSlots.front(), 4);
    EXPECT_EQ(r.addedSlots.back(), 19);

    core::ChannelDatabase byHand = smallDatabase();
    const char* const fecs[] = {"None", "1/2",  "2/3",  "3/4",  "5/6", "7/8", "Auto", "Auto",
                                "Auto", "Auto", "Auto", "Auto", "3/4", "3/4", "3/4",  "3/4"};
    const char* const pols[] = {"Horizontal", "Vertical", "Horizontal", "Vertical"};
    for (int i = 0; i < 16; ++i) {
        // Builds the same sixteen transponders by hand. For example, i = 3 gives 10730 MHz
        // Horizontal 3/4, and i = 13 gives 11010 MHz Vertical 3/4.
        const int mhz = i < 12 ? 10700 + 10 * i : 11000 + 10 * (i - 12);
        addByHand(byHand, 1, mhz, 27500, i < 12 ? "Horizontal" : pols[i - 12], fecs[i]);
    }
    // The import must leave exactly the tables that the sixteen manual adds leave.
    EXPECT_TRUE(edittest::sameTables(imported, byHand));
}

TEST(ScanTableImport, SamePolarisationWithinOneMegahertzIsPresent) {
    // Satellite 0 has 11362 H; satellite 1 has 11364 H, which does not count for satellite 0.
    core::ChannelDatabase db = smallDatabase();
    // Transponder 0 (satellite 0) is set to 11362 MHz and transponder 1 (satellite 1) to 11364
    // MHz, both horizontal.
    db.transponder(0).setFrequency(11362000);
    db.transponder(1).setFrequency(11364000);
    const ScanImportResult r = ScanTableImport::run(db, fixture("Near-19.2E"), ScanImportTarget::existing(0));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.summary(), "2 transponders added, 4 already present, 0 blocks skipped");
    EXPECT_EQ(db.transponderCount(), 6);
    // The added records are appended at slots 4 and 5. 11362 V (polarization 1) is new, and 11364
    // H is new for satellite 0 even though satellite 1 already has it.
    EXPECT_EQ(db.transponder(4).frequency(), 11362000u);
    EXPECT_EQ(db.transponder(4).polarization(), 1);
    EXPECT_EQ(db.transponder(5).frequency(), 11364000u);
    EXPECT_EQ(db.transponder(5).polarization(), 0);
    EXPECT_EQ(db.transponder(5).satellite(), 0);

    // Imported again: everything is there.
    const ScanImportResult again = ScanTableImport::run(db, fixture("Near-19.2E"), ScanImportTarget::existing(0));
    EXPECT_EQ(again.summary(), "0 transponders added, 6 already present, 0 blocks skipped");
    EXPECT_EQ(db.transponderCount(), 6);
}

TEST(ScanTableImport, NewSatelliteAsThePanelsAddWithUniversalLnbAndNoDiseqc) {
    core::ChannelDatabase db = smallDatabase();
    // The new satellite takes this name, position and direction, not the ones from Skipped-30.0W's
    // file name.
    const auto named = ScanTableImport::satelliteFromFileName("AzerSpace-1Africasat-1a-46.0E");
    ASSERT_TRUE(named.has_value());
    const ScanImportResult r = ScanTableImport::run(db, fixture("Skipped-30.0W"), ScanImportTarget::added(*named));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.satelliteAdded);
    // The new satellite takes slot 2, after the two satellites already in use.
    EXPECT_EQ(r.satellite, 2);
    EXPECT_EQ(r.summary(), "2 transponders added, 0 already present, 11 blocks skipped");
    const core::SatelliteRecord s = db.satellite(2);
    EXPECT_TRUE(s.inUse());
    EXPECT_EQ(s.index(), 2);
    // "AzerSpace 1Africasat" is exactly 20 characters, so the rest of the parsed name is dropped.
    EXPECT_EQ(s.name(), "AzerSpace 1Africasat"); // cut to the 20-byte field
    EXPECT_EQ(s.position(), 460);
    EXPECT_EQ(s.direction(), 2);
    EXPECT_EQ(s.lnbType(), 0);
    EXPECT_EQ(s.lnbLowFreq(), 9750);
    EXPECT_EQ(s.lnbHighFreq(), 10600);
    EXPECT_EQ(s.diseqcType(), 0);
    EXPECT_EQ(s.diseqcPort(), 0);
    EXPECT_EQ(db.satelliteCount(), 3);
    EXPECT_EQ(db.transponder(4).satellite(), 2);
    EXPECT_EQ(db.transponder(5).satellite(), 2);
}

TEST(ScanTableImport, EachLimitRefusesTheWholeImport) {
    // Near-19.2E gives a satellite without any of them three transponders (11362 H, 11362 V, 11364 H).
    struct Case {
        const char* what;
        core::ChannelDatabase db;
        ScanImportTarget target;
        const char* refusal; // nullptr: the import goes through
    };
    // onlyZero puts the first 150 transponders on satellite 0 and the rest on 1. spread puts the
    // first 150 on satellite 1 and the rest across satellites 2 to 61, leaving satellite 0 empty.
    const auto onlyZero = [](int t) { return t < 150 ? 0 : 1; };
    const auto spread = [](int t) { return t < 150 ? 1 : 2 + t % 60; };
    const ScanSatellite named{"New", 192, 2};
    // The limits are 197 + 3 = 200 per satellite, 3497 + 3 = 3500 in all, and 79 + 1 = 80
    // satellites. One more in each case is refused, as are slot 2 of a two-satellite database and
    // slot -1.
    Case cases[] = {
        {"197 on the satellite", database(2, 197, [](int) { return 1; }), ScanImportTarget::existing(1), nullptr},
        {"198 on the satellite", database(2, 198, [](int) { return 1; }), ScanImportTarget::existing(1),
         "the satellite would have 201 transponders, at most 200"},
        {"3497 in all", database(62, 3497, spread), ScanImportTarget::existing(0), nullptr},
        {"3498 in all", database(62, 3498, spread), ScanImportTarget::existing(0),
         "the database would have 3501 transponders, at most 3500"},
        {"79 satellites", database(79, 200, onlyZero), ScanImportTarget::added(named), nullptr},
        {"80 satellites", database(80, 200, onlyZero), ScanImportTarget::added(named),
         "Maximum number of possible satellite reached"},
        {"a slot not in use", database(2, 4, onlyZero), ScanImportTarget::existing(2), "Select a satellite first"},
        {"no slot", database(2, 4, onlyZero), ScanImportTarget::existing(-1), "Select a satellite first"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy taken before the calls, used to check that a refused run leaves the tables
        // unchanged.
        const core::ChannelDatabase before = c.db;
        const ScanImportResult planned = ScanTableImport::plan(c.db, fixture("Near-19.2E"), c.target);
        const ScanImportResult r = ScanTableImport::run(c.db, fixture("Near-19.2E"), c.target);
        // plan and run must agree on whether the import goes through.
        EXPECT_EQ(planned.ok(), r.ok());
        if (c.refusal == nullptr) {
            // The message is built only when the expectation fails, so refusal is dereferenced
            // only if the run was refused.
            EXPECT_TRUE(r.ok()) << r.refusal->text({});
            EXPECT_EQ(r.added(), 3);
            continue;
        }
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.refusal->text({}).find(c.refusal), std::string::npos) << r.refusal->text({});
        // A refusal must leave every table exactly as it was.
        EXPECT_TRUE(edittest::sameTables(c.db, before));
    }
}

TEST(ScanTableImport, FilesThatGiveNoTransponderAreRefusedByName) {
    struct Case {
        const char* file;
        const char* refusal;
    };
    // The first file has no [NAME] block. The second has two blocks, and neither of them gives a
    // satellite transponder.
    const Case cases[] = {
        {"old-format.conf", "old-format.conf is not a DVBv5 scan table (no [NAME] block)."},
        {"Terrestrial-19.2E", "No satellite transponder in Terrestrial-19.2E: its 2 blocks were skipped."},
    };
    for (const Case& c : cases) {
        const auto read = ScanTableImport::readTable(testsupport::fileText(testsupport::scanFixture(c.file)), c.file);
        ASSERT_TRUE(std::holds_alternative<edit::Refusal>(read)) << c.file;
        EXPECT_NE(std::get<edit::Refusal>(read).text({}).find(c.refusal), std::string::npos)
            << std::get<edit::Refusal>(read).text({});
    }
}
