#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbedit::update {

// A U2C package: member data, a directory of 532-byte entries (stored or one zlib stream) at the trailer's
// ArchiveSize, and a 36-byte trailer whose CRC covers every byte before it. All integers little-endian.
//
// Members are only ever read into memory, whatever folder part or name the directory gives them. Everything the
// package declares is checked against the file and against fixed bounds before anything is allocated, and a zlib
// stream that would inflate past its declared size is refused as soon as it does.
class U2cPackage {
public:
    static constexpr std::size_t kTrailerSize = 36;
    static constexpr std::size_t kEntrySize = 532;
    // A package holds three tables; room for many more members, but not for a directory that could exhaust memory.
    static constexpr std::uint32_t kMaxMembers = 1024;
    // A table of every channel of every satellite is a few megabytes; 16 MiB leaves a wide margin.
    static constexpr std::uint32_t kMaxMemberSize = 16u << 20;
    // Callers refuse larger files before reading them.
    static constexpr std::size_t kMaxFileSize = 64u << 20;

    enum class Error {
        None,
        TooShort,     // shorter than the trailer
        TooLarge,     // beyond kMaxFileSize
        BadCrc,       // the trailer's CRC does not match
        BadDirectory, // directory outside the file, too many entries, or not inflating to its exact size
        NoSuchMember, // no member of that name
        BadMember,    // member outside the file, too large, or its stream not inflating to its exact size
    };

    struct Entry {
        std::string name;   // 8-bit, as stored
        std::string folder; // 8-bit, as stored; empty for a package made without folders
        std::uint32_t size = 0;
        std::uint32_t packedSize = 0;
        std::uint32_t offset = 0;
        std::uint32_t crc = 0;
        bool stored = false;
        std::uint8_t level = 0;
    };

    // Checks the trailer and reads the directory. The bytes must outlive the package.
    static std::optional<U2cPackage> open(std::span<const std::uint8_t> file, Error* error = nullptr);

    const std::vector<Entry>& entries() const { return m_entries; }
    // The first member whose folder part followed by its name equals `name` without regard to (ASCII) case.
    const Entry* find(std::string_view name) const;
    // The member's content (8-bit bytes), inflated when it is a zlib stream.
    std::optional<std::string> extract(std::string_view name, Error* error = nullptr) const;
    std::optional<std::string> extract(const Entry& entry, Error* error = nullptr) const;

private:
    explicit U2cPackage(std::span<const std::uint8_t> file) : m_file(file) {}

    std::span<const std::uint8_t> m_file;
    std::vector<Entry> m_entries;
};

} // namespace orbedit::update
