#pragma once

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orbedit::testsupport {

// Debian's satellite scan tables (package dtv-scan-tables, which scripts/install-deps.sh installs).
inline const std::filesystem::path kDebianScanTables = "/usr/share/dvb/dvb-s";

// The tables of the package in name order; a failure that says how to get them when the package is missing.
inline ::testing::AssertionResult debianScanTables(std::vector<std::filesystem::path>& files) {
    std::error_code ec;
    if (!std::filesystem::is_directory(kDebianScanTables, ec)) {
        return ::testing::AssertionFailure() << kDebianScanTables.string()
                                             << " is missing: install the package dtv-scan-tables "
                                                "(bash scripts/install-deps.sh does)";
    }
    for (const auto& entry : std::filesystem::directory_iterator(kDebianScanTables)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        return ::testing::AssertionFailure() << kDebianScanTables.string() << " holds no table";
    }
    return ::testing::AssertionSuccess();
}

// A small table of tests/data/scan-tables.
inline std::filesystem::path scanFixture(const std::string& name) {
    return std::filesystem::path(ORBEDIT_SOURCE_DIR) / "tests" / "data" / "scan-tables" / name;
}

inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace orbedit::testsupport
