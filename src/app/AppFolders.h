#pragma once

#include <filesystem>

namespace orbedit::app {

// Folders derived from the program folder: "Lang", "Skins", "Datas".
struct AppFolders {
    std::filesystem::path program;
    std::filesystem::path language;
    std::filesystem::path skins;
    std::filesystem::path data;

    static AppFolders under(const std::filesystem::path& programFolder) {
        return {programFolder, programFolder / "Lang", programFolder / "Skins", programFolder / "Datas"};
    }
};

} // namespace orbedit::app
