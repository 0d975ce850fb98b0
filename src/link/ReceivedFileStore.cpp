/*
 * Saves received files without touching existing ones. choosePath probes numbered names in the
 * data folder, and store creates the chosen name exclusively, writes header then body, and deletes
 * the file again on any failure. A path is chosen first and stored to second.
 */
#include "link/ReceivedFileStore.h"

#include <cstdio>
#include <string>
#include <system_error>

namespace orbedit::link {

std::optional<std::filesystem::path> ReceivedFileStore::choosePath(const std::filesystem::path& dataFolder,
                                                                   std::string_view suffix) {
    std::error_code ec;
    std::filesystem::path candidate = dataFolder / ("internal" + std::string(suffix));
    // A dangling symbolic link counts as taken: exists follows the link and reports false, while
    // is_symlink still sees it.
    for (int n = 1; std::filesystem::exists(candidate, ec) || std::filesystem::is_symlink(candidate, ec); ++n) {
        // The loop tries the plain name, then internal(1) to internal(999); when n reaches 1000,
        // all of them were taken.
        if (n > 999) {
            return std::nullopt;
        }
        candidate = dataFolder / ("internal(" + std::to_string(n) + ")" + std::string(suffix));
    }
    return candidate;
}

ReceivedFileStore::Status ReceivedFileStore::store(const std::filesystem::path& path, const Header& header,
                                                   const std::vector<std::uint8_t>& body) {
    std::error_code ec;
    // An error here is not reported by itself; the fopen below then fails and gives CreateFailed.
    std::filesystem::create_directories(path.parent_path(), ec);
    // "x": a name taken between choosing and creating is not overwritten.
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (f == nullptr) {
        return Status::CreateFailed;
    }
    Status status = Status::Ok;
    if (std::fwrite(header.data(), 1, header.size(), f) != header.size()) {
        status = Status::HeaderFailed;
    } else if (!body.empty() && std::fwrite(body.data(), 1, body.size(), f) != body.size()) {
        status = Status::BodyFailed;
    }
    // Buffered bytes are written out at close, so a failing close counts as a failed body.
    if (std::fclose(f) != 0 && status == Status::Ok) {
        status = Status::BodyFailed;
    }
    if (status != Status::Ok) {
        std::filesystem::remove(path, ec);
    }
    return status;
}

} // namespace orbedit::link
