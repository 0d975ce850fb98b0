// Runs the benchmarks, then prints each measured operation as a ratio to its physical anchor, naming the anchor.
#include "BenchFixture.h"
#include "Ratios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration) {
                // In seconds: benchmarks report in the units they chose, and a ratio must not mix them. With
                // --benchmark_repetitions the lowest time of each stands: what a run costs when nothing else on
                // the machine gets in its way, for the operation and its anchor alike.
                const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
                const auto [it, first] = m_times.try_emplace(r.benchmark_name(), seconds);
                if (!first) {
                    it->second = std::min(it->second, seconds);
                }
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios against anchors (lower is better; with repetitions, the lowest time of each):\n");
        for (const orbedit::bench::Ratio& r : orbedit::bench::ratios()) {
            ratio(r.benchmark, r.anchor, r.budget);
        }
        std::printf("\nAnchors:\n");
        for (const std::string& a : m_anchorsUsed) {
            std::printf("  %-34s %s\n", a.c_str(), describe(a).c_str());
        }
        std::printf("\nFixtures of the benchmarks named .../compressible and .../realistic:\n");
        for (const auto f : {orbedit::bench::Fixture::Compressible, orbedit::bench::Fixture::Realistic}) {
            std::printf("  %-34s full model-1 file: %s\n", orbedit::bench::fixtureName(f),
                        orbedit::bench::compressionOf(f).c_str());
        }
    }

private:
    // "BM_Load/realistic" is described under "BM_Load".
    static std::string describe(const std::string& anchor) {
        const auto& known = orbedit::bench::anchors();
        for (std::string name = anchor;;) {
            if (const auto it = known.find(name); it != known.end()) {
                return it->second;
            }
            const std::size_t slash = name.rfind('/');
            if (slash == std::string::npos) {
                return "(not described)";
            }
            name.resize(slash);
        }
    }
    void ratio(const std::string& a, const std::string& b, double budget) {
        const auto ia = m_times.find(a);
        const auto ib = m_times.find(b);
        if (ia == m_times.end() || ib == m_times.end() || ib->second <= 0) {
            return;
        }
        m_anchorsUsed.insert(b);
        const double r = ia->second / ib->second;
        std::printf("  %-52s %6.2fx of %-30s (budget %.2fx)%s\n", a.c_str(), r, b.c_str(), budget,
                    r <= budget ? "" : "  OVER");
    }
    std::set<std::string> m_anchorsUsed;
    std::map<std::string, double> m_times;
};

} // namespace

std::vector<orbedit::bench::Ratio>& orbedit::bench::ratios() {
    static std::vector<Ratio> lines;
    return lines;
}

std::map<std::string, std::string>& orbedit::bench::anchors() {
    static std::map<std::string, std::string> described;
    return described;
}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
