// What a table delta keeps of random changes of every kind (deletions, insertions, both, survivors out of order,
// records changed in place, derived fields that follow their rule or break it, windows that start anywhere): undo
// and redo rebuild either table exactly, in place or through a copy, and write every record they rebuild to a
// mirror as well.
#include "app/TableDelta.h"
#include "core/Records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

using namespace orbedit;
using app::DerivedField;
using app::TableDelta;
using core::TransponderRecord;

namespace {

constexpr int kCapacity = 120;
constexpr int kSatellites = 8;

TransponderRecord filler() {
    TransponderRecord r;
    r.bytes.fill(0xFF);
    return r;
}

struct Change {
    std::vector<TransponderRecord> before;
    std::vector<TransponderRecord> after;
    int beforeCount = 0;
    int afterCount = 0;
    core::SlotMap map;
    std::vector<DerivedField> fields;
    int first = 0;
};

// Records numbered by slot on satellites 0..7; the change deletes satellite `gone`, so the satellite of every
// record follows a map, and a record still naming `gone` breaks the rule.
Change randomChange(std::mt19937& rng) {
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Change c;
    c.beforeCount = 1 + pick(80);
    c.before.assign(kCapacity, filler());
    for (int s = 0; s < c.beforeCount; ++s) {
        TransponderRecord& r = c.before[static_cast<std::size_t>(s)];
        r.setIndex(static_cast<std::uint16_t>(s));
        r.setSatellite(static_cast<std::uint8_t>(pick(kSatellites)));
        r.setFrequency(static_cast<std::uint32_t>(10700000 + pick(2000) * 1000));
    }
    const int gone = pick(kSatellites + 1); // kSatellites: no satellite deleted
    auto satMap = std::make_shared<std::vector<int>>();
    auto satInverse = std::make_shared<std::vector<int>>(kSatellites, -1);
    for (int s = 0; s < kSatellites; ++s) {
        const int n = s < gone ? s : s == gone ? core::SlotMap::kRemoved : s - 1;
        satMap->push_back(n);
        if (n >= 0) {
            (*satInverse)[static_cast<std::size_t>(n)] = s;
        }
    }
    // The survivors in order (or two of them swapped), records inserted between them.
    const int kind = pick(4); // 0 deletions, 1 insertions, 2 both, 3 both and out of order
    std::vector<int> order;
    for (int s = 0; s < c.beforeCount; ++s) {
        if (kind == 1 || pick(4) != 0) {
            order.push_back(s);
        }
    }
    if (kind == 3 && order.size() >= 2) {
        const std::size_t a = static_cast<std::size_t>(pick(static_cast<int>(order.size()) - 1));
        std::swap(order[a], order[a + 1]);
    }
    std::vector<int> newSlot(static_cast<std::size_t>(c.beforeCount), core::SlotMap::kRemoved);
    c.after.assign(kCapacity, filler());
    int n = 0;
    for (std::size_t j = 0; j <= order.size() && n < kCapacity; ++j) {
        if (kind != 0 && pick(5) == 0 && n < kCapacity) {
            TransponderRecord r;
            r.setIndex(static_cast<std::uint16_t>(n));
            r.setSatellite(static_cast<std::uint8_t>(pick(kSatellites - 1)));
            r.setFrequency(12345000);
            c.after[static_cast<std::size_t>(n++)] = r;
        }
        if (j == order.size() || n >= kCapacity) {
            continue;
        }
        const int o = order[j];
        TransponderRecord r = c.before[static_cast<std::size_t>(o)];
        r.setIndex(static_cast<std::uint16_t>(n));
        const int sat = (*satMap)[r.satellite()];
        r.setSatellite(static_cast<std::uint8_t>(sat < 0 ? 0xFF : sat));
        if (pick(10) == 0) {
            r.setFrequency(r.frequency() + 1000); // changed in place
        }
        newSlot[static_cast<std::size_t>(o)] = n;
        c.after[static_cast<std::size_t>(n++)] = r;
    }
    c.afterCount = n;
    c.map = core::SlotMap(std::move(newSlot));
    DerivedField index;
    index.offset = TransponderRecord::kIndexOffset;
    DerivedField satellite;
    satellite.offset = TransponderRecord::kSatelliteOffset;
    satellite.width = 1;
    satellite.rule = DerivedField::Rule::Reference;
    satellite.map = satMap;
    satellite.inverse = satInverse;
    c.fields = {index, satellite};
    // The window starts at or below the first slot that differs.
    int differs = 0;
    while (differs < std::min(c.beforeCount, c.afterCount) &&
           c.before[static_cast<std::size_t>(differs)] == c.after[static_cast<std::size_t>(differs)] &&
           c.map(differs) == differs) {
        ++differs;
    }
    c.first = pick(differs + 1);
    return c;
}

} // namespace

TEST(TableDelta, UndoAndRedoOfRandomChangesRebuildEitherTableAndTheirMirror) {
    std::mt19937 rng(4711);
    int kept = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        SCOPED_TRACE(trial);
        const Change c = randomChange(rng);
        TableDelta<TransponderRecord> delta;
        const bool changed = delta.record(c.before, c.beforeCount, c.after, c.afterCount, c.map, c.fields, c.first,
                                          std::max(c.beforeCount, c.afterCount));
        ASSERT_EQ(changed, c.before != c.after || c.beforeCount != c.afterCount);
        kept += delta.keptWhole() ? 0 : 1;

        std::vector<TransponderRecord> table = c.after;
        std::vector<TransponderRecord> mirror = c.after;
        int count = c.afterCount;
        delta.undo(table, count, filler(), c.fields);
        EXPECT_EQ(count, c.beforeCount);
        ASSERT_EQ(table, c.before);
        delta.redo(table, count, filler(), c.fields);
        EXPECT_EQ(count, c.afterCount);
        ASSERT_EQ(table, c.after);
        for (const bool forward : {false, true}) {
            delta.apply(table, count, filler(), c.fields, forward, mirror);
            ASSERT_EQ(table, forward ? c.after : c.before);
            ASSERT_EQ(mirror, table);
        }
    }
    EXPECT_GT(kept, 2000) << "most changes are kept as moves, not as images";
}
