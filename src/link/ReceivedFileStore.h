#pragma once

#include "link/ReceiverLink.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace orbedit::link {

// Where received files go: "internal" + suffix in the data folder, else "internal(1)" .. "internal(999)".
class ReceivedFileStore {
public:
    enum class Status { Ok, NoFreeName, CreateFailed, HeaderFailed, BodyFailed };

    // The first free name, or nullopt when all thousand are taken (an existing file is never overwritten).
    static std::optional<std::filesystem::path> choosePath(const std::filesystem::path& dataFolder,
                                                           std::string_view suffix);

    // Creates the data folder if needed and writes header then body into a new file; a file that could not be
    // written completely is removed again.
    static Status store(const std::filesystem::path& path, const Header& header, const std::vector<std::uint8_t>& body);
};

} // namespace orbedit::link
