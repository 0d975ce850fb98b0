#pragma once

#include <cstdint>
#include <vector>

namespace orbedit::update {

// A hash set of key values (UpdateMatching.h) in one flat table: the comparison fills one per selected
// satellite, and node-based sets spent more time allocating than looking up.
class KeySet {
public:
    void clear();
    // Room for `n` keys without growing.
    void reserve(std::size_t n);
    void insert(std::uint64_t key);
    bool contains(std::uint64_t key) const;
    std::size_t size() const { return m_size; }

private:
    // Keys are stored plus one, so that 0 marks a free place.
    std::size_t probe(std::uint64_t stored) const;
    void grow(std::size_t capacity);

    std::vector<std::uint64_t> m_table;
    std::size_t m_size = 0;
};

} // namespace orbedit::update
