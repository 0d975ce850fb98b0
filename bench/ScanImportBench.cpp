// Importing Debian's scan tables through the session, as "Import transponders from scan table..." does: the file
// read and parsed, the transponders planned and added as one step (before-image, history delta, views rebuilt),
// into a full model-1 file (80 satellites, 8,000 channels, 3,300 transponders), against a load of that file.
// Eutelsat-16A-16.0E is the largest table that fits a satellite (152 new transponders); the largest of all,
// Eutelsat-10A-10.0E, has 237 and is refused at the 200 limit, after the same reading and planning. On both
// fixtures, each against the load of its own file.
#include "BenchFixture.h"
#include "app/EditorSession.h"
#include "app/ScanTableCommands.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "edit/ScanTableImport.h"
#include "support/ScriptedUser.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

using namespace orbedit;
namespace fs = std::filesystem;

namespace {

const fs::path kTables = app::ScanTableCommands::kDebianTables;

struct Silent : core::LoadListener {
    void status(const std::string&) override {}
    int chooseModel() override { return 7; }
};

std::vector<std::uint8_t> makeTargetFile(bench::Fixture f) {
    return core::ChannelFileWriter::build(bench::fixtureDatabase(f, core::ReceiverModel::Model1, 80, 3300, 8000, 500))
        .bytes;
}

const std::vector<std::uint8_t>& targetFile(bench::Fixture f) {
    static const std::vector<std::uint8_t> compressible = makeTargetFile(bench::Fixture::Compressible);
    static const std::vector<std::uint8_t> realistic = makeTargetFile(bench::Fixture::Realistic);
    return f == bench::Fixture::Compressible ? compressible : realistic;
}

// A session with the file open, made once; satellite 0 has 42 transponders.
struct ImportSession {
    explicit ImportSession(bench::Fixture f) {
        dir = fs::temp_directory_path() /
              ("orbedit-bench-scan-" + std::to_string(::getpid()) + "-" + bench::fixtureName(f));
        fs::create_directories(dir / "Datas");
        file = dir / "full.zcn";
        core::AtomicFile::write(file, targetFile(f));
        session = std::make_unique<app::EditorSession>(user, app::AppFolders::under(dir));
        session->openFile(file, app::Sender::Other);
        session->setHistoryMemoryLimit(0);
        commands = std::make_unique<app::ScanTableCommands>(*session);
    }
    ~ImportSession() {
        commands.reset();
        session.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    fs::path file;
    testsupport::ScriptedUser user;
    std::unique_ptr<app::EditorSession> session;
    std::unique_ptr<app::ScanTableCommands> commands;
};

ImportSession& importing(bench::Fixture f) {
    return bench::sessionOf<ImportSession>(f);
}

void BM_LoadImportTarget(benchmark::State& state, bench::Fixture f) {
    Silent silent;
    core::ChannelDatabase db;
    // Made before the clock runs: the first timed load must not build the file.
    const std::vector<std::uint8_t>& file = targetFile(f);
    for (auto _ : state) {
        core::ChannelFileReader reader(core::DatabaseRole::Main, silent);
        const auto r = reader.read(file, db);
        db.normalise();
        benchmark::DoNotOptimize(r.ok);
    }
}

// The open command on that file: read, checked, inflated, normalised, favourites and views filled.
void BM_SessionLoadImportTarget(benchmark::State& state, bench::Fixture f) {
    ImportSession& s = importing(f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.session->loadMain({s.file, app::Sender::Other, false}));
    }
}

// One import, undone (untimed) before the next.
void importTable(benchmark::State& state, bench::Fixture f, const char* name, bool accepted) {
    const fs::path table = kTables / name;
    if (!fs::exists(table)) {
        state.SkipWithError("dtv-scan-tables is not installed");
        return;
    }
    ImportSession& s = importing(f);
    int added = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = s.commands->importFile(table, edit::ScanImportTarget::existing(0));
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (result.has_value() != accepted) {
            state.SkipWithError("the import did not end as expected");
            break;
        }
        if (result) {
            added = result->added();
            s.session->undo();
        }
    }
    state.counters["added"] = added;
}

// The import itself: the table file read and parsed, the transponders planned and added to the loaded database.
void BM_ImportScanTable(benchmark::State& state, bench::Fixture f) {
    const fs::path table = kTables / "Eutelsat-16A-16.0E";
    Silent silent;
    core::ChannelDatabase loaded;
    core::ChannelFileReader(core::DatabaseRole::Main, silent).read(targetFile(f), loaded);
    loaded.normalise();
    core::ChannelDatabase db;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db = loaded;
        state.ResumeTiming();
        const auto bytes = core::AtomicFile::read(table, edit::ScanTableReader::kMaxFileSize);
        if (!bytes) {
            state.SkipWithError("dtv-scan-tables is not installed");
            break;
        }
        const auto read = edit::ScanTableImport::readTable(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), table.filename().string());
        const edit::ScanImportResult r =
            edit::ScanTableImport::run(db, std::get<edit::ScanTable>(read), edit::ScanImportTarget::existing(0));
        added = r.added();
    }
    state.counters["added"] = added;
}

void BM_SessionImportScanTable(benchmark::State& state, bench::Fixture f) {
    importTable(state, f, "Eutelsat-16A-16.0E", true);
}

void BM_SessionImportLargestTableRefused(benchmark::State& state, bench::Fixture f) {
    importTable(state, f, "Eutelsat-10A-10.0E", false);
}

const bench::FixtureBenchmark kLoadImportTarget{"BM_LoadImportTarget", BM_LoadImportTarget, bench::Timing::Automatic};
const bench::FixtureBenchmark kSessionLoadImportTarget{"BM_SessionLoadImportTarget", BM_SessionLoadImportTarget,
                                                       bench::Timing::Automatic};
const bench::FixtureBenchmark kImportLogic{"BM_ImportScanTable", BM_ImportScanTable, bench::Timing::Automatic,
                                           "BM_LoadImportTarget", 1.0};
const bench::FixtureBenchmark kImport{"BM_SessionImportScanTable", BM_SessionImportScanTable, bench::Timing::Manual,
                                      "BM_LoadImportTarget", 1.0};
const bench::FixtureRatio kImportOpen{"BM_SessionImportScanTable", "BM_SessionLoadImportTarget", 1.0,
                                      bench::Timing::Manual};
const bench::FixtureBenchmark kLargest{"BM_SessionImportLargestTableRefused", BM_SessionImportLargestTableRefused,
                                       bench::Timing::Manual, "BM_LoadImportTarget", 1.0};
const bench::AnchorLine kLoadImportTargetAnchor{"BM_LoadImportTarget",
                                                "a model-1 file of 80 satellites, 3300 transponders and 8000 "
                                                "channels read, checked, inflated, normalised"};
const bench::AnchorLine kSessionLoadImportTargetAnchor{
    "BM_SessionLoadImportTarget", "the file of BM_LoadImportTarget opened in the session, lists and grids filled"};

} // namespace
