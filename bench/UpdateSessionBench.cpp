// The update tab through the session, against the load of the update file of the same fixture (BM_LoadUpdateFile):
// what the user
// waits for after an update load (the satellite list and the largest satellite compared), the merge of the
// largest satellite as a step of the history (copy of the tables, merge, delta, views and comparison rebuilt),
// and the undo of that merge.
#include "BenchFixture.h"
#include "UpdateBenchData.h"
#include "app/EditorSession.h"
#include "app/UpdateCommands.h"
#include "core/AtomicFile.h"
#include "support/ScriptedUser.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

using namespace orbedit;
namespace fs = std::filesystem;

namespace {

// A session with the main database and the update file open, made once.
struct UpdateSession {
    explicit UpdateSession(bench::Fixture f) {
        dir = fs::temp_directory_path() /
              ("orbedit-bench-update-" + std::to_string(::getpid()) + "-" + bench::fixtureName(f));
        fs::create_directories(dir / "Datas");
        core::AtomicFile::write(dir / "main.zcn", core::ChannelFileWriter::build(bench::updateBenchMain(f)).bytes);
        core::AtomicFile::write(dir / "update.zcn", bench::updateBenchFile(f));
        session = std::make_unique<app::EditorSession>(user, app::AppFolders::under(dir));
        session->openFile(dir / "main.zcn", app::Sender::Other);
        session->loadUpdate({dir / "update.zcn", app::Sender::Other});
        largest = bench::largestSatellite(session->updateDb());
    }
    ~UpdateSession() {
        session.reset();
        fs::remove_all(dir);
    }
    void selectLargest() {
        app::UpdateCommands& c = session->updateCommands();
        c.M_SatListItemClick(c.comparison().satList().indexOfTag(largest));
    }
    fs::path dir;
    testsupport::ScriptedUser user;
    std::unique_ptr<app::EditorSession> session;
    int largest = 0;
};

UpdateSession& updateSession(bench::Fixture f) {
    return bench::sessionOf<UpdateSession>(f);
}

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SessionCompareUpdate(benchmark::State& state, bench::Fixture f) {
    UpdateSession& s = updateSession(f);
    for (auto _ : state) {
        s.session->updateCommands().M_Fill_All();
        s.selectLargest();
    }
}

void BM_SessionMergeLargestSatellite(benchmark::State& state, bench::Fixture f) {
    UpdateSession& s = updateSession(f);
    int added = 0;
    for (auto _ : state) {
        s.selectLargest();
        const auto start = std::chrono::steady_clock::now();
        s.session->updateCommands().BtnStartUpClick();
        state.SetIterationTime(seconds(start));
        added = s.session->updateCommands().lastMerge().addedServiceCount;
        s.session->undo();
    }
    state.counters["channels"] = added;
}

void BM_SessionUndoMerge(benchmark::State& state, bench::Fixture f) {
    UpdateSession& s = updateSession(f);
    s.selectLargest();
    s.session->updateCommands().BtnStartUpClick();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.session->undo();
        state.SetIterationTime(seconds(start));
        s.session->redo();
    }
    s.session->undo();
}

const bench::FixtureBenchmark kSessionCompare{"BM_SessionCompareUpdate", BM_SessionCompareUpdate,
                                              bench::Timing::Automatic, "BM_LoadUpdateFile", 1.0};
const bench::FixtureBenchmark kSessionMerge{"BM_SessionMergeLargestSatellite", BM_SessionMergeLargestSatellite,
                                            bench::Timing::Manual, "BM_LoadUpdateFile", 1.0};
const bench::FixtureBenchmark kSessionUndoMerge{"BM_SessionUndoMerge", BM_SessionUndoMerge, bench::Timing::Manual,
                                                "BM_LoadUpdateFile", 1.0};

} // namespace
