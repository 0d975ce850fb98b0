// Comparing a full model-1 update file with a main database, and merging its largest satellite, against the load
// of that update file: a user loads the file, then compares and merges (databases in UpdateBenchData.h).
#include "Ratios.h"
#include "UpdateBenchData.h"
#include "core/ChannelFileReader.h"
#include "update/UpdateBatch.h"
#include "update/UpdateMerge.h"

#include <benchmark/benchmark.h>

using namespace orbedit;

namespace {

struct Silent : core::LoadListener {
    void status(const std::string&) override {}
    int chooseModel() override { return 7; }
};

const core::ChannelDatabase& mainDatabase() {
    return bench::updateBenchMain();
}

const std::vector<std::uint8_t>& updateFile() {
    return bench::updateBenchFile();
}

const core::ChannelDatabase& updateDatabase() {
    static const core::ChannelDatabase db = [] {
        Silent silent;
        core::ChannelDatabase d;
        core::ChannelFileReader(core::DatabaseRole::Update, silent).read(updateFile(), d);
        d.normalise();
        return d;
    }();
    return db;
}

void BM_LoadUpdateFile(benchmark::State& state) {
    Silent silent;
    core::ChannelDatabase db;
    for (auto _ : state) {
        core::ChannelFileReader reader(core::DatabaseRole::Update, silent);
        auto r = reader.read(updateFile(), db);
        db.normalise();
        benchmark::DoNotOptimize(r.ok);
    }
}

// Every update satellite compared, as `orbedit-cli compare` does.
void BM_CompareUpdate(benchmark::State& state) {
    const core::ChannelDatabase& main = mainDatabase();
    const core::ChannelDatabase& update = updateDatabase();
    for (auto _ : state) {
        auto sats = update::compareUpdate(main, update);
        benchmark::DoNotOptimize(sats.data());
    }
    state.counters["satellites"] = static_cast<double>(update::compareUpdate(main, update).size());
}

// The merge of the satellite with the most transponders, with the rebuild of the comparison that ends it.
void BM_MergeLargestSatellite(benchmark::State& state) {
    core::ChannelDatabase main = mainDatabase();
    const core::ChannelDatabase& update = updateDatabase();
    const int largest = bench::largestSatellite(update);
    const std::size_t most = update.listSatelliteTransponders(largest).size();
    update::UpdateComparison comparison(main, update);
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        comparison.FillUpdateSatList();
        comparison.M_SatListItemClick(comparison.satList().indexOfTag(largest));
        state.ResumeTiming();
        update::UpdateMerge merge(main, comparison);
        const update::MergeResult r = merge.BtnStartUpClick();
        state.PauseTiming();
        added = r.addedServiceCount;
        r.before.restore(main);
        state.ResumeTiming();
    }
    state.counters["transponders"] = static_cast<double>(most);
    state.counters["channels"] = added;
}

BENCHMARK(BM_LoadUpdateFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeLargestSatellite)->Unit(benchmark::kMillisecond);

const bench::RatioLine kCompareUpdate{"BM_CompareUpdate", "BM_LoadUpdateFile", 1.0};
const bench::RatioLine kMergeLargestSatellite{"BM_MergeLargestSatellite", "BM_LoadUpdateFile", 1.0};

} // namespace
