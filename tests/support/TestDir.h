#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace orbedit::testsupport {

// A folder under the system temporary folder named after the running test, its suite and the process, so parallel
// tests never share one (two suites may hold tests of the same name; two builds may run the same test at once).
inline std::filesystem::path testDirPath(const std::string& prefix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::temp_directory_path() /
           (prefix + test->test_suite_name() + "." + test->name() + "." + std::to_string(::getpid()));
}

// testDirPath, emptied of whatever an earlier run left and created.
inline std::filesystem::path freshTestDir(const std::string& prefix) {
    const std::filesystem::path dir = testDirPath(prefix);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace orbedit::testsupport
