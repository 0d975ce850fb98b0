// The clean-up as the user runs it, through the session: the whole step (before-image, scan, deletions, favourites,
// history delta, views rebuilt) on a full model-1 file where every other channel has no PIDs, against a load of
// that file. And a U2C package of 8000 channels to a model-1 database in memory, as " Convert" gets it: the
// package file opened (inflated, parsed, cleaned) and its tables converted, against a load of a full file.
#include "Ratios.h"
#include "app/CleanCommands.h"
#include "app/EditorSession.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "support/SampleDatabase.h"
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
const std::vector<std::uint8_t>& halfEmptyFile() {
    static const std::vector<std::uint8_t> file = [] {
        core::ChannelDatabase db = testsupport::makeFullModel1Database();
        for (int s = 0; s < db.serviceCount(); s += 2) {
            db.service(s).setVideoPid(0);
            db.service(s).setAudioPid(0);
        }
        return core::ChannelFileWriter::build(db).bytes;
    }();
    return file;
}

// A session with the half-empty file open, made once.
struct CleanSession {
    CleanSession() {
        dir = fs::temp_directory_path() / ("orbedit-bench-clean-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Datas");
        const fs::path file = dir / "half.zcn";
        core::AtomicFile::write(file, halfEmptyFile());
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

void BM_LoadHalfEmpty(benchmark::State& state) {
    Silent silent;
    core::ChannelDatabase db;
    for (auto _ : state) {
        core::ChannelFileReader reader(core::DatabaseRole::Main, silent);
        const auto r = reader.read(halfEmptyFile(), db);
        db.normalise();
        benchmark::DoNotOptimize(r.ok);
    }
}

// The open command on that file: read, checked, inflated, normalised, favourites and views filled.
void BM_SessionLoadHalfEmpty(benchmark::State& state) {
    static CleanSession s;
    const fs::path file = s.dir / "half.zcn";
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.session->loadMain({file, app::Sender::Other, false}));
    }
}

// "Démarrer (Start)" with the default options, up to the results panel; undo puts the channels back between runs.
void BM_SessionCleanUp(benchmark::State& state) {
    static CleanSession s;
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

const std::vector<std::uint8_t>& package8000() {
    static const std::vector<std::uint8_t> package =
        testsupport::u2cPackageFrom(testsupport::u2cTablesFrom(testsupport::makeFullModel1Database()));
    return package;
}

// The package as read from its file, opened and converted into a database that lives as long as the session.
void BM_U2cPackageToModel1(benchmark::State& state) {
    core::ChannelDatabase target;
    for (auto _ : state) {
        update::U2cImportResult imported = update::U2cImport::FillAllList(package8000(), "bench.u2c");
        const auto report = update::U2cConversion::convertInto(
            target, std::move(*imported.tables),
            update::U2cOptions{core::ReceiverModel::Model1, true, update::U2cPath::Main});
        benchmark::DoNotOptimize(report.services);
    }
    state.counters["services"] = target.serviceCount();
}

BENCHMARK(BM_LoadHalfEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionLoadHalfEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionCleanUp)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_U2cPackageToModel1)->Unit(benchmark::kMillisecond);

const bench::RatioLine kSessionCleanUp{"BM_SessionCleanUp/manual_time", "BM_LoadHalfEmpty", 1.0};
// The same step against the open command on the same file, views included on both sides.
const bench::RatioLine kSessionCleanUpOpen{"BM_SessionCleanUp/manual_time", "BM_SessionLoadHalfEmpty", 1.0};
const bench::RatioLine kU2cPackageToModel1{"BM_U2cPackageToModel1", "BM_Load", 2.0};

} // namespace
