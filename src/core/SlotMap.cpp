#include "core/SlotMap.h"

#include <algorithm>

namespace orbedit::core {

SlotMap SlotMap::removing(const std::vector<int>& removed, int oldCount) {
    std::vector<int> map(static_cast<std::size_t>(std::max(oldCount, 0)), 0);
    for (int r : removed) {
        if (r >= 0 && r < oldCount) {
            map[static_cast<std::size_t>(r)] = kRemoved;
        }
    }
    int next = 0;
    for (int& m : map) {
        m = m == kRemoved ? kRemoved : next++;
    }
    return SlotMap(std::move(map));
}

SlotMap SlotMap::then(const SlotMap& next) const {
    if (empty()) {
        return next;
    }
    if (next.empty()) {
        return *this;
    }
    std::vector<int> map(m_newSlotOf.size());
    for (std::size_t i = 0; i < map.size(); ++i) {
        map[i] = m_newSlotOf[i] == kRemoved ? kRemoved : next(m_newSlotOf[i]);
    }
    // Records beyond this map stayed in place for this step and go where the next one takes them.
    for (int i = size(); i < next.size(); ++i) {
        map.push_back(next(i));
    }
    return SlotMap(std::move(map));
}

} // namespace orbedit::core
