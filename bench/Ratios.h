#pragma once

#include <map>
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

// What each anchor measures, by benchmark name (without its fixture): the report names it beside every ratio.
std::map<std::string, std::string>& anchors();

// Each benchmark file registers its report lines at start-up:
//   const bench::RatioLine kLine{"BM_UndoVider/manual_time", "BM_Load", 1.0};
struct RatioLine {
    RatioLine(std::string benchmark, std::string anchor, double budget) {
        ratios().push_back({std::move(benchmark), std::move(anchor), budget});
    }
};

// And describes the anchors it defines:
//   const bench::AnchorLine kLoad{"BM_Load", "a full model-1 file read, checked, inflated and normalised"};
struct AnchorLine {
    AnchorLine(const std::string& benchmark, std::string description) { anchors()[benchmark] = std::move(description); }
};

} // namespace orbedit::bench
