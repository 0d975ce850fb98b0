// orbedit-cli and the user's files: outputs are replaced only as a save replaces them, inputs are checked before
// they are read, names are the file system's bytes, and a transfer that failed is never reported as success.
#include "cli/CliFixture.h"
#include "core/AtomicFile.h"
#include "core/ChannelFileFormat.h"
#include "core/EmptyModelFiles.h"
#include "link/LinkCodes.h"
#include "support/SampleDatabase.h"
#include "support/U2cPackageWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

using namespace orbedit;
namespace fs = std::filesystem;
using testsupport::CliRun;
using testsupport::EmulatedReceiver;

namespace {

class CliFiles : public testsupport::CliTest {
protected:
    std::vector<std::uint8_t> servedChannels = core::EmptyModelFiles::file(core::ReceiverModel::Model1);
    fs::path receiverLink() const { return m_dir / "stb"; }
};

} // namespace

TEST_F(CliFiles, OutputsThatAreNotRegularFilesAreNeverReplaced) {
    core::AtomicFile::write(path("src.zcn"), servedChannels);
    struct Target {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> unchanged;
    };
    const std::vector<Target> targets = {
        {"FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); },
         [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"link to a FIFO",
         [](const fs::path& p) {
             ::mkfifo((p.string() + ".pipe").c_str(), 0644);
             fs::create_symlink(p.filename().string() + ".pipe", p);
         },
         [](const fs::path& p) { return fs::is_symlink(p) && fs::is_fifo(p); }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); },
         [](const fs::path& p) { return fs::is_directory(p); }},
    };
    // The receive is refused before the port is opened.
    const std::vector<std::string> commands = {"empty --model 1 -o ", "save " + quoted("src.zcn") + " -o ",
                                               "receive --port /nonexistent --type channels -o "};
    for (const Target& t : targets) {
        for (const std::string& command : commands) {
            SCOPED_TRACE(std::string(t.name) + ": " + command);
            const fs::path out = m_dir / "out.zcn";
            t.make(out);
            EXPECT_EQ(cli(command + quoted("out.zcn")).status, 1);
            EXPECT_TRUE(t.unchanged(out));
            fs::remove_all(out);
            fs::remove(m_dir / "out.zcn.pipe");
        }
    }
}

TEST_F(CliFiles, AReceivedFileGoesThroughALinkWithTheModeKeptAndNoCopyLeft) {
    core::AtomicFile::write(path("previous.zcn"), std::vector<std::uint8_t>(500, 1));
    ::chmod(path("previous.zcn").c_str(), 0600);
    fs::create_symlink("previous.zcn", m_dir / "out.zcn");
    EmulatedReceiver receiver(receiverLink(), {});
    const CliRun r = cli("receive --port " + receiverLink().string() + " --type channels -o " + quoted("out.zcn"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, path("out.zcn") + "\n");
    EXPECT_TRUE(fs::is_symlink(m_dir / "out.zcn"));
    EXPECT_EQ(core::AtomicFile::read(path("previous.zcn")), servedChannels);
    EXPECT_EQ(fs::status(path("previous.zcn")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_empty(m_dir / "Datas"));
}

TEST_F(CliFiles, AReceiveThatEndsShortOfTheAnnouncedLengthStoresNothing) {
    // The served file's body is 11120 bytes; its header announces one more.
    EmulatedReceiver receiver(receiverLink(), {"--announce", "11121"});
    const CliRun r = cli("receive --port " + receiverLink().string() + " --type channels");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Too few data received (11120 of 11121 bytes announced). Aborting..."), std::string::npos);
    EXPECT_EQ(r.err.find("File saved"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_dir / "Datas" / "internal_channel.zcn"));
}

TEST_F(CliFiles, ASendExitsOneWhenTheReceiverCannotWriteItsFlash) {
    core::AtomicFile::write(path("send.zcn"), servedChannels);
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        EmulatedReceiver receiver(receiverLink(),
                                  fails ? std::vector<std::string>{"--flash-fail"} : std::vector<std::string>{});
        const CliRun r = cli("send --port " + receiverLink().string() + " " + quoted("send.zcn"));
        EXPECT_EQ(r.status, fails ? 1 : 0) << r.err;
        EXPECT_EQ(r.err.find("Writing to FLASH [ERR], restarting...") != std::string::npos, fails);
    }
}

TEST_F(CliFiles, FileNamesAreTheFileSystemsBytes) {
    // Latin-1 "é": not UTF-8, so no text decoding can carry it through.
    const std::string source = "caf\xe9.zcn", output = "s\xe9lection.zcn";
    core::AtomicFile::write(path(source), servedChannels);
    const CliRun info = cli("info " + quoted(source));
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Model:        1"), std::string::npos);
    ASSERT_EQ(cli("save " + quoted(source) + " -o " + quoted(output)).status, 0);
    EXPECT_EQ(core::AtomicFile::read(path(output)), servedChannels);
}

// Each is refused at once, with the memory of a small machine: nothing is read whole before its size is known.
TEST_F(CliFiles, InputsAreCheckedBeforeTheyAreRead) {
    ::mkfifo(path("pipe.zcn").c_str(), 0644);
    // Sparse: large on paper, nothing on disk.
    core::AtomicFile::write(path("huge.zcn"), servedChannels);
    fs::resize_file(path("huge.zcn"), 3ull << 30);
    core::AtomicFile::write(path("big.zcn"), servedChannels);
    fs::resize_file(path("big.zcn"), core::format::kMaxFileSize + 1);
    core::AtomicFile::write(path("huge.bin"), servedChannels);
    fs::resize_file(path("huge.bin"), link::kMaxSendFile + 1);
    const std::vector<std::pair<std::string, std::string>> table = {
        {"info " + quoted("pipe.zcn"), "Erreur[1] : Ne peut ouvrir le fichier ZCN."},
        {"save " + quoted("pipe.zcn") + " -o " + quoted("out.zcn"), "Erreur[1] : Ne peut ouvrir le fichier ZCN."},
        {"info " + quoted("big.zcn"), "Problème lecture de fichier."},
        {"info " + quoted("huge.zcn"), "Problème lecture de fichier."},
        {"send --port /nonexistent --database " + quoted("pipe.zcn"), "Erreur[1] : Ne peut ouvrir le fichier ZCN."},
        {"send --port /nonexistent " + quoted("pipe.zcn"), ": not a regular file"},
        {"send --port /nonexistent " + quoted("huge.bin"), ": too large"},
    };
    for (const auto& [args, message] : table) {
        SCOPED_TRACE(args);
        const auto start = std::chrono::steady_clock::now();
        const CliRun r = cli(args, memoryCap(1000));
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // Far below the ten seconds a transfer waits for the receiver.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    EXPECT_FALSE(fs::exists(m_dir / "out.zcn"));
}

// Every command that replaces a channel file keeps the file it replaces as OUT.bak: a new file with the old one's
// content and mode, renamed onto that name, so a planted OUT.bak link is replaced and its target left alone.
TEST_F(CliFiles, EveryCommandThatReplacesAChannelFileKeepsTheBackupNeverThroughALink) {
    core::AtomicFile::write(path("src.zcn"), servedChannels);
    core::AtomicFile::write(path("pkg.u2c"), testsupport::u2cPackageFrom(testsupport::u2cTablesFrom(
                                                 testsupport::makeDatabase(core::ReceiverModel::Model1, 2, 4, 8, 0))));
    const std::vector<std::string> commands = {
        "save " + quoted("src.zcn"),
        "empty --model 2",
        "u2c " + quoted("pkg.u2c") + " --model 1",
        "u2c " + quoted("pkg.u2c") + " --model 1 --clean",
        "clean " + quoted("src.zcn"),
        "convert " + quoted("src.zcn") + " --to-model 3",
    };
    const std::vector<std::uint8_t> previous(300, 0x5A);
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        fs::remove(m_dir / "out.zcn");
        fs::remove(m_dir / "out.zcn.bak");
        core::AtomicFile::write(path("out.zcn"), previous);
        ::chmod(path("out.zcn").c_str(), 0600);
        core::AtomicFile::write(path("victim"), std::vector<std::uint8_t>{9});
        fs::create_symlink("victim", m_dir / "out.zcn.bak");
        const CliRun r = cli(command + " -o " + quoted("out.zcn"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(core::AtomicFile::read(path("out.zcn")), previous);
        EXPECT_FALSE(fs::is_symlink(m_dir / "out.zcn.bak"));
        EXPECT_EQ(core::AtomicFile::read(path("out.zcn.bak")), previous);
        EXPECT_EQ(fs::status(m_dir / "out.zcn.bak").permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(core::AtomicFile::read(path("victim")), (std::vector<std::uint8_t>{9}));
    }
}

// Another user's link in a world-writable sticky folder (as /tmp) is not followed, whoever runs the tool: the
// private file it points at is neither overwritten nor copied into a readable backup.
TEST_F(CliFiles, AnotherUsersLinkInASharedFolderIsRefusedAndThePrivateFileLeftAlone) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a link to another user";
    }
    constexpr uid_t kNobody = 65534;
    core::AtomicFile::write(path("src.zcn"), servedChannels);
    const std::vector<std::uint8_t> secret(200, 0x42);
    core::AtomicFile::write(path("secret"), secret);
    ::chmod(path("secret").c_str(), 0600);
    fs::create_directory(m_dir / "shared");
    ::chmod(path("shared").c_str(), 01777);
    fs::create_symlink(m_dir / "secret", m_dir / "shared" / "s.zcn");
    ASSERT_EQ(::lchown(path("shared/s.zcn").c_str(), kNobody, kNobody), 0);
    const std::string link = quoted("shared/s.zcn");
    const std::vector<std::pair<std::string, std::string>> table = {
        {"save " + quoted("src.zcn") + " -o " + link, "symbolic link owned by another user"},
        {"empty --model 1 -o " + link, "symbolic link owned by another user"},
        {"clean " + quoted("src.zcn") + " -o " + quoted("out.zcn") + " --log " + link,
         "symbolic link owned by another user"},
    };
    for (const auto& [args, message] : table) {
        SCOPED_TRACE(args);
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(path("shared/s.zcn")), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(core::AtomicFile::read(path("secret")), secret);
        EXPECT_FALSE(fs::exists(m_dir / "shared" / "s.zcn.bak"));
        EXPECT_FALSE(fs::exists(m_dir / "secret.bak"));
        EXPECT_FALSE(fs::exists(m_dir / "out.zcn"));
    }
    // One's own link is written through, and the backup goes beside the file it leads to.
    fs::create_symlink("src.zcn", m_dir / "mine.zcn");
    ASSERT_EQ(cli("empty --model 2 -o " + quoted("mine.zcn")).status, 0);
    EXPECT_TRUE(fs::is_symlink(m_dir / "mine.zcn"));
    EXPECT_EQ(core::AtomicFile::read(path("src.zcn.bak")), servedChannels);
}

// A log is checked against every input and output by identity, not by spelling, and whether it can be written
// before anything is: a command that fails leaves every file as it was.
TEST_F(CliFiles, ALogNeverReplacesAnInputOrAnOutputAndIsCheckedFirst) {
    core::AtomicFile::write(path("src.zcn"), servedChannels);
    fs::create_hard_link(m_dir / "src.zcn", m_dir / "hard.zcn");
    fs::create_directory(m_dir / "x");
    const std::vector<std::uint8_t> package = testsupport::u2cPackageFrom(
        testsupport::u2cTablesFrom(testsupport::makeDatabase(core::ReceiverModel::Model1, 2, 4, 8, 0)));
    core::AtomicFile::write(path("pkg.u2c"), package);
    const std::string clean = "clean " + quoted("src.zcn") + " -o " + quoted("out.zcn") + " --log ";
    const std::string u2c = "u2c " + quoted("pkg.u2c") + " --model 1 --clean -o " + quoted("out.zcn") + " --log ";
    const std::vector<std::pair<std::string, int>> table = {
        {clean + quoted("src.zcn"), 2},       {clean + quoted("x/../src.zcn"), 2},      {clean + quoted("hard.zcn"), 2},
        {clean + quoted("out.zcn"), 2},       {clean + quoted("x/../out.zcn.bak"), 2},  {u2c + quoted("pkg.u2c"), 2},
        {u2c + quoted("./out.zcn"), 2},       {clean + quoted("missing/clean.log"), 1}, {clean + quoted("x"), 1},
        {u2c + quoted("missing/u2c.log"), 1},
    };
    for (const auto& [args, status] : table) {
        SCOPED_TRACE(args);
        const CliRun r = cli(args);
        EXPECT_EQ(r.status, status) << r.err;
        EXPECT_EQ(core::AtomicFile::read(path("src.zcn")), servedChannels);
        EXPECT_EQ(core::AtomicFile::read(path("pkg.u2c"), 1u << 20), package);
        EXPECT_FALSE(fs::exists(m_dir / "out.zcn"));
        EXPECT_TRUE(fs::is_directory(m_dir / "x"));
    }
    ASSERT_EQ(cli(clean + quoted("x/clean.log")).status, 0);
    EXPECT_TRUE(fs::exists(m_dir / "x" / "clean.log"));
}

// A save that is refused touches no backup: the read-only OUT is checked before OUT.bak is replaced. (Root may
// write anything, so as root the tool runs as another user.)
TEST_F(CliFiles, ASaveThatIsRefusedLeavesTheOldBackupAsItWas) {
    core::AtomicFile::write(path("src.zcn"), servedChannels);
    const std::vector<std::uint8_t> previous(100, 1);
    const std::vector<std::uint8_t> older(50, 2);
    core::AtomicFile::write(path("out.zcn"), previous);
    core::AtomicFile::write(path("out.zcn.bak"), older);
    ::chmod(path("out.zcn").c_str(), 0444);
    ::chmod(path("out.zcn.bak").c_str(), 0666);
    ::chmod(m_dir.c_str(), 0777);
    const std::string asAnotherUser = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    for (const std::string& command : {"save " + quoted("src.zcn"), std::string("empty --model 1")}) {
        SCOPED_TRACE(command);
        const CliRun r = cli(command + " -o " + quoted("out.zcn"), asAnotherUser);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(core::AtomicFile::read(path("out.zcn")), previous);
        EXPECT_EQ(core::AtomicFile::read(path("out.zcn.bak")), older);
    }
}
