#pragma once

#include "core/ByteOrder.h"
#include "core/SlotMap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orbedit::app {

// A field of 16 or 8 bits that an operation rewrites in every record it moves (a service's own number, its
// transponder reference, a transponder's satellite). While the field follows its rule in every moved record, the
// history keeps the rule, not copies.
struct DerivedField {
    enum class Rule {
        SlotDistance, // the field keeps its distance to the record's slot
        Reference,    // the field names a slot of another table, which the operation renumbered through `map`
    };
    std::size_t offset = 0;
    Rule rule = Rule::SlotDistance;
    std::size_t width = 2; // bytes: 2 (little-endian) or 1
    // Reference: old slot to new slot (-1 when it left), and new slot to old slot (-1 when it came).
    std::shared_ptr<const std::vector<int>> map;
    std::shared_ptr<const std::vector<int>> inverse;

    std::uint16_t forward(std::uint16_t before, int oldSlot, int newSlot) const {
        return rule == Rule::SlotDistance ? static_cast<std::uint16_t>(before - oldSlot + newSlot)
                                          : through(*map, before);
    }
    std::uint16_t backward(std::uint16_t after, int oldSlot, int newSlot) const {
        return rule == Rule::SlotDistance ? static_cast<std::uint16_t>(after - newSlot + oldSlot)
                                          : through(*inverse, after);
    }
    std::uint16_t read(const std::uint8_t* record) const {
        return width == 1 ? record[offset] : core::readLe16(record + offset);
    }
    void write(std::uint8_t* record, std::uint16_t value) const {
        if (width == 1) {
            record[offset] = static_cast<std::uint8_t>(value);
        } else {
            core::writeLe16(record + offset, value);
        }
    }

private:
    // References beyond the table are left as they are; one to a slot that is gone becomes all ones.
    std::uint16_t through(const std::vector<int>& slots, std::uint16_t value) const {
        if (value >= slots.size()) {
            return value;
        }
        const int n = slots[value];
        return n < 0 ? static_cast<std::uint16_t>(width == 1 ? 0xFF : 0xFFFF) : static_cast<std::uint16_t>(n);
    }
};

// What one operation did to a table of fixed-size records, kept as small as the change: the records it removed,
// the records it added, the records it changed in place, and how the derived fields of the moved records
// followed. Only the window of slots the operation reports is looked at: slots below it are the same before and
// after and do not move. Undo and redo rebuild the window of either table from the other in one pass. A change
// that does not keep the survivors in order is kept as two images of the window.
template <typename Record> class TableDelta {
public:
    // Compares slots [first, end) of both tables; `end` covers both counts whenever they differ or `map` moves
    // slots. `map` takes old slots to new ones (SlotMap). Returns false when nothing changed.
    bool record(std::span<const Record> before, int beforeCount, std::span<const Record> after, int afterCount,
                const core::SlotMap& map, const std::vector<DerivedField>& fields, int first, int end) {
        reset(beforeCount, afterCount, first, end);
        if (!recordMoves(before, after, map, fields)) {
            reset(beforeCount, afterCount, first, end);
            m_whole = true;
            const auto take = [this](std::span<const Record> t, int count) {
                const int e = std::min(count, m_end);
                return m_first < e ? std::vector<Record>(t.begin() + m_first, t.begin() + e) : std::vector<Record>();
            };
            m_removedRecords = take(before, beforeCount);
            m_addedRecords = take(after, afterCount);
            if (m_removedRecords == m_addedRecords && beforeCount == afterCount) {
                reset(beforeCount, afterCount, first, end);
                return false;
            }
        }
        return !empty();
    }

    bool empty() const {
        return !m_whole && m_beforeCount == m_afterCount && m_removed.empty() && m_added.empty() &&
               m_modified.empty() && m_fieldValues.empty() && m_followedLast < 0;
    }

    // Turns the table as the operation left it back into the table before it.
    void undo(std::span<Record> table, int& count, const Record& emptyRecord,
              const std::vector<DerivedField>& fields) const {
        rebuild(table, count, emptyRecord, fields, false, nullptr);
    }
    void redo(std::span<Record> table, int& count, const Record& emptyRecord,
              const std::vector<DerivedField>& fields) const {
        rebuild(table, count, emptyRecord, fields, true, nullptr);
    }
    // Undo (`forward` false) or redo, every record written to `table` written to `mirror` as well, unless it is
    // empty: a table that held what `table` held over the window holds what it holds afterwards.
    void apply(std::span<Record> table, int& count, const Record& emptyRecord, const std::vector<DerivedField>& fields,
               bool forward, std::span<Record> mirror) const {
        rebuild(table, count, emptyRecord, fields, forward, mirror.data());
    }

    // First and last slot (in either table) whose record may differ; {0, -1} when none.
    std::pair<int, int> affectedSlots() const {
        if (empty()) {
            return {0, -1};
        }
        const int end = std::min(m_end, std::max(m_beforeCount, m_afterCount)) - 1;
        if (m_whole || !m_fieldValues.empty()) {
            return {m_first, end};
        }
        int first = end + 1;
        int last = -1;
        if (!m_removed.empty() || !m_added.empty() || m_beforeCount != m_afterCount) {
            first = std::min(m_removed.empty() ? first : m_removed.front(), m_added.empty() ? first : m_added.front());
            first = std::min(first, std::min(m_beforeCount, m_afterCount));
            last = end;
        }
        for (const Modified& m : m_modified) {
            first = std::min(first, std::min(m.oldSlot, m.newSlot));
            last = std::max(last, std::max(m.oldSlot, m.newSlot));
        }
        if (m_followedLast >= 0) {
            first = std::min(first, m_followedFirst);
            last = std::max(last, m_followedLast);
        }
        return {first, last};
    }

    // The window this delta covers: slots [first, end) of the larger table.
    int first() const { return m_first; }
    int end() const { return std::min(m_end, std::max(m_beforeCount, m_afterCount)); }
    int beforeCount() const { return m_beforeCount; }
    int afterCount() const { return m_afterCount; }
    // Old slots removed and new slots added, in order (empty when the window is kept whole).
    const std::vector<int>& removedSlots() const { return m_removed; }
    const std::vector<int>& addedSlots() const { return m_added; }
    // The slots whose record changed in place, in the new numbering.
    std::vector<int> modifiedSlots() const {
        std::vector<int> out;
        for (const Modified& m : m_modified) {
            out.push_back(m.newSlot);
        }
        return out;
    }
    bool keptWhole() const { return m_whole; }
    // The records that stayed differ in their derived fields at most, each following its rule.
    bool survivorsKept() const { return !m_whole && m_modified.empty() && m_fieldValues.empty(); }

    std::size_t memoryCost() const {
        std::size_t n = sizeof(*this);
        n += (m_removed.capacity() + m_added.capacity()) * sizeof(int);
        n += (m_removedRecords.capacity() + m_addedRecords.capacity()) * sizeof(Record);
        n += m_modified.capacity() * sizeof(Modified);
        for (const auto& v : m_fieldValues) {
            n += v.capacity() * sizeof(std::uint16_t) + sizeof(v);
        }
        return n;
    }

private:
    struct Modified {
        int survivor = 0; // position among the survivors of the window
        int oldSlot = 0;
        int newSlot = 0;
        Record before;
        Record after;
    };

    void reset(int beforeCount, int afterCount, int first, int end) {
        *this = TableDelta();
        m_beforeCount = beforeCount;
        m_afterCount = afterCount;
        m_first = std::max(0, first);
        m_end = std::max(m_first, end);
    }

    bool recordMoves(std::span<const Record> before, std::span<const Record> after, const core::SlotMap& map,
                     const std::vector<DerivedField>& fields) {
        const int beforeEnd = std::min(m_end, m_beforeCount);
        const int afterEnd = std::min(m_end, m_afterCount);
        std::vector<std::pair<int, int>> survivors;
        survivors.reserve(static_cast<std::size_t>(std::max(0, std::min(beforeEnd, afterEnd) - m_first)));
        std::vector<char> target(static_cast<std::size_t>(std::max(afterEnd - m_first, 0)), 0);
        if (beforeEnd > afterEnd) {
            m_removed.reserve(static_cast<std::size_t>(beforeEnd - afterEnd));
            m_removedRecords.reserve(static_cast<std::size_t>(beforeEnd - afterEnd));
        }
        int lastNew = m_first - 1;
        for (int o = m_first; o < beforeEnd; ++o) {
            const int n = map(o);
            if (n == core::SlotMap::kRemoved) {
                m_removed.push_back(o);
                m_removedRecords.push_back(before[static_cast<std::size_t>(o)]);
                continue;
            }
            if (n <= lastNew || n >= afterEnd) {
                return false;
            }
            lastNew = n;
            target[static_cast<std::size_t>(n - m_first)] = 1;
            survivors.emplace_back(o, n);
        }
        for (int n = m_first; n < afterEnd; ++n) {
            if (!target[static_cast<std::size_t>(n - m_first)]) {
                m_added.push_back(n);
                m_addedRecords.push_back(after[static_cast<std::size_t>(n)]);
            }
        }
        // One pass over the survivors: whether each derived field follows its rule, and which records changed
        // outside the derived fields. A derived field that breaks its rule in any moved record is kept as values
        // for every survivor.
        std::vector<char> follows(fields.size(), 1);
        const OutsideFields outside(fields);
        for (std::size_t i = 0; i < survivors.size(); ++i) {
            const auto [o, n] = survivors[i];
            const Record& rb = before[static_cast<std::size_t>(o)];
            const Record& ra = after[static_cast<std::size_t>(n)];
            for (std::size_t f = 0; f < fields.size(); ++f) {
                if (!follows[f]) {
                    continue;
                }
                const DerivedField& field = fields[f];
                const std::uint16_t vb = field.read(rb.bytes.data());
                const std::uint16_t va = field.read(ra.bytes.data());
                follows[f] = field.forward(vb, o, n) == va && field.backward(va, o, n) == vb;
                if (vb != va) {
                    // A reference renumbered in a record that did not move is a change too.
                    m_followedFirst = std::min(m_followedFirst, std::min(o, n));
                    m_followedLast = std::max(m_followedLast, std::max(o, n));
                }
            }
            if (!outside.same(rb, ra)) {
                m_modified.push_back({static_cast<int>(i), o, n, rb, ra});
            }
        }
        if (std::find(follows.begin(), follows.end(), 0) != follows.end()) {
            m_fieldValues.assign(fields.size(), {});
            for (std::size_t f = 0; f < fields.size(); ++f) {
                if (follows[f]) {
                    continue;
                }
                std::vector<std::uint16_t>& values = m_fieldValues[f];
                values.reserve(survivors.size() * 2);
                for (const auto& [o, n] : survivors) {
                    values.push_back(fields[f].read(before[static_cast<std::size_t>(o)].bytes.data()));
                    values.push_back(fields[f].read(after[static_cast<std::size_t>(n)].bytes.data()));
                }
            }
        }
        return true;
    }

    // The byte runs of a record outside the derived fields, compared in place.
    class OutsideFields {
    public:
        explicit OutsideFields(const std::vector<DerivedField>& fields) {
            std::vector<std::pair<std::size_t, std::size_t>> cuts;
            for (const DerivedField& f : fields) {
                cuts.emplace_back(f.offset, f.width);
            }
            std::sort(cuts.begin(), cuts.end());
            std::size_t from = 0;
            for (const auto& [cut, width] : cuts) {
                if (cut > from) {
                    m_runs.emplace_back(from, cut - from);
                }
                from = std::max(from, cut + width);
            }
            if (from < Record{}.bytes.size()) {
                m_runs.emplace_back(from, Record{}.bytes.size() - from);
            }
        }
        bool same(const Record& a, const Record& b) const {
            for (const auto& [at, size] : m_runs) {
                if (std::memcmp(&a.bytes[at], &b.bytes[at], size) != 0) {
                    return false;
                }
            }
            return true;
        }

    private:
        std::vector<std::pair<std::size_t, std::size_t>> m_runs;
    };

    void rebuild(std::span<Record> table, int& count, const Record& emptyRecord,
                 const std::vector<DerivedField>& fields, bool forward, Record* mirror) const {
        const int fromCount = forward ? m_beforeCount : m_afterCount;
        const int toCount = forward ? m_afterCount : m_beforeCount;
        const int ownEnd = std::min(m_end, toCount);
        const auto put = [&table, mirror](int slot, const Record& r) {
            table[static_cast<std::size_t>(slot)] = r;
            if (mirror != nullptr) {
                mirror[slot] = r;
            }
        };
        const auto putAll = [&table, mirror](int slot, const std::vector<Record>& records) {
            std::copy(records.begin(), records.end(), table.begin() + slot);
            if (mirror != nullptr) {
                std::copy(records.begin(), records.end(), mirror + slot);
            }
        };
        if (m_whole) {
            putAll(m_first, forward ? m_addedRecords : m_removedRecords);
        } else {
            // "Own" slots are those of the table being built, "other" those of the table we have.
            const std::vector<int>& ownOnly = forward ? m_added : m_removed;
            const std::vector<Record>& ownRecords = forward ? m_addedRecords : m_removedRecords;
            const std::vector<int>& otherOnly = forward ? m_removed : m_added;
            // A survivor's record in the table being built: its changed record when it has one, or the one it had
            // in the table we have with the derived fields put back.
            const auto survivorRecord = [&](const Modified* changed, int survivor, int other, int own) {
                if (changed != nullptr) {
                    return forward ? changed->after : changed->before;
                }
                Record r = table[static_cast<std::size_t>(other)];
                const int oldSlot = forward ? other : own;
                const int newSlot = forward ? own : other;
                for (std::size_t f = 0; f < fields.size(); ++f) {
                    const DerivedField& field = fields[f];
                    std::uint16_t v = 0;
                    if (!m_fieldValues.empty() && !m_fieldValues[f].empty()) {
                        v = m_fieldValues[f][static_cast<std::size_t>(survivor) * 2 + (forward ? 1 : 0)];
                    } else {
                        const std::uint16_t now = field.read(r.bytes.data());
                        v = forward ? field.forward(now, oldSlot, newSlot) : field.backward(now, oldSlot, newSlot);
                    }
                    field.write(r.bytes.data(), v);
                }
                return r;
            };
            if (!ownOnly.empty() && otherOnly.empty()) {
                // Survivors only move up (or stay): built in place from the highest slot down, each record read
                // before its slot is written.
                const int survivors = ownEnd - m_first - static_cast<int>(ownOnly.size());
                std::size_t ownIt = ownOnly.size();
                std::size_t modIt = m_modified.size();
                int other = m_first + survivors - 1;
                int survivor = survivors - 1;
                for (int own = ownEnd - 1; own >= m_first; --own) {
                    if (ownIt > 0 && ownOnly[ownIt - 1] == own) {
                        put(own, ownRecords[--ownIt]);
                        continue;
                    }
                    const bool changed = modIt > 0 && m_modified[modIt - 1].survivor == survivor;
                    put(own, survivorRecord(changed ? &m_modified[--modIt] : nullptr, survivor, other, own));
                    --other;
                    --survivor;
                }
            } else {
                // From the lowest slot up: in place when no record comes (survivors only move down or stay),
                // else through a copy of the window.
                const bool inPlace = ownOnly.empty();
                std::vector<Record> out;
                if (!inPlace) {
                    out.reserve(static_cast<std::size_t>(std::max(ownEnd - m_first, 0)));
                }
                const auto emit = [&](int own, const Record& r) { inPlace ? put(own, r) : out.push_back(r); };
                std::size_t ownIt = 0;
                std::size_t otherIt = 0;
                std::size_t modIt = 0;
                int other = m_first;
                int survivor = 0;
                for (int own = m_first; own < ownEnd; ++own) {
                    if (ownIt < ownOnly.size() && ownOnly[ownIt] == own) {
                        emit(own, ownRecords[ownIt++]);
                        continue;
                    }
                    while (otherIt < otherOnly.size() && otherOnly[otherIt] == other) {
                        ++otherIt;
                        ++other;
                    }
                    const bool changed = modIt < m_modified.size() && m_modified[modIt].survivor == survivor;
                    emit(own, survivorRecord(changed ? &m_modified[modIt++] : nullptr, survivor, other, own));
                    ++other;
                    ++survivor;
                }
                if (!inPlace) {
                    putAll(m_first, out);
                }
            }
        }
        // Slots the smaller table does not use are empty again.
        if (toCount < fromCount && m_end >= fromCount) {
            const int tailEnd = std::min<int>(fromCount, static_cast<int>(table.size()));
            std::fill(table.begin() + std::max(toCount, m_first), table.begin() + tailEnd, emptyRecord);
            if (mirror != nullptr) {
                std::fill(mirror + std::max(toCount, m_first), mirror + tailEnd, emptyRecord);
            }
        }
        count = toCount;
    }

    int m_beforeCount = 0;
    int m_afterCount = 0;
    int m_first = 0;
    int m_end = 0;
    // Slots (in either table) of the first and last survivor whose derived fields changed by their rule; -1
    // when none did.
    int m_followedFirst = std::numeric_limits<int>::max();
    int m_followedLast = -1;
    bool m_whole = false; // removed/added records hold the whole window of either table
    std::vector<int> m_removed;
    std::vector<Record> m_removedRecords;
    std::vector<int> m_added;
    std::vector<Record> m_addedRecords;
    std::vector<Modified> m_modified;
    // Per derived field that broke its rule: before and after value of every survivor, interleaved.
    std::vector<std::vector<std::uint16_t>> m_fieldValues;
};

// Where a vector of values changed, as one replaced run: the common head and tail are not kept.
template <typename T> struct Splice {
    int position = 0;
    std::vector<T> removed;
    std::vector<T> inserted;

    template <typename Seq> static Splice between(const Seq& before, const Seq& after) {
        Splice s;
        const auto [head, tail] = commonEnds(before.size(), after.size(),
                                             [&](std::size_t i, std::size_t j) { return before[i] == after[j]; });
        s.position = static_cast<int>(head);
        s.removed.assign(before.begin() + static_cast<std::ptrdiff_t>(head),
                         before.end() - static_cast<std::ptrdiff_t>(tail));
        s.inserted.assign(after.begin() + static_cast<std::ptrdiff_t>(head),
                          after.end() - static_cast<std::ptrdiff_t>(tail));
        return s;
    }
    // How long the common head and the common tail of a sequence of `before` items and one of `after` items are,
    // `same(i, j)` saying whether item i of the first equals item j of the second; the tail stops at the head.
    template <typename Same>
    static std::pair<std::size_t, std::size_t> commonEnds(std::size_t before, std::size_t after, const Same& same) {
        std::size_t head = 0;
        while (head < before && head < after && same(head, head)) {
            ++head;
        }
        std::size_t tail = 0;
        while (tail < before - head && tail < after - head && same(before - 1 - tail, after - 1 - tail)) {
            ++tail;
        }
        return {head, tail};
    }
    bool empty() const { return removed.empty() && inserted.empty(); }
    void undo(std::vector<T>& v) const { replace(v, inserted.size(), removed); }
    void redo(std::vector<T>& v) const { replace(v, removed.size(), inserted); }
    // The same for a span of fixed size (a region of a byte block): the run keeps its length.
    void undoIn(std::span<T> v) const { std::copy(removed.begin(), removed.end(), v.begin() + position); }
    void redoIn(std::span<T> v) const { std::copy(inserted.begin(), inserted.end(), v.begin() + position); }

private:
    void replace(std::vector<T>& v, std::size_t drop, const std::vector<T>& with) const {
        const auto at = v.begin() + position;
        v.erase(at, at + static_cast<std::ptrdiff_t>(drop));
        v.insert(v.begin() + position, with.begin(), with.end());
    }
};

// A sequence whose items an operation took through a mapping: some items left (the map gives nothing for them),
// the others became their mapped selves, and the operation may have changed the result further. Kept are the
// items that left, with their positions, and the further change as a Splice; the survivors are found again by
// mapping back. Used for the favourites rows after deletions, whose slots follow the service table.
//
// Recording asks a mapper object: `map(item)` gives std::optional<T> (nothing when the item leaves), and, without
// a copy, `leaves(item)`, `mapsBack(item)` (whether the mapped item maps back to the item) and `mapsTo(item,
// other)` (whether map(item) == other). Undo and redo take `unmap(item)` and `map(item)` as calls.
template <typename T> class MappedSequence {
public:
    // False when some survivor does not map back to itself: the caller keeps a plain Splice then.
    template <typename Mapper>
    bool record(const std::vector<T>& before, const std::vector<T>& after, const Mapper& mapper) {
        *this = MappedSequence();
        std::vector<std::size_t> kept;
        kept.reserve(before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (mapper.leaves(before[i])) {
                m_removed.emplace_back(static_cast<int>(i), before[i]);
                continue;
            }
            if (!mapper.mapsBack(before[i])) {
                return false;
            }
            kept.push_back(i);
        }
        // The further change as one run between the common head and tail of the mapped sequence and the one
        // after; only the items of the run are mapped and kept.
        const auto keptAt = [&](std::size_t j) -> const T& { return before[kept[j]]; };
        const auto [head, tail] = Splice<T>::commonEnds(kept.size(), after.size(), [&](std::size_t i, std::size_t j) {
            return mapper.mapsTo(keptAt(i), after[j]);
        });
        m_extra.position = static_cast<int>(head);
        m_extra.removed.reserve(kept.size() - head - tail);
        for (std::size_t j = head; j < kept.size() - tail; ++j) {
            m_extra.removed.push_back(*mapper.map(keptAt(j)));
        }
        m_extra.inserted.assign(after.begin() + static_cast<std::ptrdiff_t>(head),
                                after.end() - static_cast<std::ptrdiff_t>(tail));
        return true;
    }
    bool empty() const { return m_removed.empty() && m_extra.empty(); }

    template <typename Unmap> void undo(std::vector<T>& v, const Unmap& unmap) const {
        m_extra.undo(v);
        std::vector<T> out;
        out.reserve(v.size() + m_removed.size());
        std::size_t r = 0;
        for (std::size_t i = 0; i < v.size() || r < m_removed.size();) {
            if (r < m_removed.size() && m_removed[r].first == static_cast<int>(out.size())) {
                out.push_back(m_removed[r++].second);
            } else if (i < v.size()) {
                out.push_back(unmap(v[i++]));
            } else {
                break;
            }
        }
        v = std::move(out);
    }
    template <typename Map> void redo(std::vector<T>& v, const Map& map) const {
        std::vector<T> out;
        out.reserve(v.size());
        std::size_t r = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (r < m_removed.size() && m_removed[r].first == static_cast<int>(i)) {
                ++r;
                continue;
            }
            out.push_back(*map(v[i]));
        }
        m_extra.redo(out);
        v = std::move(out);
    }

    std::size_t memoryCost(const std::function<std::size_t(const T&)>& itemCost) const {
        std::size_t n = sizeof(*this) + m_removed.capacity() * sizeof(std::pair<int, T>);
        n += (m_extra.removed.capacity() + m_extra.inserted.capacity()) * sizeof(T);
        for (const auto& [p, item] : m_removed) {
            n += itemCost(item);
        }
        for (const auto* items : {&m_extra.removed, &m_extra.inserted}) {
            for (const T& item : *items) {
                n += itemCost(item);
            }
        }
        return n;
    }

private:
    std::vector<std::pair<int, T>> m_removed; // positions in the sequence before
    Splice<T> m_extra;                        // from the mapped sequence to the one after
};

} // namespace orbedit::app
