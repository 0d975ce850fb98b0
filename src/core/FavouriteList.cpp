/*
 * Edits one favourite list in place through its byte view. Used entries sit packed at the front,
 * `count` says how many there are, and the methods that rewrite the tail fill it with 0xFFFF. The
 * reads clamp `count` to the list length, so a count read from a file that exceeds the length
 * never indexes past the list.
 */
#include "core/FavouriteList.h"

namespace orbedit::core {

void FavouriteList::clear() {
    // Walks the whole length, not just `count`, so stale entries beyond the count are reset too.
    for (std::size_t i = 0; i < m_length; ++i) {
        setEntry(i, kNoEntry);
    }
    setCount(0);
}

bool FavouriteList::append(std::uint16_t value) {
    const std::size_t n = count();
    // Also refuses when a stored count already exceeds the length.
    if (n >= m_length) {
        return false;
    }
    setEntry(n, value);
    setCount(static_cast<std::uint16_t>(n + 1));
    return true;
}

bool FavouriteList::remove(std::uint16_t value) {
    const std::size_t n = count() < m_length ? count() : m_length;
    if (count() == 1) {
        clear();
        return true;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (entry(i) == value) {
            // Only the first match goes. Removing 7 from [5,7,9] moves 9 to slot 1, writes 0xFFFF
            // into slot 2 and sets the count to 2.
            for (std::size_t j = i + 1; j < n; ++j) {
                setEntry(j - 1, entry(j));
            }
            setEntry(n - 1, kNoEntry);
            setCount(static_cast<std::uint16_t>(n - 1));
            return true;
        }
    }
    return false;
}

bool FavouriteList::contains(std::uint16_t value) const {
    const std::size_t n = count() < m_length ? count() : m_length;
    for (std::size_t i = 0; i < n; ++i) {
        if (entry(i) == value) {
            return true;
        }
    }
    return false;
}

void FavouriteList::compact() {
    // Keeps the order: a count of 4 with [3,FFFF,8,FFFF] becomes [3,8,FFFF,FFFF] with a count of
    // 2.
    const std::size_t n = count() < m_length ? count() : m_length;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint16_t e = entry(i);
        if (e != kNoEntry) {
            setEntry(kept++, e);
        }
    }
    for (std::size_t i = kept; i < m_length; ++i) {
        setEntry(i, kNoEntry);
    }
    setCount(static_cast<std::uint16_t>(kept));
}

} // namespace orbedit::core
