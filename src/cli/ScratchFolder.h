#pragma once

#include <filesystem>

namespace orbedit::cli {

// A program folder of the command's own under the system's temporary folder, removed with everything in it when
// the command ends: the conversions write their output into the data folder before the command writes OUT, and a
// script should not find those files in its current folder.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace orbedit::cli
