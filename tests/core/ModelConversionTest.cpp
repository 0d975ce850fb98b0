// Model conversion: every field rule, the target capacities, the favourites, the panel and the output names.
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "core/EmptyModelFiles.h"
#include "core/ModelConversion.h"
#include "core/NewFile.h"
#include "core/OutputNaming.h"
#include "core/TemplateDatabase.h"
#include "support/RecordingListener.h"
#include "support/SampleDatabase.h"
#include "support/SampleFile.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

using namespace orbedit;
using core::ModelConversion;
using core::ReceiverModel;

namespace {

// Reads the whole file in binary mode so the content compares byte for byte.
std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Model2 holds 5000 services, so slots 5000 to 5999 of the 6000 are dropped. Favourite entries
// that name them (5000 and 5999) go with them. The survivors keep their order: 4999, 12, 0, then
// kNoEntry.
TEST(ModelConversion, ServicesBeyondTheTargetCapacityGoAndTheirFavouritesWithThem) {
    core::ChannelDatabase source = testsupport::makeDatabase(ReceiverModel::Model1, 10, 200, 6000, 0);
    core::FavouriteList list = source.favourites(2);
    list.clear();
    for (const std::uint16_t s : {4999, 5000, 12, 5999, 0}) {
        list.append(s);
    }
    const core::ModelConversionResult r = ModelConversion::convert(source, ReceiverModel::Model2);

    EXPECT_EQ(r.database.model(), ReceiverModel::Model2);
    // This is an assert because the slot 4999 check below depends on the count.
    ASSERT_EQ(r.database.serviceCount(), 5000);
    EXPECT_EQ(r.droppedServices, 1000u);
    EXPECT_EQ(r.database.service(4999).serviceName(), "Channel 4999");
    const core::FavouriteList out = r.database.favourites(2);
    ASSERT_EQ(out.count(), 3);
    EXPECT_EQ(out.entry(0), 4999);
    EXPECT_EQ(out.entry(1), 12);
    EXPECT_EQ(out.entry(2), 0);
    EXPECT_EQ(out.entry(3), core::FavouriteList::kNoEntry);
    EXPECT_EQ(r.droppedFavourites, 2u);
}

// Model3 lists hold 200 entries. Of the 300 appended (399 down to 100), only the first 200 remain,
// ending at 200. A list with nothing in it takes the target's title instead of its own.
TEST(ModelConversion, FavouriteListsAreCutToTheTargetLengthAndEmptyOnesKeepTheTargetTitles) {
    core::ChannelDatabase source = testsupport::makeDatabase(ReceiverModel::Model1, 4, 40, 400, 0);
    core::FavouriteList list = source.favourites(0);
    list.setTitle("Mes chaines");
    for (int i = 0; i < 300; ++i) {
        list.append(static_cast<std::uint16_t>(399 - i));
    }
    const core::ModelConversionResult r = ModelConversion::convert(source, ReceiverModel::Model3);

    const core::FavouriteList out = r.database.favourites(0);
    EXPECT_EQ(out.title(), "Mes chaines");
    ASSERT_EQ(out.count(), 200);
    EXPECT_EQ(out.entry(0), 399);
    EXPECT_EQ(out.entry(199), 200);
    EXPECT_EQ(r.database.favourites(1).count(), 0);
    EXPECT_EQ(r.database.favourites(1).title(), "Favourite 2");
}

// Converting Model2 to Model1 copies each service field by its own rule, checked here byte by
// byte.
TEST(ModelConversion, ServiceFieldsAreCopiedByTheirRules) {
    core::ChannelDatabase source = testsupport::makeDatabase(ReceiverModel::Model2, 1, 2, 2, 0);
    core::ServiceRecord s = source.service(1);
    s.setCaSystem(0, 0x17);
    s.setCaSystem(1, 0);
    s.setCaSystem(2, 0x05); // after the first free code: not a code
    s.setCaSystem(3, 0x06);
    // Fills the 15 four-byte entries at 26..85 so that byte b of entry e is 0x10 * b + e + 1.
    // Every byte is distinct and non-zero; entry 0, for example, is 01 11 21 31.
    for (int e = 0; e < 15; ++e) {
        for (int b = 0; b < 4; ++b) {
            s.bytes[26 + 4 * e + b] = static_cast<std::uint8_t>(0x10 * b + e + 1);
        }
    }
    s.bytes[86] = 0xAA;  // reserved1
    s.bytes[137] = 0xBB; // reserved2
    s.setFlags(0xFF);
    s.setProviderName("ABCDEFGHIJKLMNOPQRST"); // a full field, no terminating zero
    s.bytes[95] = 0;                           // the name ends early; bytes after its zero are not text
    s.bytes[100] = 'x';
    source.putService(1, s);

    const core::ServiceRecord out = ModelConversion::convert(source, ReceiverModel::Model1).database.service(1);
    EXPECT_EQ(out.caSystem(0), 0x17);
    // CA codes are copied only up to the first zero code. Slots 2 and 3 come out zero even though
    // the source holds 5 and 6.
    EXPECT_EQ(out.caSystem(2), 0);
    EXPECT_EQ(out.caSystem(3), 0);
    for (int e = 0; e < 15; ++e) {
        EXPECT_EQ(out.bytes[26 + 4 * e], e + 1);
        EXPECT_EQ(out.bytes[26 + 4 * e + 2], 0x20 + e + 1);
        // Bytes 0 and 2 of each entry are copied and byte 3 is cleared; for entry 0 that gives
        // 0x01, 0x21 and 0.
        EXPECT_EQ(out.bytes[26 + 4 * e + 3], 0) << "entry " << e;
    }
    // Conversion clears both reserved bytes, whereas a plain save and load keeps them.
    EXPECT_EQ(out.bytes[86], 0);
    EXPECT_EQ(out.bytes[137], 0);
    // Of flags 0xFF, only the low two bits survive.
    EXPECT_EQ(out.flags(), 0x03);
    EXPECT_EQ(out.providerName(), "ABCDEFGHIJKLMNOPQRST");
    // The service name stops at the zero at byte 95, five characters in. Byte 100, after that
    // zero, comes out zero rather than copied.
    EXPECT_EQ(out.serviceName(), "Chann");
    EXPECT_EQ(out.bytes[100], 0);
    EXPECT_EQ(out.serviceId(), s.serviceId());
    EXPECT_EQ(out.videoPid(), s.videoPid());
    EXPECT_EQ(out.audioPid(), s.audioPid());
    EXPECT_EQ(out.pcrPid(), s.pcrPid());
    EXPECT_EQ(out.serviceType(), s.serviceType());
    EXPECT_EQ(out.language(), s.language());
    // The number is rewritten to the slot, 1.
    EXPECT_EQ(out.index(), 1);
}

// Converts Model3 to Model1. Slot 1 is deleted, so the source is normalised first, and source slot
// 4 arrives at slot 3 of 5.
TEST(ModelConversion, TranspondersKeepTheirSlotsAndTheTargetSlotsCarriedBits) {
    core::ChannelDatabase source = testsupport::makeDatabase(ReceiverModel::Model3, 2, 6, 6, 0);
    source.transponder(1).setSatellite(core::TransponderRecord::kDeleted); // dropped when the source is normalised
    core::TransponderRecord& t = source.transponder(4);
    // 0x30 | 0x08 | 0x03 = 0x3B, with bits 6 and 7 clear.
    t.setTuning(0x30 | 0x08 | 0x03); // bits 6-7 clear here, set in the target slot
    t.bytes[1] = 0x12;
    t.bytes[11] = 0x34;
    const core::ModelConversionResult r = ModelConversion::convert(source, ReceiverModel::Model1);

    ASSERT_EQ(r.database.transponderCount(), 5);
    const core::TransponderRecord& out = r.database.transponder(3);
    EXPECT_EQ(out.frequency(), t.frequency());
    EXPECT_EQ(out.symbolRate(), t.symbolRate());
    // The index field still reads 4, taken from the source record rather than from the new slot
    // number 3.
    EXPECT_EQ(out.index(), 4);
    EXPECT_EQ(out.satellite(), t.satellite());
    // The converted slot keeps what the loaded empty file's unused slot held: 0xFF bytes.
    EXPECT_EQ(out.tuning(), 0xC0 | 0x3B);
    EXPECT_EQ(out.bytes[1], 0xFF);
    EXPECT_EQ(out.bytes[11], 0xFF);
    // Every service still names its own transponder.
    for (int s = 0; s < r.database.serviceCount(); ++s) {
        const int before = source.service(s).transponderIndex();
        // References to the deleted slot 1 become 0xFFFF, those above it move down by one, and 0
        // stays 0.
        const int expected = before == 1 ? 0xFFFF : (before > 1 ? before - 1 : before);
        EXPECT_EQ(r.database.service(s).transponderIndex(), expected) << "service " << s;
    }
}

// Converts Model1 to Model3 with 70 satellites. Slot 66 falls in Model3's placeholder range 65-79,
// so the user data must merge with the placeholder bytes.
TEST(ModelConversion, SatellitesKeepDishAndFlagsAndTheTargetPlaceholderBytes) {
    core::ChannelDatabase source = testsupport::makeDatabase(ReceiverModel::Model1, 70, 70, 10, 0);
    core::SatelliteRecord sat = source.satellite(66);
    sat.setName("Astra 19.2E");
    sat.setDiseqcType(3);
    sat.setDiseqcPort(2); // C
    sat.setDirection(2);  // East
    sat.setLnbType(2);
    sat.setLnbLowFreq(9000);
    sat.setLnbHighFreq(10000);
    // Sets the upper four flag bits to show they are carried, not masked.
    sat.setFlags(static_cast<std::uint8_t>(sat.flags() | 0xF0));
    // Marks bytes 26-39 with their own offsets, leaving 34-36 alone, so the origin of each byte
    // can be told.
    for (int b = 26; b < 40; ++b) {
        if (b < 34 || b > 36) {
            sat.bytes[b] = static_cast<std::uint8_t>(b);
        }
    }
    source.setSatellite(66, sat);
    // The target template is loaded separately to read what the placeholder held.
    const core::ChannelDatabase target = core::TemplateDatabase::load(ReceiverModel::Model3, core::DatabaseRole::Main);
    const core::ModelConversionResult r = ModelConversion::convert(source, ReceiverModel::Model3);

    EXPECT_EQ(r.database.satelliteCount(), 70);
    const core::SatelliteRecord out = r.database.satellite(66);
    const core::SatelliteRecord placeholder = target.satellite(66);
    EXPECT_EQ(out.name(), "Astra 19.2E");
    EXPECT_EQ(out.diseqcType(), 3);
    EXPECT_EQ(out.diseqcPort(), 2);
    EXPECT_EQ(out.direction(), 2);
    EXPECT_EQ(out.lnbType(), 2);
    EXPECT_EQ(out.lnbLowFreq(), 9000);
    EXPECT_EQ(out.lnbHighFreq(), 10000);
    // The flags are copied with bit 0x01 added.
    EXPECT_EQ(out.flags(), sat.flags() | 0x01);
    EXPECT_EQ(out.index(), 66);
    EXPECT_EQ(out.position(), sat.position());
    // Bytes 28 to 33 come from the source.
    for (int b = 28; b < 34; ++b) {
        EXPECT_EQ(out.bytes[b], b) << "byte " << b;
    }
    // Bytes 26, 27 and 37-39 keep the placeholder's 0xFF and lose the marks written above.
    for (const int b : {26, 27, 37, 38, 39}) {
        EXPECT_EQ(out.bytes[b], placeholder.bytes[b]) << "byte " << b;
        EXPECT_EQ(out.bytes[b], 0xFF) << "byte " << b;
    }
}

// Requires equal service and transponder counts first, then byte-equal config, transponders and
// services.
void expectSameTables(const core::ChannelDatabase& a, const core::ChannelDatabase& b) {
    ASSERT_EQ(a.serviceCount(), b.serviceCount());
    ASSERT_EQ(a.transponderCount(), b.transponderCount());
    EXPECT_TRUE(std::equal(a.configOf().bytes().begin(), a.configOf().bytes().end(), b.configOf().bytes().begin()));
    for (int t = 0; t < a.transponderCount(); ++t) {
        EXPECT_EQ(a.transponder(t), b.transponder(t)) << "transponder " << t;
    }
    for (int s = 0; s < a.serviceCount(); ++s) {
        EXPECT_EQ(a.service(s), b.service(s)) << "service " << s;
    }
}

// Each mutation breaks one thing that normalise repairs: a deleted transponder, a service pointing
// one past the last transponder, a service number that is not its slot, and a favourite naming a
// number no service has. Converting the raw copy must match converting the normalised one, so
// conversion cannot rely on normalised input.
TEST(ModelConversion, ASourceAsReadConvertsAsItsNormalisedForm) {
    // Each source needs one part of the load-time normalisation; converting it as read or normalised is the same.
    const std::vector<std::function<void(core::ChannelDatabase&)>> unnormalised = {
        [](core::ChannelDatabase& db) { db.transponder(3).setSatellite(core::TransponderRecord::kDeleted); },
        [](core::ChannelDatabase& db) { db.service(5).setTransponderIndex(db.transponderCount()); },
        [](core::ChannelDatabase& db) { db.service(0).setIndex(77); },
        [](core::ChannelDatabase& db) { db.favourites(1).setEntry(2, 9000); },
    };
    for (std::size_t i = 0; i < unnormalised.size(); ++i) {
        core::ChannelDatabase raw = testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 40, 10);
        unnormalised[i](raw);
        // This is a copy, so raw stays as it was read.
        core::ChannelDatabase normalised = raw;
        normalised.normalise();
        SCOPED_TRACE(i);
        expectSameTables(ModelConversion::convert(raw, ReceiverModel::Model2).database,
                         ModelConversion::convert(normalised, ReceiverModel::Model2).database);
    }
}

// After the sample file is converted to Model2 or Model3, saving and reloading must detect the
// target model without a dialog. It must also keep the service and transponder counts. Satellites
// are counted after normalise, and no list may exceed 200 entries.
TEST(ModelConversion, TheResultSavesAndLoadsAsTheTargetModel) {
    const std::optional<core::ChannelDatabase> sample = testsupport::loadSampleFile();
    ASSERT_TRUE(sample);
    for (const ReceiverModel target : {ReceiverModel::Model2, ReceiverModel::Model3}) {
        const core::ModelConversionResult r = ModelConversion::convert(*sample, target);
        const core::WriteResult file = core::ChannelFileWriter::build(r.database);
        ASSERT_TRUE(file.ok);
        testsupport::RecordingListener listener;
        core::ChannelDatabase reloaded;
        ASSERT_TRUE(core::ChannelFileReader(core::DatabaseRole::Main, listener).read(file.bytes, reloaded).ok);
        EXPECT_EQ(reloaded.model(), target);
        EXPECT_EQ(listener.dialogs, 0);
        EXPECT_EQ(reloaded.serviceCount(), sample->serviceCount());
        EXPECT_EQ(reloaded.transponderCount(), sample->transponderCount());
        reloaded.normalise();
        EXPECT_EQ(reloaded.satelliteCount(), sample->satelliteCount());
        for (int k = 0; k < core::kFavouriteListCount; ++k) {
            EXPECT_EQ(reloaded.favourites(k).count(), std::min<int>(sample->favourites(k).count(), 200));
        }
    }
}

// The panel for a Model2 source shows only the Model1 and Model3 options and starts with nothing
// chosen.
TEST(ModelConversion, TheSourceModelIsNotOfferedAndNoChoiceCancelsTheFirstConversion) {
    const core::ConversionPanel panel = core::ConversionPanel::forSource(ReceiverModel::Model2);
    EXPECT_EQ(panel.caption, "Conversion Setting");
    EXPECT_FALSE(panel.chosen);
    std::set<std::string> shown;
    for (const auto& o : panel.options) {
        if (o.visible) {
            shown.insert(o.control);
        }
    }
    EXPECT_EQ(shown, (std::set<std::string>{"rgC1", "rgC3"}));

    // resolveTarget with no choice and no earlier target (None) yields nothing, which cancels.
    // With no choice it reuses the earlier target. An explicit choice wins over the earlier
    // target.
    EXPECT_FALSE(ModelConversion::resolveTarget(std::nullopt, ReceiverModel::None));
    EXPECT_EQ(ModelConversion::resolveTarget(std::nullopt, ReceiverModel::Model3), ReceiverModel::Model3);
    EXPECT_EQ(ModelConversion::resolveTarget(ReceiverModel::Model1, ReceiverModel::Model3), ReceiverModel::Model1);
}

// convertOutput names the file "convert_" + source file name + ".zcn" and inserts "(n)" after the
// prefix when that name is taken. U2cOutputName replaces .u2c with .zcn and appends "(n)" to the
// stem. Each create writes the file, so the second call sees the first.
TEST(OutputNaming, ConvertingTwiceNumbersTheSecondFileAndNothingIsEverReplaced) {
    const std::filesystem::path dir = testsupport::freshTestDir("orbedit-convert-");
    const std::vector<std::uint8_t> empty2 = core::EmptyModelFiles::file(ReceiverModel::Model2);
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i) {
        const auto out = core::OutputNaming::convertOutput(dir, "/somewhere/abc.zcn");
        ASSERT_TRUE(out);
        names.push_back(out->filename().string());
        ASSERT_EQ(core::NewFile::create(*out, empty2), core::NewFile::Status::Ok);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"convert_abc.zcn.zcn", "convert_(1)abc.zcn.zcn"}));
    for (const char* expected : {"list.zcn", "list(1).zcn"}) {
        const auto out = core::OutputNaming::U2cOutputName(dir, "/pk/list.u2c");
        ASSERT_TRUE(out);
        EXPECT_EQ(out->filename(), expected);
        ASSERT_EQ(core::NewFile::create(*out, empty2), core::NewFile::Status::Ok);
    }

    // A file that appeared under the chosen name in the meantime stays as it was.
    std::ofstream(dir / "taken.zcn") << "mine";
    // create refuses an existing name with Exists and leaves its content as it was.
    EXPECT_EQ(core::NewFile::create(dir / "taken.zcn", empty2), core::NewFile::Status::Exists);
    EXPECT_EQ(fileText(dir / "taken.zcn"), "mine");
    // Two converted files, two u2c outputs and taken.zcn make five; a sixth entry would be a
    // leftover temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 5) << "no temporary file left";

    // With every numbered name taken up to 1000 there is no name at all.
    int asked = 0;
    // The callback reports a name as taken and answers true for every name but "(1001)", which is
    // never reached. The plain name plus (1) to (1000) make 1001 calls, after which convertOutput
    // gives up.
    const auto none = core::OutputNaming::convertOutput(dir, "abc.zcn", [&](const std::filesystem::path& p) {
        ++asked;
        return p.filename() != "convert_(1001)abc.zcn.zcn";
    });
    EXPECT_FALSE(none);
    EXPECT_EQ(asked, 1001);
    const auto last = core::OutputNaming::U2cOutputName(
        dir, "pk.u2c", [](const std::filesystem::path& p) { return p.filename() != "pk(1000).zcn"; });
    ASSERT_TRUE(last);
    EXPECT_EQ(last->filename(), "pk(1000).zcn");
}

} // namespace
