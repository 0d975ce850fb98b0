// The clean-up through the session: the options panel, the v_007 question, the run as one step of the history
// (undo and redo byte for byte, the favourites following), the results panel, saving the log, and a failure that
// leaves everything as it was.
#include "SessionFileFixture.h"
#include "app/CleanCommands.h"
#include "app/EditCommands.h"
#include "app/ViewCommands.h"
#include "edit/CleanUp.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace orbedit;
using app::CleanCommands;
using edit::CleanOptions;

namespace {

// 40 services on 12 transponders of 3 satellites; TV channels 3 and 7 and radio channel 9 have no PIDs, data
// channel 11 neither, channel 13 has a blank name, and transponder 11 carries no channel.
core::ChannelDatabase cleanable() {
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model1, 3, 12, 40, 8);
    for (int s : {3, 7, 9, 11}) {
        db.service(s).setVideoPid(0);
        db.service(s).setAudioPid(0);
    }
    db.service(11).setServiceType(3);
    db.service(13).setServiceName("  ");
    for (int s : {11, 23, 35}) {
        db.service(s).setTransponderIndex(10);
    }
    return db;
}

class CleanSession : public testsupport::SessionFileFixture {
protected:
    void SetUp() override {
        SessionFileFixture::SetUp();
        ASSERT_TRUE(open(writeDatabase("main.zcn", cleanable())));
        user.clear();
    }
    CleanCommands& clean() { return session.cleanCommands(); }
    // Every favourites row that names a service, by name.
    std::vector<std::string> favouriteNames() const {
        std::vector<std::string> names;
        for (int k = 0; k < 5; ++k) {
            for (const auto& row : session.favourites().grid(k).rows()) {
                if (row.slot >= 0) {
                    names.push_back(std::to_string(k) + ":" + session.mainDb().service(row.slot).serviceName());
                }
            }
        }
        return names;
    }
};

} // namespace

TEST_F(CleanSession, DefaultRunIsOneStepThatUndoAndRedoTakeBackByteForByte) {
    const auto before = written();
    const auto favouritesBefore = favouriteNames();
    clean().BtnResetClick();
    EXPECT_TRUE(clean().optionsShown());
    EXPECT_EQ(clean().options(), CleanOptions{});

    ASSERT_TRUE(clean().BtnStartCleanClick());
    EXPECT_TRUE(user.questions.empty()) << "the default options ask nothing";
    EXPECT_FALSE(clean().optionsShown());
    EXPECT_EQ(user.panels, std::vector<int>{CleanCommands::kResultsPanelTag});
    // TV 3 and 7, radio 9 and the blank name 13; the data channel and the empty transponder stay.
    EXPECT_EQ(clean().deletedChannels(), 4);
    EXPECT_EQ(clean().deletedTransponders(), 0);
    EXPECT_EQ(session.mainDb().serviceCount(), 36);
    EXPECT_EQ(session.mainDb().transponderCount(), 12);
    EXPECT_NE(clean().log().text().find("    4 - Deleting channel [  ]"), std::string::npos);
    EXPECT_EQ(clean().resultsCaption(), "Results cleaning - Items removed");

    // The favourites follow: rows of deleted channels go, the others still name the same channels.
    std::vector<std::string> expected;
    for (const std::string& n : favouritesBefore) {
        const std::string name = n.substr(2);
        if (name != "Channel 3" && name != "Channel 7 HD" && name != "Channel 9" && name != "  ") {
            expected.push_back(n);
        }
    }
    EXPECT_EQ(favouriteNames(), expected);

    ASSERT_EQ(session.history().count(), 1);
    EXPECT_EQ(session.history().undoText(), "Clean-up");
    const auto after = written();
    session.undo();
    EXPECT_EQ(written(), before);
    EXPECT_EQ(favouriteNames(), favouritesBefore);
    EXPECT_FALSE(session.isModified());
    session.redo();
    EXPECT_EQ(written(), after);
}

// A transponder deleted in the editor stays a hole until the clean-up compacts the table, which moves the
// transponder reference of every service behind it without moving the service. A clean-up that deletes nothing
// else is still a step, and its undo puts every reference back.
TEST_F(CleanSession, UndoingACompactionThatDeletedNothingElsePutsEveryReferenceBack) {
    ASSERT_TRUE(clean().BtnStartCleanClick());
    app::EditCommands edits{session};
    ASSERT_TRUE(edits.selectTransponder(1));
    user.yesNoAnswers = {true, true};
    ASSERT_TRUE(edits.transponders().TpSettingClick(3));
    ASSERT_EQ(session.mainDb().transponder(1).satellite(), core::TransponderRecord::kDeleted);
    const core::ChannelDatabase withHole = session.mainDb();
    const auto before = written();

    ASSERT_TRUE(clean().BtnStartCleanClick());
    EXPECT_EQ(clean().deletedChannels(), 0);
    ASSERT_EQ(session.history().undoText(), "Clean-up");
    EXPECT_EQ(session.mainDb().transponderCount(), withHole.transponderCount() - 1);
    const auto after = written();
    session.undo();
    for (int s = 0; s < withHole.serviceCount(); ++s) {
        ASSERT_EQ(session.mainDb().service(s), withHole.service(s)) << "service " << s;
    }
    EXPECT_EQ(written(), before);
    session.redo();
    EXPECT_EQ(written(), after);
}

TEST_F(CleanSession, AdvancedOptionsAskV007AndAreUntickedAfterTheRun) {
    clean().options().cbCleanTP = true;
    clean().options().cbCleanData = true;
    clean().options().cbCleanLock = true;
    const auto before = written();

    user.yesNoAnswers = {false};
    EXPECT_FALSE(clean().BtnStartCleanClick());
    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(user.questions[0].text, session.messages().text("v_007"));
    EXPECT_TRUE(user.panels.empty());
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(session.canUndo());
    EXPECT_TRUE(clean().options().cbCleanTP) << "No changes nothing, the boxes included";

    user.yesNoAnswers = {true};
    ASSERT_TRUE(clean().BtnStartCleanClick());
    // The data channel goes with cbCleanData, and transponder 11 was empty before the scan reached it.
    EXPECT_EQ(clean().deletedChannels(), 5 + 1); // and the locked channel 0
    EXPECT_EQ(clean().deletedTransponders(), 1);
    EXPECT_EQ(session.mainDb().transponder(11).satellite(), core::TransponderRecord::kDeleted);
    EXPECT_NE(clean().log().text().find("    Deleting empty transponder "), std::string::npos);
    CleanOptions after;
    after.cbCleanData = true;
    EXPECT_EQ(clean().options(), after);
    EXPECT_EQ(session.history().count(), 1);
}

TEST_F(CleanSession, AFailureLeavesTheDatabaseAsItWasAndSaysSo) {
    const auto before = written();
    clean().setProgressListener([](int value, int maximum) {
        if (maximum > 0 && value == 1) {
            throw std::runtime_error("disk on fire");
        }
    });
    EXPECT_FALSE(clean().BtnStartCleanClick());
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(session.canUndo());
    EXPECT_FALSE(clean().running());
    EXPECT_TRUE(user.panels.empty()) << "no results of a run that was undone";
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].text.find("The clean-up failed: disk on fire. The database is unchanged."),
              std::string::npos);
    EXPECT_TRUE(clean().log().empty());
}

TEST_F(CleanSession, SaveLogWritesTheDataFolderFileAndReportsAFailure) {
    ASSERT_TRUE(clean().BtnStartCleanClick());
    ASSERT_TRUE(clean().BtnSaveCleanClick());
    EXPECT_EQ(clean().logFile(), data() / "CleanDataBase.log");
    std::ifstream in(clean().logFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), clean().log().text());
    std::size_t lines = 0;
    for (char c : text.str()) {
        lines += c == '\n' ? 1 : 0;
    }
    EXPECT_EQ(lines, clean().log().size());
    EXPECT_TRUE(user.messages.empty());

    // A folder where the file should be: reported, not swallowed.
    std::filesystem::remove(clean().logFile());
    std::filesystem::create_directory(clean().logFile());
    EXPECT_FALSE(clean().BtnSaveCleanClick());
    EXPECT_TRUE(sawMessage("The log file could not be written to "));
    EXPECT_EQ(user.lastStatus(), "Erreur de création de fichier.");
}

TEST_F(CleanSession, TheResultsPanelIsModalAndItsCloseEndsTheRun) {
    bool runningWhileShown = false;
    user.onPanel = [&](int tag) {
        ASSERT_EQ(tag, CleanCommands::kResultsPanelTag);
        runningWhileShown = clean().running();
        clean().BtnCloseCleanClick();
    };
    ASSERT_TRUE(clean().BtnStartCleanClick());
    EXPECT_TRUE(runningWhileShown);
    EXPECT_FALSE(clean().running());
    EXPECT_EQ(user.panelCloses, 1);
    // The wait notice named the satellites as the scan went.
    ASSERT_FALSE(user.infos.empty());
    EXPECT_NE(std::find(user.infos.begin(), user.infos.end(), "*** Scanning satellite : Sat 0 - 0.5  E"),
              user.infos.end());
}

TEST_F(CleanSession, ARunThatDeletesNothingShowsItsLogButAddsNoStep) {
    ASSERT_TRUE(clean().BtnStartCleanClick());
    user.clear();
    ASSERT_TRUE(clean().BtnStartCleanClick());
    EXPECT_EQ(clean().deletedChannels(), 0);
    EXPECT_FALSE(clean().log().empty());
    EXPECT_EQ(user.panels, std::vector<int>{CleanCommands::kResultsPanelTag});
    EXPECT_EQ(session.history().count(), 1);
}

TEST_F(CleanSession, TheConversionCleanUpTakesEmptyTranspondersAndDataWithoutAsking) {
    ASSERT_TRUE(clean().BtnStartClean2());
    EXPECT_TRUE(user.questions.empty());
    EXPECT_EQ(clean().deletedChannels(), 5);
    EXPECT_EQ(clean().deletedTransponders(), 1);
    EXPECT_TRUE(clean().options().cbCleanData);
    EXPECT_FALSE(clean().options().cbCleanTP);
}

TEST_F(CleanSession, BrowsingMovesToTheTransponderPageWithTheFilterReset) {
    session.viewCommands().pcByChange(views::PageProvider);
    session.viewCommands().cbSortSatChange(1);
    ASSERT_NE(session.views().filter(), views::ViewFilter{});
    ASSERT_TRUE(clean().BtnStartCleanClick());
    EXPECT_EQ(session.views().page(), views::PageTransponder);
    EXPECT_EQ(session.views().filter(), views::ViewFilter{});
}

TEST_F(CleanSession, DuplicatesAreOneStepWhoseFavouritesFollowTheKeeper) {
    // Channels 40 and 41 are channel 2 found again by a rescan; list 1 holds channel 2 and a copy, list 2 only
    // copies.
    core::ChannelDatabase db = cleanable();
    for (int s : {40, 41}) {
        core::ServiceRecord copy = db.service(2);
        copy.setIndex(static_cast<std::uint16_t>(s));
        copy.setServiceName(s == 40 ? "Channel 2 (rescan)" : "Channel 2");
        db.putService(s, copy);
    }
    db.setServiceCount(42);
    const std::vector<std::vector<int>> lists = {{40, 5, 2}, {41, 40}, {}, {}, {}};
    for (int k = 0; k < 5; ++k) {
        core::FavouriteList list = db.favourites(k);
        list.clear();
        for (const int s : lists[static_cast<std::size_t>(k)]) {
            list.append(static_cast<std::uint16_t>(s));
        }
    }
    user.yesNoAnswers = {true};
    ASSERT_TRUE(open(writeDatabase("rescanned.zcn", db)));
    user.clear();
    const auto before = written();
    const auto favouritesBefore = favouriteNames();

    clean().options().cbCleanDup = true;
    ASSERT_TRUE(clean().BtnStartCleanClick());
    EXPECT_TRUE(user.questions.empty()) << "duplicates are no advanced option";
    EXPECT_EQ(clean().deletedDuplicates(), 2);
    EXPECT_EQ(clean().deletedChannels(), 4 + 2);
    EXPECT_NE(clean().log().text().find("[Channel 2 (rescan)] - Tp "), std::string::npos);
    EXPECT_NE(clean().log().text().find(" - sID: 40 - tID: 2 - duplicate of slot 2 [Channel 2]\n"), std::string::npos);
    EXPECT_EQ(clean().log().line(clean().log().size() - 1), "*** Duplicate channels deleted: 2");
    EXPECT_FALSE(clean().options().cbCleanDup) << "unticked after the run";
    EXPECT_EQ(favouriteNames(), (std::vector<std::string>{"0:Channel 5", "0:Channel 2", "1:Channel 2"}));

    EXPECT_EQ(session.history().count(), 1);
    const auto after = written();
    session.undo();
    EXPECT_EQ(written(), before);
    EXPECT_EQ(favouriteNames(), favouritesBefore);
    session.redo();
    EXPECT_EQ(written(), after);
    // Saved, the stored lists say what the grids say.
    const std::filesystem::path saved = data() / "saved.zcn";
    ASSERT_TRUE(session.Create_NewFile(saved, false));
    const core::ChannelDatabase reread = readMain(saved);
    EXPECT_EQ(reread.favourites(0).count(), 2);
    EXPECT_EQ(reread.service(reread.favourites(1).entry(0)).serviceName(), "Channel 2");
}
