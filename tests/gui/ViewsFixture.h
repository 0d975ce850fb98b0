#pragma once

#include "app/EditorSession.h"
#include "app/ViewCommands.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "support/SampleDatabase.h"
#include "support/ScriptedUser.h"
#include "support/SessionTestAccess.h"
#include "support/TestPaths.h"
#include "views/ViewModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace orbedit::gui::test {

// The sample channel file the program carries, loaded and normalised as the editor does.
inline std::unique_ptr<core::ChannelDatabase> loadSampleDatabase() {
    struct Silent : core::LoadListener {
        void status(const std::string&) override {}
        int chooseModel() override { return 7; }
    } silent;
    auto db = std::make_unique<core::ChannelDatabase>();
    const auto bytes = core::AtomicFile::read(ORBEDIT_SOURCE_DIR + "/resources/sample.zcn");
    if (!bytes) {
        return nullptr;
    }
    core::ChannelFileReader reader(core::DatabaseRole::Main, silent);
    if (!reader.read(*bytes, *db).ok) {
        return nullptr;
    }
    db->normalise();
    return db;
}

// A session over a database, its views filled: the view widgets read `views` and run `commands`.
struct SessionViews {
    explicit SessionViews(core::ChannelDatabase database) {
        app::SessionTestAccess::setMain(session, std::move(database));
        commands.Fill_All();
    }

    testsupport::ScriptedUser user;
    app::EditorSession session{user, app::AppFolders::under(std::filesystem::temp_directory_path() / "orbedit-views")};
    const core::ChannelDatabase& db = session.mainDb();
    const views::ViewModel& views = session.views();
    app::ViewCommands& commands = session.viewCommands();
};

// A generated database with a view model filled over it.
class ViewsFixture : public ::testing::Test, public SessionViews {
protected:
    ViewsFixture() : SessionViews(testsupport::makeDatabase(core::ReceiverModel::Model2, 3, 6, 40, 5)) {}
};

} // namespace orbedit::gui::test
