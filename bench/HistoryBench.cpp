// The session's history on a full model-1 database: undoing a favourites move and "Vider" against a load of the
// same file, and what 100 steps keep in memory.
#include "Ratios.h"
#include "app/EditorSession.h"
#include "app/FavouriteCommands.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileWriter.h"
#include "support/SampleDatabase.h"
#include "support/ScriptedUser.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

using namespace orbedit;
namespace fs = std::filesystem;
namespace grid = favourites::grid;

namespace {

// A session with the full file open, made once.
struct FullSession {
    FullSession() {
        dir = fs::temp_directory_path() / ("orbedit-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Datas");
        const fs::path file = dir / "full.zcn";
        core::AtomicFile::write(file, core::ChannelFileWriter::build(testsupport::makeFullModel1Database()).bytes);
        session = std::make_unique<app::EditorSession>(user, app::AppFolders::under(dir));
        session->openFile(file, app::Sender::Other);
    }
    ~FullSession() {
        session.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    testsupport::ScriptedUser user;
    std::unique_ptr<app::EditorSession> session;
};

FullSession& full() {
    static FullSession s;
    return s;
}

void moveFirstRow(app::EditorSession& s) {
    const auto rows = s.favourites().grid(0).rowsAt({0});
    s.favouriteCommands().dropRows(grid::kFavList1 + 1, -1, rows, grid::kFavList1, {0}, true);
}

template <typename Step> void timeUndo(benchmark::State& state, Step step) {
    app::EditorSession& s = *full().session;
    step(s);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.undo();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        s.redo();
    }
    s.undo();
}

void BM_UndoFavouritesMove(benchmark::State& state) {
    timeUndo(state, moveFirstRow);
}

void BM_UndoVider(benchmark::State& state) {
    timeUndo(state, [](app::EditorSession& s) { s.Vider1Click(); });
}

// 100 favourites moves between two full lists, one step each: what the history keeps.
void BM_HistoryOf100Steps(benchmark::State& state) {
    app::EditorSession& s = *full().session;
    s.setHistoryMemoryLimit(0);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            moveFirstRow(s);
        }
        state.counters["MB"] = static_cast<double>(s.history().memoryCost()) / (1 << 20);
        state.PauseTiming();
        while (s.canUndo()) {
            s.undo();
        }
        state.ResumeTiming();
    }
    s.setHistoryMemoryLimit(app::UndoStack::kDefaultMemoryLimit);
}

BENCHMARK(BM_UndoFavouritesMove)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoVider)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryOf100Steps)->Unit(benchmark::kMillisecond)->Iterations(3);

const bench::RatioLine kUndoFavouritesMove{"BM_UndoFavouritesMove/manual_time", "BM_Load", 1.0};
const bench::RatioLine kUndoVider{"BM_UndoVider/manual_time", "BM_Load", 1.0};

} // namespace
