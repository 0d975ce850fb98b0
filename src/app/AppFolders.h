#pragma once

#include <filesystem>

namespace orbedit::app {

// The folders the editor works with: "Lang", "Skins" and "Datas" of the user, the program's own working folder,
// and the languages and skins that come with the program.
struct AppFolders {
    // Transfer logs and the transfer's temporary stream file: the executable's folder for a portable copy, else
    // the user's data folder.
    std::filesystem::path program;
    std::filesystem::path language;
    std::filesystem::path skins;
    std::filesystem::path data;
    // Read only: "Lang" and "Skins" below it hold what the program brings (empty when it brings nothing).
    std::filesystem::path shared;

    static AppFolders under(const std::filesystem::path& programFolder) {
        return {programFolder, programFolder / "Lang", programFolder / "Skins", programFolder / "Datas", {}};
    }
};

} // namespace orbedit::app
