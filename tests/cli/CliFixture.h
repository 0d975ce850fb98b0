#pragma once

#include "core/AtomicFile.h"
#include "support/TestDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace orbedit::testsupport {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// orbedit-cli run in a folder of the test's own (its Datas folder and transfer logs go there). A run that does
// not end within a minute is killed and fails, so a hang shows as a failure, not as a stuck test.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = freshTestDir("orbedit-cli-"); }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // `shellPrefix` runs before the tool in the same shell (a ulimit, say).
    CliRun cli(const std::string& args, const std::string& shellPrefix = "") const {
        const std::filesystem::path err = m_dir / ".stderr";
        const std::string cmd = "cd '" + m_dir.string() + "' && " + shellPrefix + " timeout 60 " + ORBEDIT_CLI + " " +
                                args + " 2>'" + err.string() + "'";
        CliRun r{};
        FILE* p = popen(cmd.c_str(), "r");
        std::array<char, 4096> buf{};
        while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) {
            r.out.append(buf.data(), n);
        }
        const int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        const auto e = core::AtomicFile::read(err);
        r.err = e ? std::string(e->begin(), e->end()) : "";
        return r;
    }
    // A shell prefix for `cli` that gives the tool at most `megabytes` of memory. A tool built with
    // AddressSanitizer reserves terabytes of address space for its shadow memory, so there the sanitizer's own
    // allocator is capped instead: a larger allocation fails as it would on a small machine.
    static std::string memoryCap(int megabytes) {
#if defined(__SANITIZE_ADDRESS__)
        constexpr bool asan = true;
#elif defined(__has_feature)
        constexpr bool asan = __has_feature(address_sanitizer);
#else
        constexpr bool asan = false;
#endif
        if (asan) {
            return "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:max_allocation_size_mb=" + std::to_string(megabytes) +
                   ":allocator_may_return_null=1\"";
        }
        return "ulimit -v " + std::to_string(megabytes * 1000) + ";";
    }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    // A path as a single-quoted shell word.
    std::string quoted(const std::string& name) const { return "'" + path(name) + "'"; }

    std::filesystem::path m_dir;
};

// The emulated receiver on a pseudo-terminal reached through `link`, for one transfer.
class EmulatedReceiver {
public:
    EmulatedReceiver(const std::filesystem::path& link, std::vector<std::string> faults) {
        std::vector<std::string> args = {ORBEDIT_STBSIM, "--once", "--boot-delay", "150", "--link", link.string()};
        args.insert(args.end(), faults.begin(), faults.end());
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 100 && !std::filesystem::is_symlink(link); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~EmulatedReceiver() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    EmulatedReceiver(const EmulatedReceiver&) = delete;
    EmulatedReceiver& operator=(const EmulatedReceiver&) = delete;

private:
    pid_t m_pid = -1;
};

} // namespace orbedit::testsupport
