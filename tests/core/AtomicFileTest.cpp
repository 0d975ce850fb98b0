#include "core/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using orbedit::core::AtomicFile;
namespace fs = std::filesystem;

namespace {

fs::path freshFolder(const char* name) {
    const fs::path p = fs::temp_directory_path() / ("orbedit-atomic-" + std::string(name));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

} // namespace

TEST(AtomicFile, ReplacesTheTargetAndLeavesNoTemporary) {
    const fs::path dir = freshFolder("replace");
    const fs::path target = dir / "list.zcn";
    const std::vector<std::uint8_t> a{1, 2, 3}, b{4, 5, 6, 7};
    ASSERT_EQ(AtomicFile::write(target, a), AtomicFile::Status::Ok);
    ASSERT_EQ(AtomicFile::write(target, b), AtomicFile::Status::Ok);
    EXPECT_EQ(AtomicFile::read(target), b);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(AtomicFile, AFailingDeviceKeepsThePreviousFile) {
    const fs::path dir = freshFolder("failing");
    const fs::path target = dir / "list.zcn";
    const std::vector<std::uint8_t> old{9, 9, 9};
    ASSERT_EQ(AtomicFile::write(target, old), AtomicFile::Status::Ok);
    // A device that takes 2 bytes, then reports an error.
    std::size_t written = 0;
    const auto failing = [&](int fd, const std::uint8_t* data, std::size_t size) -> long {
        if (written >= 2) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min<std::size_t>(size, 2 - written);
        written += n;
        return static_cast<long>(::write(fd, data, n));
    };
    EXPECT_EQ(AtomicFile::write(target, std::vector<std::uint8_t>(100, 1), failing), AtomicFile::Status::WriteFailed);
    EXPECT_EQ(AtomicFile::read(target), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(AtomicFile, UnwritableFolderIsReportedAsCannotCreate) {
    EXPECT_EQ(AtomicFile::write("/nonexistent-folder/x.zcn", std::vector<std::uint8_t>{1}),
              AtomicFile::Status::CannotCreate);
    EXPECT_FALSE(AtomicFile::read("/nonexistent-folder/x.zcn").has_value());
}
