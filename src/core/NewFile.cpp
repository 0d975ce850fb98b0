/*
 * Creates a file so that the target name only ever appears with its complete content. `create`
 * writes the bytes into a `mkstemp` file in the same folder and syncs it, then hard-links it to
 * the target; the link fails rather than replacing an existing name. Where the file system refuses
 * links, `createInPlace` claims the name exclusively and fills it instead. The temporary file is
 * unlinked on every path after it has been created, and `Status` tells which step failed.
 */
#include "core/NewFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace orbedit::core {

namespace {

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried. A zero-byte write counts as failure, so the loop cannot
        // spin forever.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The content must reach the disk before the name can appear.
    return ::fsync(fd) == 0;
}

// Persists the new directory entry. Errors are ignored because the file itself is already
// complete.
void syncFolder(const std::filesystem::path& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// For file systems without hard links: claim the name first, then fill it; a failed write removes only the file
// this call created.
NewFile::Status createInPlace(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return errno == EEXIST ? NewFile::Status::Exists : NewFile::Status::CannotCreate;
    }
    bool ok = writeAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(target.c_str());
        return NewFile::Status::WriteFailed;
    }
    return NewFile::Status::Ok;
}

} // namespace

NewFile::Status NewFile::create(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string tmpl = (folder / ".orbedit-new.XXXXXX").string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        return Status::CannotCreate;
    }
    // The umask can only be read by setting it, so it is restored at once. `mkstemp` creates the
    // file with mode 0600; `fchmod` gives it what a plain create with 0666 would, for example 0644
    // under umask 022.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    bool ok = writeAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(tmpl.c_str());
        return Status::WriteFailed;
    }
    Status status = Status::Ok;
    // On success the target is a second name for the finished temporary file, so removing the
    // temporary name below leaves the target's content intact.
    if (::link(tmpl.c_str(), target.c_str()) != 0) {
        const int err = errno;
        if (err == EEXIST) {
            status = Status::Exists;
        } else if (err == EPERM || err == EOPNOTSUPP || err == EXDEV || err == EMLINK) {
            // These errors mean the folder cannot hold hard links, not that the name is taken.
            status = createInPlace(target, bytes);
        } else {
            status = Status::CannotCreate;
        }
    }
    ::unlink(tmpl.c_str());
    if (status == Status::Ok) {
        syncFolder(folder);
    }
    return status;
}

} // namespace orbedit::core
