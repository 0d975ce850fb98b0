#include "favourites/ServiceMerge.h"

#include <algorithm>

namespace orbedit::favourites {

std::vector<int> ServiceMerge::walk(const std::vector<int>& entries) const {
    std::vector<int> out(entries);
    int top = -1;
    bool merged = false;
    for (const int e : entries) {
        const int keeper = e >= 0 ? keeperOf(e) : -1;
        merged = merged || keeper >= 0;
        top = std::max({top, e, keeper});
    }
    if (!merged) {
        return out;
    }
    // The services the list holds: its own entries first, wherever they stand, then each keeper as an entry is
    // changed to it.
    std::vector<char> held(static_cast<std::size_t>(top) + 1, 0);
    for (const int e : entries) {
        if (e >= 0 && keeperOf(e) < 0) {
            held[static_cast<std::size_t>(e)] = 1;
        }
    }
    for (int& e : out) {
        const int keeper = e >= 0 ? keeperOf(e) : -1;
        if (keeper < 0) {
            continue;
        }
        char& there = held[static_cast<std::size_t>(keeper)];
        e = there ? kDropped : keeper;
        there = 1;
    }
    return out;
}

} // namespace orbedit::favourites
