// The rules of the satellite, transponder and channel panels as tables of cases: what Apply stores for what was
// typed and picked, what the panels show for a record, and the entries they refuse.
#include "edit/ChannelEditor.h"
#include "edit/ChannelPanel.h"
#include "edit/EntryText.h"
#include "edit/SatelliteEditor.h"
#include "edit/TransponderEditor.h"
#include "EditFixtures.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

#include <optional>

using namespace orbedit;
using edit::ChannelEditor;
using edit::ChannelPanel;
using edit::SatelliteEditor;
using edit::SatellitePanel;
using edit::TransponderEditor;
using edit::TransponderPanel;

namespace {

// Two satellites, four transponders and eight services, as the tests below bear out: an added
// satellite lands in slot 2, an added transponder lands in slot 4, and the same shape puts service
// 5 on transponder 1.
core::ChannelDatabase twoSatellites() {
    return testsupport::makeDatabase(core::ReceiverModel::Model2, 2, 4, 8, 0);
}

} // namespace

TEST(SatellitePanelRules, ApplyStoresWhatWasTypedAndPicked) {
    struct Case {
        const char* position;
        const char* direction;
        const char* lnb;
        const char* low;
        const char* high;
        const char* diseqc;
        const char* port;
        int storedPosition, storedDirection, lnbType, lnbLow, lnbHigh, diseqcType, diseqcPort;
    };
    // Positions are typed in degrees with a comma and stored in tenths, so "19,2" gives 192 and "
    // 7 " is trimmed to 70. With "User", code 2 is stored only for the pairs 9750/10600 and
    // 5150/10750. The other typed pairs, reversed or not, fall back to code 0 with 9750/10600. A
    // fixed type ignores the fields, so "Normal" stores 5150/5750 even though "abc" was typed.
    // DiSEqC names map to codes 0 to 5, and Ports A to D map to 0 to 3.
    const Case cases[] = {
        // A new satellite with nothing picked: West, LNB code 3 keeping a valid pair, DiSEqC left at 0.
        {"19,2", "", "", "09750", "10600", "", "", 192, 1, 3, 9750, 10600, 0, 0},
        {"19,2", "", "", "00000", "00000", "", "", 192, 1, 0, 9750, 10600, 0, 0},
        {"05,0", "East", "User", "09750", "10600", "None", "", 50, 2, 2, 9750, 10600, 0, 0},
        {"130,5", "West", "User", "10600", "09750", "", "", 1305, 1, 0, 9750, 10600, 0, 0},
        {"180,0", "", "User", "11000", "11500", "", "", 1800, 1, 0, 9750, 10600, 0, 0},
        {"19.2", "", "User", "09750", "11000", "", "", 192, 1, 0, 9750, 10600, 0, 0},
        {" 7 ", "", "User", "05150", "10750", "", "", 70, 1, 2, 5150, 10750, 0, 0},
        {"0,0", "", "Normal", "abc", "", "Motor", "", 0, 1, 1, 5150, 5750, 4, 0},
        {"0,0", "", "Universal", "", "", "Goto X", "", 0, 1, 0, 9750, 10600, 5, 0},
        {"0,0", "", "Universal", "", "", "ToneBurst", "Port B", 0, 1, 0, 9750, 10600, 1, 1},
        {"0,0", "", "Universal", "", "", "Switch 1.0", "Port C", 0, 1, 0, 9750, 10600, 2, 2},
        {"0,0", "", "Universal", "", "", "Switch 1.1", "Port D", 0, 1, 0, 9750, 10600, 3, 3},
    };
    // Each case gets a fresh database, so a satellite stored by one case never shifts the slot the
    // next case expects.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " " + c.lnb + " " + c.diseqc);
        core::ChannelDatabase db = twoSatellites();
        SatellitePanel panel;
        // An empty optional means the add panel opened; a refusal here would leave nothing to
        // apply.
        ASSERT_FALSE(SatelliteEditor::openAdd(db, panel));
        panel.eSatName = "New";
        panel.eSatPos = c.position;
        panel.rgSatWE = c.direction;
        panel.chooseLnb(c.lnb);
        panel.MaskEdit2 = c.low;
        panel.MaskEdit3 = c.high;
        // Picking the DiSEqC type puts the port back at Port A, as the fill test shows, so the
        // port is set after it. Cases naming no port keep Port A and store 0.
        panel.chooseDiseqc(c.diseqc);
        if (*c.port) {
            panel.rgPort = c.port;
        }
        const edit::EditResult result = SatelliteEditor::apply(db, panel);
        ASSERT_TRUE(result.ok()) << result.refusal->textPart();
        // The new satellite takes the slot after the two existing ones, gets that slot as its
        // index and raises the count to three.
        ASSERT_EQ(result.slot, 2);
        const core::SatelliteRecord r = db.satellite(2);
        EXPECT_TRUE(r.inUse());
        EXPECT_EQ(r.index(), 2);
        EXPECT_EQ(r.position(), c.storedPosition);
        EXPECT_EQ(r.direction(), c.storedDirection);
        EXPECT_EQ(r.lnbType(), c.lnbType);
        EXPECT_EQ(r.lnbLowFreq(), c.lnbLow);
        EXPECT_EQ(r.lnbHighFreq(), c.lnbHigh);
        EXPECT_EQ(r.diseqcType(), c.diseqcType);
        EXPECT_EQ(r.diseqcPort(), c.diseqcPort);
        EXPECT_EQ(db.satelliteCount(), 3);
    }
}

// Each case spoils one control of the change panel of satellite 1 and expects a refusal naming
// that control.
TEST(SatellitePanelRules, RefusesEntriesItCannotStore) {
    struct Case {
        const char* control;
        void (*set)(SatellitePanel&);
    };
    const Case cases[] = {
        {"eSatPos", [](SatellitePanel& p) { p.eSatPos = ""; }},
        {"eSatPos", [](SatellitePanel& p) { p.eSatPos = "1x,2"; }},
        {"eSatPos", [](SatellitePanel& p) { p.eSatPos = "180,1"; }},
        {"eSatPos", [](SatellitePanel& p) { p.eSatPos = "1000"; }},
        {"eSatPos", [](SatellitePanel& p) { p.eSatPos = "19,25"; }},
        // The frequency fields count with "User" and with no LNB picked, not with a fixed type.
        {"MaskEdit2",
         [](SatellitePanel& p) {
             p.rgSatLNB = "";
             p.MaskEdit2 = "abc";
         }},
        {"MaskEdit3",
         [](SatellitePanel& p) {
             p.chooseLnb("User");
             p.MaskEdit3 = "";
         }},
        {"MaskEdit2",
         [](SatellitePanel& p) {
             p.chooseLnb("User");
             p.MaskEdit2 = "123456";
         }},
        // Kept to 16 bits, 75286 would come back as 9750.
        {"MaskEdit2",
         [](SatellitePanel& p) {
             p.chooseLnb("User");
             p.MaskEdit2 = "75286";
         }},
        {"rgSatWE", [](SatellitePanel& p) { p.rgSatWE = "North"; }},
        {"rgSatLNB", [](SatellitePanel& p) { p.rgSatLNB = "Quad"; }},
        {"rgDiseqc", [](SatellitePanel& p) { p.rgDiseqc = "Switch 2.0"; }},
        // "ToneBurst" has two ports only.
        {"rgPort",
         [](SatellitePanel& p) {
             p.chooseDiseqc("ToneBurst");
             p.rgPort = "Port C";
         }},
    };
    for (const Case& c : cases) {
        core::ChannelDatabase db = twoSatellites();
        // The copy is for comparison: a refused apply must leave the config, transponder and
        // service tables as they were, bytes beyond the counts included.
        const core::ChannelDatabase before = db;
        SatellitePanel panel;
        // Opening a change fills the panel from the record, so every control except the spoiled
        // one holds a value that passes, as the rename test below shows.
        ASSERT_FALSE(SatelliteEditor::openChange(db, 1, panel));
        c.set(panel);
        const edit::EditResult result = SatelliteEditor::apply(db, panel);
        ASSERT_FALSE(result.ok()) << c.control;
        // Every case here is refused as InvalidEntry, unlike the silent refusal a full satellite
        // gives an add.
        EXPECT_EQ(result.refusal->kind(), edit::Refusal::Kind::InvalidEntry);
        EXPECT_EQ(result.refusal->control(), c.control);
        EXPECT_TRUE(edittest::sameTables(db, before)) << c.control;
    }
}

// Position 1305 shows as "130,5" and 50 as "05,0", so the tenths follow a comma and the degrees
// take at least two digits. The stored name byte 0xFC comes back in its two-byte UTF-8 form. LNB
// code 0 shows as Universal with the frequency fields disabled.
TEST(SatellitePanelRules, FillShowsTheRecord) {
    core::SatelliteRecord r = core::SatelliteRecord::freeSlot();
    r.setName("T\xfcrksat");
    r.setPosition(1305);
    r.setLnbType(0);
    r.setLnbLowFreq(9750);
    r.setLnbHighFreq(10600);
    r.setDiseqcType(1);
    r.setDiseqcPort(3);
    SatellitePanel panel;
    panel.rgSatWE = "East";
    panel.fillFrom(r); // direction 0 leaves the group as it was
    EXPECT_EQ(panel.eSatName, "T\xc3\xbcrksat");
    EXPECT_EQ(panel.eSatPos, "130,5");
    EXPECT_EQ(panel.rgSatWE, "East");
    EXPECT_EQ(panel.rgSatLNB, "Universal");
    EXPECT_FALSE(panel.frequenciesEnabled);
    EXPECT_EQ(panel.rgDiseqc, "ToneBurst");
    // DiSEqC code 1 shows as ToneBurst, which offers two ports only.
    EXPECT_EQ(panel.portItems, (std::vector<std::string>{"Port A", "Port B"}));
    EXPECT_TRUE(panel.portEnabled);
    EXPECT_EQ(panel.rgPort, "Port B"); // port D beyond the two items: the last one

    r.setPosition(50);
    r.setDirection(1);
    r.setLnbType(3);
    r.setLnbLowFreq(5150);
    r.setLnbHighFreq(5750);
    // LNB code 3 shows as User with its fields enabled. DiSEqC code 9, beyond the six named types,
    // shows as Goto X, with the port group disabled and set back to Port A.
    r.setDiseqcType(9);
    panel.fillFrom(r);
    EXPECT_EQ(panel.eSatPos, "05,0");
    EXPECT_EQ(panel.rgSatWE, "West");
    EXPECT_EQ(panel.rgSatLNB, "User");
    EXPECT_TRUE(panel.frequenciesEnabled);
    EXPECT_EQ(panel.MaskEdit2, "05150");
    EXPECT_EQ(panel.MaskEdit3, "05750");
    EXPECT_EQ(panel.rgDiseqc, "Goto X");
    EXPECT_FALSE(panel.portEnabled);
    EXPECT_EQ(panel.rgPort, "Port A");

    // Picking a fixed LNB shows its pair; "User" then keeps that pair in the fields, now enabled.
    panel.chooseLnb("Normal");
    EXPECT_FALSE(panel.frequenciesEnabled);
    panel.chooseLnb("User");
    EXPECT_TRUE(panel.frequenciesEnabled);
    EXPECT_EQ(panel.MaskEdit2, "05150");
    EXPECT_EQ(panel.MaskEdit3, "05750");
    // Switching to a four-port type lists four ports and puts the choice back at Port A.
    panel.chooseDiseqc("Switch 1.0");
    EXPECT_EQ(panel.portItems.size(), 4u);
    EXPECT_EQ(panel.rgPort, "Port A");
}

// Blank names become "Noname" with the slot in brackets; other names are trimmed and cut to 20
// characters, so "Eutelsat 16A Eutelsat 16B" keeps its first 20. Typed UTF-8 is stored one byte
// per character, so the last case's three-byte sequence becomes the single byte 0x80.
TEST(SatellitePanelRules, NamesAreTrimmedCutToTheFieldOrNamedAfterTheSlot) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "Noname (2)"},
        {"   ", "Noname (2)"},
        {"  Astra 2  ", "Astra 2"},
        {"Eutelsat 16A Eutelsat 16B", "Eutelsat 16A Eutelsa"},
        {"Astra 1KR/1L/1M/1N  X", "Astra 1KR/1L/1M/1N"}, // the blanks the cut leaves at the end go too
        {"T\xc3\xbcrksat \xe2\x82\xac", "T\xfcrksat \x80"},
    };
    for (const auto& [typed, stored] : cases) {
        core::ChannelDatabase db = twoSatellites();
        SatellitePanel panel;
        ASSERT_FALSE(SatelliteEditor::openAdd(db, panel));
        panel.eSatName = typed;
        // Only the name is set; the rest of the add panel's defaults pass as they stand.
        ASSERT_TRUE(SatelliteEditor::apply(db, panel).ok());
        EXPECT_EQ(db.satellite(2).name(), stored) << typed;
    }
}

TEST(SatellitePanelRules, EightySatellitesRefuseTheAddCommand) {
    // Eighty satellites fill the table, so the add command is refused before the panel is set to
    // adding.
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model2, 80, 80, 0, 0);
    SatellitePanel panel;
    const std::optional<edit::Refusal> refused = SatelliteEditor::openAdd(db, panel);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text({}), "Ajout impossible. Maximum de nombre satellite possible atteint...\r\n"
                                 "Adding impossible. Maximum number of possible satellite reached.");
    EXPECT_FALSE(panel.adding);
    // Apply refuses as well, whatever the panel says.
    panel.adding = true;
    const core::ChannelDatabase before = db;
    // Apply checks the count again on its own and returns the very same refusal, leaving the
    // tables unchanged.
    EXPECT_EQ(SatelliteEditor::apply(db, panel).refusal, refused);
    EXPECT_TRUE(edittest::sameTables(db, before));
}

// The panel has no control for the high four flag bits or for bytes 27 and 38. A change that only
// renames must carry these over from the old record, together with the position and the direction.
TEST(SatellitePanelRules, ChangeKeepsTheBitsThePanelDoesNotShow) {
    core::ChannelDatabase db = twoSatellites();
    core::SatelliteRecord r = db.satellite(1);
    r.setFlags(static_cast<std::uint8_t>(r.flags() | 0xF0));
    r.bytes[27] = 0x5A;
    r.bytes[38] = 0xA5;
    db.setSatellite(1, r);
    SatellitePanel panel;
    ASSERT_FALSE(SatelliteEditor::openChange(db, 1, panel));
    EXPECT_EQ(panel.title, "Change Options Satellite");
    panel.eSatName = "Renamed";
    ASSERT_TRUE(SatelliteEditor::apply(db, panel).ok());
    const core::SatelliteRecord after = db.satellite(1);
    EXPECT_EQ(after.name(), "Renamed");
    EXPECT_EQ(after.flags() & 0xF0, 0xF0);
    EXPECT_EQ(after.bytes[27], 0x5A);
    EXPECT_EQ(after.bytes[38], 0xA5);
    EXPECT_EQ(after.position(), r.position());
    EXPECT_EQ(after.direction(), r.direction());
}

// Frequencies are typed in MHz and stored in kHz, so 11778 becomes 11778000. An empty polarization
// stores 1, shown as Vertical. An empty FEC stores code 7, which shows again as Auto just as code
// 6 does, and None, 3/4 and 7/8 store 0, 3 and 5. Both tuning bits 0x30 are set on an add.
TEST(TransponderPanelRules, ApplyStoresWhatWasTypedAndPicked) {
    struct Case {
        const char* frequency;
        const char* rate;
        const char* polarization;
        const char* fec;
        std::uint32_t kHz;
        int symbolRate, storedPolarization, storedFec;
    };
    const Case cases[] = {
        {"11778", "27500", "Vertical", "3/4", 11778000, 27500, 1, 3},
        {"11778", "27500", "", "", 11778000, 27500, 1, 7},
        {"10714", "22000", "Horizontal", "None", 10714000, 22000, 0, 0},
        {" 3990 ", "05000", "Horizontal", "Auto", 3990000, 5000, 0, 6},
        {"00001", "65535", "Vertical", "7/8", 1000, 65535, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frequency) + " " + c.rate);
        core::ChannelDatabase db = twoSatellites();
        TransponderPanel panel;
        ASSERT_FALSE(TransponderEditor::openAdd(db, 1, panel));
        EXPECT_EQ(panel.title, "Add Transponder");
        panel.EditFreq = c.frequency;
        panel.EditRate = c.rate;
        panel.rgPol = c.polarization;
        panel.rgFec = c.fec;
        const edit::EditResult result = TransponderEditor::apply(db, panel);
        ASSERT_TRUE(result.ok());
        // Four transponders exist, so the new one goes to slot 4 and takes 4 as its number on
        // satellite 1.
        ASSERT_EQ(result.slot, 4);
        const core::TransponderRecord& t = db.transponder(4);
        EXPECT_EQ(t.satellite(), 1);
        EXPECT_EQ(t.index(), 4);
        EXPECT_EQ(t.frequency(), c.kHz);
        EXPECT_EQ(t.symbolRate(), c.symbolRate);
        EXPECT_EQ(t.polarization(), c.storedPolarization);
        EXPECT_EQ(t.fec(), c.storedFec);
        EXPECT_EQ(t.tuning() & 0x30, 0x30);
        EXPECT_EQ(db.transponderCount(), 5);

        // Shown again as typed, five digits each.
        TransponderPanel shown;
        TransponderEditor::TpListItemClick(db, 1, 4, shown);
        // The frequency is shown back in MHz padded to five digits, so " 3990 " comes back as
        // "03990".
        EXPECT_EQ(shown.EditFreq, edit::zeroPadded(c.kHz / 1000, 5));
        EXPECT_EQ(shown.rgFec, *c.fec ? c.fec : "Auto");
        EXPECT_EQ(shown.rgPol, *c.polarization ? c.polarization : "Vertical");
    }
}

// Slot 3 is made a hole and compacted, so the add lands in slot 3, whose bytes are all 0xFF. The
// new record keeps the hole's top two tuning bits and its two reserved bytes, and adds 0x30 and
// FEC code 1 for 1/2.
TEST(TransponderPanelRules, NewTransponderKeepsWhatTheEmptySlotHeldAndChangeKeepsTheRest) {
    core::ChannelDatabase db = twoSatellites();
    db.transponder(3).bytes.fill(0xFF);
    db.compactTransponders(); // slots from 3 on are 0xFF bytes
    TransponderPanel panel;
    ASSERT_FALSE(TransponderEditor::openAdd(db, 0, panel));
    panel.EditFreq = "12000";
    panel.EditRate = "27500";
    panel.rgPol = "Horizontal";
    panel.rgFec = "1/2";
    ASSERT_TRUE(TransponderEditor::apply(db, panel).ok());
    const core::TransponderRecord added = db.transponder(3);
    EXPECT_EQ(added.tuning(), 0xC0 | 0x30 | 1);
    EXPECT_EQ(added.bytes[1], 0xFF);
    EXPECT_EQ(added.bytes[11], 0xFF);

    // A change keeps 0xC0 and reserved byte 11 but rewrites the low bits. Horizontal clears the
    // 0x08 set here and an empty FEC gives 7, so 0xC0|0x08|3 becomes 0xC0|7. The 0x30 bits are not
    // set on a change.
    db.transponder(0).setTuning(0xC0 | 0x08 | 3);
    db.transponder(0).bytes[11] = 0x42;
    ASSERT_FALSE(TransponderEditor::openChange(db, 0, panel));
    EXPECT_EQ(panel.title, "Change Transponder");
    panel.rgFec = "";
    panel.rgPol = "Horizontal";
    ASSERT_TRUE(TransponderEditor::apply(db, panel).ok());
    EXPECT_EQ(db.transponder(0).tuning(), 0xC0 | 7);
    EXPECT_EQ(db.transponder(0).bytes[11], 0x42);
    EXPECT_EQ(db.transponder(0).index(), 0);
}

// Each entry starts from an add panel with a valid frequency and rate and spoils one control; no
// entry may alter the tables.
TEST(TransponderPanelRules, RefusalsAndLimits) {
    core::ChannelDatabase db = twoSatellites();
    const core::ChannelDatabase before = db;
    const std::pair<const char*, void (*)(TransponderPanel&)> entries[] = {
        {"EditFreq", [](TransponderPanel& p) { p.EditFreq = "abc"; }},
        {"EditFreq", [](TransponderPanel& p) { p.EditFreq = ""; }},
        {"EditFreq", [](TransponderPanel& p) { p.EditFreq = "123456"; }},
        {"EditRate", [](TransponderPanel& p) { p.EditRate = "27 500"; }},
        // What does not fit the record, and the add panel's starting zeros, which tune to nothing.
        {"EditRate", [](TransponderPanel& p) { p.EditRate = "70000"; }},
        {"EditRate", [](TransponderPanel& p) { p.EditRate = "00000"; }},
        {"EditFreq", [](TransponderPanel& p) { p.EditFreq = "00000"; }},
        {"rgPol", [](TransponderPanel& p) { p.rgPol = "Circular"; }},
        {"rgFec", [](TransponderPanel& p) { p.rgFec = "8/9"; }},
    };
    for (const auto& [control, set] : entries) {
        TransponderPanel panel;
        ASSERT_FALSE(TransponderEditor::openAdd(db, 0, panel));
        panel.EditFreq = "11778";
        panel.EditRate = "27500";
        set(panel);
        const edit::EditResult result = TransponderEditor::apply(db, panel);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.refusal->control(), control);
    }
    EXPECT_TRUE(edittest::sameTables(db, before));

    TransponderPanel panel;
    // No satellite to hang it on.
    EXPECT_EQ(TransponderEditor::openAdd(db, 5, panel), TransponderEditor::noSatellite());
    EXPECT_EQ(TransponderEditor::openAdd(db, -1, panel), TransponderEditor::noSatellite());
    // 200 on the satellite, then 3500 in all.
    core::ChannelDatabase full = testsupport::makeDatabase(core::ReceiverModel::Model2, 2, 400, 0, 0);
    EXPECT_EQ(TransponderEditor::openAdd(full, 0, panel), TransponderEditor::satelliteFull());
    // satelliteFull is a Silent refusal, unlike the entry refusals above, which name a control.
    EXPECT_EQ(TransponderEditor::openAdd(full, 0, panel)->kind(), edit::Refusal::Kind::Silent);
    full = testsupport::makeDatabase(core::ReceiverModel::Model2, 80, 3500, 0, 0);
    // Spreading all 3500 transponders over satellites 0 to 78 gives each at most 45, well under
    // 200, and leaves satellite 79 with none. The refusal for 79 can therefore only come from the
    // table total.
    for (int t = 0; t < 3500; ++t) {
        full.transponder(t).setSatellite(static_cast<std::uint8_t>(t % 79));
    }
    EXPECT_EQ(TransponderEditor::openAdd(full, 79, panel), TransponderEditor::tableFull());
}

// Service IDs take 0 to 65535 and PIDs take 0 to 8191. The text "65535" passes as a service ID but
// fails as a PID, while "70000", "-5" and the eleven-digit number fail both.
TEST(ChannelPanelRules, NumbersAreStoredOrRefusedNamingTheFieldAndItsRange) {
    struct Case {
        const char* typed;
        std::optional<int> serviceId; // none: refused
        std::optional<int> pid;
    };
    // Every number field gets the same text; an empty field counts as 0.
    const Case cases[] = {
        {"65535", 65535, std::nullopt},
        {"8191", 8191, 8191},
        {" 42 ", 42, 42},
        {"", 0, 0},
        {"70000", {}, {}},
        {"9000", 9000, std::nullopt},
        {"abc", {}, {}},
        {"-5", {}, {}},
        {"99999999999", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        core::ServiceRecord r;
        r.setServiceId(1234);
        ChannelPanel panel;
        panel.rgType = "TV";
        panel.serID = c.typed;
        // The PID fields get the typed text only when the service ID accepts it; otherwise they
        // hold "0", so the refusal comes from serID alone. When all three PID fields hold the same
        // bad text, vPid is the one named.
        panel.vPid = panel.aPid = panel.pcrPid = c.serviceId ? c.typed : "0";
        const auto refused = panel.validate();
        if (!c.serviceId) {
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->control(), "serID");
            // The message carries the field's range.
            EXPECT_NE(refused->text({}).find("(0-65535)"), std::string::npos) << refused->text({});
            continue;
        }
        if (!c.pid) {
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->control(), "vPid");
            EXPECT_NE(refused->text({}).find("Invalid video PID: \"" + std::string(c.typed) + "\" (0-8191)"),
                      std::string::npos)
                << refused->text({});
            continue;
        }
        ASSERT_FALSE(refused) << refused->text({});
        // The edit is stored only after validate passes. The earlier service ID 1234 must be
        // overwritten, and an empty field stores 0.
        ChannelEditor::store(panel.edit(), r);
        EXPECT_EQ(r.serviceId(), *c.serviceId);
        EXPECT_EQ(r.videoPid(), *c.pid);
        EXPECT_EQ(r.pcrPid(), *c.pid);
    }
    // Each PID field is named by its own control.
    ChannelPanel panel;
    // vPid stays at 0 while one other field gets 8192, one past the PID range, so the refusal must
    // name that field.
    for (std::string ChannelPanel::*field : {&ChannelPanel::aPid, &ChannelPanel::pcrPid}) {
        panel.vPid = panel.aPid = panel.pcrPid = "0";
        panel.*field = "8192";
        ASSERT_TRUE(panel.validate());
        EXPECT_EQ(panel.validate()->control(), field == &ChannelPanel::aPid ? "aPid" : "pcrPid");
    }
}

TEST(ChannelPanelRules, AChannelWithoutANameCannotBeTickedIntoAList) {
    ChannelPanel panel;
    panel.chName = "   ";
    EXPECT_FALSE(panel.validate()) << "no box ticked: stored as it is";
    // Ticking box 3 turns the blank name into a refusal on chName; a real name then clears it.
    panel.cFav[3] = true;
    ASSERT_TRUE(panel.validate());
    EXPECT_EQ(panel.validate()->control(), "chName");
    panel.chName = "Named";
    EXPECT_FALSE(panel.validate());
}

// Type "" stores 0, and TV, Radio and Data store 1 to 3; an empty CA choice stores scrambled.
// Flags start at 0xFC so that any write beyond scrambling and lock would show.
TEST(ChannelPanelRules, ApplyStoresTextsTypeScramblingAndLock) {
    struct Case {
        const char* type;
        const char* ca;
        bool lock;
        int storedType;
        bool scrambled;
    };
    const Case cases[] = {
        {"", "", false, 0, true},
        {"TV", "Free To Air", true, 1, false},
        {"Radio", "Scrambled", false, 2, true},
        {"Data", "Free To Air", false, 3, false},
    };
    for (const Case& c : cases) {
        core::ServiceRecord r;
        r.setFlags(0xFC);
        ChannelPanel panel;
        panel.rgType = c.type;
        panel.rgCA = c.ca;
        panel.cbLock = c.lock;
        ASSERT_FALSE(panel.validate());
        ChannelEditor::store(panel.edit(), r);
        EXPECT_EQ(r.serviceType(), c.storedType) << c.type;
        EXPECT_EQ(r.scrambled(), c.scrambled) << c.ca;
        EXPECT_EQ(r.locked(), c.lock);
        EXPECT_EQ(r.flags() & 0xFC, 0xFC); // the other six bits are kept
    }
    // Texts that are not among a group's items are refused, naming that group.
    ChannelPanel bad;
    bad.rgType = "Video";
    EXPECT_EQ(bad.validate()->control(), "rgType");
    bad.rgType = "TV";
    bad.rgCA = "Free";
    EXPECT_EQ(bad.validate()->control(), "rgCA");

    // Names are trimmed and cut to 30 characters; the provider takes the first 20 of the same
    // text.
    const std::pair<std::string, std::string> names[] = {
        {" BBC One ", "BBC One"},
        {std::string(30, 'N'), std::string(30, 'N')},
        {std::string(35, 'N'), std::string(30, 'N')},
    };
    for (const auto& [typed, stored] : names) {
        core::ServiceRecord r;
        ChannelPanel panel;
        panel.chName = typed;
        panel.proName = typed;
        ChannelEditor::store(panel.edit(), r);
        EXPECT_EQ(r.serviceName(), stored);
        EXPECT_EQ(r.bytes[120], 0); // the name always keeps its terminator
        // The provider field takes 20 characters, with no terminator when full.
        EXPECT_EQ(r.providerName(), stored.substr(0, 20));
    }
}

// Service 5 sits on transponder 1 of satellite 1, so its place lines show that satellite and
// transponder. Position 130 with direction 2 reads "13.0  E", and 11034000 kHz with polarization 1
// and rate 27500 reads "11034     V     27500".
TEST(ChannelPanelRules, FillShowsTheRecordAndItsPlace) {
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model2, 2, 4, 8, 0);
    core::SatelliteRecord sat = db.satellite(1);
    sat.setName("Hotbird");
    sat.setPosition(130);
    sat.setDirection(2);
    db.setSatellite(1, sat);
    db.transponder(1).setFrequency(11034000);
    db.transponder(1).setSymbolRate(27500);
    db.transponder(1).setPolarization(1);
    core::ServiceRecord& s = db.service(5); // on transponder 1
    s.setServiceType(0);
    s.setScrambled(true);
    s.setLocked(true);
    s.setPcrPid(17);

    ChannelPanel panel;
    panel.fillFrom(db, 5);
    EXPECT_EQ(panel.chName, "Channel 5");
    EXPECT_EQ(panel.pcrPid, "17");
    EXPECT_EQ(panel.serID, "1005");
    EXPECT_EQ(panel.rgType, "TV"); // type 0 shows as TV
    EXPECT_EQ(panel.rgCA, "Scrambled");
    EXPECT_TRUE(panel.cbLock);
    // aIndex holds the slot the panel was filled from.
    EXPECT_EQ(panel.aIndex, 5);
    EXPECT_EQ(panel.StaticText3, "Hotbird  13.0  E");
    EXPECT_EQ(panel.StaticText4, "11034     V     27500");

    s.setServiceType(2);
    // A service pointing at no transponder (0xFFFF) leaves both place lines empty.
    s.setTransponderIndex(0xFFFF);
    panel.fillFrom(db, 5);
    EXPECT_EQ(panel.rgType, "Radio");
    EXPECT_EQ(panel.StaticText3, "");
    EXPECT_EQ(panel.StaticText4, "");
}
