// The clean-up as the user runs it, through the session: the whole step (before-image, scan, deletions, favourites,
// history delta, views rebuilt) on a full model-1 file where every other channel has no PIDs, against a load of
// that file. And a U2C package of 8000 channels to a model-1 database in memory, as " Convert" gets it: the
// package file opened (inflated, parsed, cleaned) and its tables converted, against a load of a full file. All on
// both fixtures, each against the load of its own fixture.
#include "BenchFixture.h"
#include "app/CleanCommands.h"
#include "app/EditorSession.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "support/ScriptedUser.h"
#include "support/U2cPackageWriter.h"
#include "update/U2cConversion.h"
#include "update/U2cImport.h"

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

// Every other channel of the full database has neither video nor audio PID: half the channels are deletable.
std::vector<std::uint8_t> makeHalfEmptyFile(bench::Fixture f) {
    core::ChannelDatabase db = bench::fullDatabase(f);
    for (int s = 0; s < db.serviceCount(); s += 2) {
        db.service(s).setVideoPid(0);
        db.service(s).setAudioPid(0);
    }
    return core::ChannelFileWriter::build(db).bytes;
}

const std::vector<std::uint8_t>& halfEmptyFile(bench::Fixture f) {
    static const std::vector<std::uint8_t> compressible = makeHalfEmptyFile(bench::Fixture::Compressible);
    static const std::vector<std::uint8_t> realistic = makeHalfEmptyFile(bench::Fixture::Realistic);
    return f == bench::Fixture::Compressible ? compressible : realistic;
}

// A session with the half-empty file open, made once.
struct CleanSession {
    CleanSession(bench::Fixture f, const char* use) {
        dir = fs::temp_directory_path() /
              ("orbedit-bench-clean-" + std::to_string(::getpid()) + "-" + bench::fixtureName(f) + "-" + use);
        fs::create_directories(dir / "Datas");
        const fs::path file = dir / "half.zcn";
        core::AtomicFile::write(file, halfEmptyFile(f));
        session = std::make_unique<app::EditorSession>(user, app::AppFolders::under(dir));
        session->openFile(file, app::Sender::Other);
    }
    ~CleanSession() {
        session.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    testsupport::ScriptedUser user;
    std::unique_ptr<app::EditorSession> session;
};

void BM_LoadHalfEmpty(benchmark::State& state, bench::Fixture f) {
    Silent silent;
    core::ChannelDatabase db;
    // Made before the clock runs: the first timed load must not build the file.
    const std::vector<std::uint8_t>& file = halfEmptyFile(f);
    for (auto _ : state) {
        core::ChannelFileReader reader(core::DatabaseRole::Main, silent);
        const auto r = reader.read(file, db);
        db.normalise();
        benchmark::DoNotOptimize(r.ok);
    }
}

// The open command on that file: read, checked, inflated, normalised, favourites and views filled.
void BM_SessionLoadHalfEmpty(benchmark::State& state, bench::Fixture f) {
    static CleanSession compressible(bench::Fixture::Compressible, "load");
    static CleanSession realistic(bench::Fixture::Realistic, "load");
    CleanSession& s = f == bench::Fixture::Compressible ? compressible : realistic;
    const fs::path file = s.dir / "half.zcn";
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.session->loadMain({file, app::Sender::Other, false}));
    }
}

// "Démarrer (Start)" with the default options, up to the results panel; undo puts the channels back between runs.
void BM_SessionCleanUp(benchmark::State& state, bench::Fixture f) {
    static CleanSession compressible(bench::Fixture::Compressible, "clean");
    static CleanSession realistic(bench::Fixture::Realistic, "clean");
    CleanSession& s = f == bench::Fixture::Compressible ? compressible : realistic;
    app::CleanCommands& clean = s.session->cleanCommands();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        clean.run(edit::CleanOptions{});
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        s.session->undo();
    }
    state.counters["deleted"] = clean.deletedChannels();
}

std::vector<std::uint8_t> makePackage8000(bench::Fixture f) {
    return testsupport::u2cPackageFrom(testsupport::u2cTablesFrom(bench::fullDatabase(f)));
}

const std::vector<std::uint8_t>& package8000(bench::Fixture f) {
    static const std::vector<std::uint8_t> compressible = makePackage8000(bench::Fixture::Compressible);
    static const std::vector<std::uint8_t> realistic = makePackage8000(bench::Fixture::Realistic);
    return f == bench::Fixture::Compressible ? compressible : realistic;
}

// The package as read from its file, opened and converted into a database that lives as long as the session.
void BM_U2cPackageToModel1(benchmark::State& state, bench::Fixture f) {
    core::ChannelDatabase target;
    const std::vector<std::uint8_t>& package = package8000(f);
    for (auto _ : state) {
        update::U2cImportResult imported = update::U2cImport::FillAllList(package, "bench.u2c");
        if (!imported.tables) {
            state.SkipWithError(("the package was refused: " + imported.error->text).c_str());
            break;
        }
        const auto report = update::U2cConversion::convertInto(
            target, std::move(*imported.tables),
            update::U2cOptions{core::ReceiverModel::Model1, true, update::U2cPath::Main});
        benchmark::DoNotOptimize(report.services);
    }
    state.counters["services"] = target.serviceCount();
}

const bench::FixtureBenchmark kLoadHalfEmpty{"BM_LoadHalfEmpty", BM_LoadHalfEmpty, bench::Timing::Automatic};
const bench::FixtureBenchmark kSessionLoadHalfEmpty{"BM_SessionLoadHalfEmpty", BM_SessionLoadHalfEmpty,
                                                    bench::Timing::Automatic};
const bench::FixtureBenchmark kSessionCleanUp{"BM_SessionCleanUp", BM_SessionCleanUp, bench::Timing::Manual,
                                              "BM_LoadHalfEmpty", 1.0};
// The same step against the open command on the same file, views included on both sides.
const bench::FixtureRatio kSessionCleanUpOpen{"BM_SessionCleanUp", "BM_SessionLoadHalfEmpty", 1.0,
                                              bench::Timing::Manual};
const bench::FixtureBenchmark kU2cPackageToModel1{"BM_U2cPackageToModel1", BM_U2cPackageToModel1,
                                                  bench::Timing::Automatic, "BM_Load", 2.5};
const bench::AnchorLine kLoadHalfEmptyAnchor{"BM_LoadHalfEmpty", "the full model-1 file with every other channel "
                                                                 "without PIDs read, checked, inflated, normalised"};
const bench::AnchorLine kSessionLoadHalfEmptyAnchor{
    "BM_SessionLoadHalfEmpty", "the file of BM_LoadHalfEmpty opened in the session, lists and grids filled"};

} // namespace
