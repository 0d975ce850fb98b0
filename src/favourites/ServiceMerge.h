#pragma once

#include <vector>

namespace orbedit::favourites {

// Services that go into others, as the clean-up's duplicates go into their keepers: what becomes of the
// favourites that named them. A favourite list is walked in its order; an entry of a merged service becomes an
// entry of its keeper, unless the list already holds the keeper (an entry of its own anywhere in the list, or an
// earlier entry so changed), in which case it is dropped.
class ServiceMerge {
public:
    static constexpr int kDropped = -2;

    ServiceMerge() = default;
    // keeperOf[slot] is the service that takes the place of service `slot`, or -1 when it stays itself; slots
    // beyond the vector stay themselves. A keeper is never merged itself.
    explicit ServiceMerge(std::vector<int> keeperOf) : m_keeperOf(std::move(keeperOf)) {}

    bool empty() const { return m_keeperOf.empty(); }
    int keeperOf(int slot) const {
        return slot >= 0 && slot < static_cast<int>(m_keeperOf.size()) ? m_keeperOf[static_cast<std::size_t>(slot)]
                                                                       : -1;
    }

    // One list, its entries as service slots (negative for entries that name no service, which stay as they
    // are): the service each entry names afterwards, or kDropped.
    std::vector<int> walk(const std::vector<int>& entries) const;

private:
    std::vector<int> m_keeperOf;
};

} // namespace orbedit::favourites
