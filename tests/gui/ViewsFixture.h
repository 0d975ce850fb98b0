#pragma once

#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "support/SampleDatabase.h"
#include "views/ViewModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace orbedit::gui::test {

// The sample channel file the program carries, loaded and normalised as the editor does.
inline std::unique_ptr<core::ChannelDatabase> loadSampleDatabase() {
    struct Silent : core::LoadListener {
        void status(const std::string&) override {}
        int chooseModel() override { return 7; }
    } silent;
    auto db = std::make_unique<core::ChannelDatabase>();
    const auto bytes = core::AtomicFile::read(ORBEDIT_SOURCE_DIR "/resources/sample.zcn");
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

// A generated database with a view model filled over it.
class ViewsFixture : public ::testing::Test {
protected:
    ViewsFixture() : db(testsupport::makeDatabase(core::ReceiverModel::Model2, 3, 6, 40, 5)), views(db) {
        views.Fill_All();
    }

    core::ChannelDatabase db;
    views::ViewModel views;
};

} // namespace orbedit::gui::test
