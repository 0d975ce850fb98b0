/*
 * Keeps 64-bit keys, each stored plus one, in a flat power-of-two table with linear probing, so
 * that 0 marks a free slot; insert doubles the table before it passes half full, and grow rehashes
 * every stored value into the new table.
 */
#include "update/KeySet.h"

#include <algorithm>

namespace orbedit::update {

namespace {

std::size_t slotOf(std::uint64_t stored, std::size_t mask) {
    // Fibonacci hashing: key values differ mostly in a few low bits; the multiplication spreads them to the top.
    return static_cast<std::size_t>((stored * 0x9E3779B97F4A7C15ULL) >> 40) & mask;
}

} // namespace

void KeySet::clear() {
    std::fill(m_table.begin(), m_table.end(), 0);
    m_size = 0;
}

// This picks the smallest power of two from 16 up that is at least 2n: for n = 20 it goes 16, 32,
// 64.
void KeySet::reserve(std::size_t n) {
    std::size_t capacity = 16;
    while (capacity < 2 * n) {
        capacity *= 2;
    }
    if (capacity > m_table.size()) {
        grow(capacity);
    }
}

std::size_t KeySet::probe(std::uint64_t stored) const {
    const std::size_t mask = m_table.size() - 1;
    std::size_t i = slotOf(stored, mask);
    // The loop ends at the key's slot or at the first free one, and a table that is never more
    // than half full always has a free one.
    while (m_table[i] != 0 && m_table[i] != stored) {
        i = (i + 1) & mask;
    }
    return i;
}

void KeySet::grow(std::size_t capacity) {
    std::vector<std::uint64_t> old = std::move(m_table);
    m_table.assign(capacity, 0);
    for (std::uint64_t stored : old) {
        if (stored != 0) {
            m_table[probe(stored)] = stored;
        }
    }
}

void KeySet::insert(std::uint64_t key) {
    // With 16 slots eight keys fit; the ninth grows the table to 32, even when it is a duplicate.
    if (2 * (m_size + 1) > m_table.size()) {
        grow(m_table.empty() ? 16 : 2 * m_table.size());
    }
    const std::uint64_t stored = key + 1;
    std::size_t i = probe(stored);
    if (m_table[i] == 0) {
        m_table[i] = stored;
        ++m_size;
    }
}

bool KeySet::contains(std::uint64_t key) const {
    return !m_table.empty() && m_table[probe(key + 1)] == key + 1;
}

} // namespace orbedit::update
