// Opening and saving through the editor session, driven by a scripted user.
#include "app/EditorSession.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileWriter.h"
#include "core/EmptyModelFiles.h"
#include "support/FileSurgery.h"
#include "support/SampleDatabase.h"
#include "support/ScriptedUser.h"
#include "support/SessionTestAccess.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

using namespace orbedit;
using app::EditorSession;
using app::Sender;
using core::ReceiverModel;
namespace fs = std::filesystem;

namespace {

// A sample database is written with AtomicFile and opened through the session's menu entry, with
// the scripted user answering dialogs and questions from queues.
class SessionFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::freshTestDir("orbedit-session-");
        fs::create_directories(m_dir / "Datas");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path p = m_dir / name;
        EXPECT_EQ(core::AtomicFile::write(p, bytes), core::AtomicFile::Status::Ok);
        return p.string();
    }
    // The sample has 3 satellites, 12 transponders, 40 services and 6 rows per list, which the
    // counts in the tests below follow.
    std::string sample(const std::string& name, ReceiverModel m = ReceiverModel::Model1) {
        return write(name, core::ChannelFileWriter::build(testsupport::makeDatabase(m, 3, 12, 40, 6)).bytes);
    }
    bool open(const std::string& path) {
        user.openFiles.push_back(path);
        return session.OpenClick(Sender::MenuEntry);
    }

    fs::path m_dir;
    testsupport::ScriptedUser user;
    // The program folder is under the system temp directory, shared by these tests, while each
    // test's files sit in its own m_dir.
    EditorSession session{user, app::AppFolders::under(fs::temp_directory_path() / "orbedit-session-program")};
};

} // namespace

TEST_F(SessionFiles, OpeningAGoodFileShowsTheModelAndTheFavouritesTab) {
    const auto path = sample("good.zcn");
    ASSERT_TRUE(open(path));
    EXPECT_TRUE(session.isLoaded());
    EXPECT_EQ(session.shell().caption, "V.O.R.N ZUX+ v3.00 - Modèle detecté:  LUMEN/LUMEN E/TQ3S2");
    EXPECT_EQ(session.shell().pathLabel, "Source File: " + path);
    // Loading switches to tab 2 and starts browsing on the transponder page.
    EXPECT_EQ(session.shell().activeTab, 2);
    // Browsing starts on the transponder page with the first transponder's channels listed.
    EXPECT_EQ(session.views().page(), views::PageTransponder);
    EXPECT_GT(session.views().tpList().count(), 0);
    EXPECT_GT(session.views().chanList().count(), 0);
    // The proposed save name is the source file name with a ZUX_ prefix.
    EXPECT_EQ(session.saveFileName().filename(), "ZUX_good.zcn");
    EXPECT_EQ(session.mainDb().serviceCount(), 40);
    // The model warning is kept for files opened from the menu; see the received-file test for the
    // other sender.
    EXPECT_FALSE(session.transfer().skipModelWarning);
    ASSERT_EQ(user.openRequests.size(), 1u);
    EXPECT_EQ(user.openRequests[0].filter, "Fichier Chaine  (*.zcn)|*.ZCN");
    EXPECT_EQ(user.openRequests[0].title, "Ouvrir fichier chaines ZCN");
    EXPECT_TRUE(user.messages.empty());
    // The working lists were filled from the stored lists.
    EXPECT_EQ(session.favourites().grid(0).dataRowCount(), 6);
}

TEST_F(SessionFiles, ExtensionCheck) {
    const auto lower = sample("lower.zcn");
    // The first open asks nothing; each later open needs a queued Yes for the "already loaded"
    // question.
    EXPECT_TRUE(open(lower));
    const auto upper = sample("UPPER.ZCN");
    user.yesNoAnswers.push_back(true);
    EXPECT_TRUE(open(upper));
    const auto extra = sample("list.zcn.bak");
    user.yesNoAnswers.push_back(true);
    // An extension check that accepts .ZCN in any case still refuses a trailing .bak, after the
    // question has been answered Yes.
    EXPECT_FALSE(open(extra));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Erreur[0] : Mauvais format de fichier. ");
    EXPECT_EQ(user.messages[0].title, "Erreur Fichier");
    EXPECT_TRUE(session.isLoaded()) << "the file on screen stays loaded";
    EXPECT_EQ(user.lastStatus(), "File not loaded");
}

TEST_F(SessionFiles, CancellingTheDialogOrTheQuestionKeepsTheLoadedFile) {
    ASSERT_TRUE(open(sample("a.zcn")));
    user.clear();
    // nullopt plays a cancelled dialog: no question follows, and the loaded file stays.
    user.openFiles.push_back(std::nullopt);
    EXPECT_FALSE(session.OpenClick(Sender::MenuEntry));
    EXPECT_TRUE(user.questions.empty());
    EXPECT_TRUE(session.isLoaded());

    // No to "already loaded": nothing changes.
    EXPECT_FALSE(open(sample("b.zcn", ReceiverModel::Model2)));
    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(user.questions[0].text, "ATTENTION ! Un fichier est déjà chargé en mémoire. Continuer quand même ?");
    EXPECT_TRUE(session.isLoaded());
    EXPECT_EQ(session.mainDb().model(), ReceiverModel::Model1);
}

TEST_F(SessionFiles, AFailedLoadKeepsTheDatabaseOnScreen) {
    const auto good = sample("good.zcn");
    ASSERT_TRUE(open(good));
    const app::ShellState shownBefore = session.shell();
    auto bad = core::ChannelFileWriter::build(testsupport::makeDatabase(ReceiverModel::Model1, 2, 5, 9, 1)).bytes;
    const auto l = testsupport::FileLayout::of(bad, ReceiverModel::Model1);
    // One bit in the transponder block is flipped and the file resealed. The load is expected to
    // fail at the transponder CRC with the "Erreur Tp" title.
    bad[l.tpBlock + 20] ^= 0x40;
    testsupport::resealFile(bad);
    user.yesNoAnswers.push_back(true);
    EXPECT_FALSE(open(write("bad.zcn", bad)));
    EXPECT_EQ(user.lastStatus(), "Wrong TP DataBase CRC");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].title, "Erreur Tp");
    // The database on screen is still loaded, whole, with its caption, path label and views.
    EXPECT_TRUE(session.isLoaded());
    EXPECT_EQ(session.mainDb().serviceCount(), 40);
    EXPECT_EQ(session.mainDb().transponderCount(), 12);
    EXPECT_EQ(session.shell().caption, shownBefore.caption);
    EXPECT_EQ(session.shell().pathLabel, "Source File: " + good);
    EXPECT_EQ(session.loadedFile().path, good);
    EXPECT_GT(session.views().chanList().count(), 0);

    // A file refused before any check of its own leaves no stale "OK" of the last load in the status bar.
    user.clear();
    user.yesNoAnswers.push_back(true);
    // A three-byte file is refused before the database checks, and the status must read "File not
    // loaded" rather than the earlier load's result.
    EXPECT_FALSE(open(write("short.zcn", {1, 2, 3})));
    EXPECT_EQ(user.lastStatus(), "File not loaded");
    EXPECT_TRUE(session.isLoaded());
}

TEST_F(SessionFiles, UnreadableFileIsRefusedWithTheOpenMessage) {
    // Nothing is loaded, and an open of a missing file reports error 1 with its own title.
    EXPECT_FALSE(open((m_dir / "missing.zcn").string()));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Erreur[1] : Ne peut ouvrir le fichier ZCN.\n");
    EXPECT_EQ(user.messages[0].title, "Erreur fichier");
}

TEST_F(SessionFiles, SaveWritesWhatAFreshLoadReadsBackIdentically) {
    const auto path = sample("good.zcn");
    ASSERT_TRUE(open(path));
    const auto target = (m_dir / "out.zcn").string();
    user.saveFiles.push_back(target);
    ASSERT_TRUE(session.SaveClick());
    ASSERT_EQ(user.saveRequests.size(), 1u);
    EXPECT_EQ(user.saveRequests[0].fileName, "ZUX_good.zcn");
    EXPECT_EQ(user.saveRequests[0].title, "PEXA+ 2.03 - Save File...");
    EXPECT_EQ(user.saveRequests[0].filter, "Fichier Chaînes VORN (*.zcn)|*.ZCN");
    EXPECT_EQ(user.saveRequests[0].defaultSuffix, "zcn");
    // Saving reports success as the second-to-last status, then returns to Idle and shows a
    // message with the file name.
    EXPECT_EQ(user.statuses.at(user.statuses.size() - 2), "Le nouveau fichier a été créé avec succès.");
    EXPECT_EQ(user.lastStatus(), "Idle");
    EXPECT_EQ(user.messages.back().text, "out.zcn: Votre ficher a été créé avec succès.");
    // Saving an unchanged sample must give back the source bytes exactly.
    EXPECT_EQ(core::AtomicFile::read(target), core::AtomicFile::read(path));
    EXPECT_TRUE(session.isLoaded());
}

TEST_F(SessionFiles, SavingTheEmptyModelFilesReproducesThem) {
    for (const auto m : {ReceiverModel::Model1, ReceiverModel::Model2, ReceiverModel::Model3}) {
        // For each model, its empty template file opens and saves byte for byte unchanged.
        const auto path =
            write("empty" + std::to_string(core::modelNumber(m)) + ".zcn", core::EmptyModelFiles::file(m));
        user.yesNoAnswers.push_back(true);
        ASSERT_TRUE(open(path));
        const auto target = (m_dir / "saved.zcn").string();
        user.saveFiles.push_back(target);
        ASSERT_TRUE(session.SaveClick());
        EXPECT_EQ(core::AtomicFile::read(target), core::EmptyModelFiles::file(m));
    }
}

TEST_F(SessionFiles, SaveCancelAndNothingLoaded) {
    // With nothing loaded, saving shows a message and never opens the save dialog.
    session.mnuSave1Click();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Pas de fichier chaîne en mémoire...");
    EXPECT_TRUE(user.saveRequests.empty());

    ASSERT_TRUE(open(sample("good.zcn")));
    user.clear();
    // No save path is queued, so the dialog counts as cancelled: SaveClick is false and only
    // "Idle" is shown.
    EXPECT_FALSE(session.SaveClick());
    EXPECT_EQ(user.statuses, std::vector<std::string>{"Idle"});
}

TEST_F(SessionFiles, CompressionFailureLeavesTheExistingFileUntouched) {
    ASSERT_TRUE(open(sample("good.zcn")));
    const std::vector<std::uint8_t> previous{1, 2, 3, 4};
    const auto target = write("existing.zcn", previous);
    // The replacement compressor returns a failing code, so the save stops before the target is
    // touched.
    session.setCompressor([](std::span<const std::uint8_t>, std::vector<std::uint8_t>&) { return -4; });
    user.saveFiles.push_back(target);
    EXPECT_FALSE(session.SaveClick());
    // The status bar keeps showing the failure.
    EXPECT_EQ(user.lastStatus(), "Erreur de compression des données!");
    EXPECT_EQ(user.messages.back().text, "Level[10] : Erreur[8] : Ne peut compresser le fichier...!");
    EXPECT_EQ(user.messages.back().title, "Erreur Compression");
    // The four bytes written beforehand are still the file's content.
    EXPECT_EQ(core::AtomicFile::read(target), previous);
}

TEST_F(SessionFiles, TargetThatCannotBeReplacedOrCreated) {
    ASSERT_TRUE(open(sample("good.zcn")));
    // A directory at the target path gives level 8; a target in a folder that does not exist gives
    // level 9.
    fs::create_directories(m_dir / "folder.zcn");
    user.saveFiles.push_back((m_dir / "folder.zcn").string());
    EXPECT_FALSE(session.SaveClick());
    EXPECT_EQ(user.messages.back().text, "Niveau[8] : Ne peut créer le nouveau fichier ZCN.");

    user.saveFiles.push_back((m_dir / "no-such-folder" / "x.zcn").string());
    EXPECT_FALSE(session.SaveClick());
    EXPECT_EQ(user.messages.back().text, "Niveau[9] : Ne peut créer le nouveau fichier ZCN.");
    EXPECT_EQ(user.lastStatus(), "Erreur de création de fichier.");
}

TEST_F(SessionFiles, ArrangedListsAreWhatIsSaved) {
    const auto path =
        write("m2.zcn",
              core::ChannelFileWriter::build(testsupport::makeDatabase(ReceiverModel::Model2, 2, 10, 300, 3)).bytes);
    ASSERT_TRUE(open(path));
    app::SessionTestAccess::arrange(session, [](app::Workspace& w) {
        // List 2 (grid 1) gets 250 rows for services 0 to 249. Rows 1 and 2 are renamed so they no
        // longer count as entries, and list 3 is cleaned.
        auto& grid = w.favourites.grid(1);
        grid.rows().clear();
        for (int s = 0; s < 250; ++s) {
            grid.rows().push_back(favourites::FavouriteRow::forService(w.main, s));
        }
        grid.rows()[1].name = "(empty)";
        grid.rows()[2].name = "(*) from update";
        w.favourites.grid(2).clean();
    });
    const auto target = (m_dir / "arranged.zcn").string();
    user.saveFiles.push_back(target);
    ASSERT_TRUE(session.SaveClick());

    user.yesNoAnswers.push_back(true);
    ASSERT_TRUE(open(target));
    const auto l1 = session.mainDb().favourites(1);
    // 200 rows written, two of them not entries: dropped at load.
    ASSERT_EQ(l1.count(), 198);
    EXPECT_EQ(l1.entry(0), 0);
    EXPECT_EQ(l1.entry(1), 3);
    EXPECT_EQ(l1.entry(197), 199);
    // The cleaned list 3 saves no entries but keeps its title.
    EXPECT_EQ(session.mainDb().favourites(2).count(), 0);
    EXPECT_EQ(session.mainDb().favourites(2).title(), "INTELSAT 1 W");
}

TEST_F(SessionFiles, UpdateFileNeedsAMainFileAndKeepsItsOwnModel) {
    // Without a main file, the update open refuses before showing a dialog.
    EXPECT_FALSE(session.M_OpenClick(Sender::MenuEntry));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Pas de fichier chaîne en mémoire...");
    EXPECT_TRUE(user.openRequests.empty());

    ASSERT_TRUE(open(sample("main.zcn")));
    user.openFiles.push_back(sample("update.zcn", ReceiverModel::Model3));
    ASSERT_TRUE(session.M_OpenClick(Sender::MenuEntry));
    // The update file keeps Model3 while the main file stays Model1, and the update tab (3) with
    // its label is shown.
    EXPECT_EQ(session.updateDb().model(), ReceiverModel::Model3);
    EXPECT_EQ(session.mainDb().model(), ReceiverModel::Model1);
    EXPECT_EQ(session.shell().mergeLabel, "Update File (Model TQ2S PLUS): update.zcn");
    EXPECT_TRUE(session.shell().mergeLabelShown);
    EXPECT_EQ(session.shell().activeTab, 3);
    EXPECT_EQ(user.openRequests.back().title, "Ouvrir fichier Update ZCN");

    // A wrong extension is refused, and the update file loaded before stays, with its label and
    // model.
    user.openFiles.push_back(sample("update.txt"));
    EXPECT_FALSE(session.M_OpenClick(Sender::MenuEntry));
    EXPECT_EQ(user.messages.back().text, "Erreur[0] : Mauvais format de fichier M.A.J");
    EXPECT_TRUE(session.shell().mergeLabelShown) << "the update file loaded before stays";
    EXPECT_EQ(session.updateDb().model(), ReceiverModel::Model3);
}

TEST_F(SessionFiles, ReceivedFileIsOpenedWithoutADialog) {
    // A file opened with Sender::Other needs no dialog and sets skipModelWarning, which a menu
    // open leaves false.
    ASSERT_TRUE(session.openFile(sample("received.zcn"), Sender::Other));
    EXPECT_TRUE(user.openRequests.empty());
    EXPECT_TRUE(session.transfer().skipModelWarning);
}

TEST_F(SessionFiles, ViderEmptiesTheDatabase) {
    ASSERT_TRUE(open(sample("good.zcn")));
    session.Vider1Click();
    const auto& db = session.mainDb();
    EXPECT_EQ(db.satelliteCount(), 0);
    EXPECT_EQ(db.transponderCount(), 0);
    EXPECT_EQ(db.serviceCount(), 0);
    // All five stored lists are empty, and each working grid keeps one row, its blank placeholder.
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(db.favourites(k).count(), 0);
        EXPECT_EQ(session.favourites().grid(k).dataRowCount(), 1);
    }
}

TEST_F(SessionFiles, AFifoOrAnOversizedFileIsRefusedAtOnce) {
    const fs::path fifo = m_dir / "pipe.zcn";
    // Opening the FIFO must return with the open error instead of blocking until a writer appears.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(open(fifo.string())) << "returns instead of waiting for a writer";
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Erreur[1] : Ne peut ouvrir le fichier ZCN.\n");

    // A file one byte over kMaxFileSize is refused with the reader's failure text, and nothing
    // stays loaded since nothing was loaded before.
    std::vector<std::uint8_t> huge(core::format::kMaxFileSize + 1, 0);
    EXPECT_FALSE(open(write("huge.zcn", huge)));
    EXPECT_EQ(user.messages.back().text, core::ChannelFileReader::readFailure(core::DatabaseRole::Main).text);
    EXPECT_FALSE(session.isLoaded());
}

// A file the user may read but not write opens, says so, and is saved elsewhere; saving over it is refused. Root
// may write anything, so as root the user is played by another account.
TEST_F(SessionFiles, AReadOnlyFileOpensAndIsSavedUnderAnotherName) {
    const auto path = sample("readonly.zcn");
    const auto before = core::AtomicFile::read(path);
    ::chmod(path.c_str(), 0444);
    ::chmod(m_dir.c_str(), 0777);
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    // The group is changed first, because once the effective user is no longer root the process
    // may not change its group.
    if (root) {
        ASSERT_EQ(::setegid(kNobody), 0);
        ASSERT_EQ(::seteuid(kNobody), 0);
    }
    // Results are kept in locals and checked only after the identity is restored, so no check
    // runs, or returns early, while playing kNobody.
    const bool opened = open(path);
    const std::string openStatus = user.lastStatus();
    user.saveFiles.push_back(path);
    const bool savedOver = session.SaveClick();
    const std::string refusal = user.messages.empty() ? std::string() : user.messages.back().text;
    const std::string elsewhere = (m_dir / "copy.zcn").string();
    user.saveFiles.push_back(elsewhere);
    const bool savedElsewhere = session.SaveClick();
    if (root) {
        // The user is restored before the group, the reverse of the drop. Each call returns 0 or
        // -1, so the sum is 0 only if both succeed.
        const int backToRoot = ::seteuid(0) + ::setegid(0);
        ASSERT_EQ(backToRoot, 0);
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(openStatus, "Read-only file: save it under another name");
    EXPECT_FALSE(savedOver);
    EXPECT_EQ(refusal, "Niveau[9] : Ne peut créer le nouveau fichier ZCN.");
    EXPECT_EQ(core::AtomicFile::read(path), before);
    EXPECT_TRUE(savedElsewhere);
    EXPECT_TRUE(core::AtomicFile::read(elsewhere).has_value());
}

TEST_F(SessionFiles, SavingOverAFileKeepsOneGenerationAsBakUnlessTurnedOff) {
    ASSERT_TRUE(open(sample("good.zcn")));
    const std::string target = write("target.zcn", {1, 2, 3});
    const fs::path bak = target + ".bak";
    const auto saveOver = [&] {
        user.saveFiles.push_back(target);
        return session.SaveClick();
    };
    ASSERT_TRUE(saveOver());
    // The first save over target.zcn keeps its old bytes {1, 2, 3} as target.zcn.bak.
    EXPECT_EQ(core::AtomicFile::read(bak), (std::vector<std::uint8_t>{1, 2, 3}));
    const auto saved = core::AtomicFile::read(target);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(user.lastStatus(), "Idle");

    // The next save replaces the copy by the file it replaces.
    write("target.zcn", {9, 9});
    ASSERT_TRUE(saveOver());
    EXPECT_EQ(core::AtomicFile::read(bak), (std::vector<std::uint8_t>{9, 9}));
    EXPECT_EQ(core::AtomicFile::read(target), saved);

    // With backups off and the old .bak removed, saving over the file must create no .bak.
    session.setKeepBackup(false);
    fs::remove(bak);
    write("target.zcn", {7});
    ASSERT_TRUE(saveOver());
    EXPECT_FALSE(fs::exists(bak));
    EXPECT_EQ(core::AtomicFile::read(target), saved);
}

TEST_F(SessionFiles, FixedTextsFollowTheLanguage) {
    // A language file translates the French messages, titles and status texts through their keys.
    session.messages().setText("txt_err1", "Error[1]: Cannot open the ZCN file.\n");
    session.messages().setText("txt_t_file2", "File error");
    EXPECT_FALSE(open((m_dir / "missing.zcn").string()));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Error[1]: Cannot open the ZCN file.\n");
    EXPECT_EQ(user.messages[0].title, "File error");
    // A text with no key in the table is returned unchanged.
    EXPECT_EQ(session.messages().localized("not one of them"), "not one of them");
}
