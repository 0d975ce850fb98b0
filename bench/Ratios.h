#pragma once

#include <string>
#include <vector>

namespace orbedit::bench {

// One line of the ratio report: a benchmark's time against its physical anchor, with the budget it should keep.
struct Ratio {
    std::string benchmark;
    std::string anchor;
    double budget = 1.0;
};

std::vector<Ratio>& ratios();

// Each benchmark file registers its report lines at start-up:
//   const bench::RatioLine kLine{"BM_UndoVider/manual_time", "BM_Load", 1.0};
struct RatioLine {
    RatioLine(std::string benchmark, std::string anchor, double budget) {
        ratios().push_back({std::move(benchmark), std::move(anchor), budget});
    }
};

} // namespace orbedit::bench
