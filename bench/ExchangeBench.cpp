// Carrying an arrangement over on full model-1 files, against a load of such a file (BM_Load): the five lists of
// another full file (2,500 entries, read already) matched against the 8,000 services of the open one and applied as
// one step of the history (on both fixtures, against the load of the same fixture), and the channel list of the
// open file written as CSV.
#include "BenchFixture.h"
#include "app/EditorSession.h"
#include "app/ExchangeCommands.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileWriter.h"
#include "support/ScriptedUser.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

using namespace orbedit;
namespace fs = std::filesystem;

namespace {

// A full model-1 file open in a session, and the lists of another full file whose services sit in other slots
// (the same channels in reverse order, a tenth of them with new service IDs) and whose lists are the open file's
// lists moved on by one, so that every entry is found, by the first or the second rule, and every list is replaced.
struct ExchangeSession {
    explicit ExchangeSession(bench::Fixture f) {
        dir = fs::temp_directory_path() /
              ("orbedit-exchangebench-" + std::to_string(::getpid()) + "-" + bench::fixtureName(f));
        fs::create_directories(dir / "Datas");
        const core::ChannelDatabase db = bench::fullDatabase(f);
        const fs::path file = dir / "full.zcn";
        core::AtomicFile::write(file, core::ChannelFileWriter::build(db).bytes);
        session = std::make_unique<app::EditorSession>(user, app::AppFolders::under(dir));
        session->openFile(file, app::Sender::Other);
        session->setHistoryMemoryLimit(0);

        core::ChannelDatabase other = db;
        const int n = db.serviceCount();
        for (int s = 0; s < n; ++s) {
            other.putService(n - 1 - s, db.service(s));
            // A tenth of the channels have new service IDs, as a rescan finds: they are found by their names.
            if (s % 10 == 0) {
                other.service(n - 1 - s).setServiceId(static_cast<std::uint16_t>(60000 + s % 5000));
            }
        }
        for (int k = 0; k < core::kFavouriteListCount; ++k) {
            const core::FavouriteList from = db.favourites((k + 1) % core::kFavouriteListCount);
            core::FavouriteList list = other.favourites(k);
            list.clear();
            for (std::size_t i = 0; i < from.count(); ++i) {
                list.append(static_cast<std::uint16_t>(n - 1 - from.entry(i)));
            }
        }
        reference = favourites::FavouriteReference::fromDatabase(other);
    }
    ~ExchangeSession() {
        session.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    testsupport::ScriptedUser user;
    std::unique_ptr<app::EditorSession> session;
    favourites::FavouriteReference reference;
};

ExchangeSession& exchange(bench::Fixture f) {
    return bench::sessionOf<ExchangeSession>(f);
}

void BM_ApplyFavourites(benchmark::State& state, bench::Fixture f) {
    ExchangeSession& e = exchange(f);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = e.session->exchangeCommands().applyReference(e.reference, "other.zcn");
        const auto done = std::chrono::steady_clock::now();
        if (!ok || !e.session->canUndo()) {
            state.SkipWithError("the lists were not applied");
            break;
        }
        e.session->undo();
        state.SetIterationTime(std::chrono::duration<double>(done - start).count());
    }
}

// The matching alone, without the step that installs its lists.
void BM_MatchFavourites(benchmark::State& state) {
    ExchangeSession& e = exchange(bench::Fixture::Compressible);
    for (auto _ : state) {
        benchmark::DoNotOptimize(favourites::FavouriteMatcher::apply(e.session->mainDb(), e.reference));
    }
}

void BM_ExportChannelList(benchmark::State& state) {
    ExchangeSession& e = exchange(bench::Fixture::Compressible);
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.session->exchangeCommands().channelListCsv());
    }
}

const bench::FixtureBenchmark kApplyFavourites{"BM_ApplyFavourites", BM_ApplyFavourites, bench::Timing::Manual,
                                               "BM_Load", 1.0};
BENCHMARK(BM_MatchFavourites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportChannelList)->Unit(benchmark::kMillisecond);

const bench::RatioLine kMatchFavourites{"BM_MatchFavourites", "BM_Load/compressible", 1.0};
const bench::RatioLine kExportChannelList{"BM_ExportChannelList", "BM_Load/compressible", 1.0};

} // namespace
