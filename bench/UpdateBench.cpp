// Comparing a full model-1 update file with a main database, and merging its largest satellite, against the load
// of that update file: a user loads the file, then compares and merges (databases in UpdateBenchData.h). On both
// fixtures: the load is the anchor of the update session benchmarks.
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

core::ChannelDatabase readUpdate(bench::Fixture f) {
    Silent silent;
    core::ChannelDatabase d;
    core::ChannelFileReader(core::DatabaseRole::Update, silent).read(bench::updateBenchFile(f), d);
    d.normalise();
    return d;
}

const core::ChannelDatabase& updateDatabase(bench::Fixture f) {
    static const core::ChannelDatabase compressible = readUpdate(bench::Fixture::Compressible);
    static const core::ChannelDatabase realistic = readUpdate(bench::Fixture::Realistic);
    return f == bench::Fixture::Compressible ? compressible : realistic;
}

void BM_LoadUpdateFile(benchmark::State& state, bench::Fixture f) {
    Silent silent;
    core::ChannelDatabase db;
    // Made before the clock runs: the first timed load must not build the file.
    const std::vector<std::uint8_t>& file = bench::updateBenchFile(f);
    for (auto _ : state) {
        core::ChannelFileReader reader(core::DatabaseRole::Update, silent);
        auto r = reader.read(file, db);
        db.normalise();
        benchmark::DoNotOptimize(r.ok);
    }
}

// Every update satellite compared, as `orbedit-cli compare` does.
void BM_CompareUpdate(benchmark::State& state, bench::Fixture f) {
    const core::ChannelDatabase& main = bench::updateBenchMain(f);
    const core::ChannelDatabase& update = updateDatabase(f);
    for (auto _ : state) {
        auto sats = update::compareUpdate(main, update);
        benchmark::DoNotOptimize(sats.data());
    }
    state.counters["satellites"] = static_cast<double>(update::compareUpdate(main, update).size());
}

// The merge of the satellite with the most transponders, with the rebuild of the comparison that ends it.
void BM_MergeLargestSatellite(benchmark::State& state, bench::Fixture f) {
    core::ChannelDatabase main = bench::updateBenchMain(f);
    const core::ChannelDatabase& update = updateDatabase(f);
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
        const update::MergeResult r = merge.BtnStartUpClick(comparison.mergeSelection(false));
        state.PauseTiming();
        added = r.addedServiceCount;
        r.before.restore(main);
        state.ResumeTiming();
    }
    state.counters["transponders"] = static_cast<double>(most);
    state.counters["channels"] = added;
}

const bench::FixtureBenchmark kLoadUpdateFile{"BM_LoadUpdateFile", BM_LoadUpdateFile, bench::Timing::Automatic};
const bench::FixtureBenchmark kCompareUpdate{"BM_CompareUpdate", BM_CompareUpdate, bench::Timing::Automatic,
                                             "BM_LoadUpdateFile", 1.0};
const bench::FixtureBenchmark kMergeLargestSatellite{"BM_MergeLargestSatellite", BM_MergeLargestSatellite,
                                                     bench::Timing::Automatic, "BM_LoadUpdateFile", 1.0};
const bench::AnchorLine kLoadUpdateFileAnchor{"BM_LoadUpdateFile",
                                              "the update file (a full model-1 file: a main database of 79 "
                                              "satellites, 3300 transponders, 7500 channels plus one satellite and "
                                              "500 channels) read as an update, checked, inflated, normalised"};

} // namespace
