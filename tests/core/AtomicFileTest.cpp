/*
 * Tests for AtomicFile, which writes a file through a temporary or rewrites it in place, keeps an
 * optional NAME.bak copy, and reads files up to a size cap. Each fixture test gets a fresh folder,
 * and entries() counts what is left in it to prove that no temporary survives a save. Device
 * failures come from a WriteFn passed to write(), which stands in for ::write and can fail on a
 * chosen call or after a few bytes. The ownership tests switch the effective group and user to
 * kNobody and back, so most of them need root and skip themselves without it. The last test checks
 * the format's file-size cap against zlib's compressBound.
 */
#include "core/AtomicFile.h"

#include "support/TestDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

using orbedit::core::AtomicFile;
namespace fs = std::filesystem;
namespace format = orbedit::core::format;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test gets a folder of its own from freshTestDir; TearDown removes it with an error_code, so
// a folder that is already gone does not throw.
class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir = orbedit::testsupport::freshTestDir("orbedit-atomic-"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Counts only the folder's own entries, without recursing into subfolders.
    std::size_t entries() const { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }
    // The result of ::stat is ignored; on failure the zero-initialised struct comes back.
    static struct stat statOf(const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st;
    }

    fs::path dir;
};

// A device that fails on its `failingCall`-th write (1-based) with ENOSPC and works otherwise.
AtomicFile::WriteFn failOnCall(int failingCall, int& calls) {
    return [failingCall, &calls](int fd, const std::uint8_t* data, std::size_t size) -> long {
        // calls is incremented before the comparison, so the first write is call 1; it belongs to
        // the caller, who can still read it after write() returns.
        if (++calls == failingCall) {
            errno = ENOSPC;
            return -1;
        }
        return static_cast<long>(::write(fd, data, size));
    };
}

} // namespace

TEST_F(AtomicFileTest, ReplacesTheTargetAndLeavesNoTemporary) {
    const fs::path target = dir / "list.zcn";
    const Bytes a{1, 2, 3}, b{4, 5, 6, 7};
    // Writing twice checks that replacement works over an existing file, and entries() of 1 shows
    // that no temporary is left beside it.
    ASSERT_EQ(AtomicFile::write(target, a), AtomicFile::Status::Ok);
    ASSERT_EQ(AtomicFile::write(target, b), AtomicFile::Status::Ok);
    EXPECT_EQ(AtomicFile::read(target), b);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, AFailingDeviceKeepsThePreviousFile) {
    const fs::path target = dir / "list.zcn";
    const Bytes old{9, 9, 9};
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
    EXPECT_EQ(AtomicFile::write(target, Bytes(100, 1), failing), AtomicFile::Status::WriteFailed);
    EXPECT_EQ(AtomicFile::read(target), old);
    EXPECT_EQ(entries(), 1u);
}

TEST(AtomicFile, UnwritableFolderIsReportedAsCannotCreate) {
    EXPECT_EQ(AtomicFile::write("/nonexistent-folder/x.zcn", Bytes{1}), AtomicFile::Status::CannotCreate);
    EXPECT_FALSE(AtomicFile::read("/nonexistent-folder/x.zcn").has_value());
}

// The file system allows 255 bytes per name; the temporary must not need more than the target.
TEST_F(AtomicFileTest, NamesUpToTheLimitSave) {
    // For 255 the name is 251 'n' plus ".zcn", exactly the limit; the file is removed after each
    // round, so entries() of 0 shows that nothing else was created.
    for (std::size_t length : {248u, 251u, 255u}) {
        SCOPED_TRACE(length);
        const fs::path target = dir / (std::string(length - 4, 'n') + ".zcn");
        ASSERT_EQ(AtomicFile::write(target, Bytes{1, 2}), AtomicFile::Status::Ok);
        ASSERT_EQ(AtomicFile::write(target, Bytes{3}), AtomicFile::Status::Ok);
        EXPECT_EQ(AtomicFile::read(target), Bytes{3});
        fs::remove(target);
        EXPECT_EQ(entries(), 0u);
    }
}

TEST_F(AtomicFileTest, TargetsThatAreNotRegularFilesAreRefusedAndLeftAsTheyAre) {
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> make;
        std::function<bool(const fs::path&)> unchanged;
    };
    const auto isFifo = [](const fs::path& p) { return fs::is_fifo(p); };
    const std::vector<Case> cases = {
        {"folder", [](const fs::path& p) { return fs::create_directory(p); },
         [](const fs::path& p) { return fs::is_directory(p); }},
        {"FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, isFifo},
        {"link to a FIFO",
         [this](const fs::path& p) {
             // The link's target "pipe" is relative, so it resolves inside dir.
             return ::mkfifo((dir / "pipe").c_str(), 0644) == 0 && ::symlink("pipe", p.c_str()) == 0;
         },
         [this](const fs::path& p) { return fs::is_symlink(p) && fs::is_fifo(dir / "pipe"); }},
        // A null device of our own (only root may make one).
        {"device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         [](const fs::path& p) { return fs::is_character_file(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts in an empty folder, so names from the previous case do not count toward
        // entries().
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path target = dir / "out.zcn";
        // A case whose target cannot be made is skipped; mknod fails without root.
        if (!c.make(target)) {
            continue;
        }
        const std::size_t before = entries();
        EXPECT_EQ(AtomicFile::write(target, Bytes{1, 2, 3}), AtomicFile::Status::NotRegularFile);
        EXPECT_TRUE(c.unchanged(target));
        EXPECT_EQ(entries(), before);
    }
}

// The save goes through two relative links to the real file: both links stay links, dir holds only
// real, first.zcn and second.zcn, and real holds only list.zcn, so the temporary was made and
// removed beside the real file.
TEST_F(AtomicFileTest, SymbolicLinksAreWrittenThroughAndStay) {
    fs::create_directory(dir / "real");
    const fs::path file = dir / "real" / "list.zcn";
    ASSERT_EQ(AtomicFile::write(file, Bytes{1}), AtomicFile::Status::Ok);
    // A chain: relative link to a relative link to the file.
    fs::create_symlink("real/list.zcn", dir / "first.zcn");
    fs::create_symlink("first.zcn", dir / "second.zcn");
    ASSERT_EQ(AtomicFile::write(dir / "second.zcn", Bytes{2, 2}), AtomicFile::Status::Ok);
    EXPECT_TRUE(fs::is_symlink(dir / "second.zcn"));
    EXPECT_TRUE(fs::is_symlink(dir / "first.zcn"));
    EXPECT_EQ(AtomicFile::read(file), (Bytes{2, 2}));
    EXPECT_EQ(entries(), 3u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), fs::directory_iterator()), 1);

    // A link that points to itself cannot be resolved; the write reports CannotCreate and the link
    // is left in place.
    fs::create_symlink("loop.zcn", dir / "loop.zcn");
    EXPECT_EQ(AtomicFile::write(dir / "loop.zcn", Bytes{3}), AtomicFile::Status::CannotCreate);
    EXPECT_TRUE(fs::is_symlink(dir / "loop.zcn"));
}

TEST_F(AtomicFileTest, ModeAndOwnerAreKept) {
    const fs::path target = dir / "list.zcn";
    ASSERT_EQ(AtomicFile::write(target, Bytes{1}), AtomicFile::Status::Ok);
    ::chmod(target.c_str(), 0640);
    // Owners can be changed only as root, so without root only the mode is checked.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
    }
    ASSERT_EQ(AtomicFile::write(target, Bytes{2}), AtomicFile::Status::Ok);
    const struct stat st = statOf(target);
    // Masking with 07777 keeps the permission, set-id and sticky bits and drops the file-type
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
}

TEST_F(AtomicFileTest, HardLinkedFilesAreRewrittenInPlace) {
    const fs::path a = dir / "a.zcn", b = dir / "b.zcn";
    const Bytes old(300, 7);
    ASSERT_EQ(AtomicFile::write(a, old), AtomicFile::Status::Ok);
    fs::create_hard_link(a, b);
    const ino_t inode = statOf(a).st_ino;

    // Shorter and longer than the old content.
    for (const Bytes& next : {Bytes(100, 1), Bytes(5000, 2)}) {
        ASSERT_EQ(AtomicFile::write(a, next), AtomicFile::Status::Ok);
        EXPECT_EQ(AtomicFile::read(b), next);
        EXPECT_EQ(statOf(b).st_ino, inode);
        EXPECT_EQ(entries(), 2u);
    }
}

TEST_F(AtomicFileTest, AFailingDeviceDuringAnInPlaceRewriteRestoresTheOldContent) {
    const fs::path a = dir / "a.zcn", b = dir / "b.zcn";
    const Bytes old(300, 7);
    ASSERT_EQ(AtomicFile::write(a, old), AtomicFile::Status::Ok);
    fs::create_hard_link(a, b);
    // Call 1 copies the old content aside; call 2 rewrites the file and fails; call 3 puts the old content back.
    for (int failing : {1, 2}) {
        SCOPED_TRACE(failing);
        int calls = 0;
        EXPECT_EQ(AtomicFile::write(a, Bytes(900, 1), failOnCall(failing, calls)), AtomicFile::Status::WriteFailed);
        EXPECT_EQ(AtomicFile::read(b), old);
        // a and b still share one inode, and entries() of 2 shows that the copy set aside is gone.
        EXPECT_EQ(statOf(a).st_ino, statOf(b).st_ino);
        EXPECT_EQ(entries(), 2u);
    }
}

// Saving a file that belongs to someone else, as a user who may write it but not give it away: rewriting in place
// is the only way to leave it with its owner.
TEST_F(AtomicFileTest, AnotherUsersFileKeepsItsOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as two users";
    }
    const fs::path target = dir / "shared.zcn";
    ASSERT_EQ(AtomicFile::write(target, Bytes{1}), AtomicFile::Status::Ok);
    ::chmod(target.c_str(), 0666);
    ::chmod(dir.c_str(), 0777);
    constexpr uid_t kNobody = 65534;
    // The group is changed first: once the effective user is no longer root, the process may not
    // change its group.
    ASSERT_EQ(::setegid(kNobody), 0);
    ASSERT_EQ(::seteuid(kNobody), 0);
    const AtomicFile::Status status = AtomicFile::write(target, Bytes{5, 5});
    // The user is restored first, since setegid(0) needs root again. Each call returns 0 or -1, so
    // the sum is 0 only when both succeed. The write's status is kept and checked only after this
    // point.
    const int backToRoot = ::seteuid(0) + ::setegid(0);
    ASSERT_EQ(backToRoot, 0);
    EXPECT_EQ(status, AtomicFile::Status::Ok);
    EXPECT_EQ(AtomicFile::read(target), (Bytes{5, 5}));
    // The owner is still root (uid 0) and the mode is unchanged, because the file was rewritten in
    // place and not replaced by a file kNobody owns.
    EXPECT_EQ(statOf(target).st_uid, 0u);
    EXPECT_EQ(statOf(target).st_mode & 07777, 0666u);
    EXPECT_EQ(entries(), 1u);
}

// A read-only file in a folder the user may write: a rename would go through, but the file is not replaced.
// Root may write anything, so as root the write is made as another user.
TEST_F(AtomicFileTest, AFileTheUserMayNotWriteIsNotReplaced) {
    const fs::path target = dir / "readonly.zcn";
    ASSERT_EQ(AtomicFile::write(target, Bytes{1}), AtomicFile::Status::Ok);
    ::chmod(target.c_str(), 0444);
    ::chmod(dir.c_str(), 0777);
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (root) {
        ASSERT_EQ(::setegid(kNobody), 0);
        ASSERT_EQ(::seteuid(kNobody), 0);
    }
    const AtomicFile::Status status = AtomicFile::write(target, Bytes{2, 2});
    if (root) {
        const int backToRoot = ::seteuid(0) + ::setegid(0);
        ASSERT_EQ(backToRoot, 0);
    }
    // The save is refused even though the folder, now mode 0777, would allow a rename over the
    // file; its content and mode 0444 stay.
    EXPECT_EQ(status, AtomicFile::Status::NotWritable);
    EXPECT_EQ(AtomicFile::read(target), (Bytes{1}));
    EXPECT_EQ(statOf(target).st_mode & 07777, 0444u);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, TheBackupIsANewFileWithTheOldModeAndOwnerNeverWrittenThroughALink) {
    const fs::path target = dir / "list.zcn";
    const fs::path bak = dir / "list.zcn.bak";
    ASSERT_EQ(AtomicFile::write(target, Bytes{1}), AtomicFile::Status::Ok);
    ::chmod(target.c_str(), 0600);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
    }
    // A planted NAME.bak: a link to a file the save must not touch.
    ASSERT_EQ(AtomicFile::write(dir / "victim", Bytes{9}), AtomicFile::Status::Ok);
    // NAME.bak is planted as a link to victim, whose content is checked after the save.
    fs::create_symlink("victim", bak);

    // The same variable is passed to each call below, and each call sets it again.
    AtomicFile::BackupStatus backup = AtomicFile::BackupStatus::NotAsked;
    ASSERT_EQ(AtomicFile::writeKeepingBackup(target, Bytes{2}, backup), AtomicFile::Status::Ok);
    EXPECT_EQ(backup, AtomicFile::BackupStatus::Kept);
    EXPECT_EQ(AtomicFile::read(target), (Bytes{2}));
    // The old link has been replaced by a regular file that holds the previous content with the
    // target's mode.
    EXPECT_FALSE(fs::is_symlink(bak));
    EXPECT_EQ(AtomicFile::read(bak), (Bytes{1}));
    EXPECT_EQ(AtomicFile::read(dir / "victim"), (Bytes{9}));
    EXPECT_EQ(statOf(bak).st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(statOf(bak).st_uid, 4321u);
        EXPECT_EQ(statOf(bak).st_gid, 4322u);
    }
    ASSERT_EQ(AtomicFile::writeKeepingBackup(target, Bytes{3}, backup), AtomicFile::Status::Ok);
    // The second backup save replaces NAME.bak with the content saved just before it, so only one
    // earlier version is kept.
    EXPECT_EQ(AtomicFile::read(bak), (Bytes{2})) << "one generation";
    EXPECT_EQ(entries(), 3u) << "no temporary left";

    // With no file there before, no NAME.bak is made and the status says NoPreviousFile.
    ASSERT_EQ(AtomicFile::writeKeepingBackup(dir / "new.zcn", Bytes{4}, backup), AtomicFile::Status::Ok);
    EXPECT_EQ(backup, AtomicFile::BackupStatus::NoPreviousFile);
    EXPECT_FALSE(fs::exists(dir / "new.zcn.bak"));

    // A copy that cannot be made (a folder holds the name) does not stop the save.
    fs::create_directory(dir / "new.zcn.bak");
    // A folder named new.zcn.bak blocks the copy: the status is Failed, yet the target is still
    // saved.
    ASSERT_EQ(AtomicFile::writeKeepingBackup(dir / "new.zcn", Bytes{5}, backup), AtomicFile::Status::Ok);
    EXPECT_EQ(backup, AtomicFile::BackupStatus::Failed);
    EXPECT_EQ(AtomicFile::read(dir / "new.zcn"), (Bytes{5}));

    // Through one's own link the copy goes beside the file the link leads to.
    fs::create_directory(dir / "real");
    ASSERT_EQ(AtomicFile::write(dir / "real" / "data.zcn", Bytes{6}), AtomicFile::Status::Ok);
    fs::create_symlink("real/data.zcn", dir / "mine.zcn");
    // backupPathOf resolves the link, so the copy's path is beside data.zcn in real, not beside
    // mine.zcn.
    EXPECT_EQ(AtomicFile::backupPathOf(dir / "mine.zcn"), dir / "real" / "data.zcn.bak");
    ASSERT_EQ(AtomicFile::writeKeepingBackup(dir / "mine.zcn", Bytes{7}, backup), AtomicFile::Status::Ok);
    EXPECT_TRUE(fs::is_symlink(dir / "mine.zcn"));
    EXPECT_EQ(AtomicFile::read(dir / "real" / "data.zcn.bak"), (Bytes{6}));
}

// The copy of a file whose group the user cannot keep does not open the file to the user's own group.
TEST_F(AtomicFileTest, ABackupThatCannotKeepTheGroupDropsTheGroupsBits) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as two users";
    }
    const fs::path target = dir / "shared.zcn";
    ASSERT_EQ(AtomicFile::write(target, Bytes{1}), AtomicFile::Status::Ok);
    ::chmod(target.c_str(), 0666);
    ::chmod(dir.c_str(), 0777);
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::setegid(kNobody), 0);
    ASSERT_EQ(::seteuid(kNobody), 0);
    AtomicFile::BackupStatus backup = AtomicFile::BackupStatus::NotAsked;
    const AtomicFile::Status status = AtomicFile::writeKeepingBackup(target, Bytes{2}, backup);
    const int backToRoot = ::seteuid(0) + ::setegid(0);
    ASSERT_EQ(backToRoot, 0);
    EXPECT_EQ(status, AtomicFile::Status::Ok);
    EXPECT_EQ(backup, AtomicFile::BackupStatus::Kept);
    const struct stat bak = statOf(dir / "shared.zcn.bak");
    EXPECT_EQ(bak.st_uid, kNobody);
    // The copy belongs to kNobody, who cannot give it the original's group, so the group bits of
    // 0666 are cleared and 0606 remains.
    EXPECT_EQ(bak.st_mode & 07777, 0606u);
}

// A save that is refused touches no backup: the target is checked before the old NAME.bak is replaced.
TEST_F(AtomicFileTest, ARefusedWriteLeavesTheOldBackupAsItWas) {
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    ::chmod(dir.c_str(), 0777);
    ASSERT_EQ(AtomicFile::write(dir / "readonly.zcn", Bytes{1}), AtomicFile::Status::Ok);
    ::chmod((dir / "readonly.zcn").c_str(), 0444);
    fs::create_directory(dir / "folder.zcn");
    const struct {
        const char* name;
        AtomicFile::Status refusal;
    } cases[] = {{"readonly.zcn", AtomicFile::Status::NotWritable}, {"folder.zcn", AtomicFile::Status::NotRegularFile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path bak = dir / (std::string(c.name) + ".bak");
        ASSERT_EQ(AtomicFile::write(bak, Bytes{8}), AtomicFile::Status::Ok);
        ::chmod(bak.c_str(), 0666);
        // Root may write anything: the read-only file is saved as another user.
        if (root) {
            ASSERT_EQ(::setegid(kNobody), 0);
            ASSERT_EQ(::seteuid(kNobody), 0);
        }
        // backup starts as Kept, so reading NotAsked afterwards shows that the refused call set
        // it.
        AtomicFile::BackupStatus backup = AtomicFile::BackupStatus::Kept;
        const AtomicFile::Status status = AtomicFile::writeKeepingBackup(dir / c.name, Bytes{2}, backup);
        // checkWritable, run as the same user, gives the same refusal without writing anything.
        const AtomicFile::Status check = AtomicFile::checkWritable(dir / c.name);
        if (root) {
            const int backToRoot = ::seteuid(0) + ::setegid(0);
            ASSERT_EQ(backToRoot, 0);
        }
        EXPECT_EQ(status, c.refusal);
        EXPECT_EQ(check, c.refusal);
        EXPECT_EQ(backup, AtomicFile::BackupStatus::NotAsked);
        EXPECT_EQ(AtomicFile::read(bak), (Bytes{8}));
    }
    EXPECT_EQ(AtomicFile::read(dir / "readonly.zcn"), (Bytes{1}));
    // checkWritable accepts a new name in an existing folder and reports CannotCreate when the
    // folder is missing.
    EXPECT_EQ(AtomicFile::checkWritable(dir / "new.zcn"), AtomicFile::Status::Ok);
    EXPECT_EQ(AtomicFile::checkWritable(dir / "missing" / "new.zcn"), AtomicFile::Status::CannotCreate);
}

// As the kernel does in sticky world-writable folders: a link is followed only when the user or the folder's owner
// owns it, so another user's link planted in /tmp cannot lead root's save (and its backup) to a private file.
TEST_F(AtomicFileTest, OnlyLinksOfTheUserOrOfTheFoldersOwnerAreFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a link to another user";
    }
    constexpr uid_t kNobody = 65534;
    const fs::path secret = dir / "secret";
    ASSERT_EQ(AtomicFile::write(secret, Bytes{7}), AtomicFile::Status::Ok);
    ::chmod(secret.c_str(), 0600);
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    // Both links point to secret and belong to kNobody, in a sticky folder (01777) owned by root:
    // s.zcn is a save target, and o.zcn.bak poses as the backup of o.zcn.
    for (const char* name : {"s.zcn", "o.zcn.bak"}) {
        fs::create_symlink(secret, shared / name);
        ASSERT_EQ(::lchown((shared / name).c_str(), kNobody, kNobody), 0);
    }
    AtomicFile::BackupStatus backup = AtomicFile::BackupStatus::Kept;
    EXPECT_EQ(AtomicFile::writeKeepingBackup(shared / "s.zcn", Bytes{1}, backup), AtomicFile::Status::UntrustedLink);
    EXPECT_EQ(backup, AtomicFile::BackupStatus::NotAsked);
    EXPECT_EQ(AtomicFile::write(shared / "s.zcn", Bytes{1}), AtomicFile::Status::UntrustedLink);
    EXPECT_EQ(AtomicFile::checkWritable(shared / "s.zcn"), AtomicFile::Status::UntrustedLink);
    // No backup path is given for a link that is not followed.
    EXPECT_FALSE(AtomicFile::backupPathOf(shared / "s.zcn"));
    // A planted NAME.bak is replaced by the copy, never written through.
    ASSERT_EQ(AtomicFile::write(shared / "o.zcn", Bytes{3}), AtomicFile::Status::Ok);
    ASSERT_EQ(AtomicFile::writeKeepingBackup(shared / "o.zcn", Bytes{4}, backup), AtomicFile::Status::Ok);
    EXPECT_FALSE(fs::is_symlink(shared / "o.zcn.bak"));
    EXPECT_EQ(AtomicFile::read(shared / "o.zcn.bak"), (Bytes{3}));
    EXPECT_EQ(AtomicFile::read(secret), (Bytes{7}));
    // The copy replaced the planted link, so secret keeps its content and no secret.bak appears
    // beside it.
    EXPECT_FALSE(fs::exists(dir / "secret.bak"));

    // In a folder of its own, the owner's links are followed, whoever writes through them.
    const fs::path home = dir / "home";
    fs::create_directory(home);
    // home belongs to kNobody, so a link kNobody owns in it is followed even when root saves
    // through it.
    ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
    fs::create_symlink(secret, home / "list.zcn");
    ASSERT_EQ(::lchown((home / "list.zcn").c_str(), kNobody, kNobody), 0);
    EXPECT_EQ(AtomicFile::write(home / "list.zcn", Bytes{5}), AtomicFile::Status::Ok);
    EXPECT_EQ(AtomicFile::read(secret), (Bytes{5}));
}

// check() and readChecked() use a cap of 100 bytes: exact.zcn at 100 bytes passes, over.zcn at 101
// is TooLarge, and a link to a FIFO counts as not a regular file, like the FIFO itself.
TEST_F(AtomicFileTest, ReadsRefuseAtOnceWhatIsNotASmallEnoughRegularFile) {
    using RS = AtomicFile::ReadStatus;
    ASSERT_EQ(::mkfifo((dir / "pipe.zcn").c_str(), 0644), 0);
    fs::create_directory(dir / "folder.zcn");
    fs::create_symlink("pipe.zcn", dir / "link.zcn");
    ASSERT_EQ(AtomicFile::write(dir / "exact.zcn", Bytes(100, 1)), AtomicFile::Status::Ok);
    ASSERT_EQ(AtomicFile::write(dir / "over.zcn", Bytes(101, 1)), AtomicFile::Status::Ok);
    const std::vector<std::pair<const char*, RS>> table = {
        {"missing.zcn", RS::CannotOpen},    {"pipe.zcn", RS::NotRegularFile}, {"link.zcn", RS::NotRegularFile},
        {"folder.zcn", RS::NotRegularFile}, {"over.zcn", RS::TooLarge},       {"exact.zcn", RS::Ok},
    };
    for (const auto& [name, expected] : table) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AtomicFile::check(dir / name, 100), expected);
        const AtomicFile::ReadResult r = AtomicFile::readChecked(dir / name, 100);
        EXPECT_EQ(r.status, expected);
        // A refused read returns no bytes at all, not a partial content.
        EXPECT_EQ(r.bytes.size(), expected == RS::Ok ? 100u : 0u);
    }
}

TEST(ChannelFileCap, LiesAboveTheLargestFileAnyModelCanProduce) {
    // The bound the reader uses for the service stream is zlib's own.
    constexpr std::size_t fullModel1 = 8000 * 138;
    EXPECT_EQ(format::deflateBound(fullModel1), compressBound(fullModel1));
    // The largest Model1 file is the sum of fixed sizes and the compressed service stream at its
    // worst case.
    EXPECT_EQ(format::largestFileSize(orbedit::core::ReceiverModel::Model1),
              64u + 10956u + 64u + 12u + 3500u * 12u + 64u + 16u + compressBound(fullModel1));
    // The cap must admit that largest file while staying under 4 MiB (4194304 bytes).
    EXPECT_GT(format::kMaxFileSize, format::largestFileSize(orbedit::core::ReceiverModel::Model1));
    EXPECT_LT(format::kMaxFileSize, 4u * 1024u * 1024u);
}
