// What the history keeps of the steps it records from what they report: channel deletions on a full model-1 file
// with five full favourite lists keep a few kilobytes each (the lists only followed the renumbering), and every
// one of them is undone byte for byte.
#include "SessionFileFixture.h"
#include "app/EditCommands.h"
#include "support/SampleDatabase.h"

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
    constexpr int kDeletions = 25;
    for (int i = 0; i < kDeletions; ++i) {
        ASSERT_TRUE(edits.selectChannel(7000 - 250 * i));
        user.yesNoAnswers = {true};
        ASSERT_TRUE(edits.channels().ChanSettingClick(3));
    }
    ASSERT_EQ(session.history().count(), kDeletions);
    ASSERT_EQ(session.mainDb().serviceCount(), 8000 - kDeletions);
    // 100 deletions stay below 2 MB.
    const std::size_t perStep = (session.history().memoryCost() - empty) / kDeletions;
    EXPECT_LT(perStep, std::size_t{20000});
    RecordProperty("bytesPerDeletion", static_cast<int>(perStep));
    while (session.canUndo()) {
        session.undo();
    }
    EXPECT_EQ(written(), before);
}
