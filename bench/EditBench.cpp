// Editing a full model-1 database against the load of the same file: deleting a large satellite, adding,
// changing and deleting one channel (with the favourites working lists following), and a clean-up that deletes
// half of the channels, which done step by step takes minutes.
#include "Ratios.h"
#include "edit/ChannelEditor.h"
#include "edit/CleanUp.h"
#include "edit/SatelliteEditor.h"
#include "favourites/FavouriteWorkingLists.h"
#include "support/SampleDatabase.h"

#include <benchmark/benchmark.h>

using namespace orbedit;

namespace {

const core::ChannelDatabase& fullDatabase() {
    static const core::ChannelDatabase db = [] {
        core::ChannelDatabase d = testsupport::makeFullModel1Database();
        d.normalise();
        return d;
    }();
    return db;
}

// Satellite 0 carries 200 transponders and 2,000 services.
const core::ChannelDatabase& bigSatelliteDatabase() {
    static const core::ChannelDatabase db = [] {
        core::ChannelDatabase d = fullDatabase();
        for (int t = 0; t < 200; ++t) {
            d.transponder(t * 17).setSatellite(0);
        }
        for (int s = 0; s < 2000; ++s) {
            d.service(s * 4).setTransponderIndex(static_cast<std::uint16_t>((s % 200) * 17));
        }
        return d;
    }();
    return db;
}

void BM_DeleteSatellite(benchmark::State& state) {
    core::ChannelDatabase db;
    favourites::FavouriteWorkingLists lists;
    for (auto _ : state) {
        state.PauseTiming();
        db = bigSatelliteDatabase();
        lists.fill(db);
        state.ResumeTiming();
        const edit::EditResult r = edit::SatelliteEditor::deleteSatellite(db, 0);
        r.applyTo(lists);
        benchmark::DoNotOptimize(db.serviceCount());
    }
}

// The table has room for 100 more; it is set back every 100 additions.
void BM_AddChannel(benchmark::State& state) {
    const core::ChannelDatabase start = testsupport::makeDatabase(core::ReceiverModel::Model1, 80, 3500, 7900, 500);
    core::ChannelDatabase db = start;
    favourites::FavouriteWorkingLists lists;
    lists.fill(db);
    edit::ChannelPanel panel;
    for (auto _ : state) {
        if (db.serviceCount() == db.serviceCapacity()) {
            state.PauseTiming();
            db = start;
            lists.fill(db);
            state.ResumeTiming();
        }
        edit::ChannelEditor::openAdd(db, 17, panel);
        panel.chName = "Added";
        panel.vPid = "512";
        panel.cFav[0] = true;
        benchmark::DoNotOptimize(edit::ChannelEditor::apply(db, lists, panel).slot);
    }
}

void BM_ChangeChannel(benchmark::State& state) {
    core::ChannelDatabase db = fullDatabase();
    favourites::FavouriteWorkingLists lists;
    lists.fill(db);
    edit::ChannelPanel panel;
    int n = 0;
    for (auto _ : state) {
        edit::ChannelEditor::openChange(db, lists, 4000, panel);
        panel.chName = (++n % 2) != 0 ? "Changed" : "Channel 4000";
        panel.cFav[1] = !panel.cFav[1];
        benchmark::DoNotOptimize(edit::ChannelEditor::apply(db, lists, panel).slot);
    }
}

// The first service, so that all the others move; the table is set back every 100 deletions.
void BM_DeleteChannel(benchmark::State& state) {
    core::ChannelDatabase db = fullDatabase();
    favourites::FavouriteWorkingLists lists;
    lists.fill(db);
    for (auto _ : state) {
        if (db.serviceCount() < 7900) {
            state.PauseTiming();
            db = fullDatabase();
            lists.fill(db);
            state.ResumeTiming();
        }
        const edit::EditResult r = edit::ChannelEditor::deleteChannel(db, 0);
        r.applyTo(lists);
        benchmark::DoNotOptimize(db.serviceCount());
    }
}

// Every other service has neither video nor audio PID: half of the TV and radio channels go.
void BM_CleanUp(benchmark::State& state) {
    static const core::ChannelDatabase halfEmpty = [] {
        core::ChannelDatabase d = fullDatabase();
        for (int s = 0; s < d.serviceCount(); s += 2) {
            d.service(s).setVideoPid(0);
            d.service(s).setAudioPid(0);
        }
        return d;
    }();
    core::ChannelDatabase db;
    favourites::FavouriteWorkingLists lists;
    int deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db = halfEmpty;
        lists.fill(db);
        state.ResumeTiming();
        const edit::CleanResult r = edit::CleanUp::run(db, edit::CleanOptions{});
        r.applyTo(lists, db);
        deleted = r.deletedChannels;
    }
    state.counters["deleted"] = deleted;
}

BENCHMARK(BM_DeleteSatellite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddChannel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangeChannel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteChannel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CleanUp)->Unit(benchmark::kMillisecond);

const bench::RatioLine kDeleteSatellite{"BM_DeleteSatellite", "BM_Load/compressible", 1.0};
const bench::RatioLine kAddChannel{"BM_AddChannel", "BM_Load/compressible", 1.0};
const bench::RatioLine kChangeChannel{"BM_ChangeChannel", "BM_Load/compressible", 1.0};
const bench::RatioLine kDeleteChannel{"BM_DeleteChannel", "BM_Load/compressible", 1.0};
const bench::RatioLine kCleanUp{"BM_CleanUp", "BM_Load/compressible", 1.0};

} // namespace
