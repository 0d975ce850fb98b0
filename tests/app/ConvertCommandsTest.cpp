// Model conversion through the session: the source loaded as the update database, the panel without the source's
// model, the "convert_" output in the data folder holding the target's empty file, the conversion as the one step
// over it, the names taken one after the other, and the refusals that leave everything as it was.
#include "SessionFileFixture.h"
#include "app/ConvertCommands.h"
#include "core/EmptyModelFiles.h"
#include "core/ModelConversion.h"
#include "support/SampleDatabase.h"

#include <gtest/gtest.h>

using namespace orbedit;
using app::ConvertCommands;
using core::ReceiverModel;
namespace fs = std::filesystem;

namespace {

// Each test drives the session's conversion commands and scripts the dialogs through the answers
// queued in user.
class ConvertSession : public testsupport::SessionFileFixture {
protected:
    ConvertCommands& convert() { return session.convertCommands(); }
    // Runs the menu command on `source` and presses " Convert" with `target` chosen (None: nothing chosen).
    bool convertFile(const std::string& source, ReceiverModel target) {
        // The source path must be queued before the menu command, because the open-file dialog
        // that command shows takes it from this queue.
        user.openFiles.push_back(source);
        if (!convert().mnuConvertClick()) {
            return false;
        }
        // With None the panel keeps whatever choice it already had. This is how the tests see
        // Apply with no new choice.
        if (target != ReceiverModel::None) {
            convert().panel().chosen = target;
        }
        return convert().BtnApplyConvertClick();
    }
};

} // namespace

TEST_F(ConvertSession, ConvertsIntoTheEmptyOutputFileAsOneStep) {
    const core::ChannelDatabase source = testsupport::makeDatabase(ReceiverModel::Model1, 3, 12, 40, 6);
    const std::string path = writeDatabase("abc.zcn", source);
    user.openFiles.push_back(path);
    ASSERT_TRUE(convert().mnuConvertClick());
    EXPECT_TRUE(session.conversionMode());
    EXPECT_EQ(user.panels, std::vector<int>{ConvertCommands::kPanelTag});
    ASSERT_EQ(user.openRequests.size(), 1u);
    EXPECT_EQ(user.openRequests[0].title, "Ouvrir fichier Update ZCN");
    // The source's model is not offered and nothing is chosen.
    const core::ConversionPanel& panel = convert().panel();
    EXPECT_EQ(panel.caption, "Conversion Setting");
    // With a Model1 source, option 0 is hidden and the two other targets are still offered.
    EXPECT_FALSE(panel.options[0].visible);
    EXPECT_TRUE(panel.options[1].visible);
    EXPECT_TRUE(panel.options[2].visible);
    EXPECT_FALSE(panel.chosen.has_value());

    convert().panel().chosen = ReceiverModel::Model2;
    ASSERT_TRUE(convert().BtnApplyConvertClick());
    // The output name is "convert_" + the source file name + ".zcn". The source's own extension
    // stays, so "abc.zcn" becomes "convert_abc.zcn.zcn".
    const fs::path output = data() / "convert_abc.zcn.zcn";
    EXPECT_EQ(convert().output(), output);
    // The output holds the target's empty file; the converted database is in memory, unsaved.
    EXPECT_EQ(core::AtomicFile::read(output), core::EmptyModelFiles::file(ReceiverModel::Model2));
    EXPECT_EQ(session.mainDb().model(), ReceiverModel::Model2);
    EXPECT_EQ(session.mainDb().serviceCount(), 40);
    EXPECT_EQ(session.mainDb().satelliteCount(), 3);
    EXPECT_EQ(session.loadedFile().path, output);
    EXPECT_TRUE(sawMessage("the channel list is now open as " + output.string() + ".\nThe conversion is not saved"));
    // The suggested save name is the output name with "ZUX_" put in front.
    EXPECT_EQ(session.saveFileName(), data() / "ZUX_convert_abc.zcn.zcn");
    EXPECT_TRUE(session.isModified());
    EXPECT_FALSE(session.conversionMode());
    EXPECT_FALSE(session.hasUpdateFile());
    EXPECT_FALSE(session.shell().mergeLabelShown);
    EXPECT_EQ(session.favourites().grid(0).dataRowCount(), 6);
    EXPECT_GE(session.views().selectedSatellite(), 0);

    // What the logic converts, the session shows.
    core::ChannelDatabase expected = core::ModelConversion::convert(source, ReceiverModel::Model2).database;
    EXPECT_EQ(expected.serviceCount(), session.mainDb().serviceCount());
    for (int s = 0; s < expected.serviceCount(); ++s) {
        ASSERT_EQ(expected.service(s).bytes, session.mainDb().service(s).bytes) << s;
    }

    ASSERT_EQ(session.history().count(), 1);
    EXPECT_EQ(session.history().undoText(), "Convert to Model TQ3/TQ2/VX9");
    const auto after = written();
    session.undo();
    // The single step lies on top of the empty output file, so undo leaves no services and nothing
    // unsaved. Redo and a second undo must reproduce both written states exactly.
    EXPECT_EQ(session.mainDb().serviceCount(), 0) << "undo shows what the output file holds";
    EXPECT_FALSE(session.isModified());
    const auto empty = written();
    session.redo();
    EXPECT_EQ(written(), after);
    session.undo();
    EXPECT_EQ(written(), empty);
}

TEST_F(ConvertSession, ConvertingTwiceNumbersTheSecondOutput) {
    const std::string path = writeDatabase("abc.zcn", testsupport::makeDatabase(ReceiverModel::Model1, 2, 5, 9, 1));
    ASSERT_TRUE(convertFile(path, ReceiverModel::Model3));
    user.saveChoices = {app::SaveChoice::Discard};
    // The first conversion is unsaved, so the session asks about it first (answered Discard). Its
    // output still occupies the plain name, so the second output gets "(1)" after the prefix.
    ASSERT_TRUE(convertFile(path, ReceiverModel::Model2));
    EXPECT_EQ(user.saveQuestions.size(), 1u) << "unsaved changes are asked about first";
    EXPECT_TRUE(fs::exists(data() / "convert_abc.zcn.zcn"));
    EXPECT_EQ(convert().output(), data() / "convert_(1)abc.zcn.zcn");
    EXPECT_EQ(session.mainDb().model(), ReceiverModel::Model2);
}

TEST_F(ConvertSession, WithoutAChoiceTheFirstConversionCancelsAndALaterOneKeepsTheLastTarget) {
    const std::string path = writeDatabase("abc.zcn", testsupport::makeDatabase(ReceiverModel::Model1, 2, 5, 9, 1));
    // No target has ever been chosen here, so Apply cancels: nothing is loaded, no output file is
    // created and the status returns to "Idle".
    EXPECT_FALSE(convertFile(path, ReceiverModel::None));
    EXPECT_FALSE(session.conversionMode());
    EXPECT_FALSE(session.isLoaded());
    EXPECT_FALSE(fs::exists(data() / "convert_abc.zcn.zcn"));
    EXPECT_EQ(user.lastStatus(), "Idle");

    ASSERT_TRUE(convertFile(path, ReceiverModel::Model3));
    user.saveChoices = {app::SaveChoice::Discard};
    // The earlier Model3 choice is still set, so Apply without a new choice converts to Model3
    // again.
    ASSERT_TRUE(convertFile(path, ReceiverModel::None));
    EXPECT_EQ(session.mainDb().model(), ReceiverModel::Model3);
}

TEST_F(ConvertSession, NoFreeOutputNameRefusesAndReplacesNothing) {
    const std::string path = writeDatabase("abc.zcn", testsupport::makeDatabase(ReceiverModel::Model1, 2, 5, 9, 1));
    const std::vector<std::uint8_t> mine = {'m', 'i', 'n', 'e'};
    plainFile(data() / "convert_abc.zcn.zcn", mine);
    // The plain name and every numbered name from (1) to (1000) are taken, so no output name is
    // free. Both ends of that range are checked for being left unchanged.
    for (int i = 1; i <= 1000; ++i) {
        plainFile(data() / ("convert_(" + std::to_string(i) + ")abc.zcn.zcn"), mine);
    }
    EXPECT_FALSE(convertFile(path, ReceiverModel::Model2));
    EXPECT_TRUE(sawMessage("Niveau[9] : Ne peut créer le nouveau fichier ZCN."));
    EXPECT_EQ(core::AtomicFile::read(data() / "convert_(1000)abc.zcn.zcn"), mine);
    EXPECT_EQ(core::AtomicFile::read(data() / "convert_abc.zcn.zcn"), mine);
    EXPECT_FALSE(session.isLoaded());
    EXPECT_FALSE(session.conversionMode());
}

TEST_F(ConvertSession, CancelAndAFailedSourceLeaveTheMainDatabase) {
    ASSERT_TRUE(open(writeDatabase("main.zcn", testsupport::makeDatabase(ReceiverModel::Model2, 2, 5, 9, 1))));
    const auto before = written();
    user.clear();
    const std::string path = writeDatabase("abc.zcn", testsupport::makeDatabase(ReceiverModel::Model1, 2, 5, 9, 1));

    user.yesNoAnswers = {false};
    user.openFiles.push_back(path);
    EXPECT_FALSE(convert().mnuConvertClick()) << "No to v_001 stops before the dialog";
    EXPECT_EQ(user.openRequests.size(), 0u);

    user.yesNoAnswers = {true};
    // The refused attempt left its path in the queue, so the queue is reset before the next menu
    // command.
    user.openFiles.clear();
    user.openFiles.push_back(path);
    ASSERT_TRUE(convert().mnuConvertClick());
    // Cancelling closes the panel once and leaves the main database's written bytes as before.
    convert().BtnCancelConvertClick();
    EXPECT_FALSE(session.conversionMode());
    EXPECT_EQ(user.panelCloses, 1);
    EXPECT_EQ(written(), before);

    // 300 bytes of 0x42 cannot be read as a database. The menu command fails and the main database
    // keeps its Model2.
    const std::vector<std::uint8_t> junk(300, 0x42);
    user.yesNoAnswers = {true};
    user.openFiles.push_back(write("bad.zcn", junk));
    EXPECT_FALSE(convert().mnuConvertClick());
    EXPECT_FALSE(session.conversionMode());
    EXPECT_EQ(written(), before);
    EXPECT_EQ(session.mainDb().model(), ReceiverModel::Model2);
}
