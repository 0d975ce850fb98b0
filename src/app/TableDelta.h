#pragma once

#include "core/ByteOrder.h"
#include "core/SlotMap.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace orbedit::app {

// A 16-bit field that an operation rewrites in every record it moves (a service's own number, its transponder
// reference). While the field follows its rule in every moved record, the history keeps the rule, not copies.
struct DerivedField {
    std::size_t offset = 0;
    std::function<std::uint16_t(std::uint16_t before, int oldSlot, int newSlot)> forward;
    std::function<std::uint16_t(std::uint16_t after, int oldSlot, int newSlot)> backward;
};

// What one operation did to a table of fixed-size records, kept as small as the change: the records it removed,
// the records it added, the records it changed in place, and how the derived fields of the moved records
// followed. Undo and redo rebuild either table from the other in one pass. A change that does not keep the
// survivors in order is kept as two images of the table.
template <typename Record> class TableDelta {
public:
    // `map` takes old slots to new ones (SlotMap). Returns false when nothing changed.
    bool record(std::span<const Record> before, int beforeCount, std::span<const Record> after, int afterCount,
                const core::SlotMap& map, const std::vector<DerivedField>& fields) {
        *this = TableDelta();
        m_beforeCount = beforeCount;
        m_afterCount = afterCount;
        if (!recordMoves(before, after, map, fields)) {
            *this = TableDelta();
            m_beforeCount = beforeCount;
            m_afterCount = afterCount;
            m_whole = true;
            m_removedRecords.assign(before.begin(), before.begin() + beforeCount);
            m_addedRecords.assign(after.begin(), after.begin() + afterCount);
            if (m_removedRecords == m_addedRecords) {
                *this = TableDelta();
                return false;
            }
        }
        return !empty();
    }

    bool empty() const {
        return !m_whole && m_removed.empty() && m_added.empty() && m_modified.empty() &&
               std::all_of(m_fieldValues.begin(), m_fieldValues.end(), [](const auto& v) { return v.empty(); });
    }

    // Turns the table as the operation left it back into the table before it.
    void undo(std::span<Record> table, int& count, const Record& emptyRecord,
              const std::vector<DerivedField>& fields) const {
        rebuild(table, count, emptyRecord, fields, false);
    }
    void redo(std::span<Record> table, int& count, const Record& emptyRecord,
              const std::vector<DerivedField>& fields) const {
        rebuild(table, count, emptyRecord, fields, true);
    }

    // First and last slot (in either table) whose record may differ; {0, -1} when none.
    std::pair<int, int> affectedSlots() const {
        if (empty()) {
            return {0, -1};
        }
        const int end = std::max(m_beforeCount, m_afterCount) - 1;
        if (m_whole || !m_fieldValues.empty()) {
            return {0, end};
        }
        int first = end + 1;
        int last = -1;
        if (!m_removed.empty() || !m_added.empty() || m_beforeCount != m_afterCount) {
            first = std::min(m_removed.empty() ? first : m_removed.front(), m_added.empty() ? first : m_added.front());
            last = end;
        }
        for (const Modified& m : m_modified) {
            first = std::min(first, std::min(m.oldSlot, m.newSlot));
            last = std::max(last, std::max(m.oldSlot, m.newSlot));
        }
        return {first, last};
    }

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

    int beforeCount() const { return m_beforeCount; }
    int afterCount() const { return m_afterCount; }

private:
    struct Modified {
        int survivor = 0; // position among the survivors
        int oldSlot = 0;
        int newSlot = 0;
        Record before;
        Record after;
    };

    static void maskFields(Record& r, const std::vector<DerivedField>& fields) {
        for (const DerivedField& f : fields) {
            core::writeLe16(&r.bytes[f.offset], 0);
        }
    }

    bool recordMoves(std::span<const Record> before, std::span<const Record> after, const core::SlotMap& map,
                     const std::vector<DerivedField>& fields) {
        std::vector<std::pair<int, int>> survivors;
        survivors.reserve(static_cast<std::size_t>(std::min(m_beforeCount, m_afterCount)));
        std::vector<char> target(static_cast<std::size_t>(std::max(m_afterCount, 0)), 0);
        int lastNew = -1;
        for (int o = 0; o < m_beforeCount; ++o) {
            const int n = map(o);
            if (n == core::SlotMap::kRemoved) {
                m_removed.push_back(o);
                m_removedRecords.push_back(before[static_cast<std::size_t>(o)]);
                continue;
            }
            if (n <= lastNew || n >= m_afterCount) {
                return false;
            }
            lastNew = n;
            target[static_cast<std::size_t>(n)] = 1;
            survivors.emplace_back(o, n);
        }
        for (int n = 0; n < m_afterCount; ++n) {
            if (!target[static_cast<std::size_t>(n)]) {
                m_added.push_back(n);
                m_addedRecords.push_back(after[static_cast<std::size_t>(n)]);
            }
        }
        // A derived field that breaks its rule in any moved record is kept as values for every survivor.
        m_fieldValues.assign(fields.size(), {});
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const DerivedField& field = fields[f];
            const bool follows = std::all_of(survivors.begin(), survivors.end(), [&](const auto& s) {
                const std::uint16_t b = core::readLe16(&before[static_cast<std::size_t>(s.first)].bytes[field.offset]);
                const std::uint16_t a = core::readLe16(&after[static_cast<std::size_t>(s.second)].bytes[field.offset]);
                return field.forward(b, s.first, s.second) == a && field.backward(a, s.first, s.second) == b;
            });
            if (follows) {
                continue;
            }
            auto& values = m_fieldValues[f];
            values.reserve(survivors.size() * 2);
            for (const auto& s : survivors) {
                values.push_back(core::readLe16(&before[static_cast<std::size_t>(s.first)].bytes[field.offset]));
                values.push_back(core::readLe16(&after[static_cast<std::size_t>(s.second)].bytes[field.offset]));
            }
        }
        if (std::all_of(m_fieldValues.begin(), m_fieldValues.end(), [](const auto& v) { return v.empty(); })) {
            m_fieldValues.clear();
        }
        for (std::size_t i = 0; i < survivors.size(); ++i) {
            const auto [o, n] = survivors[i];
            Record b = before[static_cast<std::size_t>(o)];
            Record a = after[static_cast<std::size_t>(n)];
            maskFields(b, fields);
            maskFields(a, fields);
            if (!(a == b)) {
                m_modified.push_back({static_cast<int>(i), o, n, before[static_cast<std::size_t>(o)],
                                      after[static_cast<std::size_t>(n)]});
            }
        }
        return true;
    }

    void rebuild(std::span<Record> table, int& count, const Record& emptyRecord,
                 const std::vector<DerivedField>& fields, bool forward) const {
        const int fromCount = forward ? m_beforeCount : m_afterCount;
        const int toCount = forward ? m_afterCount : m_beforeCount;
        std::vector<Record> out;
        if (m_whole) {
            out = forward ? m_addedRecords : m_removedRecords;
        } else {
            out.resize(static_cast<std::size_t>(toCount));
            // "Own" slots are those of the table being built, "other" those of the table we have.
            const std::vector<int>& ownOnly = forward ? m_added : m_removed;
            const std::vector<Record>& ownRecords = forward ? m_addedRecords : m_removedRecords;
            const std::vector<int>& otherOnly = forward ? m_removed : m_added;
            std::size_t ownIt = 0;
            std::size_t otherIt = 0;
            std::size_t modIt = 0;
            int other = 0;
            int survivor = 0;
            for (int own = 0; own < toCount; ++own) {
                if (ownIt < ownOnly.size() && ownOnly[ownIt] == own) {
                    out[static_cast<std::size_t>(own)] = ownRecords[ownIt++];
                    continue;
                }
                while (otherIt < otherOnly.size() && otherOnly[otherIt] == other) {
                    ++otherIt;
                    ++other;
                }
                if (modIt < m_modified.size() && m_modified[modIt].survivor == survivor) {
                    out[static_cast<std::size_t>(own)] = forward ? m_modified[modIt].after : m_modified[modIt].before;
                    ++modIt;
                } else {
                    Record r = table[static_cast<std::size_t>(other)];
                    const int oldSlot = forward ? other : own;
                    const int newSlot = forward ? own : other;
                    for (std::size_t f = 0; f < fields.size(); ++f) {
                        std::uint8_t* p = &r.bytes[fields[f].offset];
                        std::uint16_t v = 0;
                        if (!m_fieldValues.empty() && !m_fieldValues[f].empty()) {
                            v = m_fieldValues[f][static_cast<std::size_t>(survivor) * 2 + (forward ? 1 : 0)];
                        } else {
                            v = forward ? fields[f].forward(core::readLe16(p), oldSlot, newSlot)
                                        : fields[f].backward(core::readLe16(p), oldSlot, newSlot);
                        }
                        core::writeLe16(p, v);
                    }
                    out[static_cast<std::size_t>(own)] = r;
                }
                ++other;
                ++survivor;
            }
        }
        std::copy(out.begin(), out.end(), table.begin());
        const int tailEnd = std::min<int>(std::max(fromCount, toCount), static_cast<int>(table.size()));
        std::fill(table.begin() + toCount, table.begin() + std::max(toCount, tailEnd), emptyRecord);
        count = toCount;
    }

    int m_beforeCount = 0;
    int m_afterCount = 0;
    bool m_whole = false; // removed/added records hold the whole tables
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

    static Splice between(const std::vector<T>& before, const std::vector<T>& after) {
        Splice s;
        std::size_t head = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head]) {
            ++head;
        }
        std::size_t tail = 0;
        while (tail < before.size() - head && tail < after.size() - head &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
            ++tail;
        }
        s.position = static_cast<int>(head);
        s.removed.assign(before.begin() + static_cast<std::ptrdiff_t>(head),
                         before.end() - static_cast<std::ptrdiff_t>(tail));
        s.inserted.assign(after.begin() + static_cast<std::ptrdiff_t>(head),
                          after.end() - static_cast<std::ptrdiff_t>(tail));
        return s;
    }
    bool empty() const { return removed.empty() && inserted.empty(); }
    void undo(std::vector<T>& v) const { replace(v, inserted.size(), removed); }
    void redo(std::vector<T>& v) const { replace(v, removed.size(), inserted); }

private:
    void replace(std::vector<T>& v, std::size_t drop, const std::vector<T>& with) const {
        const auto at = v.begin() + position;
        v.erase(at, at + static_cast<std::ptrdiff_t>(drop));
        v.insert(v.begin() + position, with.begin(), with.end());
    }
};

} // namespace orbedit::app
