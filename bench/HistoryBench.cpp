// The session's history on a full model-1 database: undoing a favourites move and "Vider" against a load of the
// same file (BM_Load of the same fixture), and what 100 channel deletions keep in memory.
#include "BenchFixture.h"
#include "app/EditCommands.h"
#include "app/EditorSession.h"
#include "app/FavouriteCommands.h"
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
namespace grid = favourites::grid;

namespace {

// A session with the full file open, made once.
struct FullSession {
    explicit FullSession(bench::Fixture f) {
        dir = fs::temp_directory_path() / ("orbedit-bench-" + std::to_string(::getpid()) + "-" + bench::fixtureName(f));
        fs::create_directories(dir / "Datas");
        const fs::path file = dir / "full.zcn";
        core::AtomicFile::write(file, core::ChannelFileWriter::build(bench::fullDatabase(f)).bytes);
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

FullSession& full(bench::Fixture f) {
    return bench::sessionOf<FullSession>(f);
}

// Ctrl+Down on the first row of the full list 1: a favourites gesture that goes through (a move into another full
// list would be refused and time nothing).
bool moveFirstRow(app::EditorSession& s) {
    return !s.favouriteCommands().shiftRows(grid::kFavList1, {0}, 1).empty();
}

template <typename Step> void timeUndo(benchmark::State& state, bench::Fixture f, Step step) {
    app::EditorSession& s = *full(f).session;
    const int steps = s.history().index();
    step(s);
    if (s.history().index() != steps + 1) {
        state.SkipWithError("the step was not recorded");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.undo();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        s.redo();
    }
    s.undo();
}

void BM_UndoFavouritesMove(benchmark::State& state, bench::Fixture f) {
    timeUndo(state, f, [](app::EditorSession& s) { moveFirstRow(s); });
}

void BM_UndoVider(benchmark::State& state, bench::Fixture f) {
    timeUndo(state, f, [](app::EditorSession& s) { s.Vider1Click(); });
}

// 100 channel deletions with five full favourite lists, recorded from an empty history: their time, and what the
// history keeps of them ("MB").
void BM_HistoryOf100Steps(benchmark::State& state, bench::Fixture fixture) {
    FullSession& f = full(fixture);
    app::EditorSession& s = *f.session;
    app::EditCommands edits(s);
    s.setHistoryMemoryLimit(0);
    for (auto _ : state) {
        state.PauseTiming();
        s.document().clearHistory();
        const std::size_t empty = s.history().memoryCost();
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i) {
            edits.selectChannel(7000 - 60 * i);
            f.user.yesNoAnswers = {true};
            edits.channels().ChanSettingClick(3);
        }
        state.PauseTiming();
        if (s.history().count() != 100) {
            state.SkipWithError("a deletion was not recorded");
            break;
        }
        state.counters["MB"] = static_cast<double>(s.history().memoryCost() - empty) / (1 << 20);
        while (s.canUndo()) {
            s.undo();
        }
        state.ResumeTiming();
    }
    s.document().clearHistory();
    s.setHistoryMemoryLimit(app::UndoStack::kDefaultMemoryLimit);
}

const bench::FixtureBenchmark kUndoFavouritesMove{"BM_UndoFavouritesMove", BM_UndoFavouritesMove, bench::Timing::Manual,
                                                  "BM_Load", 0.5};
const bench::FixtureBenchmark kUndoVider{"BM_UndoVider", BM_UndoVider, bench::Timing::Manual, "BM_Load", 0.5};
const bench::FixtureBenchmark kHistoryOf100Steps{
    "BM_HistoryOf100Steps", BM_HistoryOf100Steps, bench::Timing::Automatic, {}, 1.0, 3};

} // namespace
