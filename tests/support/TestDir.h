#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orbedit::testsupport {

// A folder under the system temporary folder named after the running test, so parallel tests never share one.
inline std::filesystem::path testDirPath(const std::string& prefix) {
    return std::filesystem::temp_directory_path() /
           (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// testDirPath, emptied of whatever an earlier run left and created.
inline std::filesystem::path freshTestDir(const std::string& prefix) {
    const std::filesystem::path dir = testDirPath(prefix);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace orbedit::testsupport
