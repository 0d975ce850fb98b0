// The clean-up with "Supprimer les chaînes en double" through the session, on a full model-1 file where a quarter
// of the channels are duplicates (every fourth channel is the one before it found again, half of them on a
// transponder 1 MHz away, and the favourites name some of them), against a load of that file: the whole step
// (before-image, scan, duplicates, favourites walked, deletions, history delta, views rebuilt), and the clean-up
// alone on the loaded database. On both fixtures, each against the load of its own file.
#include "BenchFixture.h"
#include "app/CleanCommands.h"
#include "app/EditorSession.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "edit/CleanUp.h"
#include "favourites/FavouriteWorkingLists.h"
#include "support/ScriptedUser.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

using namespace orbedit;
namespace fs = std::filesystem;

namespace {

struct Silent : core::LoadListener {
    void status(const std::string&) override {}
    int chooseModel() override { return 7; }
};

std::vector<std::uint8_t> makeRescannedFile(bench::Fixture f) {
    {
        core::ChannelDatabase db = bench::fullDatabase(f);
        // Transponders of the odd bands of 80 lie 1 MHz above the one 80 slots before them, on the same
        // satellite with the same tuning.
        for (int t = 80; t < db.transponderCount(); ++t) {
            if ((t / 80) % 2 == 1) {
                db.transponder(t).setFrequency(db.transponder(t - 80).frequency() + 1000);
                db.transponder(t).setTuning(db.transponder(t - 80).tuning());
            }
        }
        for (int s = 3; s < db.serviceCount(); s += 4) {
            core::ServiceRecord copy = db.service(s - 1);
            copy.setIndex(static_cast<std::uint16_t>(s));
            const int tp = copy.transponderIndex();
            if (s % 8 == 7 && (tp / 80) % 2 == 0 && tp + 80 < db.transponderCount()) {
                copy.setTransponderIndex(static_cast<std::uint16_t>(tp + 80));
            }
            db.putService(s, copy);
        }
        return core::ChannelFileWriter::build(db).bytes;
    }
}

const std::vector<std::uint8_t>& rescannedFile(bench::Fixture f) {
    static const std::vector<std::uint8_t> compressible = makeRescannedFile(bench::Fixture::Compressible);
    static const std::vector<std::uint8_t> realistic = makeRescannedFile(bench::Fixture::Realistic);
    return f == bench::Fixture::Compressible ? compressible : realistic;
}

struct DuplicatesSession {
    explicit DuplicatesSession(bench::Fixture f) {
        dir = fs::temp_directory_path() /
              ("orbedit-bench-dups-" + std::to_string(::getpid()) + "-" + bench::fixtureName(f));
        fs::create_directories(dir / "Datas");
        file = dir / "rescanned.zcn";
        core::AtomicFile::write(file, rescannedFile(f));
        session = std::make_unique<app::EditorSession>(user, app::AppFolders::under(dir));
        session->openFile(file, app::Sender::Other);
        session->setHistoryMemoryLimit(0);
    }
    ~DuplicatesSession() {
        session.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    fs::path file;
    testsupport::ScriptedUser user;
    std::unique_ptr<app::EditorSession> session;
};

DuplicatesSession& rescanned(bench::Fixture f) {
    return bench::sessionOf<DuplicatesSession>(f);
}

void BM_LoadRescanned(benchmark::State& state, bench::Fixture f) {
    Silent silent;
    core::ChannelDatabase db;
    // Made before the clock runs: the first timed load must not build the file.
    const std::vector<std::uint8_t>& file = rescannedFile(f);
    for (auto _ : state) {
        core::ChannelFileReader reader(core::DatabaseRole::Main, silent);
        const auto r = reader.read(file, db);
        db.normalise();
        benchmark::DoNotOptimize(r.ok);
    }
}

void BM_SessionLoadRescanned(benchmark::State& state, bench::Fixture f) {
    DuplicatesSession& s = rescanned(f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.session->loadMain({s.file, app::Sender::Other, false}));
    }
}

// The clean-up itself on the loaded database, with its favourites working lists, as the step runs it.
void BM_CleanUpDuplicates(benchmark::State& state, bench::Fixture f) {
    Silent silent;
    core::ChannelDatabase loaded;
    core::ChannelFileReader(core::DatabaseRole::Main, silent).read(rescannedFile(f), loaded);
    loaded.normalise();
    favourites::FavouriteWorkingLists lists;
    core::ChannelDatabase db;
    edit::CleanOptions options;
    options.cbCleanDup = true;
    int duplicates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db = loaded;
        lists.fill(db);
        state.ResumeTiming();
        const edit::CleanResult r = edit::CleanUp::run(db, options, {}, edit::CleanUp::Restore::ByCaller);
        r.applyTo(lists, db);
        duplicates = r.deletedDuplicates;
    }
    state.counters["duplicates"] = duplicates;
}

// "Démarrer (Start)" with the default options and the duplicates ticked; undo puts the channels back.
void BM_SessionCleanUpDuplicates(benchmark::State& state, bench::Fixture f) {
    DuplicatesSession& s = rescanned(f);
    app::CleanCommands& clean = s.session->cleanCommands();
    edit::CleanOptions options;
    options.cbCleanDup = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        clean.run(options);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        s.session->undo();
    }
    state.counters["duplicates"] = clean.deletedDuplicates();
    state.counters["deleted"] = clean.deletedChannels();
}

const bench::FixtureBenchmark kLoadRescanned{"BM_LoadRescanned", BM_LoadRescanned, bench::Timing::Automatic};
const bench::FixtureBenchmark kSessionLoadRescanned{"BM_SessionLoadRescanned", BM_SessionLoadRescanned,
                                                    bench::Timing::Automatic};
const bench::FixtureBenchmark kCleanUpDuplicatesLogic{"BM_CleanUpDuplicates", BM_CleanUpDuplicates,
                                                      bench::Timing::Automatic, "BM_LoadRescanned", 1.0};
const bench::FixtureBenchmark kCleanUpDuplicates{"BM_SessionCleanUpDuplicates", BM_SessionCleanUpDuplicates,
                                                 bench::Timing::Manual, "BM_LoadRescanned", 1.0};
const bench::FixtureRatio kCleanUpDuplicatesOpen{"BM_SessionCleanUpDuplicates", "BM_SessionLoadRescanned", 1.0,
                                                 bench::Timing::Manual};
const bench::AnchorLine kLoadRescannedAnchor{"BM_LoadRescanned", "the full model-1 file where a quarter of the "
                                                                 "channels are duplicates read, checked, inflated, "
                                                                 "normalised"};
const bench::AnchorLine kSessionLoadRescannedAnchor{
    "BM_SessionLoadRescanned", "the file of BM_LoadRescanned opened in the session, lists and grids filled"};

} // namespace
