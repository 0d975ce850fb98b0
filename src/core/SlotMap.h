#pragma once

#include <vector>

namespace orbedit::core {

// Where the records of one table went in an operation: newSlotOf[old] is the slot the record of slot `old` has
// afterwards, or kRemoved. Slots beyond the map kept their place; an empty map means nothing moved. Records the
// operation added are not named: they are whatever the new table holds in the slots no old record went to.
// The favourites follow a deletion through the service map, and the undo history stores only what moved.
class SlotMap {
public:
    static constexpr int kRemoved = -1;

    SlotMap() = default;
    explicit SlotMap(std::vector<int> newSlotOf) : m_newSlotOf(std::move(newSlotOf)) {}

    // The compaction that removes `removed` (any order, duplicates allowed) from a table of `oldCount` records.
    static SlotMap removing(const std::vector<int>& removed, int oldCount);

    bool empty() const { return m_newSlotOf.empty(); }
    int size() const { return static_cast<int>(m_newSlotOf.size()); }
    int operator()(int oldSlot) const {
        return oldSlot >= 0 && oldSlot < size() ? m_newSlotOf[static_cast<std::size_t>(oldSlot)] : oldSlot;
    }
    const std::vector<int>& newSlotOf() const { return m_newSlotOf; }
    // `then` applied after this map, as one map.
    SlotMap then(const SlotMap& next) const;

    friend bool operator==(const SlotMap&, const SlotMap&) = default;

private:
    std::vector<int> m_newSlotOf;
};

// What an editing operation did to the two tables that renumber: the service table and the transponder table.
struct TableChange {
    SlotMap services;
    SlotMap transponders;
};

} // namespace orbedit::core
