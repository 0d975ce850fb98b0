// The editors as the user meets them, on a full model-1 file open in a session, against a load of the same kind of
// file (BM_Load of the same fixture): deleting a satellite with 200 transponders and 2,000 services, adding, changing
// and deleting one channel, each with the step recorded and the views following it, and the undo of each. Budget:
// half a load.
#include "BenchFixture.h"
#include "app/EditCommands.h"
#include "app/EditorSession.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileWriter.h"
#include "support/ScriptedUser.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

using namespace orbedit;
namespace fs = std::filesystem;

namespace {

// A full model-1 file (with room for the channels added) whose satellite 0 carries 200 transponders and 2,000
// services, open in a session with the editors.
struct EditingSession {
    // Each fixture gets its own folder, named after the process ID and the fixture, with a Datas
    // subfolder, so runs and fixtures do not share files.
    explicit EditingSession(bench::Fixture f) {
        dir = fs::temp_directory_path() /
              ("orbedit-editbench-" + std::to_string(::getpid()) + "-" + bench::fixtureName(f));
        fs::create_directories(dir / "Datas");
        core::ChannelDatabase db = bench::fixtureDatabase(f, core::ReceiverModel::Model1, 80, 3500, 7900, 500);
        for (int t = 0; t < 3500; ++t) {
            // Every 17th transponder among the first 200 such goes to satellite 0 (t = 0, 17, …,
            // 3383); all others go to 1 + t % 79, so they land on satellites 1 to 79. For example,
            // t = 18 goes to satellite 19, and t = 3400 (3400 / 17 = 200) goes to satellite 4.
            db.transponder(t).setSatellite(static_cast<std::uint8_t>(t % 17 == 0 && t / 17 < 200 ? 0 : 1 + t % 79));
        }
        for (int s = 0; s < 2000; ++s) {
            // Services 0, 4, …, 7996 are spread over satellite 0's 200 transponders, ten each;
            // service 4000 (s = 1000) lands on transponder 0. This gives the satellite deletion
            // 2,000 services to take with it.
            db.service(s * 4).setTransponderIndex(static_cast<std::uint16_t>((s % 200) * 17));
        }
        const fs::path file = dir / "full.zcn";
        core::AtomicFile::write(file, core::ChannelFileWriter::build(db).bytes);
        session = std::make_unique<app::EditorSession>(user, app::AppFolders::under(dir));
        session->openFile(file, app::Sender::Other);
        // The commands are built on the open session, so they see the loaded file.
        edits = std::make_unique<app::EditCommands>(*session);
        session->setHistoryMemoryLimit(0);
    }
    ~EditingSession() {
        // The commands are released before the session they were built on, and the folder is
        // removed only after both are gone.
        edits.reset();
        session.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    testsupport::ScriptedUser user;
    std::unique_ptr<app::EditorSession> session;
    std::unique_ptr<app::EditCommands> edits;
};

EditingSession& editing(bench::Fixture f) {
    return bench::sessionOf<EditingSession>(f);
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Times `command` (after `prepare`, which is not timed); the step is undone afterwards, also untimed. With
// `timeUndo`, the undo is what is timed instead.
void timeStep(benchmark::State& state, bench::Fixture f, const std::function<void(EditingSession&)>& prepare,
              const std::function<void(EditingSession&)>& command, bool timeUndo) {
    EditingSession& e = editing(f);
    // Each iteration undoes its own step, so every iteration starts from the same database. If no
    // step was recorded, the run stops with an error instead of timing a command that did nothing.
    for (auto _ : state) {
        // This runs on every iteration because it refills the scripted answers and panel callbacks
        // for the next command.
        prepare(e);
        const auto start = std::chrono::steady_clock::now();
        command(e);
        const auto done = std::chrono::steady_clock::now();
        if (!e.session->canUndo()) {
            state.SkipWithError("the command recorded no step");
            break;
        }
        e.session->undo();
        const auto undone = std::chrono::steady_clock::now();
        // Both spans are measured on every iteration; the flag only chooses which one is reported.
        state.SetIterationTime(timeUndo ? seconds(done, undone) : seconds(start, done));
    }
}

void selectSatellite0(EditingSession& e) {
    e.edits->selectSatellite(0);
    // Two yes answers are queued for the confirmations that deleting the satellite asks for.
    e.user.yesNoAnswers = {true, true};
}

void deleteSatellite(EditingSession& e) {
    e.edits->satellites().SatSettingClick(3);
}

void selectTransponder(EditingSession& e) {
    // Transponder 17 lies on satellite 0, as placed in the constructor.
    e.edits->selectTransponder(17);
    // When the command opens the channel panel, this fills in a name, a video PID and membership
    // of the first favourite list only, then applies it.
    e.user.onPanel = [&e](int) {
        edit::ChannelPanel& p = e.edits->channels().panel();
        p.chName = "Added";
        p.vPid = "512";
        p.cFav = {true, false, false, false, false};
        e.edits->channels().BtnApplyChanClick();
    };
}

void addChannel(EditingSession& e) {
    e.edits->channels().ChanSettingClick(1);
}

void selectChannel(EditingSession& e) {
    // Service 4000 is one of the services moved onto satellite 0's transponders. The single yes
    // answer is for the confirmation of the deletion; the change and the deletion share this
    // preparation.
    e.edits->selectChannel(4000);
    e.user.yesNoAnswers = {true};
    e.user.onPanel = [&e](int) {
        edit::ChannelPanel& p = e.edits->channels().panel();
        // The name always differs from the current one and favourite list 3 is flipped, so the
        // apply always has a change to record.
        p.chName = p.chName == "Changed" ? "Changed again" : "Changed";
        p.cFav[2] = !p.cFav[2];
        e.edits->channels().BtnApplyChanClick();
    };
}

void changeChannel(EditingSession& e) {
    e.edits->channels().ChanSettingClick(2);
}

void deleteChannel(EditingSession& e) {
    e.edits->channels().ChanSettingClick(3);
}

// Each pair below shares its preparation and command and differs only in whether the command or
// its undo is timed.
void BM_SessionDeleteSatellite(benchmark::State& state, bench::Fixture f) {
    timeStep(state, f, selectSatellite0, deleteSatellite, false);
}
void BM_SessionUndoDeleteSatellite(benchmark::State& state, bench::Fixture f) {
    timeStep(state, f, selectSatellite0, deleteSatellite, true);
}
void BM_SessionAddChannel(benchmark::State& state, bench::Fixture f) {
    timeStep(state, f, selectTransponder, addChannel, false);
}
void BM_SessionUndoAddChannel(benchmark::State& state, bench::Fixture f) {
    timeStep(state, f, selectTransponder, addChannel, true);
}
void BM_SessionChangeChannel(benchmark::State& state, bench::Fixture f) {
    timeStep(state, f, selectChannel, changeChannel, false);
}
void BM_SessionUndoChangeChannel(benchmark::State& state, bench::Fixture f) {
    timeStep(state, f, selectChannel, changeChannel, true);
}
void BM_SessionDeleteChannel(benchmark::State& state, bench::Fixture f) {
    timeStep(state, f, selectChannel, deleteChannel, false);
}
void BM_SessionUndoDeleteChannel(benchmark::State& state, bench::Fixture f) {
    timeStep(state, f, selectChannel, deleteChannel, true);
}

// Manual timing takes the spans passed to SetIterationTime; each result is set against BM_Load
// with a budget of 0.5.
const bench::FixtureBenchmark kDeleteSatellite{"BM_SessionDeleteSatellite", BM_SessionDeleteSatellite,
                                               bench::Timing::Manual, "BM_Load", 0.5};
const bench::FixtureBenchmark kUndoDeleteSatellite{"BM_SessionUndoDeleteSatellite", BM_SessionUndoDeleteSatellite,
                                                   bench::Timing::Manual, "BM_Load", 0.5};
const bench::FixtureBenchmark kAddChannel{"BM_SessionAddChannel", BM_SessionAddChannel, bench::Timing::Manual,
                                          "BM_Load", 0.5};
const bench::FixtureBenchmark kUndoAddChannel{"BM_SessionUndoAddChannel", BM_SessionUndoAddChannel,
                                              bench::Timing::Manual, "BM_Load", 0.5};
const bench::FixtureBenchmark kChangeChannel{"BM_SessionChangeChannel", BM_SessionChangeChannel, bench::Timing::Manual,
                                             "BM_Load", 0.5};
const bench::FixtureBenchmark kUndoChangeChannel{"BM_SessionUndoChangeChannel", BM_SessionUndoChangeChannel,
                                                 bench::Timing::Manual, "BM_Load", 0.5};
const bench::FixtureBenchmark kDeleteChannel{"BM_SessionDeleteChannel", BM_SessionDeleteChannel, bench::Timing::Manual,
                                             "BM_Load", 0.5};
const bench::FixtureBenchmark kUndoDeleteChannel{"BM_SessionUndoDeleteChannel", BM_SessionUndoDeleteChannel,
                                                 bench::Timing::Manual, "BM_Load", 0.5};

} // namespace
