#include "core/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <string>

namespace orbedit::core {

namespace fs = std::filesystem;

namespace {

// Short on purpose: a temporary named after the target would push names of 248-255 bytes past the limit.
constexpr const char* kTemporaryPattern = ".orbXXXXXX";
// As many hops as the kernel follows before it reports ELOOP.
constexpr int kMaxLinkHops = 40;

long defaultWrite(int fd, const std::uint8_t* data, std::size_t size) {
    return static_cast<long>(::write(fd, data, size));
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes and reports whether the close went well (a deferred write error can show only here).
    bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void adopt(int fd) {
        close();
        m_fd = fd;
    }

private:
    int m_fd;
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes, const AtomicFile::WriteFn& w) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long n = w(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// A link may be followed when the running user owns it, or whoever owns the folder it lies in (who could have
// replaced it anyway). Anyone else's link, typically one planted in a shared folder, could lead a save (and its
// backup copy) to a file its owner never meant to hand over.
bool trustedLink(const fs::path& link, const struct stat& linkStat) {
    if (linkStat.st_uid == ::geteuid()) {
        return true;
    }
    struct stat folder {};
    return ::stat(folderOf(link).c_str(), &folder) == 0 && folder.st_uid == linkStat.st_uid;
}

struct Resolved {
    AtomicFile::Status status = AtomicFile::Status::Ok;
    fs::path file;
};

// The name that finally holds the file behind a chain of symbolic links (it need not exist yet). CannotCreate for
// a loop or a link that cannot be read, UntrustedLink for a link that may not be followed.
Resolved resolveLinks(fs::path p) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return {AtomicFile::Status::Ok, p};
        }
        if (!trustedLink(p, st)) {
            return {AtomicFile::Status::UntrustedLink, p};
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) {
            return {AtomicFile::Status::CannotCreate, p};
        }
        target.resize(static_cast<std::size_t>(n));
        const fs::path next(target);
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return {AtomicFile::Status::CannotCreate, p};
}

void syncFolder(const fs::path& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        ::fsync(dir.get());
    }
}

struct Temporary {
    std::string name;
    Descriptor fd;
};

bool createTemporary(const fs::path& folder, Temporary& t) {
    t.name = (folder / kTemporaryPattern).string();
    t.fd.adopt(::mkostemp(t.name.data(), O_CLOEXEC));
    return t.fd.valid();
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

enum class InPlace { Done, Failed, NotPossible };

// Rewrites an existing file through its own inode, so that its hard links, owner, mode and any other attributes
// stay. NotPossible when the file cannot be opened for writing (nothing was touched then).
InPlace rewriteInPlace(const fs::path& file, std::span<const std::uint8_t> bytes, const AtomicFile::WriteFn& w) {
    Descriptor fd(::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return InPlace::NotPossible;
    }
    std::vector<std::uint8_t> before;
    try {
        before.resize(static_cast<std::size_t>(st.st_size));
    } catch (const std::bad_alloc&) {
        return InPlace::Failed;
    }
    std::size_t got = 0;
    while (got < before.size()) {
        const ssize_t n = ::pread(fd.get(), before.data() + got, before.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return InPlace::Failed;
        }
        got += static_cast<std::size_t>(n);
    }

    // The copy of the old content on disk is what survives a crash half-way through the rewrite.
    const fs::path folder = folderOf(file);
    Temporary backup;
    if (!createTemporary(folder, backup)) {
        return InPlace::Failed;
    }
    bool ok = writeAll(backup.fd.get(), before, w) && ::fsync(backup.fd.get()) == 0;
    ok = backup.fd.close() && ok;
    if (!ok) {
        ::unlink(backup.name.c_str());
        return InPlace::Failed;
    }
    // Reserving the blocks first turns a full disk into a clean refusal before a byte of the file changes; file
    // systems that cannot reserve simply go on.
    if (bytes.size() > before.size()) {
        const int r = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
        if (r != 0 && r != EOPNOTSUPP && r != EINVAL) {
            ::unlink(backup.name.c_str());
            return InPlace::Failed;
        }
    }
    const auto rewrite = [&](std::span<const std::uint8_t> content) {
        return ::lseek(fd.get(), 0, SEEK_SET) == 0 && writeAll(fd.get(), content, w) &&
               ::ftruncate(fd.get(), static_cast<off_t>(content.size())) == 0 && ::fsync(fd.get()) == 0;
    };
    if (rewrite(bytes)) {
        ::unlink(backup.name.c_str());
        syncFolder(folder);
        return InPlace::Done;
    }
    if (rewrite(before)) {
        ::unlink(backup.name.c_str());
    }
    return InPlace::Failed;
}

// NAME.bak beside `file`: a new file with the old one's content, mode and (where allowed) owner, renamed onto
// that name, so that neither an old copy nor a link of that name is ever written through.
bool keepBackup(const fs::path& file, const struct stat& old) {
    Descriptor source(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (!source.valid() || ::fstat(source.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != old.st_dev ||
        st.st_ino != old.st_ino) {
        return false;
    }
    Temporary copy;
    if (!createTemporary(folderOf(file), copy)) {
        return false;
    }
    const auto discard = [&] {
        copy.fd.close();
        ::unlink(copy.name.c_str());
        return false;
    };
    std::vector<std::uint8_t> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = ::read(source.get(), buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return discard();
        }
        if (n == 0) {
            break;
        }
        if (!writeAll(copy.fd.get(), std::span(buffer.data(), static_cast<std::size_t>(n)), defaultWrite)) {
            return discard();
        }
    }
    // The temporary is ours and 0600 until here. A copy that cannot keep the old group must not open the old
    // group's bits to ours; set-id bits are never copied.
    mode_t mode = old.st_mode & 0777;
    if (::fchown(copy.fd.get(), old.st_uid, old.st_gid) != 0 &&
        ::fchown(copy.fd.get(), static_cast<uid_t>(-1), old.st_gid) != 0) {
        struct stat mine {};
        if (::fstat(copy.fd.get(), &mine) != 0 || mine.st_gid != old.st_gid) {
            mode &= ~static_cast<mode_t>(070);
        }
    }
    if (::fchmod(copy.fd.get(), mode) != 0 || ::fsync(copy.fd.get()) != 0 || !copy.fd.close()) {
        return discard();
    }
    fs::path bak = file;
    bak += ".bak";
    if (::rename(copy.name.c_str(), bak.c_str()) != 0) {
        ::unlink(copy.name.c_str());
        return false;
    }
    return true;
}

struct Target {
    AtomicFile::Status status = AtomicFile::Status::Ok;
    fs::path file;
    bool exists = false;
    struct stat old {};
};

// Where a write goes and whether it may: everything is checked before anything is touched.
Target examine(const fs::path& target) {
    Target t;
    const Resolved resolved = resolveLinks(target);
    t.status = resolved.status;
    t.file = resolved.file;
    if (t.status != AtomicFile::Status::Ok) {
        return t;
    }
    t.exists = ::stat(t.file.c_str(), &t.old) == 0;
    if (t.exists && !S_ISREG(t.old.st_mode)) {
        t.status = AtomicFile::Status::NotRegularFile;
    } else if (t.exists && ::faccessat(AT_FDCWD, t.file.c_str(), W_OK, AT_EACCESS) != 0) {
        // A file we may not write (its mode, read-only media) is not replaced behind its owner's back even where
        // the folder would let a rename through: it goes under another name.
        t.status = AtomicFile::Status::NotWritable;
    }
    return t;
}

AtomicFile::Status writeExamined(const Target& t, std::span<const std::uint8_t> bytes, const AtomicFile::WriteFn& w) {
    using Status = AtomicFile::Status;
    const fs::path& file = t.file;
    const fs::path folder = folderOf(file);
    const struct stat& old = t.old;
    if (t.exists && old.st_nlink > 1) {
        switch (rewriteInPlace(file, bytes, w)) {
        case InPlace::Done:
            return Status::Ok;
        case InPlace::Failed:
            return Status::WriteFailed;
        case InPlace::NotPossible:
            // A hard-linked file that cannot be opened for writing after all (it changed since the check): it
            // can only be replaced, as a deletion would do.
            break;
        }
    }

    Temporary tmp;
    if (!createTemporary(folder, tmp)) {
        return Status::CannotCreate;
    }
    const auto discard = [&](Status s) {
        tmp.fd.close();
        ::unlink(tmp.name.c_str());
        return s;
    };
    if (t.exists) {
        struct stat mine {};
        ::fstat(tmp.fd.get(), &mine);
        if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
            ::fchown(tmp.fd.get(), old.st_uid, old.st_gid) != 0) {
            // Renaming would hand another user's file to us: keep it by writing through it, when we may.
            switch (rewriteInPlace(file, bytes, w)) {
            case InPlace::Done:
                return discard(Status::Ok);
            case InPlace::Failed:
                return discard(Status::WriteFailed);
            case InPlace::NotPossible:
                break;
            }
        }
        // After the owner: changing it clears set-id bits.
        ::fchmod(tmp.fd.get(), old.st_mode & 07777);
    } else {
        ::fchmod(tmp.fd.get(), newFileMode());
    }

    bool ok = writeAll(tmp.fd.get(), bytes, w) && ::fsync(tmp.fd.get()) == 0;
    ok = tmp.fd.close() && ok;
    if (!ok || ::rename(tmp.name.c_str(), file.c_str()) != 0) {
        return discard(Status::WriteFailed);
    }
    syncFolder(folder);
    return Status::Ok;
}

} // namespace

AtomicFile::Status AtomicFile::write(const fs::path& target, std::span<const std::uint8_t> bytes,
                                     const WriteFn& writeFn) {
    const Target t = examine(target);
    if (t.status != Status::Ok) {
        return t.status;
    }
    return writeExamined(t, bytes, writeFn ? writeFn : WriteFn(defaultWrite));
}

AtomicFile::Status AtomicFile::writeKeepingBackup(const fs::path& target, std::span<const std::uint8_t> bytes,
                                                  BackupStatus& backup, const WriteFn& writeFn) {
    backup = BackupStatus::NotAsked;
    const Target t = examine(target);
    if (t.status != Status::Ok) {
        return t.status;
    }
    backup = !t.exists                   ? BackupStatus::NoPreviousFile
             : keepBackup(t.file, t.old) ? BackupStatus::Kept
                                         : BackupStatus::Failed;
    return writeExamined(t, bytes, writeFn ? writeFn : WriteFn(defaultWrite));
}

AtomicFile::Status AtomicFile::checkWritable(const fs::path& target) {
    const Target t = examine(target);
    if (t.status != Status::Ok || t.exists) {
        return t.status;
    }
    // A new file needs a folder to be created in.
    const fs::path folder = folderOf(t.file);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return Status::CannotCreate;
    }
    return Status::Ok;
}

std::optional<fs::path> AtomicFile::fileBehind(const fs::path& target) {
    Resolved resolved = resolveLinks(target);
    if (resolved.status != Status::Ok) {
        return std::nullopt;
    }
    return std::move(resolved.file);
}

std::optional<fs::path> AtomicFile::backupPathOf(const fs::path& target) {
    std::optional<fs::path> bak = fileBehind(target);
    if (bak) {
        *bak += ".bak";
    }
    return bak;
}

AtomicFile::ReadStatus AtomicFile::check(const fs::path& path, std::size_t maxSize) {
    // Looked at before opening: opening a device can already do something (rewind a tape, raise a modem line).
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return ReadStatus::CannotOpen;
    }
    if (!S_ISREG(st.st_mode)) {
        return ReadStatus::NotRegularFile;
    }
    // O_NONBLOCK: should the name have become a FIFO since, opening it must not wait for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        return ReadStatus::CannotOpen;
    }
    if (::fstat(fd.get(), &st) != 0) {
        return ReadStatus::ReadFailed;
    }
    if (!S_ISREG(st.st_mode)) {
        return ReadStatus::NotRegularFile;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxSize) {
        return ReadStatus::TooLarge;
    }
    return ReadStatus::Ok;
}

AtomicFile::ReadResult AtomicFile::readChecked(const fs::path& path, std::size_t maxSize) {
    ReadResult result;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        result.status = ReadStatus::CannotOpen;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = ReadStatus::NotRegularFile;
        return result;
    }
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        result.status = ReadStatus::CannotOpen;
        return result;
    }
    if (::fstat(fd.get(), &st) != 0) {
        result.status = ReadStatus::ReadFailed;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = ReadStatus::NotRegularFile;
        return result;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxSize) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    std::vector<std::uint8_t>& bytes = result.bytes;
    std::size_t got = 0;
    try {
        // One byte more than announced shows a file that grew since fstat.
        bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
        for (;;) {
            if (got == bytes.size()) {
                if (got > maxSize) {
                    bytes.clear();
                    result.status = ReadStatus::TooLarge;
                    return result;
                }
                bytes.resize(std::min(bytes.size() * 2, maxSize + 1));
            }
            const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                bytes.clear();
                result.status = ReadStatus::ReadFailed;
                return result;
            }
            if (n == 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
    } catch (const std::bad_alloc&) {
        bytes = {};
        result.status = ReadStatus::ReadFailed;
        return result;
    }
    if (got > maxSize) {
        bytes.clear();
        result.status = ReadStatus::TooLarge;
        return result;
    }
    bytes.resize(got);
    result.status = ReadStatus::Ok;
    return result;
}

std::optional<std::vector<std::uint8_t>> AtomicFile::read(const fs::path& path, std::size_t maxSize) {
    ReadResult r = readChecked(path, maxSize);
    if (!r.ok()) {
        return std::nullopt;
    }
    return std::move(r.bytes);
}

std::string_view AtomicFile::reason(ReadStatus status) {
    switch (status) {
    case ReadStatus::Ok:
        return "readable";
    case ReadStatus::CannotOpen:
        return "cannot be opened";
    case ReadStatus::NotRegularFile:
        return "not a regular file";
    case ReadStatus::TooLarge:
        return "too large";
    case ReadStatus::ReadFailed:
        return "could not be read";
    }
    return "could not be read";
}

std::string_view AtomicFile::reason(Status status) {
    switch (status) {
    case Status::Ok:
        return "written";
    case Status::CannotCreate:
        return "cannot be created";
    case Status::WriteFailed:
        return "could not be written completely (the previous file is unchanged)";
    case Status::NotRegularFile:
        return "not a regular file";
    case Status::NotWritable:
        return "read-only (it was not replaced)";
    case Status::UntrustedLink:
        return "a symbolic link owned by another user (neither you nor the folder's owner); it was not followed";
    }
    return "could not be written";
}

} // namespace orbedit::core
