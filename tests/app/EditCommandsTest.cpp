// The satellite, transponder and channel editors through the session, driven by a scripted user who fills the
// panels: every add, change and delete is one step that undo and redo take back byte for byte with the views as
// they were; the refusals say what the editor says and change nothing; the faults of the old editor stay mended.
#include "app/CleanCommands.h"
#include "app/EditCommands.h"
#include "app/EditSupport.h"
#include "app/EditorSession.h"
#include "app/ExchangeCommands.h"
#include "app/FavouriteCommands.h"
#include "app/ScanTableCommands.h"
#include "app/UpdateCommands.h"
#include "app/ViewCommands.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileWriter.h"
#include "edit/EditFixtures.h"
#include "support/SampleDatabase.h"
#include "support/ScanTables.h"
#include "support/ScriptedUser.h"
#include "support/TestDir.h"
#include "support/UpdateDatabase.h"
#include "views/ViewModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

using namespace orbedit;
using app::GridCursor;
using favourites::FavouriteRow;
namespace grid = favourites::grid;
namespace fs = std::filesystem;

namespace {

// Model 2: 4 satellites, transponder t on satellite t % 4, service s on transponder s % 24; favourites list k
// holds services (13 i + 101 k) % 80: list 1 has 0, 13, 26, ..., list 2 has 21, 34, 47, 60, 73, 6, list 5 has 30.
core::ChannelDatabase standardDatabase() {
    // The loop titles every list "List 1", "List 2" and so on, so tests can check which title the
    // channel panel loads.
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model2, 4, 24, 80, 6);
    for (int k = 0; k < core::kFavouriteListCount; ++k) {
        db.favourites(k).setTitle("List " + std::to_string(k + 1));
    }
    return db;
}

// Members are built in declaration order, so `edits` is constructed after the `session` it takes.
class EditSession : public ::testing::Test {
public: // the gestures of the tables below drive it
    void SetUp() override {
        // Each test gets a fresh directory with a Datas subfolder.
        m_dir = testsupport::freshTestDir("orbedit-editcmd-");
        fs::create_directories(m_dir / "Datas");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The database is written to disk and then opened through the menu, just as a user would pick
    // the file. The discard choice and the Yes answer cover a file already loaded by an earlier
    // `open`. The scripted answers are cleared afterwards so none of them carries into the test.
    void open(const core::ChannelDatabase& db, const std::string& name = "main.zcn") {
        const fs::path p = m_dir / name;
        ASSERT_EQ(core::AtomicFile::write(p, core::ChannelFileWriter::build(db).bytes), core::AtomicFile::Status::Ok);
        user.openFiles.push_back(p.string());
        // A file already loaded: its unsaved changes are discarded, or "a file is already loaded" answered Yes.
        user.saveChoices = {app::SaveChoice::Discard};
        user.yesNoAnswers.push_front(true);
        ASSERT_TRUE(session.OpenClick(app::Sender::MenuEntry));
        user.clear();
        user.yesNoAnswers.clear();
        user.saveChoices.clear();
    }
    // The update file is opened through its own menu entry, `M_OpenClick`, and sits beside the
    // main file.
    void openUpdate(const core::ChannelDatabase& db) {
        const fs::path p = m_dir / "update.zcn";
        ASSERT_EQ(core::AtomicFile::write(p, core::ChannelFileWriter::build(db).bytes), core::AtomicFile::Status::Ok);
        user.openFiles.push_back(p.string());
        ASSERT_TRUE(session.M_OpenClick(app::Sender::MenuEntry));
        user.clear();
    }
    // The bytes the session would write now, without saving.
    std::vector<std::uint8_t> written() {
        // The probe file is rewritten on each call, and its bytes serve as the fingerprint of the
        // whole document. The dereference expects the read to succeed.
        const fs::path p = m_dir / "probe.zcn";
        EXPECT_TRUE(session.Create_NewFile(p, false));
        return *core::AtomicFile::read(p);
    }
    // The panel the next command shows is filled by `fill`, then Apply is pressed.
    template <typename Fill> void onApply(int expectedTag, Fill fill) {
        // The panel tag selects the Apply button: 101 for satellites, 102 for transponders,
        // anything else for channels. `fill` is captured by value so it outlives the caller, and
        // the Apply result is left in `applied`.
        user.onPanel = [this, expectedTag, fill](int tag) {
            ASSERT_EQ(tag, expectedTag);
            fill();
            applied = tag == 101   ? sats().BtnApplySatClick()
                      : tag == 102 ? tps().BtnApplyTslClick()
                                   : chans().BtnApplyChanClick();
        };
    }
    // `dataRows` is read from the working grid, so `gridId` must name a grid the favourite
    // commands hold.
    GridCursor at(int gridId, int row) {
        GridCursor c;
        c.grid = gridId;
        c.row = row;
        c.dataRows = session.favouriteCommands().workingGrid(gridId)->dataRowCount();
        return c;
    }
    std::vector<int> rowSlots(int list) const {
        std::vector<int> out;
        for (const FavouriteRow& r : session.favourites().grid(list).rows()) {
            out.push_back(r.slot);
        }
        return out;
    }
    // The channel panel as a new TV channel on the selected transponder is entered.
    void enterNewChannel(const std::string& name, const std::array<bool, 5>& lists) {
        // Every field is set as typed text, so the panel's own parsing runs on the values.
        edit::ChannelPanel& p = chans().panel();
        p.chName = name;
        p.serID = "4242";
        p.vPid = "512";
        p.aPid = "650";
        p.pcrPid = "512";
        p.rgType = "TV";
        p.rgCA = "Free To Air";
        p.cFav = lists;
    }
    // The display order, the catalogue and the grids the views show are what a fresh fill of the data shows with
    // the same selections made again.
    void expectViewsOfTheData(const char* when) {
        // A model built fresh from the data and given the same selections is the reference. Equal
        // views show that the session's updates after undo or redo match a full rebuild.
        SCOPED_TRACE(when);
        views::ViewModel fresh(session.mainDb());
        fresh.Fill_All();
        fresh.restore(session.views().state());
        EXPECT_EQ(session.views().displayOrder().serviceSlots(), fresh.displayOrder().serviceSlots());
        EXPECT_EQ(session.views().catalog(), fresh.catalog());
        EXPECT_EQ(session.views().tvGrid().serviceSlots(), fresh.tvGrid().serviceSlots());
        EXPECT_EQ(session.views().radioGrid().serviceSlots(), fresh.radioGrid().serviceSlots());
    }
    app::SatelliteCommands& sats() { return edits.satellites(); }
    app::TransponderCommands& tps() { return edits.transponders(); }
    app::ChannelCommands& chans() { return edits.channels(); }

    fs::path m_dir;
    testsupport::ScriptedUser user;
    app::EditorSession session{user, app::AppFolders::under(m_dir)};
    app::EditCommands edits{session};
    // `applied` is set by the `onApply` callback. Tests that press Apply more than once reset it
    // between presses.
    bool applied = false;
};

// `name` becomes the test name, and `undoText` is the label the history must show. `prepare` runs
// before any snapshot is taken, so its selections are part of the state undo must restore.
struct Edit {
    const char* name;
    const char* undoText;
    std::function<void(EditSession&)> prepare; // selects what the command acts on
    std::function<void(EditSession&)> run;
};

class EveryEdit : public EditSession, public ::testing::WithParamInterface<Edit> {};

} // namespace

TEST_P(EveryEdit, IsOneStepThatUndoAndRedoTakeBackExactly) {
    open(standardDatabase());
    GetParam().prepare(*this);
    const views::ViewState viewBefore = session.views().state();
    const std::vector<views::ListEntry> channelsBefore = session.views().chanList().entries();
    const auto before = written();
    std::array<std::vector<FavouriteRow>, 5> listsBefore;
    for (int k = 0; k < 5; ++k) {
        listsBefore[k] = session.favourites().grid(k).rows();
    }
    // Two Yes answers cover the deletions. Deleting a satellite asks twice, as a later test shows.
    user.yesNoAnswers = {true, true};

    GetParam().run(*this);
    const auto after = written();
    // An edit that leaves the bytes unchanged would make the undo checks below pass trivially.
    ASSERT_NE(after, before) << "the edit changed nothing";
    ASSERT_EQ(session.history().count(), 1) << "one edit, one step";
    EXPECT_EQ(session.history().undoText(), GetParam().undoText);
    // gtest streams the message only on failure, so `front()` is reached only when messages exist.
    EXPECT_TRUE(user.messages.empty()) << user.messages.front().text;

    session.undo();
    EXPECT_EQ(written(), before);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(session.favourites().grid(k).rows(), listsBefore[k]) << "list " << k + 1;
    }
    EXPECT_EQ(session.views().state(), viewBefore);
    EXPECT_EQ(session.views().chanList().entries(), channelsBefore);
    expectViewsOfTheData("undone");
    // After undo the document is back at its opened state, so it must not count as modified.
    EXPECT_FALSE(session.isModified());
    session.redo();
    EXPECT_EQ(written(), after);
    expectViewsOfTheData("redone");
}

INSTANTIATE_TEST_SUITE_P(
    Editors, EveryEdit,
    ::testing::Values(
        Edit{"AddSatellite", "Add satellite", [](EditSession&) {},
             [](EditSession& t) {
                 // Command tag 1 adds, 2 changes and 3 deletes, for satellites, transponders and
                 // channels alike.
                 t.onApply(101, [&t] {
                     edit::SatellitePanel& p = t.sats().panel();
                     p.eSatName = "Hispasat";
                     p.eSatPos = "30,0";
                     p.rgSatWE = "West";
                     t.sats().rgSatLNBClick("Universal");
                     t.sats().rgDiseqcClick("Switch 1.0");
                     p.rgPort = "Port C";
                 });
                 ASSERT_TRUE(t.sats().SatSettingClick(1));
                 ASSERT_TRUE(t.applied);
                 const views::ListEntry* selected = t.session.views().satList().selected();
                 ASSERT_NE(selected, nullptr);
                 // The standard database holds satellites 0 to 3, so the added one takes slot 4.
                 EXPECT_EQ(selected->tag, 4) << "the new satellite is selected";
                 EXPECT_EQ(selected->caption, "Hispasat");
             }},
        Edit{"ChangeSatellite", "Change satellite", [](EditSession& t) { ASSERT_TRUE(t.edits.selectSatellite(2)); },
             [](EditSession& t) {
                 // Positions are stored in tenths of a degree: "130,5" becomes 1305.
                 t.onApply(101, [&t] {
                     t.sats().panel().eSatName = "Eutelsat 130,5";
                     t.sats().panel().eSatPos = "130,5";
                     t.sats().rgSatLNBClick("User");
                     t.sats().panel().MaskEdit2 = "09750";
                     t.sats().panel().MaskEdit3 = "10700";
                 });
                 ASSERT_TRUE(t.sats().SatSettingClick(2));
                 EXPECT_EQ(t.session.mainDb().satellite(2).position(), 1305);
                 EXPECT_EQ(t.session.views().satList().selected()->tag, 2);
             }},
        Edit{"DeleteSatellite", "Delete satellite", [](EditSession& t) { ASSERT_TRUE(t.edits.selectSatellite(1)); },
             [](EditSession& t) {
                 // Satellite 1 holds transponders 1, 5, 9, 13, 17 and 21, so 24 − 6 leaves 18.
                 // Among services 0 to 79, transponders 1 and 5 carry 4 services each and the
                 // other four carry 3 each, so 80 − 20 leaves 60.
                 ASSERT_TRUE(t.sats().SatSettingClick(3));
                 EXPECT_EQ(t.session.mainDb().satelliteCount(), 3);
                 EXPECT_EQ(t.session.mainDb().transponderCount(), 18);
                 EXPECT_EQ(t.session.mainDb().serviceCount(), 60);
             }},
        Edit{"AddTransponder", "Add transponder", [](EditSession& t) { ASSERT_TRUE(t.edits.selectSatellite(2)); },
             [](EditSession& t) {
                 // The 24 existing transponders take slots 0 to 23, so the new one takes slot 24.
                 t.onApply(102, [&t] {
                     edit::TransponderPanel& p = t.tps().panel();
                     p.rgPol = "Vertical";
                     p.rgFec = "3/4";
                     p.EditFreq = "11778";
                     p.EditRate = "27500";
                 });
                 ASSERT_TRUE(t.tps().TpSettingClick(1));
                 ASSERT_TRUE(t.applied);
                 EXPECT_EQ(t.session.views().state().transponder, 24) << "the new transponder is selected";
                 EXPECT_EQ(t.session.views().tpList().selected()->caption, "11778 V 27500 3/4");
             }},
        Edit{"ChangeTransponder", "Change transponder",
             [](EditSession& t) { ASSERT_TRUE(t.edits.selectTransponder(6)); },
             [](EditSession& t) {
                 // The frequency is typed in MHz and stored ×1000, so 12603 becomes 12603000.
                 t.onApply(102, [&t] { t.tps().panel().EditFreq = "12603"; });
                 ASSERT_TRUE(t.tps().TpSettingClick(2));
                 EXPECT_EQ(t.session.mainDb().transponder(6).frequency(), 12603000u);
                 EXPECT_EQ(t.session.views().state().transponder, 6);
             }},
        Edit{"DeleteTransponder", "Delete transponder",
             [](EditSession& t) { ASSERT_TRUE(t.edits.selectTransponder(6)); },
             [](EditSession& t) {
                 // Transponder 6 carries services 6, 30, 54 and 78, so deleting it leaves 80 − 4 =
                 // 76.
                 ASSERT_TRUE(t.tps().TpSettingClick(3));
                 EXPECT_EQ(t.session.mainDb().transponder(6).satellite(), core::TransponderRecord::kDeleted)
                     << "a hole until the next compaction";
                 EXPECT_EQ(t.session.mainDb().serviceCount(), 76);
             }},
        Edit{"AddChannel", "Add channel", [](EditSession& t) { ASSERT_TRUE(t.edits.selectTransponder(6)); },
             [](EditSession& t) {
                 // The ticks pick lists 1 and 3. The new channel takes slot 80 and is appended at
                 // the end of both lists.
                 t.onApply(103, [&t] {
                     t.enterNewChannel("Nouvelle chaîne", {true, false, true, false, false});
                     t.chans().panel().proName = "Orbedit";
                 });
                 ASSERT_TRUE(t.chans().ChanSettingClick(1));
                 ASSERT_TRUE(t.applied);
                 EXPECT_EQ(t.session.views().state().channel, 80) << "the new channel is selected";
                 EXPECT_EQ(t.rowSlots(0).back(), 80);
                 EXPECT_EQ(t.rowSlots(2).back(), 80);
             }},
        Edit{"ChangeChannel", "Change channel", [](EditSession& t) { ASSERT_TRUE(t.edits.selectChannel(13)); },
             [](EditSession& t) {
                 // Service 13 sits in list 1 only, which the panel's ticks must show before they
                 // are moved to list 2.
                 t.onApply(103, [&t] {
                     edit::ChannelPanel& p = t.chans().panel();
                     EXPECT_EQ(p.cFav, (std::array<bool, 5>{true, false, false, false, false}));
                     p.chName = "Renamed";
                     p.cFav = {false, true, false, false, false};
                     p.eFav = "Ignored title";
                 });
                 ASSERT_TRUE(t.chans().ChanSettingClick(2));
                 EXPECT_EQ(t.session.views().state().channel, 13);
                 EXPECT_EQ(t.rowSlots(1).back(), 13);
             }},
        Edit{"ChangeChannelToRadio", "Change channel", [](EditSession& t) { ASSERT_TRUE(t.edits.selectChannel(13)); },
             [](EditSession& t) {
                 t.onApply(103, [&t] {
                     t.chans().panel().rgType = "Radio";
                     t.chans().panel().proName = "Radio bouquet";
                 });
                 ASSERT_TRUE(t.chans().ChanSettingClick(2));
                 const std::vector<int>& radio = t.session.views().radioGrid().serviceSlots();
                 EXPECT_NE(std::find(radio.begin(), radio.end(), 13), radio.end());
             }},
        Edit{"DeleteChannel", "Delete channel", [](EditSession& t) { ASSERT_TRUE(t.edits.selectChannel(13)); },
             [](EditSession& t) {
                 // List 1 held 0, 13, 26, 39, 52 and 65. With 13 gone, every later slot drops by
                 // one.
                 ASSERT_TRUE(t.chans().ChanSettingClick(3));
                 EXPECT_EQ(t.rowSlots(0), (std::vector<int>{0, 25, 38, 51, 64})) << "slots above 13 follow down";
                 EXPECT_EQ(t.session.views().state().channel, -1);
             }},
        Edit{"ChangeFromAFavouritesGrid", "Change channel", [](EditSession&) {},
             [](EditSession& t) {
                 // Row 5 of list 2 is service (13·5 + 101) % 80 = 6. Opened from that grid, the
                 // panel shows list 2's title, and a changed title renames list 2.
                 t.onApply(103, [&t] {
                     edit::ChannelPanel& p = t.chans().panel();
                     EXPECT_EQ(p.cFav, (std::array<bool, 5>{false, true, false, false, false}));
                     EXPECT_EQ(p.eFav, "List 2");
                     p.eFav = "Sports";
                 });
                 ASSERT_TRUE(t.session.favouriteCommands().openChannelPanel(t.at(grid::kFavList1 + 1, 5)));
                 EXPECT_EQ(t.session.favourites().title(1), "Sports");
             }},
        Edit{"ChangeFromTheTvGridKeepsEveryList", "Change channel", [](EditSession&) {},
             [](EditSession& t) {
                 // The cursor stands on a TV grid row made for service 13. Applying with list 1
                 // still ticked must keep that list's row.
                 t.onApply(103, [&t] {
                     EXPECT_EQ(t.chans().panel().cFav, (std::array<bool, 5>{true, false, false, false, false}));
                     t.chans().panel().chName = "Renamed";
                 });
                 GridCursor c;
                 c.grid = grid::kTVList;
                 c.row = 0;
                 c.dataRows = 1;
                 c.service = FavouriteRow::forService(t.session.mainDb(), 13);
                 ASSERT_TRUE(t.session.favouriteCommands().openChannelPanel(c));
                 EXPECT_NE(t.session.favourites().grid(0).findSlot(13), -1);
                 EXPECT_EQ(t.session.mainDb().service(13).serviceName(), "Renamed");
             }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditSession, RefusalsShowTheEditorsTextsAndChangeNothing) {
    struct Case {
        const char* name;
        core::ChannelDatabase db;
        std::function<bool(EditSession&)> command;
        std::string message; // "" when the refusal only shows in the status bar
    };
    // Switching to the provider page sets up the cases refused for that page.
    const auto onProviderPage = [](EditSession& t) { t.session.viewCommands().pcByChange(views::PageProvider); };
    std::vector<Case> cases;
    // At 80 satellites, adding another is refused with this message.
    cases.push_back({"80 satellites", testsupport::makeDatabase(core::ReceiverModel::Model2, 80, 100, 50, 0),
                     [](EditSession& t) { return t.sats().SatSettingClick(1); },
                     "Ajout impossible. Maximum de nombre satellite possible atteint...\r\n"
                     "Adding impossible. Maximum number of possible satellite reached."});
    // At 5000 services the service table is full, so adding a channel is refused.
    cases.push_back({"full service table", testsupport::makeDatabase(core::ReceiverModel::Model2, 3, 12, 5000, 0),
                     [](EditSession& t) {
                         t.edits.selectTransponder(0);
                         return t.chans().ChanSettingClick(1);
                     },
                     "Sorry You have reached the maximum number of channels to add (5000)"});
    cases.push_back({"channel added on the provider page", standardDatabase(),
                     [onProviderPage](EditSession& t) {
                         onProviderPage(t);
                         return t.chans().ChanSettingClick(1);
                     },
                     "You need to 'Transponder Mode' to perform this operation. The program will place you in this "
                     "mode. Select the satellite and then try again."});
    cases.push_back({"satellite deleted on the provider page", standardDatabase(),
                     [onProviderPage](EditSession& t) {
                         onProviderPage(t);
                         return t.sats().SatSettingClick(3);
                     },
                     "You need to 'Transponder Mode' to perform this operation. The program will place you in this "
                     "mode. Select the satellite and then try again."});
    cases.push_back({"satellite without transponders",
                     testsupport::makeDatabase(core::ReceiverModel::Model2, 5, 4, 20, 0),
                     [](EditSession& t) {
                         t.edits.selectSatellite(4);
                         return t.chans().ChanSettingClick(1);
                     },
                     "Select (or create) first, a transponder and then repeat the operation!"});
    // Changing (2) and deleting (3) both need a selected channel. Selecting only a transponder
    // triggers the refusal.
    for (int tag : {2, 3}) {
        cases.push_back({"no channel selected", standardDatabase(),
                         [tag](EditSession& t) {
                             t.edits.selectTransponder(3);
                             return t.chans().ChanSettingClick(tag);
                         },
                         "You must select the channel to change or delete."});
    }
    // This is the one case refused only in the status bar, which must mention the 200.
    cases.push_back({"200 transponders on the satellite",
                     testsupport::makeDatabase(core::ReceiverModel::Model1, 1, 200, 10, 0),
                     [](EditSession& t) {
                         t.edits.selectSatellite(0);
                         return t.tps().TpSettingClick(1);
                     },
                     ""});
    // Each case reopens its own database, and `open` discards the file loaded before it.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.db);
        const auto before = written();
        user.yesNoAnswers = {true, true};
        EXPECT_FALSE(c.command(*this));
        EXPECT_TRUE(user.panels.empty());
        EXPECT_TRUE(user.questions.empty());
        if (c.message.empty()) {
            EXPECT_TRUE(user.messages.empty());
            EXPECT_NE(user.lastStatus().find("200"), std::string::npos) << "the status bar says why";
        } else {
            ASSERT_EQ(user.messages.size(), 1u);
            EXPECT_EQ(user.messages[0].text, c.message);
        }
        EXPECT_EQ(session.history().count(), 0);
        EXPECT_EQ(written(), before);
        // The page is checked in every case, including those that start on the transponder page.
        EXPECT_EQ(session.views().page(), views::PageTransponder) << "v_014 switches to the transponder page";
    }
}

// The first Apply with "11a78" is refused with a warning that quotes the text, and the panel stays
// open. The mended entry is then stored at slot 24. `tries` shows the panel was shown only once.
TEST_F(EditSession, AnEntryThatCannotBeStoredKeepsThePanelOpenUntilItIsMended) {
    open(standardDatabase());
    ASSERT_TRUE(edits.selectSatellite(1));
    int tries = 0;
    user.onPanel = [&](int) {
        tps().panel().EditFreq = "11a78";
        tps().panel().EditRate = "27500";
        EXPECT_FALSE(tps().BtnApplyTslClick());
        EXPECT_EQ(user.panelCloses, 0) << "the panel stays open";
        ++tries;
        tps().panel().EditFreq = "11778";
        EXPECT_TRUE(tps().BtnApplyTslClick());
        EXPECT_EQ(user.panelCloses, 1);
    };
    ASSERT_TRUE(tps().TpSettingClick(1));
    EXPECT_EQ(tries, 1);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].kind, app::MessageKind::Warning);
    EXPECT_NE(user.messages[0].text.find("11a78"), std::string::npos);
    EXPECT_EQ(session.mainDb().transponder(24).frequency(), 11778000u);
    EXPECT_EQ(session.history().count(), 1);
}

// Examples: "19,2" becomes 192 and "5" becomes 50. "180.0" shows that a dot is also read as the
// decimal sign. "1800" reads as 1800 degrees and is refused.
TEST_F(EditSession, PositionsUpTo180DegreesAreTakenAndOthersRefused) {
    open(standardDatabase());
    const struct {
        const char* typed;
        int stored; // -1: refused
    } cases[] = {{"19,2", 192}, {"05,0", 50}, {"5", 50},   {"130,5", 1305}, {"180.0", 1800},
                 {"180,1", -1}, {"1800", -1}, {"abc", -1}, {"", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts with satellite 0 selected again, cleared messages, and `applied` reset.
        ASSERT_TRUE(edits.selectSatellite(0));
        user.clear();
        onApply(101, [&] { sats().panel().eSatPos = c.typed; });
        applied = false;
        // The command returns true even when the entry is refused. Only `applied` and the message
        // tell a refusal apart.
        ASSERT_TRUE(sats().SatSettingClick(2));
        EXPECT_EQ(applied, c.stored >= 0);
        if (c.stored >= 0) {
            EXPECT_EQ(session.mainDb().satellite(0).position(), c.stored);
        } else {
            EXPECT_EQ(user.messages.size(), 1u);
        }
    }
}

// Cancel closes the channel panel without writing. For the satellite, the first Yes leads to a
// second question, whose No stops the deletion. A channel deletion asks once.
TEST_F(EditSession, CancelWritesNothingAndAnsweringNoDeletesNothing) {
    open(standardDatabase());
    const auto before = written();
    ASSERT_TRUE(edits.selectChannel(13));
    user.onPanel = [&](int) {
        chans().panel().chName = "Typed but cancelled";
        chans().BtnCancelChanClick();
    };
    ASSERT_TRUE(chans().ChanSettingClick(2));
    user.onPanel = nullptr;
    ASSERT_TRUE(edits.selectSatellite(1));
    user.yesNoAnswers = {true, false};
    EXPECT_FALSE(sats().SatSettingClick(3));
    ASSERT_EQ(user.questions.size(), 2u);
    EXPECT_EQ(user.questions[0].text, "Do you want to remove the satellite Sat 1 ?");
    EXPECT_EQ(user.questions[1].text, "SECOND AND LAST WARNING! Do you want to remove the satellite ");
    user.yesNoAnswers = {false};
    ASSERT_TRUE(edits.selectChannel(13));
    EXPECT_FALSE(chans().ChanSettingClick(3));
    EXPECT_EQ(user.questions.back().text, "Do you really want to delete this channel ?");
    EXPECT_EQ(written(), before);
    EXPECT_EQ(session.history().count(), 0);
}

// Opening a channel from the channel list loads the title of the list it stands under, so an Apply without edits
// leaves that title alone instead of writing whatever the field showed last.
TEST_F(EditSession, ChangingFromTheChannelListKeepsTheOriginListsTitle) {
    open(standardDatabase());
    const auto before = written();
    // The title field shows list 2's title after a look at a channel of list 2.
    user.onPanel = [&](int) { chans().BtnCancelChanClick(); };
    // Opening and cancelling a list 2 row leaves "List 2" in the title field.
    ASSERT_TRUE(session.favouriteCommands().openChannelPanel(at(grid::kFavList1 + 1, 0)));
    ASSERT_EQ(chans().panel().eFav, "List 2");
    // Service 13 stands under list 1, so selecting it from the channel list must load "List 1"
    // into the field.
    ASSERT_TRUE(edits.selectChannel(13));
    onApply(103, [&] { EXPECT_EQ(chans().panel().eFav, "List 1"); });
    ASSERT_TRUE(chans().ChanSettingClick(2));
    EXPECT_TRUE(applied);
    EXPECT_EQ(session.favourites().title(0), "List 1");
    EXPECT_EQ(written(), before);
    EXPECT_EQ(session.history().count(), 0) << "an Apply that changes nothing is no step";
}

// An empty name and a shared name leave nothing to tell the satellites apart except their slots.
TEST_F(EditSession, RecordsAreFoundBySlotWhateverTheSatellitesAreCalled) {
    core::ChannelDatabase db = standardDatabase();
    core::SatelliteRecord s1 = db.satellite(1);
    s1.setName("");
    db.setSatellite(1, s1);
    for (int s : {2, 3}) {
        core::SatelliteRecord r = db.satellite(s);
        r.setName("Twin");
        db.setSatellite(s, r);
    }
    open(db);
    // For slots below 4, service s lies on transponder s, and transponder s lies on satellite s.
    for (int slot : {1, 2, 3}) {
        SCOPED_TRACE(slot);
        // Service `slot` sits on transponder `slot`, which sits on satellite `slot`.
        ASSERT_TRUE(edits.selectChannel(slot));
        EXPECT_EQ(session.views().satList().selected()->tag, slot);
        onApply(103, [&] { chans().panel().chName = "On satellite " + std::to_string(slot); });
        ASSERT_TRUE(chans().ChanSettingClick(2));
        EXPECT_EQ(session.mainDb().service(slot).serviceName(), "On satellite " + std::to_string(slot));
    }
    // Renamed to an empty name, the satellite still leads to its transponders.
    ASSERT_TRUE(edits.selectSatellite(2));
    // A name made only of blanks is stored as "Noname (" followed by the slot and ")".
    onApply(101, [&] { sats().panel().eSatName = "  "; });
    ASSERT_TRUE(sats().SatSettingClick(2));
    EXPECT_EQ(session.mainDb().satellite(2).name(), "Noname (2)");
    EXPECT_TRUE(edits.selectTransponder(6));
}

TEST_F(EditSession, UntickingAListThatHoldsAServiceTwiceRemovesEveryRow) {
    core::ChannelDatabase db = standardDatabase();
    // Appending service 13 a second time gives list 1 seven rows instead of six.
    db.appendFavourite(13, 0);
    open(db);
    ASSERT_EQ(session.favourites().grid(0).dataRowCount(), 7);
    ASSERT_TRUE(edits.selectChannel(13));
    // Unticking list 1 removes both rows of 13. No service is deleted, so the other slots keep
    // their numbers.
    onApply(103, [&] { chans().panel().cFav[0] = false; });
    ASSERT_TRUE(chans().ChanSettingClick(2));
    EXPECT_EQ(rowSlots(0), (std::vector<int>{0, 26, 39, 52, 65}));
    session.undo();
    EXPECT_EQ(session.favourites().grid(0).dataRowCount(), 7);
}

TEST_F(EditSession, OverlongTextsAreCutToTheirFields) {
    open(standardDatabase());
    ASSERT_TRUE(edits.selectSatellite(0));
    // Satellite names are cut to 20 characters.
    onApply(101, [&] { sats().panel().eSatName = "Satellite with a long name"; });
    ASSERT_TRUE(sats().SatSettingClick(2));
    EXPECT_EQ(session.mainDb().satellite(0).name(), "Satellite with a lon");
    ASSERT_TRUE(edits.selectChannel(4));
    onApply(103, [&] {
        chans().panel().chName = "A channel name of thirty-five chars";
        chans().panel().proName = "Provider of 24 letters..";
        chans().panel().eFav = "A favourites title of 30 chars";
    });
    // The channel name is cut to 30 characters, whose last is a blank that is then dropped,
    // leaving 29. The provider name and the list title are cut to 20 characters each.
    ASSERT_TRUE(chans().ChanSettingClick(2));
    const core::ServiceRecord& s = session.mainDb().service(4);
    EXPECT_EQ(s.serviceName(), "A channel name of thirty-five") << "the blank the cut left goes";
    EXPECT_EQ(s.providerName(), "Provider of 24 lette");
    EXPECT_EQ(session.favourites().title(4), "A favourites title o") << "service 4 is in list 5";
}

TEST_F(EditSession, RowsOfTheUpdateFileOpenReadOnly) {
    open(standardDatabase());
    // The update database is small, and its ids are moved out of the main file's range.
    core::ChannelDatabase update = testsupport::makeDatabase(core::ReceiverModel::Model2, 2, 4, 10, 3);
    for (int s = 0; s < update.serviceCount(); ++s) {
        update.service(s).setServiceId(static_cast<std::uint16_t>(40000 + s)); // no twin in the main file
    }
    openUpdate(update);
    const auto before = written();
    // The first row of the update grid comes from the update file.
    const FavouriteRow row = session.updateFavourites().grid(0).rows().front();
    ASSERT_TRUE(row.fromUpdate);
    bool shown = false;
    user.onPanel = [&](int) {
        shown = true;
        // The panel is read-only, its Apply is refused, and only Cancel closes it.
        EXPECT_TRUE(chans().panel().readOnly);
        EXPECT_EQ(chans().panel().chName, "Channel 0 HD");
        EXPECT_FALSE(chans().BtnApplyChanClick());
        chans().BtnCancelChanClick();
    };
    ASSERT_TRUE(session.favouriteCommands().openChannelPanel(at(grid::kUpdateFavList1, 0)));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(chans().panel().readOnly) << "cleared when the panel closed";
    EXPECT_EQ(written(), before);
    EXPECT_EQ(session.history().count(), 0);
}

TEST_F(EditSession, KeysOfTheListsRunTheCommands) {
    open(standardDatabase());
    // Every panel is cancelled at once, so each key is checked only for the panel it opens.
    user.onPanel = [&](int tag) {
        if (tag == 101) {
            sats().BtnCancelSatClick();
        } else if (tag == 102) {
            tps().BtnCancelTslClick();
        } else {
            chans().BtnCancelChanClick();
        }
    };
    ASSERT_TRUE(edits.selectChannel(13));
    // Insert on the satellite list, Return on the transponder list, and Return and Insert on the
    // channel list each open a panel. A letter key opens nothing and returns false.
    EXPECT_TRUE(sats().SatListKeyDown(app::listkey::kInsert));
    EXPECT_TRUE(tps().TpListKeyDown(app::listkey::kReturn));
    EXPECT_TRUE(chans().ChanListKeyDown(app::listkey::kReturn));
    EXPECT_TRUE(chans().ChanListKeyDown(app::listkey::kInsert));
    EXPECT_FALSE(chans().ChanListKeyDown('A'));
    EXPECT_EQ(user.panels, (std::vector<int>{101, 102, 103, 103}));
    EXPECT_EQ(user.panelCloses, 4);
    // One Yes answers the single question of a channel deletion.
    user.yesNoAnswers = {true};
    ASSERT_TRUE(edits.selectChannel(13));
    EXPECT_TRUE(chans().ChanListKeyDown(app::listkey::kDelete));
    EXPECT_EQ(session.history().undoText(), "Delete channel");
}

// Deleting a satellite of a random database (names missing or shared, transponder holes, services pointing
// nowhere, lists holding a service twice) and undoing it gives back the same file; every favourites row left
// names a service that is still there.
TEST_F(EditSession, DeletingSatellitesOfRandomDatabasesIsUndoneExactly) {
    // The fixed seed repeats the same twelve databases on every run. Each round writes to its own
    // file name.
    std::mt19937 rng(20240610);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        open(edittest::randomDatabase(rng), "random" + std::to_string(round) + ".zcn");
        const int entries = session.views().satList().count();
        ASSERT_GT(entries, 0);
        // The satellite is picked by the tag of a random entry in the satellite list.
        const int slot = session.views().satList().entry(static_cast<int>(rng() % entries)).tag;
        ASSERT_TRUE(edits.selectSatellite(slot));
        const auto before = written();
        user.yesNoAnswers = {true, true};
        ASSERT_TRUE(sats().SatSettingClick(3));
        const core::ChannelDatabase& db = session.mainDb();
        // After a satellite deletion the transponder table holds no kDeleted holes.
        for (int t = 0; t < db.transponderCount(); ++t) {
            EXPECT_NE(db.transponder(t).satellite(), core::TransponderRecord::kDeleted) << "compacted";
        }
        for (int k = 0; k < 5; ++k) {
            for (const FavouriteRow& r : session.favourites().grid(k).rows()) {
                // Rows that name a main service must point inside the table, at a record that
                // still has that row's name.
                if (r.namesMainService()) {
                    EXPECT_LT(r.slot, db.serviceCount());
                    EXPECT_EQ(r.name, db.service(r.slot).serviceName());
                }
            }
        }
        const auto after = written();
        session.undo();
        EXPECT_EQ(written(), before);
        session.redo();
        EXPECT_EQ(written(), after);
    }
}

// Random chains of edits on random databases (holes in the transponder table, services pointing nowhere, shared
// names): deletions of channels, transponders and satellites, renames, added channels, clean-ups with random
// options, favourites gestures (moves between lists, Ctrl+Up/Down, rows dropped from the TV grid, deletions),
// merges of a satellite of an update file, scan tables imported and the favourites of another file applied, one
// after the other. Nothing changes without a step; undo takes the chain back one step at a time and redo forward
// again, each file written on the way being the one written when the chain passed there.
TEST_F(EditSession, RandomChainsOfEditsAreUndoneAndRedoneStepByStep) {
    std::mt19937 rng(20261214);
    // `pick(n)` gives a value from 0 to n − 1, so n must be at least 1.
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // The model alternates between rounds, and rounds 0, 1, 4 and 5 also open an update file.
        const auto model = round % 2 == 0 ? core::ReceiverModel::Model2 : core::ReceiverModel::Model1;
        open(edittest::randomDatabase(rng, {}, model), "chain" + std::to_string(round) + ".zcn");
        const bool update = round % 4 < 2;
        if (update) {
            openUpdate(testsupport::makeUpdateDatabase(session.mainDb()));
        }
        // `files[i]` holds the bytes after i steps, and `files[0]` the bytes as opened.
        std::vector<std::vector<std::uint8_t>> files{written()};
        std::vector<std::string> done;
        for (int step = 0; step < 16; ++step) {
            const core::ChannelDatabase& db = session.mainDb();
            app::FavouriteCommands& favourites = session.favouriteCommands();
            const int list = pick(5);
            const int rows = session.favourites().grid(list).dataRowCount();
            // An action whose condition fails does nothing, and `what` stays empty.
            const int action = pick(12);
            // Three Yes answers cover the two questions of a satellite deletion with one to spare.
            user.yesNoAnswers = {true, true, true};
            std::string what;
            if (action == 0 && db.serviceCount() > 0 && edits.selectChannel(pick(db.serviceCount()))) {
                what = "delete channel";
                chans().ChanSettingClick(3);
            } else if (action == 1 && db.transponderCount() > 0 &&
                       edits.selectTransponder(pick(db.transponderCount()))) {
                what = "delete transponder";
                tps().TpSettingClick(3);
            } else if (action == 2 && session.views().satList().count() > 0) {
                const int slot = session.views().satList().entry(pick(session.views().satList().count())).tag;
                if (edits.selectSatellite(slot)) {
                    what = "delete satellite";
                    sats().SatSettingClick(3);
                }
            } else if (action == 3 && db.serviceCount() > 0 && edits.selectChannel(pick(db.serviceCount()))) {
                what = "rename channel";
                onApply(103, [this, step] { chans().panel().chName = "Chain " + std::to_string(step); });
                chans().ChanSettingClick(2);
            } else if (action == 4 && db.transponderCount() > 0 &&
                       edits.selectTransponder(pick(db.transponderCount()))) {
                what = "add channel";
                const std::array<bool, 5> lists{pick(2) == 0, false, pick(2) == 0, false, false};
                onApply(103, [this, lists] { enterNewChannel("Added", lists); });
                chans().ChanSettingClick(1);
            } else if (action == 5) {
                what = "clean-up";
                edit::CleanOptions& o = session.cleanCommands().options();
                o.cbCleanTV = pick(2) == 0;
                o.cbCleanRad = pick(2) == 0;
                o.cbCleanData = pick(2) == 0;
                o.cbCleanTP = pick(2) == 0;
                o.cbCleanDup = pick(2) == 0;
                session.cleanCommands().BtnStartCleanClick();
                session.cleanCommands().BtnCloseCleanClick();
            } else if (action == 6 && rows > 1) {
                what = "shift rows";
                favourites.shiftRows(grid::kFavList1 + list, {pick(rows)}, pick(2) == 0 ? -1 : 1);
            } else if (action == 7 && db.serviceCount() > 0) {
                what = "drop from the TV grid";
                const FavouriteRow row = FavouriteRow::forService(db, pick(db.serviceCount()));
                // A drop position up to `rows` lets the new row land after the last one.
                favourites.dropRows(grid::kFavList1 + list, pick(rows + 1), {row}, grid::kTVList, {}, false);
            } else if (action == 8 && rows > 0) {
                const int row = pick(rows);
                const int other = pick(5);
                if (pick(2) == 0) {
                    what = "delete row";
                    favourites.favListDelete(at(grid::kFavList1 + list, row));
                } else if (other != list) {
                    what = "move row to another list";
                    const auto moved = session.favourites().grid(list).rowsAt({row});
                    // This takes the row from one list and drops it at the top of another.
                    favourites.dropRows(grid::kFavList1 + other, 0, moved, grid::kFavList1 + list, {row}, true);
                }
            } else if (action == 9 && update) {
                app::UpdateCommands& merges = session.updateCommands();
                const int entries = merges.comparison().satList().count();
                if (entries > 0) {
                    what = "merge";
                    merges.M_SatListItemClick(pick(entries));
                    merges.BtnStartUpClick();
                }
            } else if (action == 10 && session.views().satList().count() > 0) {
                const int slot = session.views().satList().entry(pick(session.views().satList().count())).tag;
                if (edits.selectSatellite(slot)) {
                    what = "import scan table";
                    user.openFiles = {testsupport::scanFixture("Near-19.2E").string()};
                    app::ScanTableCommands(session).mnuImportScanClick();
                }
            } else if (action == 11 && round > 0) {
                // The lists of the database the round before opened, as a reference.
                what = "apply favourites";
                // Earlier rounds' files stay in the directory, because the fixture's directory
                // lives for the whole test.
                session.exchangeCommands().applyFavouritesFrom(m_dir / ("chain" + std::to_string(round - 1) + ".zcn"));
                session.exchangeCommands().closeReport();
            }
            // The callback is reset so a rename or add filler cannot answer a later panel.
            user.onPanel = nullptr;
            const auto now = written();
            // A step that enters the history must add exactly one entry, and its bytes become the
            // next snapshot.
            if (session.history().count() > static_cast<int>(done.size())) {
                ASSERT_EQ(session.history().count(), static_cast<int>(done.size()) + 1) << what;
                done.push_back(what);
                files.push_back(now);
            } else if (now != files.back()) {
                // Only a Ctrl+Up/Down right after another folds into the step before.
                ASSERT_TRUE(what == "shift rows" && !done.empty() && done.back() == what) << what << " left no step";
                // A folded step updates the last snapshot instead of adding a new one.
                files.back() = now;
            }
        }
        // Undo walks back one step at a time, and each file written must match the snapshot taken
        // before that step.
        for (int i = static_cast<int>(done.size()); i > 0; --i) {
            session.undo();
            ASSERT_EQ(written(), files[static_cast<std::size_t>(i) - 1]) << "undo of " << done[i - 1] << ", step " << i;
        }
        // Redo replays forward, matching the snapshot taken after each step.
        for (std::size_t i = 0; i < done.size(); ++i) {
            session.redo();
            ASSERT_EQ(written(), files[i + 1]) << "redo of " << done[i] << ", step " << i + 1;
        }
    }
}
