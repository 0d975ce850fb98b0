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
