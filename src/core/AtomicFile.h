#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace orbedit::core {

// Whole-file reads and crash-safe replacement of files.
class AtomicFile {
public:
    enum class Status { Ok, CannotCreate, WriteFailed };

    // Stands in for write(2) so tests can make a device fail after N bytes.
    using WriteFn = std::function<long(int fd, const std::uint8_t* data, std::size_t size)>;

    // Writes the bytes to a temporary file in the target's folder, flushes it to disk and renames it over the
    // target. The previous file survives any failure; no temporary is left behind.
    static Status write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                        const WriteFn& writeFn = {});

    static std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& path);
};

} // namespace orbedit::core
