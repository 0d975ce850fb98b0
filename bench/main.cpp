// Runs the benchmarks, then prints each measured operation as a ratio to its physical anchor.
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
                m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios against anchors (lower is better):\n");
        ratio("load / (raw inflate + CRC)", "BM_Load", "BM_RawInflateCrc", 1.5);
        ratio("save / raw deflate-9", "BM_Save", "BM_RawDeflate9", 1.15);
        for (const auto& [name, anchor, budget] : extraRatios()) {
            ratio(name, name, anchor, budget);
        }
    }

    // Other benchmark files add their own lines here: {benchmark, anchor benchmark, budget}.
    static std::vector<std::tuple<std::string, std::string, double>>& extraRatios() {
        static std::vector<std::tuple<std::string, std::string, double>> v;
        return v;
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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    RatioReporter::extraRatios().emplace_back("BM_FillAll", "BM_Load", 1.0);
    RatioReporter::extraRatios().emplace_back("BM_ConvertModel1To2", "BM_Load", 1.0);
    // Opening a package inflates about as much text as the load inflates service records, then parses it.
    RatioReporter::extraRatios().emplace_back("BM_ImportU2c8000", "BM_Load", 2.5);
    RatioReporter::extraRatios().emplace_back("BM_ConvertU2c8000", "BM_Load", 2.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
