#pragma once

#include <cstddef>
#include <vector>

namespace orbedit::gui {

// Where a list of rows changed, as one replaced run: rows [first, first + removed) of the old list became rows
// [first, first + inserted) of the new one. Models announce exactly that run instead of resetting.
struct RowSplice {
    int first = 0;
    int removed = 0;
    int inserted = 0;
    bool empty() const { return removed == 0 && inserted == 0; }
};

template <typename T, typename Same>
RowSplice diffRows(const std::vector<T>& before, const std::vector<T>& after, Same same) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && same(before[head], after[head])) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           same(before[before.size() - 1 - tail], after[after.size() - 1 - tail])) {
        ++tail;
    }
    return {static_cast<int>(head), static_cast<int>(before.size() - head - tail),
            static_cast<int>(after.size() - head - tail)};
}

} // namespace orbedit::gui
