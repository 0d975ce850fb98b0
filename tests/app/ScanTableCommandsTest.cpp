// "Import transponders from scan table..." through the session: what it needs before the dialog, where the dialog
// starts, the question about a table for another position, the import as one step that undo takes back byte for
// byte, and refusals that change nothing.
#include "SessionFileFixture.h"
#include "app/ScanTableCommands.h"
#include "support/SampleDatabase.h"
#include "support/ScanTables.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace orbedit;
using app::ScanTableCommands;

namespace {

// Three satellites; satellite 0 is at 19.2 East and has 11362 H among its transponders.
core::ChannelDatabase withAstra() {
    // Going by the header comment, the sample arguments give three satellites and twelve
    // transponders; satellite 0 is then renamed and placed.
    core::ChannelDatabase db = testsupport::makeDatabase(core::ReceiverModel::Model1, 3, 12, 40, 8);
    // `astra` is a copy by value, so its edits reach the database only through setSatellite.
    core::SatelliteRecord astra = db.satellite(0);
    astra.setName("Astra");
    // Position 192 with direction 2 is what a table named …-19.2E maps to (see the offered file
    // name checks), and 30.0W maps to 300 with direction 1.
    astra.setPosition(192);
    astra.setDirection(2);
    db.setSatellite(0, astra);
    db.transponder(0).setFrequency(11362000);
    db.transponder(0).setPolarization(0);
    return db;
}

class ScanTableSession : public testsupport::SessionFileFixture {
protected:
    void SetUp() override {
        SessionFileFixture::SetUp();
        // ASSERT in SetUp stops the test before its body if the database cannot be opened;
        // user.clear then drops the open's own messages.
        ASSERT_TRUE(open(writeDatabase("main.zcn", withAstra())));
        user.clear();
    }
    int selectedSatellite() const {
        const views::ListEntry* e = session.views().satList().selected();
        // Tag of the selected satellite entry, or -1 when the list has no selection.
        return e != nullptr ? e->tag : -1;
    }

    // Declared after the base class members, so `session` already exists when this is built.
    ScanTableCommands scan{session};
};

} // namespace

TEST_F(ScanTableSession, ImportIntoTheSelectedSatelliteIsOneStepThatUndoTakesBack) {
    ASSERT_EQ(selectedSatellite(), 0);
    // Bytes the session would write, taken before the import, to compare after undo.
    const auto before = written();
    user.openFiles = {testsupport::scanFixture("Near-19.2E").string()};
    ASSERT_TRUE(scan.mnuImportScanClick());

    ASSERT_EQ(user.openRequests.size(), 1u);
    EXPECT_EQ(user.openRequests[0].initialFolder, "/usr/share/dvb/dvb-s") << "dtv-scan-tables is installed";
    EXPECT_EQ(user.openRequests[0].title, "Importer les transpondeurs d'une table de scan");
    EXPECT_EQ(user.openRequests[0].filter, "Tables de scan DVBv5 (*)|*");
    // Offered first: Debian's largest table for 19.2 E.
    const auto offered = edit::ScanTableImport::satelliteFromFileName(user.openRequests[0].fileName);
    ASSERT_TRUE(offered.has_value()) << user.openRequests[0].fileName;
    EXPECT_EQ(offered->position, 192);
    EXPECT_EQ(offered->direction, 2);
    EXPECT_TRUE(user.questions.empty()) << "the table is for the satellite's position";
    ASSERT_EQ(user.messages.size(), 1u);
    // Of the table's transponders, 2 are new and 4 already present. 12 + 2 = 14 transponders, and
    // the first new one, index 12, belongs to satellite 0.
    EXPECT_EQ(user.messages[0].text, "2 transpondeurs ajoutés, 4 déjà présents, 0 blocs ignorés");
    EXPECT_EQ(user.messages[0].kind, app::MessageKind::Information);
    EXPECT_EQ(session.mainDb().transponderCount(), 14);
    EXPECT_EQ(session.mainDb().transponder(12).satellite(), 0);
    EXPECT_EQ(session.history().undoText(), "Import transponders");
    EXPECT_TRUE(session.isModified());

    const auto after = written();
    // Undo must restore exactly the bytes from before and clear the modified flag; redo must give
    // back exactly the bytes after the import.
    session.undo();
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(session.isModified());
    session.redo();
    EXPECT_EQ(written(), after);
}

TEST_F(ScanTableSession, ATableForAnotherPositionIsAskedAbout) {
    const auto before = written();
    // Mappings-13.0E, for 13.0 E: No leaves everything as it was.
    user.openFiles = {testsupport::scanFixture("Mappings-13.0E").string()};
    // No Yes answer is queued for the position question, and the import is refused without any
    // change or undo step.
    EXPECT_FALSE(scan.mnuImportScanClick());
    ASSERT_EQ(user.questions.size(), 1u);
    EXPECT_EQ(user.questions[0].text, "La table Mappings-13.0E est pour 13.0E, le satellite Astra est à 19.2E. "
                                      "Importer ses transpondeurs quand même ?");
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(session.canUndo());

    user.clear();
    user.openFiles = {testsupport::scanFixture("Mappings-13.0E").string()};
    user.yesNoAnswers = {true};
    ASSERT_TRUE(scan.mnuImportScanClick());
    // With Yes, all 16 transponders of the table are added to the 12 already there.
    EXPECT_EQ(session.mainDb().transponderCount(), 12 + 16);

    // The names are shown as they stand, marks of the message's own included.
    const std::filesystem::path odd = data() / "Sat %2-13.0E";
    std::filesystem::copy_file(testsupport::scanFixture("Near-19.2E"), odd);
    user.clear();
    user.openFiles = {odd.string()};
    EXPECT_FALSE(scan.mnuImportScanClick());
    ASSERT_EQ(user.questions.size(), 1u);
    // rfind with position 0 checks only that the question starts with this text, with "%2" shown
    // literally.
    EXPECT_EQ(user.questions[0].text.rfind("La table Sat %2-13.0E est pour 13.0E, le satellite Astra", 0), 0u)
        << user.questions[0].text;
}

TEST_F(ScanTableSession, RefusalsChangeNothing) {
    const auto before = written();
    const std::string fifo = (data() / "fifo").string();
    // A FIFO is one of the refusal cases; the read must fail with a message rather than wait for a
    // writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string table;
        const char* message;
    };
    const Case cases[] = {
        {testsupport::scanFixture("old-format.conf").string(), "is not a DVBv5 scan table"},
        {testsupport::scanFixture("Terrestrial-19.2E").string(), "No satellite transponder in Terrestrial-19.2E"},
        {fifo, "Cannot read the table"},
        {(data() / "missing-19.2E").string(), "Cannot read the table"},
    };
    // Each case starts from a cleared user, and its refusal must produce a message containing the
    // expected part.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        user.clear();
        user.openFiles = {c.table};
        EXPECT_FALSE(scan.mnuImportScanClick());
        EXPECT_TRUE(sawMessage(c.message));
    }
    // After all four refusals, the written bytes equal those from before and there is nothing to
    // undo.
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(session.canUndo());
}

TEST_F(ScanTableSession, ALimitRefusesTheWholeImportWithAWarning) {
    // 199 transponders on satellite 0: the three new ones of Near-19.2E do not fit.
    core::ChannelDatabase db = withAstra();
    // Transponders 12 to 206 are copies of transponder 3, each with its own index and frequency
    // (10000000 + t * 1000, so t = 12 gives 10012000), so none duplicates another.
    for (int t = 12; t < 12 + 195; ++t) {
        db.transponder(t) = db.transponder(3);
        db.transponder(t).setIndex(static_cast<std::uint16_t>(t));
        db.transponder(t).setFrequency(static_cast<std::uint32_t>(10000000 + t * 1000));
    }
    db.setTransponderCount(12 + 195);
    // Yes answers the "a file is already loaded" question asked by this second open.
    user.yesNoAnswers = {true};
    ASSERT_TRUE(open(writeDatabase("full.zcn", db)));
    user.clear();
    const auto before = written();
    // importFile targets existing satellite 0 directly, without the dialog or position question.
    EXPECT_FALSE(scan.importFile(testsupport::scanFixture("Near-19.2E"), edit::ScanImportTarget::existing(0)));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].kind, app::MessageKind::Warning);
    // The whole import is refused, with a warning naming the count it would reach against the
    // limit.
    EXPECT_NE(user.messages[0].text.find("the satellite would have 201 transponders, at most 200"), std::string::npos);
    EXPECT_EQ(written(), before);
    EXPECT_FALSE(session.canUndo());
}

TEST_F(ScanTableSession, NewSatelliteIsNamedFromTheFileAndSelected) {
    const std::filesystem::path table = data() / "Hispasat-30.0W";
    // The table's content is the same as before; only the file name, which carries name and
    // position, differs.
    std::filesystem::copy_file(testsupport::scanFixture("Near-19.2E"), table);
    const auto result = scan.importFileAsNewSatellite(table);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->summary(), "3 transponders added, 3 already present, 0 blocks skipped");
    EXPECT_EQ(session.mainDb().satellite(3).name(), "Hispasat");
    EXPECT_EQ(session.mainDb().satellite(3).position(), 300);
    // The name before the position becomes the satellite name, and 30.0W gives position 300 with
    // direction 1.
    EXPECT_EQ(session.mainDb().satellite(3).direction(), 1);
    EXPECT_EQ(selectedSatellite(), 3);
    EXPECT_EQ(session.views().tpList().count(), 3);
    session.undo();
    // Undo leaves satellite slot 3 unused again.
    EXPECT_FALSE(session.mainDb().satellite(3).inUse());

    const std::filesystem::path unnamed = data() / "no-position";
    std::filesystem::copy_file(testsupport::scanFixture("Near-19.2E"), unnamed);
    // A name without a position cannot place a new satellite, so nothing is imported.
    EXPECT_FALSE(scan.importFileAsNewSatellite(unnamed).has_value());
    EXPECT_TRUE(sawMessage("The name no-position gives no satellite position (such as Astra-19.2E)."));
}

TEST(ScanTableSuggestion, TheLargestTableForThePositionIsOffered) {
    const auto dir = testsupport::freshTestDir("orbedit-scan-");
    const struct {
        const char* name;
        std::size_t size;
    } files[] = {{"Astra-19.2E", 10}, {"Astra-1L-19.2E", 300}, {"Astra-1M-19.2E", 200}, {"Hotbird-13.0E", 900},
                 {"Astra-19.2W", 900}, {"notes-19.2E.txt", 900}};
    for (const auto& f : files) {
        // Each file holds `size` bytes, so file size alone decides among candidates.
        std::ofstream(dir / f.name) << std::string(f.size, '#');
    }
    // A directory whose name carries the position must not be offered.
    std::filesystem::create_directory(dir / "Folder-19.2E");
    // "notes-19.2E.txt" names the position too: any file that does is a candidate, the largest wins.
    EXPECT_EQ(ScanTableCommands::suggestedTable(dir, 192, 2), "notes-19.2E.txt");
    std::filesystem::remove(dir / "notes-19.2E.txt");
    // Without it, the 300-byte table beats the 200- and 10-byte ones.
    EXPECT_EQ(ScanTableCommands::suggestedTable(dir, 192, 2), "Astra-1L-19.2E");
    // Direction 1 matches only the W name.
    EXPECT_EQ(ScanTableCommands::suggestedTable(dir, 192, 1), "Astra-19.2W");
    // No file matches 28.2E, and a folder that does not exist gives the same empty result.
    EXPECT_EQ(ScanTableCommands::suggestedTable(dir, 282, 2), "");
    EXPECT_EQ(ScanTableCommands::suggestedTable(dir / "missing", 192, 2), "");
    std::filesystem::remove_all(dir);
}

TEST_F(ScanTableSession, TheMenuNeedsAFileAndASatellite) {
    testsupport::ScriptedUser fresh;
    // A second session with nothing loaded refuses before any dialog, with the v_004 message.
    app::EditorSession empty(fresh, app::AppFolders::under(data()));
    ScanTableCommands nothingLoaded(empty);
    EXPECT_FALSE(nothingLoaded.mnuImportScanClick());
    EXPECT_TRUE(fresh.openRequests.empty());
    ASSERT_EQ(fresh.messages.size(), 1u);
    EXPECT_EQ(fresh.messages[0].text, empty.messages().text("v_004"));

    // A file without satellites: nothing to import into.
    user.yesNoAnswers = {true};
    // A database with no satellites leaves nothing to select, so the command asks for a satellite
    // instead of opening the dialog.
    ASSERT_TRUE(open(writeDatabase("none.zcn", testsupport::makeDatabase(core::ReceiverModel::Model1, 0, 0, 0, 0))));
    user.clear();
    EXPECT_FALSE(scan.mnuImportScanClick());
    EXPECT_TRUE(user.openRequests.empty());
    EXPECT_TRUE(sawMessage("Select a satellite first."));
}
