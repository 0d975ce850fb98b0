#include "favourites/ServiceMerge.h"

#include <algorithm>

namespace orbedit::favourites {

std::vector<int> ServiceMerge::walk(const std::vector<int>& entries) const {
    std::vector<int> out(entries);
    // The services the list holds: its own entries first, wherever they stand, then each keeper as an entry is
    // moved to it. Lists hold at most 500 entries.
    std::vector<int> held;
    held.reserve(entries.size());
    for (const int e : entries) {
        if (e >= 0 && keeperOf(e) < 0) {
            held.push_back(e);
        }
    }
    std::sort(held.begin(), held.end());
    for (int& e : out) {
        const int keeper = e >= 0 ? keeperOf(e) : -1;
        if (keeper < 0) {
            continue;
        }
        const auto at = std::lower_bound(held.begin(), held.end(), keeper);
        if (at != held.end() && *at == keeper) {
            e = kDropped;
        } else {
            held.insert(at, keeper);
            e = keeper;
        }
    }
    return out;
}

} // namespace orbedit::favourites
