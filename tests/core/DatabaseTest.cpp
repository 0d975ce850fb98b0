// Index maintenance and the favourite list primitives.
#include "core/ChannelDatabase.h"
#include "core/Text.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using namespace orbedit;
using core::ReceiverModel;

// Pins the byte offsets behind the record accessors. A 20-character provider name fills bytes 6 to
// 25 with no terminator, and a 30-character service name fills bytes 90 to 119. Bytes 26 and 120
// must still be zero after those writes.
TEST(Records, FieldsAtTheirOffsets) {
    core::ServiceRecord s = core::ServiceRecord::emptySlot();
    s.setProviderName("ABCDEFGHIJKLMNOPQRST"); // exactly 20: no terminator inside the field
    EXPECT_EQ(s.bytes[25], 'T');
    EXPECT_EQ(s.bytes[26], 0);
    EXPECT_EQ(s.providerName(), "ABCDEFGHIJKLMNOPQRST");
    s.setServiceName(std::string(30, 'N'));
    EXPECT_EQ(s.bytes[119], 'N');
    EXPECT_EQ(s.bytes[120], 0);
    s.setServiceName(std::string(40, 'M')); // longer names are cut to 30
    // Reading back gives exactly 30 characters, so the cut is made by the setter.
    EXPECT_EQ(s.serviceName(), std::string(30, 'M'));

    core::SatelliteRecord sat = core::SatelliteRecord::freeSlot();
    sat.setDiseqcType(3);
    sat.setDiseqcPort(2);
    sat.setDirection(1);
    // The diseqc type, port and direction setters share the dish byte. Each must change only its
    // own bits, because the expected 0x63 combines all three inputs.
    EXPECT_EQ(sat.dish(), 0x63);
    sat.setLnbType(2);
    sat.setInUse(true);
    // The LNB type and the in-use bit share the flags byte in the same way, and together they must
    // give 0x09.
    EXPECT_EQ(sat.flags(), 0x09);

    core::TransponderRecord tp;
    tp.setTuning(0x30);
    tp.setFec(5);
    tp.setPolarization(1);
    // The FEC and polarization setters must leave the 0x30 bits written by setTuning in place.
    // Only the low nibble changes, giving 0x3D.
    EXPECT_EQ(tp.tuning(), 0x3D);
}

// Every byte value except zero must survive Windows-1252 to UTF-8 and back, so the two converters
// are exact inverses over the whole code page.
TEST(Text, Windows1252RoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(core::utf8ToCp1252(core::cp1252ToUtf8(all)), all);
    // In Windows-1252, 0x80 is the euro sign and 0xE9 is é, while ASCII passes through unchanged.
    EXPECT_EQ(core::cp1252ToUtf8("\x80 caf\xe9"), "€ café");
    // A character the code page cannot hold becomes a single '?'.
    EXPECT_EQ(core::utf8ToCp1252("日"), "?");
}

// A text field ends at its first zero byte, or at its width: every width and every place of the zero, with bytes
// after the field that must not be read as text.
TEST(Text, FieldViewEndsAtTheFirstZeroOrTheWidth) {
    // The zero position runs up to and including the width. When zero equals width, the field
    // holds no zero, and the expected view length is the full width.
    for (std::size_t width = 0; width <= 25; ++width) {
        for (std::size_t zero = 0; zero <= width; ++zero) {
            std::vector<std::uint8_t> bytes(width + 8, 'x');
            for (std::size_t i = 0; i < width; ++i) {
                // Field bytes alternate between high values (0x80 + i) and letters, so none is
                // zero except the one placed below.
                bytes[i] = static_cast<std::uint8_t>(i % 2 == 0 ? 0x80 + i : 'a' + i);
            }
            if (zero < width) {
                bytes[zero] = 0;
                if (zero + 1 < width) {
                    bytes[zero + 1] = 0; // a second zero after it changes nothing
                }
            }
            // The byte after the field is zeroed too, which keeps every read inside the buffer.
            // The view's length must still come from the first zero inside the field or from the
            // width.
            bytes[width] = 0; // beyond the field
            const std::string_view v = core::fieldView(bytes.data(), width);
            // For example, width 5 with the zero at 2 gives length 2; the zero at 5 (none inside)
            // gives 5; the zero at 0 gives an empty view.
            EXPECT_EQ(v.size(), zero) << "width " << width << ", zero at " << zero;
            // The view must point into the given bytes, not into a copy.
            EXPECT_EQ(static_cast<const void*>(v.data()), static_cast<const void*>(bytes.data()));
        }
    }
}

// After clearServices the count is zero. Every slot up to the table's capacity, not only the slots
// that were filled, must hold the empty-slot image.
TEST(Database, ClearedServiceTable) {
    auto db = testsupport::makeDatabase(ReceiverModel::Model1, 1, 1, 5, 0);
    db.clearServices();
    EXPECT_EQ(db.serviceCount(), 0);
    for (std::size_t s = 0; s < db.serviceCapacity(); ++s) {
        ASSERT_EQ(db.service(static_cast<int>(s)), core::ServiceRecord::emptySlot());
    }
    // An empty slot carries 0xFFFF as its number, the same marker the favourite lists use for an
    // unused entry.
    EXPECT_EQ(db.service(0).index(), 0xFFFF);
}

// countSatellites must look at every slot (slot 79 is counted) and decide by the in-use bit alone.
// Slot 3 has a name but is not in use, so the count is 1.
TEST(Database, CountSatellitesLooksAtAllSlotsAndTheInUseBit) {
    core::ChannelDatabase db;
    db.clearSatellites();
    auto named = core::SatelliteRecord::freeSlot();
    named.setName("Not in use");
    db.setSatellite(3, named);
    auto used = core::SatelliteRecord::freeSlot();
    used.setInUse(true);
    db.setSatellite(79, used);
    EXPECT_EQ(db.countSatellites(), 1);
}

// Compaction drops deleted transponders by shifting later ones down. It rewrites service
// references through the same mapping. With slots 1 and 3 deleted, old slots 0, 2 and 4 become 0,
// 1 and 2, and the count falls from 5 to 3. References to a deleted slot become 0xFFFF.
TEST(Database, CompactTranspondersDropsDeletedAndRemapsServices) {
    auto db = testsupport::makeDatabase(ReceiverModel::Model2, 2, 5, 5, 0);
    for (int s = 0; s < 5; ++s) {
        db.service(s).setTransponderIndex(static_cast<std::uint16_t>(s));
    }
    db.service(4).setTransponderIndex(4000); // out of range values are left alone
    db.transponder(1).setSatellite(core::TransponderRecord::kDeleted);
    db.transponder(3).setSatellite(core::TransponderRecord::kDeleted);
    const auto tp4 = db.transponder(4);
    db.compactTransponders();
    EXPECT_EQ(db.transponderCount(), 3);
    EXPECT_EQ(db.transponder(2), tp4);
    // The vacated slot past the new count is refilled as free, with first byte 0xFF.
    EXPECT_EQ(db.transponder(3).bytes[0], 0xFF);
    EXPECT_EQ(db.service(0).transponderIndex(), 0);
    EXPECT_EQ(db.service(1).transponderIndex(), 0xFFFF);
    EXPECT_EQ(db.service(2).transponderIndex(), 1);
    EXPECT_EQ(db.service(3).transponderIndex(), 0xFFFF);
    // A reference outside the table passes through unchanged rather than becoming 0xFFFF.
    EXPECT_EQ(db.service(4).transponderIndex(), 4000);
}

// Favourite entries hold service numbers, not slots. remapFavourites looks each entry up among the
// services' numbers and writes the slot in its place. It drops entries whose number no service
// carries, then renumbers the services to their slots. Worked: numbers 10, 20, 30, 40 with list
// 30, 99, 10 give 2, 0; 99 is dropped, and the freed tail entry becomes 0xFFFF.
TEST(Database, RemapFavouritesMapsNumbersToSlotsAndDropsUnknownOnes) {
    auto db = testsupport::makeDatabase(ReceiverModel::Model1, 1, 1, 4, 0);
    // Services carry numbers 10, 20, 30, 40 as after an edit that moved them.
    for (int s = 0; s < 4; ++s) {
        db.service(s).setIndex(static_cast<std::uint16_t>(10 * (s + 1)));
    }
    auto list = db.favourites(0);
    list.clear();
    for (const std::uint16_t v : {30, 99, 10}) {
        list.append(v);
    }
    auto placeholder = db.favourites(1);
    placeholder.clear();
    // remapFavourites must turn this form into a real count of 0.
    placeholder.setCount(1); // the stored form of an empty list
    db.remapFavourites();
    EXPECT_EQ(db.favourites(0).count(), 2);
    EXPECT_EQ(db.favourites(0).entry(0), 2);
    EXPECT_EQ(db.favourites(0).entry(1), 0);
    EXPECT_EQ(db.favourites(0).entry(2), 0xFFFF);
    EXPECT_EQ(db.favourites(1).count(), 0);
    for (int s = 0; s < 4; ++s) {
        // Each service number now equals its slot, so later favourite entries and slots agree.
        EXPECT_EQ(db.service(s).index(), s);
    }
}

// Traced by case. First case: 5 is at slot 3 and 1 at slot 0, while 4, 500 and 0xFFFE are dropped.
// Second case: 60000 is at slot 3 and 2 at slot 1. Third case: 65534 is at slot 0 and 2 at slot 3,
// and 300 is dropped. So the lookup cannot assume that numbers lie within the slot count.
TEST(Database, RemapFavouritesFindsNumbersNearAndFarFromTheCount) {
    // Numbers just above the slots (as a deletion leaves them) and far beyond them; entries naming no number in
    // use, below and above every number in use, are dropped.
    struct Case {
        std::vector<std::uint16_t> numbers;
        std::vector<std::uint16_t> entries;
        std::vector<std::uint16_t> expected;
    };
    const Case cases[] = {
        {{1, 2, 3, 5}, {5, 4, 500, 1, 0xFFFE}, {3, 0}},
        {{1, 2, 3, 60000}, {60000, 7, 2, 65534}, {3, 1}},
        {{65534, 0, 1, 2}, {65534, 2, 300}, {0, 3}},
    };
    for (const Case& c : cases) {
        auto db = testsupport::makeDatabase(ReceiverModel::Model1, 1, 1, 4, 0);
        for (int s = 0; s < 4; ++s) {
            db.service(s).setIndex(c.numbers[static_cast<std::size_t>(s)]);
        }
        auto list = db.favourites(0);
        list.clear();
        for (const std::uint16_t v : c.entries) {
            list.append(v);
        }
        db.remapFavourites();
        std::vector<std::uint16_t> got;
        for (int e = 0; e < db.favourites(0).count(); ++e) {
            got.push_back(db.favourites(0).entry(static_cast<std::size_t>(e)));
        }
        EXPECT_EQ(got, c.expected) << "first number " << c.numbers.front();
    }
}

// A Model1 list holds 500 entries, so the 501st append fails and the count stays at 500.
TEST(Database, FavouritePrimitives) {
    core::ChannelDatabase db(ReceiverModel::Model1);
    db.clearFavouriteList(0);
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(db.appendFavourite(static_cast<std::uint16_t>(i), 0));
    }
    EXPECT_FALSE(db.appendFavourite(7, 0));
    EXPECT_EQ(db.favourites(0).count(), 500);
    EXPECT_TRUE(db.isFavourite(499, 0));
    // Removing 10 shifts the following entries left by one. Position 10 then holds 11, and the
    // last position is freed to 0xFFFF.
    EXPECT_TRUE(db.removeFavourite(10, 0));
    EXPECT_EQ(db.favourites(0).entry(10), 11);
    EXPECT_EQ(db.favourites(0).entry(499), 0xFFFF);
    EXPECT_FALSE(db.isFavourite(10, 0));

    db.clearFavouriteList(1);
    db.appendFavourite(42, 1);
    // Removing the only entry leaves a count of 0, not the stored one-entry empty form.
    EXPECT_TRUE(db.removeFavourite(42, 1));
    EXPECT_EQ(db.favourites(1).count(), 0);

    core::ChannelDatabase small(ReceiverModel::Model3);
    // Model3 lists are 200 entries long.
    EXPECT_EQ(small.favourites(0).length(), 200u);
}

// The sample spreads 9 transponders over 3 satellites so that satellite 1 owns slots 1, 4 and 7.
// The list comes back in slot order. A satellite with no transponders yields an empty list.
TEST(Database, SatelliteTransponderList) {
    auto db = testsupport::makeDatabase(ReceiverModel::Model1, 3, 9, 1, 0);
    EXPECT_EQ(db.listSatelliteTransponders(1), (std::vector<std::uint16_t>{1, 4, 7}));
    EXPECT_TRUE(db.listSatelliteTransponders(50).empty());
}
