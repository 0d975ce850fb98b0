#pragma once

// Where the tests find the source tree and the programs they run. The build writes these paths into
// "test-paths.txt" beside each test executable instead of compiling them in, so that the test objects are the
// same whatever folder the tree was checked out to, and a compiler cache filled by one clone serves the next.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace orbedit::testsupport {

// The path stored under `key` ("source", "cli", "stbsim"); empty when the file or the key is missing.
inline std::string testPath(const std::string& key) {
    static const std::map<std::string, std::string> paths = [] {
        std::map<std::string, std::string> found;
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        std::ifstream in(exe.parent_path() / "test-paths.txt");
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t eq = line.find('=');
            if (eq != std::string::npos) {
                found[line.substr(0, eq)] = line.substr(eq + 1);
            }
        }
        return found;
    }();
    const auto it = paths.find(key);
    return it == paths.end() ? std::string() : it->second;
}

} // namespace orbedit::testsupport

// The source tree, and the command-line tool and receiver emulator of this build, as std::string.
#define ORBEDIT_SOURCE_DIR (::orbedit::testsupport::testPath("source"))
#define ORBEDIT_CLI (::orbedit::testsupport::testPath("cli"))
#define ORBEDIT_STBSIM (::orbedit::testsupport::testPath("stbsim"))
