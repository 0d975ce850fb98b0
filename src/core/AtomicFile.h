#pragma once

#include "core/ChannelFileFormat.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orbedit::core {

// Whole-file reads that never block or run away with memory, and crash-safe replacement of files.
class AtomicFile {
public:
    enum class Status { Ok, CannotCreate, WriteFailed, NotRegularFile, NotWritable, UntrustedLink };
    // What became of the previous version of a file that a write was asked to keep.
    enum class BackupStatus { NotAsked, NoPreviousFile, Kept, Failed };
    enum class ReadStatus { Ok, CannotOpen, NotRegularFile, TooLarge, ReadFailed };

    struct ReadResult {
        ReadStatus status = ReadStatus::CannotOpen;
        std::vector<std::uint8_t> bytes;
        bool ok() const { return status == ReadStatus::Ok; }
    };

    // Stands in for write(2) so tests can make a device fail after N bytes.
    using WriteFn = std::function<long(int fd, const std::uint8_t* data, std::size_t size)>;

    // Replaces the file at `target` by `bytes` so that any failure leaves the previous file as it was and no
    // temporary behind:
    // - a symbolic link is followed, and the file it names is replaced (the link stays a link), but only a link
    //   that the running user or the owner of the link's folder owns: anyone else's link (planted in a shared
    //   folder such as /tmp) is refused with UntrustedLink, as the kernel refuses to follow such links in sticky
    //   world-writable folders;
    // - an existing target that is not a regular file (folder, FIFO, device) is refused with NotRegularFile;
    // - an existing target the user may not write (its mode, read-only media) is refused with NotWritable;
    // - normally the bytes go to a short-named temporary in the file's folder, are flushed and renamed over the
    //   file, which then gets the old file's mode and owner;
    // - a file with several hard links, or whose owner the temporary cannot take, is rewritten in place instead,
    //   so the links and the owner stay: the old content is first copied to a temporary beside it and the space
    //   for the new content reserved; a failure puts the old content back (only if that fails too is the copy
    //   left on disk, named ".orb" and six characters).
    static Status write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                        const WriteFn& writeFn = {});
    // write, keeping the file about to be replaced as NAME.bak beside it (NAME being the file the links lead to).
    // The copy is made only once the target is known to be replaceable, as a new file renamed onto NAME.bak, so
    // an old NAME.bak (or a link of that name) is replaced, never written through; it gets the old file's mode
    // and, where the system allows, its owner and group (group bits are dropped when the group cannot be kept).
    // A copy that cannot be made does not stop the write: `backup` says Failed.
    static Status writeKeepingBackup(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                                     BackupStatus& backup, const WriteFn& writeFn = {});
    // The checks write makes before it touches anything: Ok when `target` could be written now.
    static Status checkWritable(const std::filesystem::path& target);
    // The name a write to `target` replaces: `target` itself, or where the links it is lead (it need not exist);
    // nullopt when a link may not or cannot be followed.
    static std::optional<std::filesystem::path> fileBehind(const std::filesystem::path& target);
    // Where writeKeepingBackup would keep the previous version of `target`: fileBehind + ".bak".
    static std::optional<std::filesystem::path> backupPathOf(const std::filesystem::path& target);

    // Whether `path` names a regular file of at most `maxSize` bytes, found out without reading it and without
    // waiting: a FIFO, a device or a folder is refused at once. The default cap is the channel files'.
    static ReadStatus check(const std::filesystem::path& path, std::size_t maxSize = format::kMaxFileSize);
    // check, then the whole file; a file that grows past `maxSize` while it is read is refused as TooLarge.
    static ReadResult readChecked(const std::filesystem::path& path, std::size_t maxSize = format::kMaxFileSize);
    // readChecked's bytes; nullopt for any refusal.
    static std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& path,
                                                         std::size_t maxSize = format::kMaxFileSize);

    // Short English phrases for tools' messages, to follow a file name and a colon: "not a regular file", ...
    static std::string_view reason(ReadStatus status);
    static std::string_view reason(Status status);
};

} // namespace orbedit::core
