// What the history keeps of the steps it records from what they report: channel deletions on a full model-1 file
// with five full favourite lists keep a few kilobytes each (the lists only followed the renumbering), and every
// one of them is undone byte for byte. The views follow what the steps report: their catalogue is what a rebuild
// gives.
#include "SessionFileFixture.h"
#include "app/CleanCommands.h"
#include "app/EditCommands.h"
#include "support/SampleDatabase.h"
#include "views/DisplayOrder.h"

#include <gtest/gtest.h>

using namespace orbedit;

namespace {

class StepRecording : public testsupport::SessionFileFixture {
protected:
    app::EditCommands edits{session};
};

} // namespace

TEST_F(StepRecording, ChannelDeletionsWithFullListsKeepLittleHistory) {
    ASSERT_TRUE(open(writeDatabase("full.zcn", testsupport::makeFullModel1Database())));
    ASSERT_EQ(session.favourites().grid(0).dataRowCount(), 500);
    session.setHistoryMemoryLimit(0);
    const auto before = written();
    const std::size_t empty = session.history().memoryCost();
    constexpr int kDeletions = 100;
    for (int i = 0; i < kDeletions; ++i) {
        ASSERT_TRUE(edits.selectChannel(7000 - 60 * i));
        user.yesNoAnswers = {true};
        ASSERT_TRUE(edits.channels().ChanSettingClick(3));
    }
    ASSERT_EQ(session.history().count(), kDeletions);
    ASSERT_EQ(session.mainDb().serviceCount(), 8000 - kDeletions);
    const std::size_t kept = session.history().memoryCost() - empty;
    EXPECT_LE(kept, std::size_t{2} * 1024 * 1024);
    RecordProperty("historyBytes", static_cast<int>(kept));
    while (session.canUndo()) {
        session.undo();
    }
    EXPECT_EQ(written(), before);
}

TEST_F(StepRecording, ViewsFollowingDeletionsHoldTheCatalogueARebuildGives) {
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model1, 6, 60, 400, 30);
    // Every other channel of the first ones without PIDs, for the clean-up.
    for (int s = 0; s < 200; s += 2) {
        db.service(s).setVideoPid(0);
        db.service(s).setAudioPid(0);
    }
    ASSERT_TRUE(open(writeDatabase("views.zcn", db)));
    const auto expectRebuilt = [this](const char* after) {
        SCOPED_TRACE(after);
        views::DisplayOrder order;
        views::ViewCatalog catalog;
        views::RebuildDisplayOrder(session.mainDb(), views::ViewFilter{}, order, catalog);
        const views::ViewCatalog& shown = session.views().catalog();
        EXPECT_EQ(shown.satellites, catalog.satellites);
        EXPECT_EQ(shown.satelliteFirst, catalog.satelliteFirst);
        EXPECT_EQ(shown.providers, catalog.providers);
        EXPECT_EQ(shown.providerFirst, catalog.providerFirst);
        EXPECT_EQ(shown.languages, catalog.languages);
        EXPECT_EQ(shown.languageFirst, catalog.languageFirst);
        EXPECT_EQ(shown.caSystems, catalog.caSystems);
        EXPECT_EQ(shown.caSystemFirst, catalog.caSystemFirst);
        EXPECT_EQ(session.views().displayOrder().serviceSlots(), order.serviceSlots());
    };
    const auto undoRedo = [&](const char* step) {
        expectRebuilt(step);
        session.undo();
        expectRebuilt((std::string(step) + ", undone").c_str());
        session.redo();
        expectRebuilt((std::string(step) + ", redone").c_str());
    };

    ASSERT_TRUE(edits.selectSatellite(1));
    user.yesNoAnswers = {true, true};
    ASSERT_TRUE(edits.satellites().SatSettingClick(3));
    undoRedo("a satellite deleted");

    ASSERT_TRUE(session.cleanCommands().run(edit::CleanOptions{}));
    ASSERT_GT(session.cleanCommands().deletedChannels(), 0);
    undoRedo("the clean-up");

    ASSERT_TRUE(edits.selectSatellite(0));
    user.yesNoAnswers = {true, true};
    ASSERT_TRUE(edits.satellites().SatSettingClick(3));
    undoRedo("the first satellite deleted");
}
