// The update tab through the session: loading an update file fills the comparison, the merge is one step of the
// history whose undo and redo give the same file bytes, and the comparison follows every change of the main
// database.
#include "app/EditorSession.h"
#include "app/UpdateCommands.h"
#include "app/ViewCommands.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileWriter.h"
#include "support/FileSurgery.h"
#include "support/SampleDatabase.h"
#include "support/ScriptedUser.h"
#include "support/TestDir.h"
#include "support/UpdateDatabase.h"
#include "update/UpdateMerge.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orbedit;
using update::EntryState;
using update::MergeOutcome;
namespace fs = std::filesystem;

namespace {

// What the update tab shows, to compare before and after undo and redo.
struct Shown {
    // One field per visible part of the update tab. The defaulted == compares them all, so the
    // undo and redo checks catch any difference in lists, grids or the button caption.
    std::vector<views::ListEntry> satellites;
    std::vector<views::ListEntry> transponders;
    std::vector<update::UpdateGridRow> tv;
    std::vector<update::UpdateGridRow> radio;
    std::string button;
    friend bool operator==(const Shown&, const Shown&) = default;
};

// Each test gets a fresh folder holding main.zcn, opened as the main database: Model1 with 4
// satellites, 30 transponders and 20 channels.
class UpdateCommands : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::freshTestDir("orbedit-update-");
        fs::create_directories(m_dir / "Datas");
        // Transponders 20..29 carry no channels: the update gives them one each, so they show aqua.
        ASSERT_TRUE(open(write("main.zcn", testsupport::makeDatabase(core::ReceiverModel::Model1, 4, 30, 20, 6))));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Uses EXPECT rather than ASSERT, so the path is returned even when the write fails, and the
    // later open reports the failure.
    std::string write(const std::string& name, const core::ChannelDatabase& db) {
        const fs::path p = m_dir / name;
        EXPECT_EQ(core::AtomicFile::write(p, core::ChannelFileWriter::build(db).bytes), core::AtomicFile::Status::Ok);
        return p.string();
    }
    // Main and update files open alike: the path is queued for the scripted open dialog, and then
    // the matching menu command runs.
    bool open(const std::string& path) {
        user.openFiles.push_back(path);
        return session.OpenClick(app::Sender::MenuEntry);
    }
    bool openUpdate(const std::string& path) {
        user.openFiles.push_back(path);
        return session.M_OpenClick(app::Sender::MenuEntry);
    }
    // An update file made from the main database as loaded: a new satellite, new transponders and channels,
    // and channels for the main transponders that have none.
    bool openUpdate(const testsupport::UpdateChanges& changes = {}) {
        return openUpdate(write("update.zcn", testsupport::makeUpdateDatabase(session.mainDb(), changes)));
    }
    // Takes a byte snapshot of the main database by writing it through Create_NewFile to
    // probe.zcn. Each call overwrites the same file, and equal snapshots mean an identical file.
    std::vector<std::uint8_t> written() {
        const fs::path p = m_dir / "probe.zcn";
        EXPECT_TRUE(session.Create_NewFile(p, false));
        return *core::AtomicFile::read(p);
    }
    app::UpdateCommands& commands() { return session.updateCommands(); }
    const update::UpdateComparison& cmp() { return session.updateCommands().comparison(); }
    // Selects by slot tag, not list position. indexOfTag maps the slot to the entry index that the
    // click handler takes.
    void selectUpdateSatellite(int slot) {
        const int entry = cmp().satList().indexOfTag(slot);
        ASSERT_GE(entry, 0);
        commands().M_SatListItemClick(entry);
    }
    // The tag of the first update satellite shown as New, or -1 when the main database already has
    // every one.
    int newSatelliteSlot() {
        for (const views::ListEntry& e : cmp().satList().entries()) {
            if (update::entryState(e) == EntryState::New) {
                return e.tag;
            }
        }
        return -1;
    }
    // Built in the field order of Shown.
    Shown shown() {
        return {cmp().satList().entries(), cmp().tpList().entries(), cmp().tvGrid().rows(), cmp().radioGrid().rows(),
                cmp().startButtonCaption()};
    }
    int countStates(EntryState state) {
        int n = 0;
        for (const views::ListEntry& e : cmp().tpList().entries()) {
            n += update::entryState(e) == state ? 1 : 0;
        }
        return n;
    }
    std::size_t countMessages(const std::string& text) {
        return static_cast<std::size_t>(
            std::count_if(user.messages.begin(), user.messages.end(), [&](const auto& m) { return m.text == text; }));
    }

    fs::path m_dir;
    testsupport::ScriptedUser user;
    app::EditorSession session{user, app::AppFolders::under(m_dir)};
};

struct MergeCase {
    const char* name;
    bool newSatellite; // the new satellite, else the first main satellite (new and aqua transponders)
};

// Runs the merge test once per MergeCase.
class EveryMerge : public UpdateCommands, public ::testing::WithParamInterface<MergeCase> {};

} // namespace

// The update adds one satellite to the main four, hence "5 Sat. (1 new)". Loading selects entry 0,
// switches to tab 3 and posts no message. The start caption is built from message v_024, so
// replacing that text changes the caption at the next selection.
TEST_F(UpdateCommands, LoadingAnUpdateFileComparesItAndSelectsItsFirstSatellite) {
    ASSERT_TRUE(openUpdate());
    EXPECT_EQ(cmp().satList().header(), "5 Sat. (1 new)");
    EXPECT_EQ(cmp().satList().selectedIndex(), 0);
    EXPECT_TRUE(cmp().startButtonShown());
    EXPECT_EQ(cmp().startButtonCaption(), "Start Update for " + cmp().satList().entry(0).caption);
    EXPECT_GT(cmp().tpList().count(), 0);
    EXPECT_EQ(session.shell().activeTab, 3);
    EXPECT_EQ(session.shell().mergeLabel, "Update File (Model LUMEN/LUMEN E): update.zcn");
    EXPECT_TRUE(user.messages.empty());

    // The texts follow the message table (a language file replaces them).
    session.messages().setText("v_024", "Mettre à jour");
    commands().M_SatListItemClick(1);
    EXPECT_EQ(cmp().startButtonCaption(), "Mettre à jour " + cmp().satList().entry(1).caption);
}

// For a known satellite, the test first checks that there is something to merge: at least one New
// and one Empty transponder.
TEST_P(EveryMerge, IsOneStepWhoseUndoAndRedoGiveTheSameFileBytes) {
    ASSERT_TRUE(openUpdate());
    const int slot = GetParam().newSatellite ? newSatelliteSlot() : 0;
    ASSERT_GE(slot, 0);
    selectUpdateSatellite(slot);
    if (!GetParam().newSatellite) {
        ASSERT_GT(countStates(EntryState::New), 0);
        ASSERT_GT(countStates(EntryState::Empty), 0);
    }
    const std::string name = cmp().satList().selected()->caption;
    const auto before = written();
    const Shown shownBefore = shown();
    const auto favourites = session.favourites().grid(0).rows();
    const int services = session.mainDb().serviceCount();
    // Switches the main lists to the provider page, so the page check after the merge proves that
    // the merge itself switched them to the transponder page.
    session.viewCommands().pcByChange(views::PageProvider);

    // The merge must be one history step named after the satellite. It posts v_025 once, adds
    // channels and leaves the favourites unchanged.
    EXPECT_EQ(commands().BtnStartUpClick(), MergeOutcome::Merged);
    const auto after = written();
    ASSERT_NE(after, before);
    EXPECT_EQ(session.history().count(), 1);
    EXPECT_EQ(session.history().undoText(), "Merge " + name);
    EXPECT_TRUE(session.isModified());
    EXPECT_EQ(countMessages(session.messages().text("v_025")), 1u);
    EXPECT_GT(session.mainDb().serviceCount(), services);
    EXPECT_EQ(session.favourites().grid(0).rows(), favourites) << "a merge adds no favourite";
    // The main lists show the merged satellite by transponder; the update tab stays in front.
    EXPECT_EQ(session.views().page(), views::PageTransponder);
    EXPECT_EQ(session.views().selectedSatellite(), commands().lastMerge().mainSatellite);
    EXPECT_EQ(session.shell().activeTab, 3);
    // Compared again, the merged satellite has nothing left to offer, and stays selected.
    EXPECT_EQ(cmp().selectedUpdateSatellite(), slot);
    // Compared again after the merge, none of the selected satellite's transponders is New or
    // Empty.
    EXPECT_EQ(countStates(EntryState::New) + countStates(EntryState::Empty), 0);
    if (GetParam().newSatellite) {
        EXPECT_TRUE(cmp().tvGrid().rows().empty());
        EXPECT_TRUE(cmp().radioGrid().rows().empty());
    } // else new channels of transponders that have channels stay listed: a merge goes by transponder

    const Shown shownAfter = shown();

    // Undo must restore the exact file bytes and the whole tab, then redo must bring back both
    // after-states.
    session.undo();
    EXPECT_EQ(written(), before);
    EXPECT_EQ(shown(), shownBefore) << "the comparison follows the undo";
    EXPECT_FALSE(session.isModified());
    session.redo();
    EXPECT_EQ(written(), after);
    EXPECT_EQ(shown(), shownAfter);
}

// Names each instance after its MergeCase, giving NewSatellite and KnownSatellite.
INSTANTIATE_TEST_SUITE_P(Update, EveryMerge,
                         ::testing::Values(MergeCase{"NewSatellite", true}, MergeCase{"KnownSatellite", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every TV and radio row of the new satellite is counted as added. Saving and reopening, with Yes
// to replacing the loaded file, gives the same channel count.
TEST_F(UpdateCommands, MergedFileReopensWithTheNewChannels) {
    ASSERT_TRUE(openUpdate());
    selectUpdateSatellite(newSatelliteSlot());
    const int tv = static_cast<int>(cmp().tvGrid().rows().size());
    const int radio = static_cast<int>(cmp().radioGrid().rows().size());
    ASSERT_GT(tv + radio, 0);
    ASSERT_EQ(commands().BtnStartUpClick(), MergeOutcome::Merged);
    const int services = session.mainDb().serviceCount();
    EXPECT_EQ(commands().lastMerge().addedServiceCount, tv + radio) << "TV and radio travel, data never";

    user.saveFiles.push_back((m_dir / "merged.zcn").string());
    ASSERT_TRUE(session.SaveClick());
    user.yesNoAnswers.push_back(true);
    ASSERT_TRUE(open((m_dir / "merged.zcn").string()));
    EXPECT_EQ(session.mainDb().serviceCount(), services);
    // Reopened, the main database has the update satellite's channels: the comparison offers none of them.
    selectUpdateSatellite(newSatelliteSlot() < 0 ? cmp().satList().entry(0).tag : newSatelliteSlot());
    EXPECT_EQ(cmp().satList().header(), "5 Sat. (0 new)");
}

// With TV unticked, every channel added has type 2. After the undo, TV stays unticked and radio is
// unticked too: the merge still succeeds, adds no channels and posts v_025 a second time.
TEST_F(UpdateCommands, OptionsDecideWhichChannelsTravel) {
    ASSERT_TRUE(openUpdate());
    selectUpdateSatellite(newSatelliteSlot());
    const int first = session.mainDb().serviceCount();
    commands().cbUpTVClick(false);
    ASSERT_EQ(commands().BtnStartUpClick(), MergeOutcome::Merged);
    ASSERT_GT(session.mainDb().serviceCount(), first);
    for (int s = first; s < session.mainDb().serviceCount(); ++s) {
        EXPECT_EQ(session.mainDb().service(s).serviceType(), 2) << s;
    }
    session.undo();
    commands().cbUpRadClick(false);
    ASSERT_EQ(commands().BtnStartUpClick(), MergeOutcome::Merged);
    EXPECT_EQ(session.mainDb().serviceCount(), first) << "the satellite and its transponders, without channels";
    EXPECT_EQ(countMessages(session.messages().text("v_025")), 2u);
}

// With every transponder unticked, the result is NothingMerged: the file bytes stay the same, no
// undo step is recorded, and the last message is the merge's own text.
TEST_F(UpdateCommands, NothingTickedIsNoStepAndSaysSo) {
    ASSERT_TRUE(openUpdate());
    selectUpdateSatellite(0);
    commands().M_TpListAnchorClick(update::kAnchorUnselectAll);
    const auto before = written();
    EXPECT_EQ(commands().BtnStartUpClick(), MergeOutcome::NothingMerged);
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(session.canUndo());
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages.back().text, update::UpdateMerge::nothingMergedText());
}

TEST_F(UpdateCommands, EightyMainSatellitesRefuseANewOne) {
    // The update has a satellite at a position none of the 80 main satellites has.
    const auto update =
        testsupport::makeUpdateDatabase(testsupport::makeDatabase(core::ReceiverModel::Model1, 79, 90, 50, 2));
    // Answers Yes to replacing main.zcn with the 80-satellite file.
    user.yesNoAnswers.push_back(true);
    ASSERT_TRUE(open(write("full.zcn", testsupport::makeDatabase(core::ReceiverModel::Model1, 80, 90, 50, 2))));
    ASSERT_TRUE(openUpdate(write("update.zcn", update)));
    const int slot = newSatelliteSlot();
    ASSERT_GE(slot, 0);
    selectUpdateSatellite(slot);
    const auto before = written();
    // The satellite limit stops the merge before any change: the bytes stay equal, there is no
    // step, and one warning is shown.
    EXPECT_EQ(commands().BtnStartUpClick(), MergeOutcome::SatelliteLimit);
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(session.canUndo());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "La MAJ est impossible. Le maximum de Satellites est 80");
    EXPECT_EQ(user.messages[0].kind, app::MessageKind::Warning);
}

// Emptying the main database makes all 5 update satellites new, with no Plain transponder, while
// the selected slot stays. Undo brings back "1 new".
TEST_F(UpdateCommands, TheComparisonFollowsEveryChangeOfTheMainDatabase) {
    ASSERT_TRUE(openUpdate());
    selectUpdateSatellite(1);
    session.Vider1Click();
    EXPECT_EQ(cmp().satList().header(), "5 Sat. (5 new)") << "nothing left in the main database";
    EXPECT_EQ(cmp().selectedUpdateSatellite(), 1) << "the selection stays";
    EXPECT_EQ(countStates(EntryState::Plain), 0);
    session.undo();
    EXPECT_EQ(cmp().satList().header(), "5 Sat. (1 new)");

    // Another main file: compared with it at once.
    user.yesNoAnswers.push_back(true);
    // Opening another main file, with Yes to the replace question, re-compares at once against its
    // 2 satellites: 3 new.
    ASSERT_TRUE(open(write("other.zcn", testsupport::makeDatabase(core::ReceiverModel::Model1, 2, 8, 10, 2))));
    EXPECT_EQ(cmp().satList().header(), "5 Sat. (3 new)");
}

// The list commands are checked on one Plain and one New transponder.
TEST_F(UpdateCommands, ListCommandsTickOnlyNewAndAquaEntries) {
    ASSERT_TRUE(openUpdate());
    selectUpdateSatellite(0);
    const auto& list = cmp().tpList();
    const auto find = [&](EntryState state) {
        for (int i = 0; i < list.count(); ++i) {
            if (update::entryState(list.entry(i)) == state) {
                return i;
            }
        }
        return -1;
    };
    const int plain = find(EntryState::Plain);
    const int fresh = find(EntryState::New);
    ASSERT_GE(plain, 0);
    ASSERT_GE(fresh, 0);
    commands().M_TpListItemClick(plain);
    // After the space key neither entry is ticked. A double click then ticks the New one,
    // setTicked clears it, and select all ticks it again but leaves the Plain one unticked.
    commands().M_TpListKeyDown(update::UpdateComparison::kKeySpace);
    EXPECT_FALSE(list.entry(plain).checked);
    commands().M_TpListItemClick(fresh);
    commands().M_TpListKeyDown(update::UpdateComparison::kKeySpace);
    EXPECT_FALSE(list.entry(fresh).checked);
    commands().M_TpListDblClick();
    EXPECT_TRUE(list.entry(fresh).checked);
    commands().setTicked(fresh, false);
    EXPECT_FALSE(list.entry(fresh).checked);
    commands().M_TpListAnchorClick(update::kAnchorSelectAll);
    EXPECT_TRUE(list.entry(fresh).checked);
    EXPECT_FALSE(list.entry(plain).checked);
    // The grids show the selected transponder's new channels only.
    commands().M_TpListItemClick(fresh);
    for (const auto& row : cmp().tvGrid().visibleRows()) {
        // Every visible TV row belongs to the transponder that the clicked entry's tag indexes in
        // satelliteTransponders().
        EXPECT_EQ(row.transponder, cmp().satelliteTransponders()[static_cast<std::size_t>(list.entry(fresh).tag)]);
    }
    // The "only new" anchor toggles: the first click hides the Plain entry, and the second shows
    // it again.
    commands().M_TpListAnchorClick(update::kAnchorOnlyNew);
    EXPECT_FALSE(cmp().tpList().entry(plain).visible);
    commands().M_TpListAnchorClick(update::kAnchorOnlyNew);
    EXPECT_TRUE(cmp().tpList().entry(plain).visible);
}

// The update loader's own model detection: a pick of model 1 or 2 still needs its CRC; model 3 asks again.
TEST_F(UpdateCommands, UpdateModelDetectionWhenNoModelFits) {
    auto bytes =
        core::ChannelFileWriter::build(testsupport::makeDatabase(core::ReceiverModel::Model2, 2, 5, 9, 1)).bytes;
    // resealFile runs after the flip, so the damage stays in the config block alone.
    bytes[64 + 10] ^= 0x01; // inside the config block: its CRC fits no model
    testsupport::resealFile(bytes);
    const fs::path p = m_dir / "broken.zcn";
    ASSERT_EQ(core::AtomicFile::write(p, bytes), core::AtomicFile::Status::Ok);

    struct Case {
        std::deque<int> answers;
        int dialogs;
    };
    // Each case queues model-dialog answers and the number of dialogs it should take. Every case
    // ends in the same config error, with the same first four status lines.
    for (const Case& c : {Case{{6}, 1}, Case{{3}, 1}, Case{{4, 4, 7}, 3}, Case{{4, 6}, 2}}) {
        user.clear();
        user.modelAnswers = c.answers;
        EXPECT_FALSE(openUpdate(p.string()));
        EXPECT_EQ(user.modelDialogs, c.dialogs);
        ASSERT_FALSE(user.messages.empty());
        EXPECT_EQ(user.messages.back().text, "Erreur[5] : Mauvaises données Config, Fichier M.A.J corrompu!");
        // No "#2": the update loader names the attempts alike, and models 1 and 2 show no CRC text.
        EXPECT_EQ(std::vector<std::string>(user.statuses.begin(), user.statuses.begin() + 4),
                  (std::vector<std::string>{"Config Signature : OK", "Config Signature : OK", "Config Signature : OK",
                                            "Wrong CRC #3"}));
    }
    // No attempt loaded anything: there is no update file, and the satellite list is empty.
    EXPECT_FALSE(session.hasUpdateFile());
    EXPECT_TRUE(cmp().satList().entries().empty());
}
