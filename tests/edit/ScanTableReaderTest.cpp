// The scan-table reader on every table Debian ships and on small tables that each show one rule: the layouts the
// tables are written in, each FEC and polarisation word, and the blocks that are skipped.
#include "edit/ScanTableReader.h"
#include "support/ScanTables.h"

#include <gtest/gtest.h>

using namespace orbedit;
using edit::ScanTable;
using edit::ScanTableReader;
using edit::ScanTransponder;

namespace {

ScanTable readFixture(const std::string& name) {
    const std::optional<ScanTable> table = ScanTableReader::read(testsupport::fileText(testsupport::scanFixture(name)));
    EXPECT_TRUE(table.has_value()) << name;
    return table.value_or(ScanTable{});
}

// "[...]" lines, counted without the reader.
int blockLines(const std::string& text) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t\r");
        const auto last = line.find_last_not_of(" \t\r");
        n += first != std::string::npos && line[first] == '[' && line[last] == ']' ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(ScanTableReader, EveryDebianTableParses) {
    std::vector<std::filesystem::path> files;
    ASSERT_TRUE(testsupport::debianScanTables(files));
    int blocks = 0;
    int skipped = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = testsupport::fileText(file);
        const std::optional<ScanTable> table = ScanTableReader::read(text);
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(table->blocks, blockLines(text));
        EXPECT_EQ(table->blocks, static_cast<int>(table->transponders.size()) + table->skipped);
        EXPECT_FALSE(table->transponders.empty());
        for (const ScanTransponder& t : table->transponders) {
            EXPECT_TRUE(t.mhz >= 2000 && t.mhz <= 30000) << t.mhz;
            EXPECT_TRUE(t.symbolRate >= 1 && t.symbolRate <= 65535) << t.symbolRate;
        }
        blocks += table->blocks;
        skipped += table->skipped;
    }
    // The package holds a few typos (frequencies in MHz, a symbol rate in the hundreds of Msym/s), no more.
    EXPECT_GT(blocks, 9000);
    EXPECT_LT(skipped, 20);

    // Two tables seen whole.
    const auto astra = ScanTableReader::read(testsupport::fileText(testsupport::kDebianScanTables / "Astra-19.2E"));
    ASSERT_TRUE(astra.has_value());
    EXPECT_EQ(astra->transponders, (std::vector<ScanTransponder>{{11362, 22000, 0, 2}}));
    const auto largest =
        ScanTableReader::read(testsupport::fileText(testsupport::kDebianScanTables / "Eutelsat-10A-10.0E"));
    ASSERT_TRUE(largest.has_value());
    EXPECT_EQ(largest->blocks, 237);
}

TEST(ScanTableReader, ReadsEveryLayoutTheTablesUse) {
    const ScanTable t = readFixture("Layouts-19.2E");
    EXPECT_EQ(t.blocks, 3);
    EXPECT_EQ(t.skipped, 0);
    EXPECT_EQ(t.transponders,
              (std::vector<ScanTransponder>{{11362, 22000, 0, 2}, {11464, 22000, 1, 6}, {12603, 22000, 0, 4}}));
}

TEST(ScanTableReader, MapsEachFecAndPolarisationWord) {
    const ScanTable t = readFixture("Mappings-13.0E");
    ASSERT_EQ(t.transponders.size(), 16u);
    // NONE, 1/2, 2/3, 3/4, 5/6, 7/8 have codes of their own; AUTO, 3/5, 4/5, 8/9, 9/10 and none at all are Auto.
    const int fecs[] = {0, 1, 2, 3, 4, 5, 6, 6, 6, 6, 6, 6};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(t.transponders[static_cast<std::size_t>(i)].fec, fecs[i]) << "block " << i;
    }
    // HORIZONTAL, VERTICAL, LEFT (horizontal), RIGHT (vertical).
    const int polarizations[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.transponders[static_cast<std::size_t>(12 + i)].polarization, polarizations[i]) << "block " << i;
    }
}

TEST(ScanTableReader, SkipsAndCountsBlocksNoReceiverTakes) {
    const ScanTable t = readFixture("Skipped-30.0W");
    EXPECT_EQ(t.blocks, 13);
    EXPECT_EQ(t.skipped, 11);
    // The edges of the ranges are read: 2,000,000 and 30,000,000 kHz, 500 and 65,535,499 symbols per second.
    EXPECT_EQ(t.transponders, (std::vector<ScanTransponder>{{2000, 1, 0, 6}, {30000, 65535, 1, 6}}));
}

TEST(ScanTableReader, RoundsToTheNearestMegahertzAndKilosymbol) {
    struct Case {
        const char* frequency;
        const char* symbolRate;
        int mhz;
        int rate;
    };
    const Case cases[] = {
        {"11778499", "27499499", 11778, 27499},
        {"11778500", "27499500", 11779, 27500},
        {"10714000", "22000000", 10714, 22000},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("[x]\nFREQUENCY = ") + c.frequency + "\nSYMBOL_RATE = " + c.symbolRate +
                                 "\nPOLARIZATION = VERTICAL\n";
        const auto t = ScanTableReader::read(text);
        ASSERT_TRUE(t.has_value());
        ASSERT_EQ(t->transponders.size(), 1u) << c.frequency;
        EXPECT_EQ(t->transponders[0].mhz, c.mhz) << c.frequency;
        EXPECT_EQ(t->transponders[0].symbolRate, c.rate) << c.symbolRate;
    }
}

TEST(ScanTableReader, TextWithoutBlocksIsNoTable) {
    using namespace std::string_view_literals;
    for (const std::string_view text : {""sv, "# only a comment\n"sv, "FREQUENCY = 11362000\nPOLARIZATION = H\n"sv,
                                        "S 11362000 H 22000000 2/3\n"sv, "\x00\x01\x02[garbage\n]"sv}) {
        EXPECT_FALSE(ScanTableReader::read(text).has_value()) << text;
    }
    EXPECT_FALSE(ScanTableReader::read(testsupport::fileText(testsupport::scanFixture("old-format.conf"))));
    // Blocks, but none a satellite receiver tunes: a table all the same, of skipped blocks.
    const ScanTable terrestrial = readFixture("Terrestrial-19.2E");
    EXPECT_EQ(terrestrial.blocks, 2);
    EXPECT_EQ(terrestrial.skipped, 2);
}
