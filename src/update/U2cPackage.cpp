/*
 * Reads the members of a U2C package held in memory. open checks the file's size against its
 * bounds and the trailer's CRC over every byte before the trailer. It then reads the directory,
 * inflated or as stored, into Entry records. find picks a member by folder part plus name, and
 * extract checks that member's range against the file before copying or inflating its bytes. The
 * package keeps only a view of the caller's bytes, so every call on it needs those bytes alive.
 */
#include "update/U2cPackage.h"

#include "core/ByteOrder.h"
#include "core/Crc32.h"
#include "core/StreamCompressor.h"

namespace orbedit::update {

namespace {

// A length byte followed by up to 255 characters, in a 256-byte field.
std::string shortString(const std::uint8_t* field) {
    // The length byte is at most 255, so the copy never leaves the 256-byte field.
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only A to Z are folded, so the other 8-bit bytes of a name must match exactly and no locale is
// involved.
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Records the reason only when the caller passed a place for it, and always returns an empty
// optional, so each failure in open and extract is a single return.
template <typename T> std::optional<T> fail(U2cPackage::Error* error, U2cPackage::Error why) {
    if (error) {
        *error = why;
    }
    return std::nullopt;
}

} // namespace

std::optional<U2cPackage> U2cPackage::open(std::span<const std::uint8_t> file, Error* error) {
    // Cleared first, so a successful open leaves None behind.
    if (error) {
        *error = Error::None;
    }
    // Checked first, so `file.size() - kTrailerSize` below cannot wrap.
    if (file.size() < kTrailerSize) {
        return fail<U2cPackage>(error, Error::TooShort);
    }
    if (file.size() > kMaxFileSize) {
        return fail<U2cPackage>(error, Error::TooLarge);
    }
    const std::size_t end = file.size() - kTrailerSize;
    const std::uint8_t* trailer = file.data() + end;
    // The CRC covers bytes [0, end). For a 1000-byte file, end = 964: the CRC of 964 bytes must
    // equal the word at byte 964.
    if (core::crc32(0, file.data(), end) != core::readLe32(trailer)) {
        return fail<U2cPackage>(error, Error::BadCrc);
    }
    const std::uint32_t count = core::readLe32(trailer + 4);
    const std::uint32_t directoryOffset = core::readLe32(trailer + 16);
    const bool compressed = trailer[20] != 0;
    // With count at most 1024, the directory is at most 1024 × 532 bytes. An offset no larger than
    // end keeps the subspans below inside the file.
    if (count > kMaxMembers || directoryOffset > end) {
        return fail<U2cPackage>(error, Error::BadDirectory);
    }
    const std::size_t directorySize = std::size_t{count} * kEntrySize;
    std::vector<std::uint8_t> inflated;
    std::span<const std::uint8_t> directory;
    // With no entries nothing is read, so an empty directory needs no stream.
    if (compressed && count > 0) {
        // The directory's compressed length is not needed: the stream ends where it ends, and it must give exactly
        // the announced number of entries, not a byte more.
        inflated.resize(directorySize);
        if (core::StreamCompressor::decompressInto(file.subspan(directoryOffset, end - directoryOffset), inflated) !=
            0) {
            return fail<U2cPackage>(error, Error::BadDirectory);
        }
        directory = inflated;
    } else {
        // A stored directory must fit between its offset and the trailer. Three entries, for
        // example, need 1596 bytes.
        if (directorySize > end - directoryOffset) {
            return fail<U2cPackage>(error, Error::BadDirectory);
        }
        directory = file.subspan(directoryOffset, directorySize);
    }

    U2cPackage package(file);
    package.m_entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each entry holds the name field at 0, the folder field at 256, four little-endian words
        // from 512 to 527, then the stored flag and the level.
        const std::uint8_t* e = directory.data() + std::size_t{i} * kEntrySize;
        Entry entry;
        entry.name = shortString(e);
        entry.folder = shortString(e + 256);
        entry.size = core::readLe32(e + 512);
        entry.packedSize = core::readLe32(e + 516);
        entry.offset = core::readLe32(e + 520);
        entry.crc = core::readLe32(e + 524);
        entry.stored = e[528] != 0;
        entry.level = e[529];
        package.m_entries.push_back(std::move(entry));
    }
    return package;
}

const U2cPackage::Entry* U2cPackage::find(std::string_view name) const {
    for (const Entry& e : m_entries) {
        // The length test comes first so that substr splits `name` exactly at the folder's length.
        // Folder "a/" with name "b.csv" matches "A/B.CSV".
        if (e.folder.size() + e.name.size() == name.size() && sameText(e.folder, name.substr(0, e.folder.size())) &&
            sameText(e.name, name.substr(e.folder.size()))) {
            return &e;
        }
    }
    return nullptr;
}

std::optional<std::string> U2cPackage::extract(std::string_view name, Error* error) const {
    const Entry* entry = find(name);
    if (!entry) {
        return fail<std::string>(error, Error::NoSuchMember);
    }
    return extract(*entry, error);
}

std::optional<std::string> U2cPackage::extract(const Entry& entry, Error* error) const {
    if (error) {
        *error = Error::None;
    }
    // open refused files shorter than the trailer, so this cannot wrap.
    const std::size_t end = m_file.size() - kTrailerSize;
    // Neither the member's own CRC nor the stream's Adler-32 is checked: the trailer's CRC already covers every
    // byte of it.
    const std::size_t span = entry.stored ? entry.size : entry.packedSize;
    // Written as `span > end - offset` rather than a sum, so no addition can overflow. Every bound
    // is checked before `content` is allocated.
    if (entry.size > kMaxMemberSize || entry.offset > end || span > end - entry.offset) {
        return fail<std::string>(error, Error::BadMember);
    }
    // A stored member is copied as it lies. A size of 0 gives an empty string without reading any
    // stream.
    if (entry.stored || entry.size == 0) {
        return std::string(reinterpret_cast<const char*>(m_file.data()) + entry.offset, entry.size);
    }
    std::string content(entry.size, '\0');
    const auto out = std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(content.data()), content.size());
    if (core::StreamCompressor::decompressCoveredInto(m_file.subspan(entry.offset, entry.packedSize), out) != 0) {
        return fail<std::string>(error, Error::BadMember);
    }
    return content;
}

} // namespace orbedit::update
