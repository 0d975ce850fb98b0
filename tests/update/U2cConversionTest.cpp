// U2C conversion: the record rules, the capacities and their warnings, empty transponders, rows of satellites that
// are not converted, and a realistic package made from the sample database converted both ways.
#include "U2cTablesFixture.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "update/U2cConversion.h"
#include "update/U2cPanel.h"
#include "support/RecordingListener.h"
#include "support/SampleFile.h"
#include "support/U2cPackageWriter.h"

#include <gtest/gtest.h>

using namespace orbedit;
using namespace orbedit::update::test;
using core::ReceiverModel;
using update::U2cConversion;
using update::U2cOptions;
using update::U2cPath;

namespace {

// Only the satellite table gets kSatHeader put in front; transponder and channel rows are passed
// through as given.
update::U2cTables tables(const Rows& sats, const Rows& tps, const Rows& chs) {
    update::U2cTables t;
    Rows withHeader{kSatHeader};
    withHeader.insert(withHeader.end(), sats.begin(), sats.end());
    t.satellites = table(withHeader);
    t.transponders = table(tps);
    t.channels = table(chs);
    return t;
}

// Defaults: Model1, the Main path, and empty transponders ticked.
update::U2cConversionResult convert(const update::U2cTables& t, ReceiverModel model = ReceiverModel::Model1,
                                    U2cPath path = U2cPath::Main, bool emptyTransponders = true) {
    return U2cConversion::convert(t, U2cOptions{model, emptyTransponders, path});
}

TEST(U2cConversion, SatelliteRowsFollowTheLnbAndDiseqcRules) {
    struct Case {
        std::vector<std::string> row;
        int position, direction, lnbType, low, high, diseqcType, diseqcPort;
    };
    // Each case pairs a row with what it must convert to. "-50" gives position 50 with direction
    // 1, while non-negative positions give direction 2. DiSEqC types 4 and 5 bring port 0 whatever
    // the row says.
    const Case cases[] = {
        {satRow("West", "-50", "3", "**"), 50, 1, 0, 9750, 10600, 0, 0},
        {satRow("East", "192", "3", "**", "1", "2", "3"), 192, 2, 1, 5150, 5750, 2, 3},
        {satRow("User ok", "0", "3", "**", "2", "1", "1", "9000", "10000"), 0, 2, 2, 9000, 10000, 1, 1},
        {satRow("User wrong order", "10", "3", "**", "2", "0", "2", "10750", "10600"), 10, 2, 0, 9750, 10600, 0, 0},
        {satRow("User too high", "10", "3", "**", "3", "3", "2", "9750", "11000"), 10, 2, 0, 9750, 10600, 3, 2},
        {satRow("Type 6 is 2", "10", "3", "**", "6", "0", "0", "5000", "6000"), 10, 2, 2, 5000, 6000, 0, 0},
        {satRow("Motor", "10", "3", "**", "0", "4", "3"), 10, 2, 0, 9750, 10600, 4, 0},
        {satRow("Goto X", "10", "3", "**", "0", "5", "2"), 10, 2, 0, 9750, 10600, 5, 0},
        {satRow("Unknown DiSEqC", "10", "3", "**", "0", "9", "6"), 10, 2, 0, 9750, 10600, 0, 2},
    };
    for (const Case& c : cases) {
        const auto r = convert(tables({c.row}, {}, {}));
        ASSERT_EQ(r.database.satelliteCount(), 1) << c.row[1];
        const core::SatelliteRecord s = r.database.satellite(0);
        EXPECT_EQ(s.name(), c.row[1]);
        EXPECT_EQ(s.position(), c.position) << c.row[1];
        EXPECT_EQ(s.direction(), c.direction) << c.row[1];
        EXPECT_EQ(s.lnbType(), c.lnbType) << c.row[1];
        EXPECT_EQ(s.lnbLowFreq(), c.low) << c.row[1];
        EXPECT_EQ(s.lnbHighFreq(), c.high) << c.row[1];
        EXPECT_EQ(s.diseqcType(), c.diseqcType) << c.row[1];
        EXPECT_EQ(s.diseqcPort(), c.diseqcPort) << c.row[1];
        EXPECT_EQ(s.index(), 0);
        // The LNB type sits at bits 2 and up on top of 0x73, so type 2 gives 0x73 | 0x08 = 0x7B.
        EXPECT_EQ(s.flags(), 0x73 | (c.lnbType << 2)) << c.row[1];
        EXPECT_EQ(s.bytes[26], 0);
        EXPECT_EQ(s.bytes[39], 0);
    }
}

TEST(U2cConversion, AnUnreadableSatelliteRowEndsTheSatellitesAndItsRowsGoWithIt) {
    // "B" has position "x", which is not a number. Conversion stops there, so "C" is dropped too,
    // along with the transponder and channel rows of both.
    const auto r =
        convert(tables({satRow("A", "10", "1", "**"), satRow("B", "x", "2", "**"), satRow("C", "30", "3", "**")},
                       {tpRow("1", "10"), tpRow("2", "20"), tpRow("3", "30")},
                       {chRow("TV", "a", "1", "0"), chRow("TV", "b", "2", "1"), chRow("TV", "c", "3", "2")}));
    EXPECT_EQ(r.database.satelliteCount(), 1);
    ASSERT_EQ(r.database.transponderCount(), 1);
    // The converted transponder keeps the row's index, 10, not its slot.
    EXPECT_EQ(r.database.transponder(0).index(), 10);
    ASSERT_EQ(r.database.serviceCount(), 1);
    EXPECT_EQ(r.database.service(0).serviceName(), "a");
    // Rows for "B" and "C" are counted as left out: 2 transponder rows and 2 channel rows.
    EXPECT_EQ(r.transponderRowsLeftOut, 2u);
    EXPECT_EQ(r.channelRowsLeftOut, 2u);
}

TEST(U2cConversion, ChannelAndTransponderRowsFollowTheirRules) {
    const auto r = convert(
        tables({satRow("S", "10", "4", "**")},
               {tpRow("4", "77", "12345", " V ", "27500", "2/3"), tpRow("4", "78", "10714", "v", "22000", "1/2"),
                tpRow("4", "79", "11000", "H", "30000", "Auto"), tpRow("4", "80", "11001", "H", "30000", "None")},
               {chRow("TV", "  Tele  ", "4", "1", "101", " Prov ", "$", "Y", "70000", " fra "),
                chRow("RAD", "Radio", "4", "0"),
                chRow("", "Data", "4", "2"),
                chRow("tv", "Lower case", "4", "3"),
                chRow("TV", "A very long channel name that goes on", "4", "0", "101",
                      "A provider longer than the field", "", "N", "7", "english"),
                {"TV", "No language", "", "", "4", "0", "", "", "", "1", "2", "3", "4"}}));
    const core::ChannelDatabase& db = r.database;
    ASSERT_EQ(db.transponderCount(), 4);
    const core::TransponderRecord& t0 = db.transponder(0);
    EXPECT_EQ(t0.satellite(), 0);
    EXPECT_EQ(t0.index(), 77);
    // The frequency column is in MHz and stored times 1000: 12345 becomes 12345000. " V " is
    // trimmed and then matched.
    EXPECT_EQ(t0.frequency(), 12345000u);
    EXPECT_EQ(t0.symbolRate(), 27500);
    EXPECT_EQ(t0.fec(), 2);
    EXPECT_EQ(t0.polarization(), 1);
    // Bits 4-5 set; bits 6-7 and the reserved bytes are what the loaded empty file's unused slot held.
    EXPECT_EQ(t0.tuning(), 0xC0 | 0x30 | 0x08 | 0x02);
    EXPECT_EQ(t0.bytes[1], 0xFF);
    EXPECT_EQ(db.transponder(1).polarization(), 0); // "v" is not "V"
    EXPECT_EQ(db.transponder(1).fec(), 1);
    // "2/3" gives FEC 2, "1/2" gives 1, "Auto" gives 7 and "None" gives 0.
    EXPECT_EQ(db.transponder(2).fec(), 7);
    EXPECT_EQ(db.transponder(3).fec(), 0);

    ASSERT_EQ(db.serviceCount(), 6);
    const core::ServiceRecord& tv = db.service(0);
    EXPECT_EQ(tv.index(), 0);
    EXPECT_EQ(tv.serviceName(), "Tele");
    EXPECT_EQ(tv.providerName(), "Prov");
    EXPECT_EQ(tv.language(), "fra");
    EXPECT_EQ(tv.serviceType(), 1);
    EXPECT_EQ(tv.transponderIndex(), 1);
    // The service id keeps its low 16 bits: 70000 & 0xFFFF is 4464.
    EXPECT_EQ(tv.serviceId(), 70000 & 0xFFFF);
    EXPECT_EQ(tv.videoPid(), 101);
    // With video PID 101 the row yields audio PID 102 and PCR PID 100.
    EXPECT_EQ(tv.audioPid(), 102);
    EXPECT_EQ(tv.pcrPid(), 100);
    // The row's "$" and "Y" columns end up as scrambled and locked, with flags 0x03.
    EXPECT_TRUE(tv.scrambled());
    EXPECT_TRUE(tv.locked());
    EXPECT_EQ(tv.flags(), 0x03);
    EXPECT_EQ(db.service(1).serviceType(), 2);
    EXPECT_FALSE(db.service(1).locked());
    EXPECT_FALSE(db.service(1).scrambled());
    EXPECT_EQ(db.service(2).serviceType(), 3);
    // An empty type and lowercase "tv" both give type 3; only "TV" and "RAD" are matched.
    EXPECT_EQ(db.service(3).serviceType(), 3);
    const core::ServiceRecord& longOne = db.service(4);
    // The name is cut to 30 characters, the provider to 19, and "english" is reduced to its first
    // three letters.
    EXPECT_EQ(longOne.serviceName(), "A very long channel name that ");
    EXPECT_EQ(longOne.providerName(), "A provider longer t");
    EXPECT_EQ(longOne.language(), "eng");
    EXPECT_EQ(longOne.index(), 4);
    // This row is given column by column with empty fields, so language and provider stay empty.
    EXPECT_EQ(db.service(5).language(), "");
    EXPECT_EQ(db.service(5).providerName(), "");
}

// n valid channels on one transponder of one satellite, after `skipped` rows whose video PID is not a number.
update::U2cTables manyChannels(int n, int skipped = 0) {
    Rows chs;
    for (int i = 0; i < skipped; ++i) {
        // These rows have the video PID "n/a".
        chs.push_back(chRow("TV", "bad " + std::to_string(i), "1", "0", "n/a"));
    }
    for (int i = 0; i < n; ++i) {
        chs.push_back(chRow("TV", "ch " + std::to_string(i), "1", "0"));
    }
    return tables({satRow("S", "10", "1", "**")}, {tpRow("1", "1")}, chs);
}

TEST(U2cConversion, AFullServiceTableWarnsOnceAndTheOtherStagesStillRun) {
    // Model2 holds 5000 services, so the 5001st row is dropped. A single warning is raised, and
    // the transponder and satellite stages still finish.
    const auto main = convert(manyChannels(5001), ReceiverModel::Model2, U2cPath::Main);
    EXPECT_EQ(main.database.serviceCount(), 5000);
    EXPECT_EQ(main.database.service(4999).serviceName(), "ch 4999");
    EXPECT_EQ(main.database.transponderCount(), 1);
    EXPECT_EQ(main.database.satelliteCount(), 1);
    ASSERT_EQ(main.warnings.size(), 1u);
    EXPECT_EQ(main.warnings[0].text, "WARNING !!!!!\r\nMaximum channel exceeded. 5000\r\nCan convert the remaining "
                                     "channels.\r\n \r\nATTENTION !!!!\r\nLimite maximale des chaînes atteinte\r\n"
                                     "Ne pourra convertir le reste des chaînes.\r\n");
    EXPECT_EQ(main.warnings[0].kind, core::NoticeKind::Warning);

    // The Update path gives the same cap, but its warning carries no number.
    const auto update = convert(manyChannels(5001), ReceiverModel::Model2, U2cPath::Update);
    EXPECT_EQ(update.database.serviceCount(), 5000);
    ASSERT_EQ(update.warnings.size(), 1u);
    EXPECT_NE(update.warnings[0].text.find("\r\nMaximum channel exceeded.\r\n"), std::string::npos);

    // Rows that are skipped take no slot and do not count.
    const auto skipped = convert(manyChannels(5000, 100), ReceiverModel::Model3);
    EXPECT_EQ(skipped.database.serviceCount(), 5000);
    EXPECT_TRUE(skipped.warnings.empty());

    // Model 1 holds 8000.
    EXPECT_EQ(convert(manyChannels(5001), ReceiverModel::Model1).database.serviceCount(), 5001);
}

TEST(U2cConversion, AFullTransponderTableWarnsAfterTheChannelWarning) {
    Rows tps;
    for (int i = 0; i < 3501; ++i) {
        // Transponder i gets index i and frequency 10700 + i % 2000. Model2 keeps 3500 of them, so
        // the one with index 3500 is dropped.
        tps.push_back(tpRow("1", std::to_string(i), std::to_string(10700 + i % 2000)));
    }
    Rows chs;
    // 5002 rows, one of them on the transponder that finds no room: 5001 convertible channels for 5000 slots.
    for (int i = 0; i < 5002; ++i) {
        // Row i names transponder i % 3501. Row 3500 names the dropped transponder, leaving 5001
        // channels for 5000 slots, which raises the channel warning too.
        chs.push_back(chRow("TV", "ch", "1", std::to_string(i % 3501)));
    }
    const auto r = convert(tables({satRow("S", "10", "1", "**")}, tps, chs), ReceiverModel::Model2);
    EXPECT_EQ(r.database.transponderCount(), 3500);
    EXPECT_EQ(r.database.transponder(3499).index(), 3499);
    // The channel warning comes first and the transponder warning second.
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_NE(r.warnings[0].text.find("Maximum channel exceeded."), std::string::npos);
    EXPECT_EQ(r.warnings[1].text, "WARNING !!!!!\r\nMaximum transponder exceeded.\r\nCan convert the remaining "
                                  "transponders.\r\n \r\nATTENTION !!!!\r\nLimite maximale des transpondeurs atteinte"
                                  "\r\nNe pourra convertir le reste des transpondeurs.\r\n");
    // The channels of the transponder that found no room go with it; all others name their own transponder.
    for (int s = 0; s < r.database.serviceCount(); ++s) {
        EXPECT_LT(r.database.service(s).transponderIndex(), 3500);
    }
}

TEST(U2cConversion, EmptyTranspondersJoinTheirSatelliteOnlyWhenTicked) {
    // Only "Three" has "**" in its mark column, so "Other", its transponders and its channel stay
    // out. Rows "1003" and "1002" are empty transponders of satellites 3 and 2.
    const update::U2cTables t = tables({satRow("Other", "20", "2", ""), satRow("Three", "30", "3", "**")},
                                       {tpRow("3", "1"), tpRow("1003", "2"), tpRow("2", "3"), tpRow("1002", "4")},
                                       {chRow("TV", "on 3", "3", "0"), chRow("TV", "on other", "2", "2")});
    // When ticked, the empty transponder of satellite 3 joins it as the second transponder (index
    // 2, satellite 0), and its table cell is rewritten to "0".
    const auto ticked = convert(t, ReceiverModel::Model1, U2cPath::Main, true);
    ASSERT_EQ(ticked.database.transponderCount(), 2);
    EXPECT_EQ(ticked.database.transponder(1).index(), 2);
    EXPECT_EQ(ticked.database.transponder(1).satellite(), 0);
    EXPECT_EQ(ticked.tables.transponders.cell(1, 2), "0");
    ASSERT_EQ(ticked.database.serviceCount(), 1);
    EXPECT_EQ(ticked.database.service(0).serviceName(), "on 3");

    // When unticked, only the transponder with a channel is converted, and the cell keeps "1003".
    const auto unticked = convert(t, ReceiverModel::Model1, U2cPath::Main, false);
    EXPECT_EQ(unticked.database.transponderCount(), 1);
    EXPECT_EQ(unticked.tables.transponders.cell(1, 2), "1003");
}

TEST(U2cConversion, ProgressReachesThePanel) {
    update::U2cPanel panel;
    // Opens the panel so convert can report its three stages into it.
    panel.open(true);
    U2cConversion::convert(manyChannels(10), U2cOptions{}, &panel);
    EXPECT_EQ(panel.stageText, "Convert in progress...");
    // After 10 channels, one transponder and one satellite, the bars show those counts.
    EXPECT_EQ(panel.bar(update::U2cBar::Channels).label, "Channel 10");
    EXPECT_EQ(panel.bar(update::U2cBar::Channels).value, 10);
    EXPECT_EQ(panel.bar(update::U2cBar::Transponders).label, "Tp 1");
    EXPECT_EQ(panel.bar(update::U2cBar::Satellites).label, "Sat 1");
    // Cancelling clears the stage text and U2cOpenAsMain.
    panel.cancel();
    EXPECT_EQ(panel.stageText, "");
    EXPECT_FALSE(panel.U2cOpenAsMain);
}

// The sample database, written as a package and converted back: every carried field survives, in both paths and
// with any separator; the package's marked satellites only, their transponders and channels with them.
class SamplePackage : public ::testing::Test {
protected:
    void SetUp() override {
        auto db = testsupport::loadSampleFile();
        // Failing here ends the test before `sample` is used.
        ASSERT_TRUE(db);
        sample = std::make_unique<core::ChannelDatabase>(std::move(*db));
    }
    std::unique_ptr<core::ChannelDatabase> sample;
};

// Compares only what a package carries. The DiSEqC port survives only for types 1 to 3, and
// frequencies come back truncated to whole MHz (11778500 becomes 11778000). FEC 6 returns as 7,
// only the low two flag bits are compared, and each satellite's index must equal its slot.
void expectSameContent(const core::ChannelDatabase& expected, const core::ChannelDatabase& got) {
    ASSERT_EQ(got.satelliteCount(), expected.satelliteCount());
    for (int s = 0; s < expected.satelliteCount(); ++s) {
        const core::SatelliteRecord a = expected.satellite(s), b = got.satellite(s);
        EXPECT_EQ(b.name(), a.name());
        EXPECT_EQ(b.position(), a.position());
        EXPECT_EQ(b.direction(), a.direction());
        EXPECT_EQ(b.lnbType(), a.lnbType());
        EXPECT_EQ(b.diseqcType(), a.diseqcType());
        EXPECT_EQ(b.diseqcPort(), a.diseqcType() >= 1 && a.diseqcType() <= 3 ? a.diseqcPort() : 0);
        EXPECT_EQ(b.index(), s);
    }
    ASSERT_EQ(got.transponderCount(), expected.transponderCount());
    for (int t = 0; t < expected.transponderCount(); ++t) {
        const core::TransponderRecord &a = expected.transponder(t), &b = got.transponder(t);
        EXPECT_EQ(b.satellite(), a.satellite());
        EXPECT_EQ(b.index(), a.index());
        EXPECT_EQ(b.frequency(), a.frequency() / 1000 * 1000);
        EXPECT_EQ(b.symbolRate(), a.symbolRate());
        EXPECT_EQ(b.polarization(), a.polarization());
        EXPECT_EQ(b.fec(), a.fec() == 6 ? 7 : a.fec());
    }
    ASSERT_EQ(got.serviceCount(), expected.serviceCount());
    for (int s = 0; s < expected.serviceCount(); ++s) {
        const core::ServiceRecord &a = expected.service(s), &b = got.service(s);
        EXPECT_EQ(b.serviceName(), a.serviceName());
        EXPECT_EQ(b.providerName(), a.providerName());
        EXPECT_EQ(b.language(), a.language());
        EXPECT_EQ(b.serviceType(), a.serviceType());
        EXPECT_EQ(b.transponderIndex(), a.transponderIndex());
        EXPECT_EQ(b.serviceId(), a.serviceId());
        EXPECT_EQ(b.videoPid(), a.videoPid());
        EXPECT_EQ(b.audioPid(), a.audioPid());
        EXPECT_EQ(b.pcrPid(), a.pcrPid());
        EXPECT_EQ(b.flags() & 3, a.flags() & 3);
    }
}

TEST_F(SamplePackage, ConvertsBackToTheSampleInBothPathsWhateverTheSeparator) {
    ASSERT_GT(sample->serviceCount(), 0);
    // The same package is written with each separator and parsed back.
    for (const char separator : {';', '\t', ','}) {
        const auto package = testsupport::u2cPackageFrom(testsupport::u2cTablesFrom(*sample), separator);
        // Parses the package into tables; an empty result fails the round.
        const update::U2cImportResult imported = update::U2cImport::FillAllList(package, "sample.u2c");
        ASSERT_TRUE(imported.tables) << separator;
        for (const U2cPath path : {U2cPath::Main, U2cPath::Update}) {
            const auto r = U2cConversion::convert(*imported.tables, U2cOptions{ReceiverModel::Model2, true, path});
            EXPECT_TRUE(r.warnings.empty());
            expectSameContent(*sample, r.database);
            // What the path writes into its new file loads as the target model.
            testsupport::RecordingListener listener;
            core::ChannelDatabase reloaded;
            const auto file = core::ChannelFileWriter::build(r.database);
            ASSERT_TRUE(core::ChannelFileReader(core::DatabaseRole::Main, listener).read(file.bytes, reloaded).ok);
            EXPECT_EQ(reloaded.model(), ReceiverModel::Model2);
        }
    }
}

TEST_F(SamplePackage, OnlyMarkedSatellitesAreConvertedWithTheirTransponders) {
    ASSERT_GE(sample->satelliteCount(), 3);
    // The predicate marks only sample slot 1, so only that satellite and what hangs on it is
    // converted, becoming satellite 0.
    const auto t = testsupport::u2cTablesFrom(*sample, [](int slot) { return slot == 1; });
    const auto imported = update::U2cImport::FillAllList(testsupport::u2cPackageFrom(t), "x.u2c");
    ASSERT_TRUE(imported.tables);
    const auto r = U2cConversion::convert(*imported.tables, U2cOptions{});
    ASSERT_EQ(r.database.satelliteCount(), 1);
    EXPECT_EQ(r.database.satellite(0).name(), sample->satellite(1).name());
    const auto expectedTransponders = sample->listSatelliteTransponders(1);
    ASSERT_EQ(r.database.transponderCount(), static_cast<int>(expectedTransponders.size()));
    int expectedServices = 0;
    // Walks the sample's services in order, skipping those of other satellites. This shows the
    // converted services keep that order and each lands on a transponder of the same frequency.
    for (int s = 0; s < sample->serviceCount(); ++s) {
        const int tp = sample->service(s).transponderIndex();
        if (sample->transponder(tp).satellite() != 1) {
            continue;
        }
        const core::ServiceRecord& got = r.database.service(expectedServices++);
        EXPECT_EQ(got.serviceName(), sample->service(s).serviceName());
        EXPECT_EQ(r.database.transponder(got.transponderIndex()).frequency(), sample->transponder(tp).frequency());
    }
    EXPECT_EQ(r.database.serviceCount(), expectedServices);
    for (int i = 0; i < r.database.transponderCount(); ++i) {
        EXPECT_EQ(r.database.transponder(i).satellite(), 0);
    }
}

TEST_F(SamplePackage, TheMainPathsResultKeepsDataServicesAndEmptyTransponders) {
    // A data service and a transponder without channels: the written file keeps both; the clean-up the session
    // runs afterwards removes them from the shown database.
    core::ServiceRecord data = sample->service(0);
    // Makes service 0 a data service, which the Main path must keep.
    data.setServiceType(3);
    sample->putService(0, data);
    core::TransponderRecord empty = sample->transponder(0);
    // Builds a transponder at 12999 MHz with index 999 that no service uses.
    empty.setFrequency(12999000);
    empty.setIndex(999);
    const int slot = sample->transponderCount();
    // Writes the record into the first free slot, then raises the count so the tables include it.
    sample->transponder(slot) = empty;
    sample->setTransponderCount(static_cast<std::uint16_t>(slot + 1));
    const auto t = testsupport::u2cTablesFrom(*sample);
    // Column 2 of the last transponder row holds 1000 plus the one-based satellite number, the
    // form the tables give an empty transponder.
    EXPECT_EQ(t.transponders.back()[2], std::to_string(1000 + empty.satellite() + 1));
    const auto imported = update::U2cImport::FillAllList(testsupport::u2cPackageFrom(t), "x.u2c");
    ASSERT_TRUE(imported.tables);
    const auto r = U2cConversion::convert(*imported.tables, U2cOptions{ReceiverModel::Model1, true, U2cPath::Main});
    EXPECT_EQ(r.database.service(0).serviceType(), 3);
    // The empty transponder is converted into the last slot with its index 999, and no converted
    // service points at it.
    ASSERT_EQ(r.database.transponderCount(), slot + 1);
    EXPECT_EQ(r.database.transponder(slot).index(), 999);
    for (int s = 0; s < r.database.serviceCount(); ++s) {
        EXPECT_NE(r.database.service(s).transponderIndex(), slot);
    }
}

} // namespace
