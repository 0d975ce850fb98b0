// Favourites applied from another file and the channel list exported, through the session: a rescan that moved
// everything keeps the arrangement, an export is a reference too, another model's file and the cut at this
// model's list length, one step of the history, and the refusals that change nothing.
#include "SessionFileFixture.h"

#include "app/ExchangeCommands.h"
#include "exchange/ChannelListCsv.h"
#include "support/FileSurgery.h"
#include "support/SampleDatabase.h"

#include <algorithm>
#include <cctype>

using namespace orbedit;
using core::ReceiverModel;

namespace {

using Lists = std::array<std::vector<int>, 5>;

// Each test works through the session the fixture provides; `user` stands in for the person at the
// screen, holding queued answers (files to open or save, yes/no and model choices) and recording
// the dialogs, messages, statuses and panels the commands produce.
class ExchangeCommandsTest : public testsupport::SessionFileFixture {
protected:
    app::ExchangeCommands& exchange() { return session.exchangeCommands(); }
    // Reads the slot numbers from the session's five favourite grids, not from any database, so it
    // shows what the user would see after a command.
    Lists working() {
        Lists out;
        for (int k = 0; k < 5; ++k) {
            out[static_cast<std::size_t>(k)] = session.favourites().grid(k).entrySlots();
        }
        return out;
    }
    std::array<std::string, 5> titles() {
        std::array<std::string, 5> out;
        for (int k = 0; k < 5; ++k) {
            out[static_cast<std::size_t>(k)] = session.favourites().title(k);
        }
        return out;
    }
    // Replaces all five lists and titles of `db`; the cast to 16 bits holds because every slot
    // used in these tests is below 300.
    static void setLists(core::ChannelDatabase& db, const Lists& lists, const std::array<std::string, 5>& titles) {
        for (int k = 0; k < 5; ++k) {
            core::FavouriteList list = db.favourites(k);
            list.clear();
            list.setTitle(titles[static_cast<std::size_t>(k)]);
            for (const int s : lists[static_cast<std::size_t>(k)]) {
                list.append(static_cast<std::uint16_t>(s));
            }
        }
    }
    // The services of `db` in a new order: newSlotOf[old] (every slot named once). The lists follow.
    static core::ChannelDatabase renumbered(const core::ChannelDatabase& db, const std::vector<int>& newSlotOf) {
        // `newSlotOf` must name each slot from 0 to serviceCount() - 1 exactly once; otherwise two
        // records land in one slot and an old record stays behind in `out`.
        core::ChannelDatabase out = db;
        for (int s = 0; s < db.serviceCount(); ++s) {
            core::ServiceRecord r = db.service(s);
            r.setIndex(static_cast<std::uint16_t>(newSlotOf[static_cast<std::size_t>(s)]));
            out.putService(newSlotOf[static_cast<std::size_t>(s)], r);
        }
        for (int k = 0; k < 5; ++k) {
            core::FavouriteList list = out.favourites(k);
            for (std::size_t i = 0; i < list.count(); ++i) {
                // List entries go through the same map, so each list still points at the same
                // services after the move.
                list.setEntry(i, static_cast<std::uint16_t>(newSlotOf[list.entry(i)]));
            }
        }
        return out;
    }
    // Gives the expected lists by mapping slot numbers alone, with no database involved.
    static Lists mapped(const Lists& lists, const std::vector<int>& newSlotOf) {
        Lists out;
        for (std::size_t k = 0; k < lists.size(); ++k) {
            for (const int s : lists[k]) {
                out[k].push_back(newSlotOf[static_cast<std::size_t>(s)]);
            }
        }
        return out;
    }
};

// Eight entries in all, with an empty list, a duplicate (2, 2) and the last service, 59, so a
// repeat and an entry that cannot be found are both covered.
const Lists kArranged = {std::vector<int>{5, 17, 33}, {40, 2}, {}, {2, 2}, {59}};
// The empty third title checks that an empty title is carried over as it is.
const std::array<std::string, 5> kTitles = {"News", "Sport", "", "Kids", "Radio"};

TEST_F(ExchangeCommandsTest, ARescanKeepsTheArrangement) {
    core::ChannelDatabase old = testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 60, 0);
    setLists(old, kArranged, kTitles);
    const std::string ref = writeDatabase("old.zcn", old);

    // The rescan: every slot elsewhere, the transponder of service 17 a megahertz higher, service 40 renamed in
    // capitals with a new service ID, service 2 under another name case on another satellite's transponder with a
    // new service ID, service 59 gone; its own lists are something else.
    std::vector<int> newSlotOf(60);
    // 7 and 60 share no factor, so this is a permutation: for example 5 goes to 38, 17 to 2, 40 to
    // 43, 2 to 17 and 59 to 56.
    for (int s = 0; s < 60; ++s) {
        newSlotOf[static_cast<std::size_t>(s)] = (s * 7 + 3) % 60;
    }
    core::ChannelDatabase scan = renumbered(old, newSlotOf);
    const int tp17 = old.service(17).transponderIndex();
    scan.transponder(tp17).setFrequency(scan.transponder(tp17).frequency() + 1000);
    core::ServiceRecord& s40 = scan.service(newSlotOf[40]);
    s40.setServiceName("CHANNEL 40");
    s40.setServiceId(9040);
    core::ServiceRecord& s2 = scan.service(newSlotOf[2]);
    s2.setServiceName(" channel 2 ");
    s2.setServiceId(9002);
    s2.setTransponderIndex(static_cast<std::uint16_t>((old.service(2).transponderIndex() + 1) % 12));
    // The record at slot 59 is old service 8 (8 * 7 + 3 = 59); it overwrites slot 56, which held
    // service 59, so service 59 is gone and the count drops to 59.
    core::ServiceRecord last = scan.service(59);
    scan.putService(newSlotOf[59], last);
    scan.service(newSlotOf[59]).setIndex(static_cast<std::uint16_t>(newSlotOf[59]));
    scan.putService(59, core::ServiceRecord::emptySlot());
    scan.setServiceCount(59);
    setLists(scan, {std::vector<int>{0, 1}, {}, {3}, {}, {}}, {"A", "B", "C", "D", "E"});
    ASSERT_TRUE(open(writeDatabase("scan.zcn", scan)));
    const Lists before = working();
    const std::array<std::string, 5> titlesBefore = titles();
    // Clearing the log here leaves only the apply command's dialogs, messages and panels in the
    // checks below.
    user.clear();

    user.openFiles.push_back(ref);
    ASSERT_TRUE(exchange().mnuApplyFavClick());
    ASSERT_EQ(user.openRequests.size(), 1u);
    EXPECT_EQ(user.openRequests[0].filter, "Fichiers chaînes et listes de chaînes (*.zcn *.csv)|*.ZCN;*.CSV");

    // Slot 59 of the scan moved to where service 59 was; the rest follow newSlotOf.
    Lists expected = mapped(kArranged, newSlotOf);
    // List 5 held only service 59, which cannot be found; the entry is dropped rather than kept at
    // a stale slot.
    expected[4].clear();
    EXPECT_EQ(working(), expected);
    EXPECT_EQ(titles(), kTitles);
    // 3 + 2 + 0 + 2 + 1 = 8 entries in the reference, minus the one for service 59, gives 7.
    EXPECT_EQ(user.lastStatus(), "Favoris appliqués : 7 entrées sur 8 retrouvées.");
    EXPECT_EQ(user.panels, (std::vector<int>{app::ExchangeCommands::kReportPanelTag}));
    const app::FavouriteReport report = exchange().report();
    EXPECT_EQ(report.caption, "Favoris appliqués depuis old.zcn");
    EXPECT_EQ(report.lists[0], "Liste 1 : 3 entrées sur 3 retrouvées");
    // Service 40, renamed with a new ID, is not flagged here; service 2 is the one counted as
    // found by name alone.
    EXPECT_EQ(report.lists[1], "Liste 2 : 2 entrées sur 2 retrouvées (1 par leur nom seul : vérifiez-les)");
    EXPECT_EQ(report.lists[4], "Liste 5 : 0 entrées sur 1 retrouvées");
    // Service 2 is found by its name alone, on another satellite; service 59 is not found.
    const std::string byName = "Retrouvée par son nom seul, sur Sat 0 0.5E";
    // One row for each list position that needs attention: service 2 at position 2 of list 2 and
    // at positions 1 and 2 of list 4, then service 59 in list 5.
    EXPECT_EQ(report.rows, (std::vector<app::FavouriteReport::Row>{
                               {"2", "2", "Channel 2", "Sat 2 2.5E", byName},
                               {"4", "1", "Channel 2", "Sat 2 2.5E", byName},
                               {"4", "2", "Channel 2", "Sat 2 2.5E", byName},
                               {"5", "1", "Channel 59", "Sat 2 2.5E", "Introuvable"},
                           }));

    // One step: undo brings back the scan's own lists and titles, redo the applied ones.
    EXPECT_TRUE(session.isModified());
    EXPECT_EQ(session.history().undoText(), "Apply favourites from old.zcn");
    session.undo();
    EXPECT_EQ(working(), before);
    EXPECT_EQ(titles(), titlesBefore);
    // A single undo reaches a state with nothing left to undo, so the apply is one history step
    // and opening the file left none.
    EXPECT_FALSE(session.canUndo());
    session.redo();
    EXPECT_EQ(working(), expected);

    // What is saved is what was applied.
    written();
    // Reading the saved file back checks the stored entries and titles, not only the session's
    // copy.
    const core::ChannelDatabase back = readMain(m_dir / "probe.zcn");
    for (int k = 0; k < 5; ++k) {
        const core::FavouriteList list = back.favourites(k);
        std::vector<int> stored;
        for (std::size_t i = 0; i < list.count(); ++i) {
            stored.push_back(list.entry(i));
        }
        EXPECT_EQ(stored, expected[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(list.title(), kTitles[static_cast<std::size_t>(k)]);
    }
}

TEST_F(ExchangeCommandsTest, AnExportAppliedToARenumberedCopyGivesBackTheLists) {
    core::ChannelDatabase db = testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 60, 0);
    setLists(db, kArranged, kTitles);
    ASSERT_TRUE(open(writeDatabase("file.zcn", db)));
    user.saveFiles.push_back((m_dir / "file.csv").string());
    ASSERT_TRUE(exchange().mnuExportClick());
    ASSERT_EQ(user.saveRequests.size(), 1u);
    EXPECT_EQ(user.saveRequests[0].fileName, "file.csv");
    EXPECT_EQ(user.saveRequests[0].filter, "Listes de chaînes CSV (*.csv)|*.CSV");
    // 60 is the service count the database was made with.
    EXPECT_EQ(user.lastStatus(), "Liste des chaînes exportée dans " + (m_dir / "file.csv").string() + " (60 chaînes).");
    const auto csv = core::AtomicFile::read(m_dir / "file.csv");
    ASSERT_TRUE(csv.has_value());
    // The file on disk matches channelListCsv() exactly, so the export writes that text and
    // nothing else.
    EXPECT_EQ(std::string(csv->begin(), csv->end()), exchange().channelListCsv());

    std::vector<int> newSlotOf(60);
    for (int s = 0; s < 60; ++s) {
        // The reversal puts each service at the other end of the list: 0 goes to 59, 5 to 54.
        newSlotOf[static_cast<std::size_t>(s)] = 59 - s;
    }
    core::ChannelDatabase copy = renumbered(db, newSlotOf);
    setLists(copy, {}, {"Mine 1", "Mine 2", "Mine 3", "Mine 4", "Mine 5"});
    // Queued so that a yes/no question during the second open is answered yes.
    user.yesNoAnswers.push_back(true);
    ASSERT_TRUE(open(writeDatabase("copy.zcn", copy)));
    ASSERT_TRUE(exchange().applyFavouritesFrom(m_dir / "file.csv"));
    Lists expected = mapped(kArranged, newSlotOf);
    EXPECT_EQ(working(), expected);
    // A CSV has no titles: the open lists keep theirs.
    EXPECT_EQ(titles(), (std::array<std::string, 5>{"Mine 1", "Mine 2", "Mine 3", "Mine 4", "Mine 5"}));
    // No rows and the all-matched sentence: every entry of the CSV was found in the reversed copy.
    EXPECT_TRUE(exchange().report().rows.empty());
    EXPECT_EQ(exchange().report().allMatched, "Toutes les entrées ont été retrouvées.");
}

TEST_F(ExchangeCommandsTest, AReferenceOfAnotherModelIsCutToThisModelsLists) {
    // The open file is of model 2 (lists of 200); the reference of model 1, its CRC such that the model question
    // is asked, has 250 entries in list 1.
    const core::ChannelDatabase mine = testsupport::makeDatabase(ReceiverModel::Model2, 3, 12, 300, 0);
    ASSERT_TRUE(open(writeDatabase("mine.zcn", mine)));
    core::ChannelDatabase other = testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 300, 0);
    Lists lists;
    // List 1 runs from 299 down to 50, so cutting it to 200 keeps 299 down to 100.
    for (int s = 0; s < 250; ++s) {
        lists[0].push_back(299 - s);
    }
    setLists(other, lists, {"Big", "", "", "", ""});
    auto bytes = core::ChannelFileWriter::build(other).bytes;
    bytes[64 + 8] ^= 0xFF;
    testsupport::resealFile(bytes);
    const std::string ref = write("other.zcn", bytes);
    user.clear();
    // The model question is answered with model 1, the model the reference was built for;
    // `modelDialogs` then confirms it was asked once.
    user.modelAnswers.push_back(core::ChannelFileReader::kModel1Button);

    ASSERT_TRUE(exchange().applyFavouritesFrom(ref));
    EXPECT_EQ(user.modelDialogs, 1);
    lists[0].resize(200);
    EXPECT_EQ(working()[0], lists[0]);
    EXPECT_EQ(session.favourites().title(0), "Big");
    // Matching counts all 250 entries before the cut to 200, so the status reports 250 of 250 and
    // then mentions the cut.
    EXPECT_EQ(user.lastStatus(), "Favoris appliqués : 250 entrées sur 250 retrouvées. "
                                 "Les listes de plus de 200 entrées ont été coupées.");
    EXPECT_EQ(exchange().report().lists[0], "Liste 1 : 250 entrées sur 250 retrouvées (les 200 premières gardées : "
                                            "les listes de ce modèle n'en tiennent pas plus)");
}

TEST_F(ExchangeCommandsTest, AReferenceThatCannotBeReadChangesNothing) {
    user.openFiles.push_back((m_dir / "x.zcn").string());
    // With no file open, the command refuses before asking for a file, even though one is queued.
    EXPECT_FALSE(exchange().mnuApplyFavClick());
    EXPECT_TRUE(user.openRequests.empty());
    EXPECT_TRUE(sawMessage("Pas de fichier chaîne en mémoire"));
    // Removes the unused queued file so that it cannot answer a later dialog.
    user.openFiles.clear();

    core::ChannelDatabase db = testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 60, 0);
    setLists(db, kArranged, kTitles);
    ASSERT_TRUE(open(writeDatabase("file.zcn", db)));
    const std::string notAList = (m_dir / "notes.csv").string();
    plainFile(notAList, {'a', ',', 'b', '\r', '\n'});
    const std::string percent = (m_dir / "pct.csv").string();
    // The position "%1" must come back word for word in the message, which shows the text is not
    // treated as a placeholder.
    const std::string percentText = "name,position,frequency,polarization,service_id,favourites\r\nA,%1,,,,1:1\r\n";
    plainFile(percent, std::vector<std::uint8_t>(percentText.begin(), percentText.end()));
    const std::string damaged = write("damaged.zcn", std::vector<std::uint8_t>(300, 7));
    // A directory named like a CSV file gives the "not a regular file" case; list.txt is never
    // created, so it covers a missing file that is not a CSV.
    std::filesystem::create_directory(m_dir / "folder.csv");
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {notAList, "notes.csv n'est pas une liste de chaînes exportée par ce programme (line 1: the header has no "
                   "column name, position, frequency, polarization, service_id, favourites)."},
        {percent, "pct.csv n'est pas une liste de chaînes exportée par ce programme (line 2: position \"%1\" is not "
                  "like 19.2E)."},
        {(m_dir / "folder.csv").string(), "folder.csv ne peut pas être lu : not a regular file."},
        {(m_dir / "list.txt").string(), "Erreur[0] : Mauvais format de fichier. "},
        {damaged, "Erreur[2] : Mauvais format de fichier...!"},
    };
    // Each failure must show exactly one message, open no panel, leave the lists as kArranged and
    // add nothing to undo.
    for (const auto& c : cases) {
        user.clear();
        EXPECT_FALSE(exchange().applyFavouritesFrom(c.path)) << c.path;
        ASSERT_EQ(user.messages.size(), 1u) << c.path;
        EXPECT_EQ(user.messages[0].text, c.message);
        EXPECT_TRUE(user.panels.empty());
        EXPECT_EQ(working(), kArranged);
        EXPECT_FALSE(session.canUndo());
    }
}

TEST_F(ExchangeCommandsTest, AnExportThatCannotBeWrittenIsReported) {
    ASSERT_TRUE(open(writeDatabase("file.zcn", testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 60, 5))));
    // A directory with the export's name stands in the way of the write, so the save fails.
    std::filesystem::create_directory(m_dir / "taken.csv");
    EXPECT_FALSE(exchange().exportTo(m_dir / "taken.csv"));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "La liste des chaînes n'a pas pu être écrite dans " +
                                         (m_dir / "taken.csv").string() + " (not a regular file).");
    // The failure shows both a message naming the path and the reason, and a short status line.
    EXPECT_EQ(user.lastStatus(), "Erreur de création de fichier.");
}

} // namespace
