// The channel list as CSV: RFC 4180 quoting both ways, the exact bytes of an export, and such a file read back as
// the reference for applying favourites, with what makes it refused.
#include "exchange/ChannelListCsv.h"
#include "exchange/CsvTable.h"

#include <gtest/gtest.h>

using namespace orbedit;
using exchange::ChannelListCsv;
using exchange::CsvTable;
using favourites::ReferenceEntry;

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvTable, ReadsWhatRfc4180AndEditorsWrite) {
    const struct {
        const char* text;
        Rows rows;
        std::vector<int> lines;
    } cases[] = {
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"\"x,y\",\"say \"\"hi\"\"\"\r\n", {{"x,y", "say \"hi\""}}, {1}},
        {"\"two\r\nlines\",z\nnext", {{"two\r\nlines", "z"}, {"next"}}, {1, 3}},
        {"a\n\n\r\nb\n", {{"a"}, {"b"}}, {1, 4}},
        {"\"\"\n", {{""}}, {1}},
        {"a,\n,", {{"a", ""}, {"", ""}}, {1, 2}},
        {"\xEF\xBB\xBF"
         "a",
         {{"a"}},
         {1}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        std::string error;
        // Empty text is a table with no rows, not a failure. A leading UTF-8 byte-order mark is
        // dropped before the first field.
        const auto table = CsvTable::parse(c.text, ',', error);
        ASSERT_TRUE(table.has_value()) << c.text << ": " << error;
        EXPECT_EQ(table->rows, c.rows) << c.text;
        EXPECT_EQ(table->lines, c.lines) << c.text;
    }
    for (const auto& [text, error] : {std::pair{"a,\"b", "line 1: a quoted field is not closed"},
                                      std::pair{"a\n\"b\"c", "line 2: text after a closing quote"}}) {
        std::string e;
        EXPECT_FALSE(CsvTable::parse(text, ',', e).has_value()) << text;
        EXPECT_EQ(e, error);
    }
}

TEST(CsvTable, QuotesOnlyWhatNeedsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain text", "plain text"}, {"a,b", "\"a,b\""},   {"q\"", "\"q\"\"\""},
        {"l\n", "\"l\n\""},           {"cr\r", "\"cr\r\""}, {"", ""},
    };
    // Only a comma, a quote, a CR or an LF leads to quoting, and a quote inside is doubled. An
    // empty field is written as nothing.
    for (const auto& [field, written] : cases) {
        std::string out;
        CsvTable::appendField(out, field);
        EXPECT_EQ(out, written);
    }
}

// Astra 1 at 19.2E and Hispasat at 30.0W; transponder 2 names no satellite. Slot 0 is in lists 1 (second) and 3,
// slot 3 first in list 1, slot 1 twice in list 5; slot 2 has no transponder.
core::ChannelDatabase database() {
    core::ChannelDatabase db(core::ReceiverModel::Model1);
    const struct {
        const char* name;
        std::uint16_t position;
        int direction;
    } sats[] = {{"Astra 1", 192, 2}, {"Hispasat", 300, 1}};
    for (int s = 0; s < 2; ++s) {
        core::SatelliteRecord r = core::SatelliteRecord::freeSlot();
        r.setName(sats[s].name);
        r.setPosition(sats[s].position);
        r.setDirection(sats[s].direction);
        r.setInUse(true);
        db.setSatellite(s, r);
    }
    const struct {
        std::uint8_t sat;
        std::uint32_t khz;
        int pol;
        std::uint16_t symbolRate;
        int fec;
    } tps[] = {{0, 11778000, 1, 27500, 3}, {1, 10730500, 0, 22000, 7}, {100, 12000000, 1, 30000, 0}};
    // Transponder 2 names satellite 100, which does not exist. The export below shows FEC 3 as
    // 3/4, 7 as Auto and 0 as None.
    for (int t = 0; t < 3; ++t) {
        core::TransponderRecord& r = db.transponder(t);
        r.setSatellite(tps[t].sat);
        r.setFrequency(tps[t].khz);
        r.setPolarization(tps[t].pol);
        r.setSymbolRate(tps[t].symbolRate);
        r.setFec(tps[t].fec);
    }
    db.setTransponderCount(3);
    const struct {
        const char* name;
        const char* provider;
        std::uint8_t type;
        std::uint16_t tp;
        std::uint16_t pids[4];
        bool scrambled;
        bool locked;
    } services[] = {{"TF1, \"HD\"", "TF1", 1, 0, {1, 101, 102, 101}, true, false},
                    {"=cmd", "-x-", 2, 1, {2, 0, 0, 0}, false, true},
                    {"Caf\xE9", "", 3, 0xFFFF, {3, 0, 0, 0}, false, false},
                    {"A\nB", "'quoted", 7, 2, {4, 0, 0, 0}, false, false}};
    // The services carry a name with a comma and quotes, a leading '=', a lone byte 0xE9, a
    // newline, and providers starting with '-' or an apostrophe.
    int slot = 0;
    for (const auto& s : services) {
        core::ServiceRecord r = core::ServiceRecord::emptySlot();
        r.setIndex(static_cast<std::uint16_t>(slot));
        r.setServiceName(s.name);
        r.setProviderName(s.provider);
        r.setServiceType(s.type);
        r.setTransponderIndex(s.tp);
        r.setServiceId(s.pids[0]);
        r.setVideoPid(s.pids[1]);
        r.setAudioPid(s.pids[2]);
        r.setPcrPid(s.pids[3]);
        r.setScrambled(s.scrambled);
        r.setLocked(s.locked);
        db.putService(slot++, r);
    }
    db.setServiceCount(static_cast<std::uint16_t>(slot));
    db.countSatellites();
    return db;
}

// Lists 1, 3 and 5 hold entries. The favourites column writes list:position, so slot 0 reads "1:2
// 3:1", second in list 1 and first in list 3.
const ChannelListCsv::ListSlots kLists = {std::vector<int>{3, 0}, {}, {0}, {}, {1, 1}};

TEST(ChannelListCsv, ExportBytes) {
    // Fields starting with = or - gain a leading apostrophe, and an existing one is doubled. The
    // byte 0xE9 comes out as UTF-8 C3 A9. 10730500 kHz is written as 10730, cut rather than
    // rounded. Slot 2 has no transponder, so its tuning columns are empty. Slot 3's satellite 100
    // leaves satellite and position empty but keeps frequency and polarization. Positions 192 with
    // direction 2 and 300 with direction 1 read 19.2E and 30.0W.
    EXPECT_EQ(ChannelListCsv::write(database(), kLists),
              "slot,name,provider,type,satellite,position,frequency,polarization,symbol_rate,fec,service_id,"
              "video_pid,audio_pid,pcr_pid,scrambled,locked,favourites\r\n"
              "0,\"TF1, \"\"HD\"\"\",TF1,TV,Astra 1,19.2E,11778,V,27500,3/4,1,101,102,101,1,0,1:2 3:1\r\n"
              "1,'=cmd,'-x-,Radio,Hispasat,30.0W,10730,H,22000,Auto,2,0,0,0,0,1,5:1 5:2\r\n"
              "2,Caf\xC3\xA9,,Data,,,,,,,3,0,0,0,0,0,\r\n"
              "3,\"A\nB\",''quoted,Data,,,12000,V,30000,None,4,0,0,0,0,0,1:1\r\n");
}

TEST(ChannelListCsv, AnExportReadsBackAsTheListsItWasWrittenFrom) {
    const core::ChannelDatabase db = database();
    const ChannelListCsv::ReadResult read = ChannelListCsv::readReference(ChannelListCsv::write(db, kLists));
    ASSERT_TRUE(read.reference.has_value()) << read.error;
    // An export carries no list titles, so none are read back.
    EXPECT_FALSE(read.reference->titles.has_value());
    const auto described = [&db](int slot) {
        ReferenceEntry e = favourites::FavouriteReference::entryFor(db, slot);
        if (e.transponder) {
            // Matching the file means cutting to whole MHz, for example 10730500 to 10730000.
            e.transponder->frequency = e.transponder->frequency / 1000 * 1000; // whole MHz in the file
        }
        return e;
    };
    for (std::size_t k = 0; k < kLists.size(); ++k) {
        std::vector<ReferenceEntry> expected;
        for (const int slot : kLists[k]) {
            expected.push_back(described(slot));
        }
        // Entries are compared in order, including slot 1 twice in list 5.
        EXPECT_EQ(read.reference->lists[k], expected) << "list " << k + 1;
    }
}

TEST(ChannelListCsv, ColumnsAreFoundByName) {
    // Semicolons separate the fields here, the BOM is skipped, the columns come in another order,
    // and the extra column is ignored.
    const ChannelListCsv::ReadResult read =
        ChannelListCsv::readReference("\xEF\xBB\xBF"
                                      "favourites;extra;service_id;polarization;frequency;position;name\n"
                                      "2:2;x;5;H;11000;1.0W;Zed\n"
                                      ";y;6;V;12000;;In no list\n"
                                      "2:1;z;;;;;Nowhere\n");
    ASSERT_TRUE(read.reference.has_value()) << read.error;
    // "2:1" puts "Nowhere" before "Zed" at "2:2". Empty cells give no position, tuning or service
    // id. 1.0W reads as {10, 1}, and 11000 with H as 11000000 kHz, polarization 0.
    EXPECT_EQ(read.reference->lists[1],
              (std::vector<ReferenceEntry>{
                  {std::nullopt, std::nullopt, std::nullopt, "Nowhere", ""},
                  {favourites::OrbitalPosition{10, 1}, favourites::TransponderTuning{11000000, 0}, 5, "Zed", ""}}));
    for (const int k : {0, 2, 3, 4}) {
        EXPECT_TRUE(read.reference->lists[static_cast<std::size_t>(k)].empty());
    }
}

TEST(ChannelListCsv, WhatIsNoChannelList) {
    const std::string header = "name,position,frequency,polarization,service_id,favourites\r\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", "the file is empty"},
        {"name,position,frequency,polarization,service_id\r\n", "line 1: the header has no column favourites"},
        {"slot;name\r\n", "line 1: the header has no column position, frequency, polarization, service_id, favourites"},
        {header + "A,19.2X,11778,V,1,1:1\r\n", "line 2: position \"19.2X\" is not like 19.2E"},
        {header + "A,19.2E,11.7,V,1,1:1\r\n",
         "line 2: frequency \"11.7\" and polarization \"V\" are not a transponder"},
        {header + "A,19.2E,11778,,1,1:1\r\n",
         "line 2: frequency \"11778\" and polarization \"\" are not a transponder"},
        {header + "A,19.2E,11778,V,70000,1:1\r\n", "line 2: service_id \"70000\" is not a number from 0 to 65535"},
        {header + "A,,,,,1:1 6:1\r\n", "line 2: favourites \"6:1\" is not like 1:4"},
        {header + "A,,,,,1:0\r\n", "line 2: favourites \"1:0\" is not like 1:4"},
        {header + "A,,,,,1\r\n", "line 2: favourites \"1\" is not like 1:4"},
        {header + "A,,,,,\r\n\"B\nC\",,,\r\n", "line 3: 4 fields where the header has 6"},
        {header + "\"A,,,,,1:1\r\n", "line 2: a quoted field is not closed"},
    };
    // Each file gives no reference and exactly the message paired with it.
    for (const auto& [text, error] : cases) {
        const ChannelListCsv::ReadResult read = ChannelListCsv::readReference(text);
        EXPECT_FALSE(read.reference.has_value()) << text;
        EXPECT_EQ(read.error, error) << text;
    }
}

} // namespace
