#pragma once

#include "app/EditorSession.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileReader.h"
#include "core/ChannelFileWriter.h"
#include "support/ScriptedUser.h"
#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orbedit::testsupport {

// A session over a program folder of the test's own (its data folder "Datas" included), driven by a scripted
// user, with the files it works on beside it.
class SessionFileFixture : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_dir / "Datas"); }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path data() const { return m_dir / "Datas"; }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const std::filesystem::path p = m_dir / name;
        EXPECT_EQ(core::AtomicFile::write(p, bytes), core::AtomicFile::Status::Ok);
        return p.string();
    }
    std::string writeDatabase(const std::string& name, const core::ChannelDatabase& db) const {
        return write(name, core::ChannelFileWriter::build(db).bytes);
    }
    // A file written plainly (no flush to disk): for the many files a test only needs to exist.
    static void plainFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    bool open(const std::string& path) {
        user.openFiles.push_back(path);
        return session.OpenClick(app::Sender::MenuEntry);
    }
    // The bytes the session would write now, without saving.
    std::vector<std::uint8_t> written() {
        const std::filesystem::path p = m_dir / "probe.zcn";
        EXPECT_TRUE(session.Create_NewFile(p, false));
        return *core::AtomicFile::read(p);
    }
    // A channel file as the open command reads it.
    static core::ChannelDatabase readMain(const std::filesystem::path& file) {
        struct Silent : core::LoadListener {
            void status(const std::string&) override {}
            int chooseModel() override { return core::ChannelFileReader::kCancelButton; }
        } silent;
        core::ChannelDatabase db;
        const auto bytes = core::AtomicFile::read(file);
        EXPECT_TRUE(bytes.has_value()) << file;
        if (bytes) {
            EXPECT_TRUE(core::ChannelFileReader(core::DatabaseRole::Main, silent).read(*bytes, db).ok) << file;
            db.normalise();
        }
        return db;
    }
    bool sawMessage(const std::string& part) const {
        for (const auto& m : user.messages) {
            if (m.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path m_dir = freshTestDir("orbedit-app-");
    ScriptedUser user;
    app::EditorSession session{user, app::AppFolders::under(m_dir)};
};

} // namespace orbedit::testsupport
