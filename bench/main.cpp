// Runs the benchmarks, then prints each measured operation as a ratio to its physical anchor.
#include "Ratios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration) {
                // In seconds: benchmarks report in the units they chose, and a ratio must not mix them.
                m_times[r.benchmark_name()] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios against anchors (lower is better):\n");
        ratio("load / (raw inflate + CRC)", "BM_Load", "BM_RawInflateCrc", 1.5);
        ratio("save / raw deflate-9", "BM_Save", "BM_RawDeflate9", 1.15);
        for (const orbedit::bench::Ratio& r : orbedit::bench::ratios()) {
            ratio(r.benchmark, r.benchmark, r.anchor, r.budget);
        }
    }

private:
    void ratio(const std::string& label, const std::string& a, const std::string& b, double budget) {
        const auto ia = m_times.find(a);
        const auto ib = m_times.find(b);
        if (ia == m_times.end() || ib == m_times.end() || ib->second <= 0) {
            return;
        }
        const double r = ia->second / ib->second;
        std::printf("  %-40s %6.2fx  (budget %.2fx)%s\n", label.c_str(), r, budget, r <= budget ? "" : "  OVER");
    }
    std::map<std::string, double> m_times;
};

} // namespace

std::vector<orbedit::bench::Ratio>& orbedit::bench::ratios() {
    static std::vector<Ratio> lines;
    return lines;
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
