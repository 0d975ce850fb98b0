// Rebuilding every view of a full model-1 database (lists, display order, catalogue, options, grid rows)
// against the load of the same database: a user waits for both after opening a file.
#include "Ratios.h"
#include "support/SampleDatabase.h"
#include "views/ViewModel.h"

#include <benchmark/benchmark.h>

using namespace orbedit;

namespace {

void BM_FillAll(benchmark::State& state) {
    core::ChannelDatabase db = testsupport::makeFullModel1Database();
    db.normalise();
    views::ViewModel views(db);
    views.pcByChange(views::PageTransponder);
    for (auto _ : state) {
        views.Fill_All();
        benchmark::DoNotOptimize(views.tvGrid().serviceCount());
    }
}

void BM_FilterRefresh(benchmark::State& state) {
    core::ChannelDatabase db = testsupport::makeFullModel1Database();
    db.normalise();
    views::ViewModel views(db);
    views.Fill_All();
    int kind = 0;
    for (auto _ : state) {
        views.rgSortClick(kind);
        kind = (kind + 1) % views::kViewKindCount;
        benchmark::DoNotOptimize(views.tvGrid().serviceCount());
    }
}

BENCHMARK(BM_FillAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterRefresh)->Unit(benchmark::kMillisecond);

const bench::RatioLine kFillAll{"BM_FillAll", "BM_Load/compressible", 1.0};

} // namespace
