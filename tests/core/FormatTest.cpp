// The byte-exact format: checksums, the three empty model files and the writer's framing.
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "core/Crc32.h"
#include "core/EmptyModelFiles.h"
#include "support/FileSurgery.h"
#include "support/RecordingListener.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace orbedit;
using core::ReceiverModel;

namespace {

using Recorder = testsupport::RecordingListener;

// Narrows each int to a byte, so byte literals such as 0xFF need no casts.
std::vector<std::uint8_t> bytesOf(std::initializer_list<int> v) {
    return std::vector<std::uint8_t>(v.begin(), v.end());
}

} // namespace

TEST(Crc32, MatchesTheStandardCheckValue) {
    const std::string s = "123456789";
    // 0xCBF43926 is the well-known CRC-32 check value for "123456789", starting from 0.
    EXPECT_EQ(core::crc32(0, reinterpret_cast<const std::uint8_t*>(s.data()), s.size()), 0xCBF43926u);
    // The empty transponder block's CRC covers version and count only.
    const auto versionAndCount = bytesOf({0x00, 0x02, 0x00, 0x00});
    // The vector overload must equal the pointer form started from 0.
    EXPECT_EQ(core::crc32(versionAndCount), core::crc32(0, versionAndCount.data(), 4));
}

TEST(ByteOrder, BigEndianFieldsAreTheReversedLittleEndianImage) {
    std::uint8_t b[4];
    // writeLe32 stores the lowest byte first. Reversing those four bytes gives the big-endian
    // image, so 0x11 leads and readBigEndian32 recovers the value.
    core::writeLe32(b, 0x11223344);
    core::reverseBytes(b, 4);
    EXPECT_EQ(b[0], 0x11);
    EXPECT_EQ(core::readBigEndian32(b), 0x11223344u);
}

// Each parameter pairs a model with the exact size of its empty file.
class EmptyModelFile : public ::testing::TestWithParam<std::pair<ReceiverModel, std::size_t>> {};

// Walks the empty file in format order. It holds a 64-byte file header, then the config block of
// configSize(model) bytes. Next comes a 64-byte transponder section header with its 12-byte block.
// Last is a 64-byte service section header, whose block runs to the end.
TEST_P(EmptyModelFile, HasTheSizeFramingAndChecksumsOfTheFormat) {
    const auto [model, size] = GetParam();
    const auto f = core::EmptyModelFiles::file(model);
    ASSERT_EQ(f.size(), size);

    // File header: magic, length, name, 0xFF run, whole-file CRC.
    EXPECT_EQ(std::memcmp(f.data(), "VORNA_V_VN_ALL\0\0", 16), 0);
    // The big-endian length counts everything after the 64-byte header; for Model1, 11184 - 64 =
    // 11120.
    EXPECT_EQ(core::readBigEndian32(&f[16]), size - 64);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[32])), "SER");
    for (int i = 48; i < 54; ++i) {
        EXPECT_EQ(f[i], 0xFF);
    }
    // The whole-file CRC at offset 60 covers the same bytes, from 64 to the end, so any later
    // change needs it recomputed.
    EXPECT_EQ(core::readBigEndian32(&f[60]), core::crc32(0, f.data() + 64, f.size() - 64));

    // Config block signature and CRC.
    const std::size_t cfg = core::configSize(model);
    EXPECT_EQ(std::memcmp(&f[64], "-CFG", 4), 0);
    // The config CRC skips the signature and the CRC field itself, covering cfg - 8 bytes from
    // offset 72.
    EXPECT_EQ(core::readLe32(&f[68]), core::crc32(0, &f[72], cfg - 8));

    // Transponder section: header length 12, 11 22 33 44 at offset 60, then the 12-byte empty block.
    const std::size_t tsl = 64 + cfg;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[tsl + 32])), "TSL");
    // The section header's length equals its block's uncompressed size. An empty transponder block
    // is 12 bytes: signature, CRC, then version and count.
    EXPECT_EQ(core::readBigEndian32(&f[tsl + 16]), 12u);
    EXPECT_EQ(std::vector<std::uint8_t>(&f[tsl + 60], &f[tsl + 64]), bytesOf({0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(std::memcmp(&f[tsl + 64], "-TSL", 4), 0);
    EXPECT_EQ(core::readLe32(&f[tsl + 68]), core::crc32(bytesOf({0x00, 0x02, 0x00, 0x00})));
    EXPECT_EQ(std::vector<std::uint8_t>(&f[tsl + 72], &f[tsl + 76]), bytesOf({0x00, 0x02, 0x00, 0x00}));

    // Service section: header length 12, block with the 8-byte empty zlib stream.
    const std::size_t ser = tsl + 64 + 12;
    EXPECT_EQ(core::readBigEndian32(&f[ser + 16]), 12u);
    EXPECT_EQ(std::vector<std::uint8_t>(&f[ser + 60], &f[ser + 64]), bytesOf({0x11, 0x22, 0x33, 0x44}));
    const std::vector<std::uint8_t> block(&f[ser + 64], f.data() + f.size());
    // From byte 8 the service block holds a little-endian compressed length of 8, then the version
    // and count bytes (count zero), then the compressed stream.
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 8, block.end()),
              bytesOf({0x08, 0, 0, 0, 0x00, 0x03, 0, 0, 0x78, 0xDA, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
    // The service CRC covers those 16 bytes together: length, version, count and stream.
    EXPECT_EQ(core::readLe32(&block[4]), core::crc32(0, &block[8], 16));
}

// When empty, every part except the config has a fixed size. A file is therefore configSize plus
// 228 bytes (64 + 64 + 12 + 64 + 24), so 11184 implies a 10956-byte config for Model1.
INSTANTIATE_TEST_SUITE_P(AllModels, EmptyModelFile,
                         ::testing::Values(std::pair{ReceiverModel::Model1, std::size_t{11184}},
                                           std::pair{ReceiverModel::Model2, std::size_t{6104}},
                                           std::pair{ReceiverModel::Model3, std::size_t{8184}}));

// bytes()[8 + k] addresses byte k of settingsHead, which starts after the config's signature and
// CRC.
TEST(EmptyModelFiles, ConfigBlocksCarryTheListedReceiverSettings) {
    // settingsHead of each model.
    const auto c1 = core::EmptyModelFiles::defaultConfig(ReceiverModel::Model1);
    const auto c2 = core::EmptyModelFiles::defaultConfig(ReceiverModel::Model2);
    const auto c3 = core::EmptyModelFiles::defaultConfig(ReceiverModel::Model3);
    EXPECT_EQ(c1.bytes()[8 + 6], 0x3D);
    EXPECT_EQ(c2.bytes()[8 + 12], 0x5B);
    EXPECT_EQ(c3.bytes()[8 + 0], 0x0B);
    EXPECT_EQ(c3.bytes()[8 + 31], 0xFF);

    // Satellites: model 1 all free; model 2 placeholders in 78-79; model 3 in 65-79.
    for (int s = 0; s < 80; ++s) {
        EXPECT_EQ(c1.satellite(s), core::SatelliteRecord::freeSlot()) << s;
        EXPECT_FALSE(c2.satellite(s).inUse());
        EXPECT_FALSE(c3.satellite(s).inUse());
    }
    const auto p2 = c2.satellite(79);
    EXPECT_EQ(p2.name(), "Unkown\t       ");
    // The placeholder's index byte matches its slot: 0x4F is 79, and 0x41 further down is 65.
    EXPECT_EQ(p2.index(), 0x4F);
    EXPECT_EQ(p2.flags(), 0x20);
    EXPECT_EQ(p2.lnbLowFreq(), 9750);
    EXPECT_EQ(p2.lnbHighFreq(), 10600);
    EXPECT_EQ(c2.satellite(77), core::SatelliteRecord::freeSlot());
    const auto p3 = c3.satellite(65);
    EXPECT_EQ(p3.index(), 0x41);
    EXPECT_EQ(p3.dish(), 0x40);
    EXPECT_EQ(p3.bytes[14], 0x00);
    for (int i : {15, 16, 17, 18, 19, 26, 27, 37, 38, 39}) {
        EXPECT_EQ(p3.bytes[i], 0xFF) << i;
    }
    EXPECT_EQ(c3.satellite(64), core::SatelliteRecord::freeSlot());

    // Lists: count 1, every entry 0xFFFF, the titles.
    for (int k = 0; k < 5; ++k) {
        for (const auto* c : {&c1, &c2, &c3}) {
            const auto list = c->favourites(k);
            EXPECT_EQ(list.count(), 1);
            for (std::size_t i = 0; i < list.length(); ++i) {
                ASSERT_EQ(list.entry(i), 0xFFFF);
            }
        }
    }
    EXPECT_EQ(c1.favourites(3).title(), "DOCU-INFOS");
    EXPECT_EQ(c2.favourites(2).title(), "INTELSAT 1 W");
    EXPECT_EQ(c2.favourites(4).title(), "");
    EXPECT_EQ(c3.favourites(4).title(), "Favourite 5");

    // settingsTail samples, offsets from the start of the tail.
    const auto t1 = c1.settingsTail();
    // These offsets count from the start of settingsTail, whose length differs by model (526 bytes
    // for Model2).
    EXPECT_EQ(t1[4], 0x41);
    EXPECT_EQ(t1[2510], 0xDA);
    EXPECT_EQ(t1[2519], 0x0A);
    const auto t2 = c2.settingsTail();
    EXPECT_EQ(t2.size(), 526u);
    EXPECT_EQ(t2[72], 0x02);
    const auto t3 = c3.settingsTail();
    EXPECT_EQ(t3[46 + 23], 0xFF);
    EXPECT_EQ(t3[70], 0x00);
    EXPECT_EQ(t3[71], 0xFF);
}

// The model must be recognised from the file itself, with no model dialog for any of the three.
TEST(EmptyModelFiles, EachLoadsAsItsOwnModelWithoutTheDialog) {
    for (const auto m : {ReceiverModel::Model1, ReceiverModel::Model2, ReceiverModel::Model3}) {
        Recorder rec;
        core::ChannelDatabase db;
        const auto r = core::ChannelFileReader(core::DatabaseRole::Main, rec).read(core::EmptyModelFiles::file(m), db);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(db.model(), m);
        EXPECT_EQ(rec.dialogs, 0);
    }
}

// With 20 transponders, the transponder header length is 12 + 12 * 20 = 252. The service header
// holds 1392 = 12 + 10 * 138, the uncompressed size of ten 138-byte records, even though the
// stored stream is compressed.
TEST(Writer, SectionLengthsCountUncompressedRecords) {
    auto db = testsupport::makeDatabase(ReceiverModel::Model2, 3, 20, 10, 4);
    const auto f = core::ChannelFileWriter::build(db).bytes;
    const auto l = testsupport::FileLayout::of(f, ReceiverModel::Model2);
    // l.tpBlock - 64 is the start of the section header, whose length field sits at offset 16.
    EXPECT_EQ(core::readBigEndian32(&f[l.tpBlock - 64 + 16]), 12u + 12 * 20);
    EXPECT_EQ(core::readBigEndian32(&f[l.svBlock - 64 + 16]), 1392u);
    // The stream begins at block offset 16 with a zlib header.
    EXPECT_EQ(f[l.svBlock + 16], 0x78);
    EXPECT_EQ(f[l.svBlock + 17], 0xDA);
}

// The injected compressor fails with -2. The writer must pass that code up and return no partial
// file.
TEST(Writer, CompressionFailureProducesNoBytes) {
    auto db = testsupport::makeDatabase(ReceiverModel::Model1, 1, 1, 1, 0);
    const auto r = core::ChannelFileWriter::build(
        db, [](std::span<const std::uint8_t>, std::vector<std::uint8_t>&) { return -2; });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.zlibError, -2);
    EXPECT_TRUE(r.bytes.empty());
}
