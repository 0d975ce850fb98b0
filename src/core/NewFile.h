#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace orbedit::core {

// Creates a file that must not exist yet, with its whole content: the bytes go to a temporary file in the target's
// folder, are flushed to disk and only then appear under the target name, which is claimed without replacing
// anything (a hard link, which fails when the name exists). A file that appeared under that name in the meantime
// is left alone.
class NewFile {
public:
    enum class Status { Ok, Exists, CannotCreate, WriteFailed };

    static Status create(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
};

} // namespace orbedit::core
