// The update lists show main twins, found once when the update file is loaded and followed from there as the main
// database changes: after every kind of step and its undo they show what a fresh fill would show.
#include "SessionFileFixture.h"
#include "edit/ChannelEditor.h"
#include "edit/EditResult.h"
#include "edit/SatelliteEditor.h"
#include "support/SampleDatabase.h"
#include "support/SessionTestAccess.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orbedit;

namespace {

using Rows = std::vector<favourites::FavouriteRow>;

// Opens a main database from a file and sets an update database made by makeDatabase with the same
// arguments, so both hold the same services; the helpers compare the lists the session shows with
// a fill done from scratch.
class UpdateListsFollowMain : public testsupport::SessionFileFixture {
protected:
    void SetUp() override {
        // The main database goes through a written file and open(), while the update is handed
        // straight to the session through SessionTestAccess; both are Model1 samples built with 3,
        // 12, 40 and 8.
        ASSERT_TRUE(
            open(writeDatabase("main.zcn", testsupport::makeDatabase(core::ReceiverModel::Model1, 3, 12, 40, 8))));
        // The same services: every update entry has its twin in the same main slot.
        app::SessionTestAccess::setUpdate(session,
                                          testsupport::makeDatabase(core::ReceiverModel::Model1, 3, 12, 40, 8));
    }

    // The update lists as a fill from scratch over the databases as they are now shows them.
    std::array<Rows, 5> freshLists() const {
        // Works on a copy of the update database and a new FavouriteWorkingLists, so the fill
        // changes nothing the session holds; fillUpdate is given the main database as it stands at
        // this moment.
        core::ChannelDatabase update = session.updateDb();
        favourites::FavouriteWorkingLists lists;
        lists.setUpdateRole(true);
        lists.fillUpdate(update, session.mainDb());
        std::array<Rows, 5> out;
        for (int k = 0; k < 5; ++k) {
            out[k] = lists.grid(k).rows();
        }
        return out;
    }
    // Copies the rows of all five grids the session shows now, so they can be compared by value
    // with freshLists().
    std::array<Rows, 5> shownLists() const {
        std::array<Rows, 5> out;
        for (int k = 0; k < 5; ++k) {
            out[k] = session.updateFavourites().grid(k).rows();
        }
        return out;
    }
    // Runs a step that writes service `slot` in place.
    void changeService(int slot, const std::function<void(core::ServiceRecord&)>& change) {
        app::StepOptions options;
        options.text = "Change";
        // Inside the step the service is written, the favourites are told of the change to that
        // slot, and the report names that one slot as first and last service changed; the step
        // must report success.
        ASSERT_TRUE(session.document().runStep(options, [&](app::Workspace& w) -> std::optional<app::StepReport> {
            change(w.main.service(slot));
            w.favourites.serviceChanged(w.main, slot);
            return app::StepReport::moving({}).withServices(slot, slot);
        }));
    }
    void deleteChannel(int slot) {
        edit::EditResult result;
        // The EditResult from ChannelEditor is applied to the favourites inside the same edit, so
        // the deletion and the favourites' answer to it make one step that a single undo takes
        // back.
        ASSERT_TRUE(session.document().runEdit(
            app::StepOptions{"Delete channel", -1, {}}, result,
            [&](app::Workspace& w) {
                edit::EditResult r = edit::ChannelEditor::deleteChannel(w.main, slot);
                r.applyTo(w.favourites);
                return r;
            },
            app::EditScope::Deletion));
    }
};

} // namespace

TEST_F(UpdateListsFollowMain, EveryStepAndItsUndoShowWhatAFreshFillShows) {
    // Taken before any step: the state every case must come back to after its undo.
    const std::array<Rows, 5> loaded = shownLists();
    ASSERT_EQ(loaded, freshLists());
    // Row 1 of list 0 is shown from the main database rather than from the update, so its slot is
    // a twin.
    ASSERT_FALSE(loaded[0][1].fromUpdate); // a twin is shown
    const int twin = loaded[0][1].slot;
    const int other = loaded[1][2].slot;
    const struct Case {
        const char* what;
        std::function<void()> step;
    } cases[] = {
        {"the twin renamed", [&] { changeService(twin, [](core::ServiceRecord& s) { s.setServiceName("Renamed"); }); }},
        {"the twin's PIDs changed", [&] { changeService(twin, [](core::ServiceRecord& s) { s.setVideoPid(4000); }); }},
        {"an earlier service becomes a twin too",
         [&] {
             // The service in slot `other` is copied before the step; its PIDs, service ID, type
             // and transponder are then written onto slot 0, so slot 0 matches the same update
             // entry as well.
             const core::ServiceRecord t = session.mainDb().service(other);
             changeService(0, [&t](core::ServiceRecord& s) {
                 s.setVideoPid(t.videoPid());
                 s.setAudioPid(t.audioPid());
                 s.setPcrPid(t.pcrPid());
                 s.setServiceId(t.serviceId());
                 s.setServiceType(t.serviceType());
                 s.setTransponderIndex(t.transponderIndex());
             });
         }},
        {"a service before the twins deleted", [&] { deleteChannel(0); }},
        {"the twin deleted", [&] { deleteChannel(twin); }},
        {"a satellite deleted",
         [&] {
             edit::EditResult result;
             ASSERT_TRUE(session.document().runEdit(
                 app::StepOptions{"Delete satellite", -1, {}}, result,
                 [&](app::Workspace& w) {
                     edit::EditResult r = edit::SatelliteEditor::deleteSatellite(w.main, 1);
                     r.applyTo(w.favourites);
                     return r;
                 },
                 app::EditScope::Deletion));
         }},
    };
    // Every case ends with an undo, so each one starts again from the state held in `loaded`.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.step();
        EXPECT_EQ(shownLists(), freshLists());
        // The step must change what is shown, or the equality above would hold without any
        // following at all.
        EXPECT_NE(shownLists(), loaded);
        session.undo();
        EXPECT_EQ(shownLists(), loaded);
        // Redo must again give what a fresh fill gives, and the last undo leaves the session at
        // `loaded` for the next case.
        session.redo();
        EXPECT_EQ(shownLists(), freshLists());
        session.undo();
    }
}
